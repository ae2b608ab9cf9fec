#include "foundation/files/paths.h"

#include <algorithm>

#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

constexpr char kSeparators[] = "/\\";
constexpr std::size_t kNone = std::string_view::npos;

std::size_t StartOfFileName(std::string_view path) { return path.find_last_of("/\\:") + 1; }

/// What is left of `path`, or the root when nothing is left of an absolute one.
std::string OrRoot(std::string rest, std::string_view path) {
    return rest.empty() && path.starts_with('/') ? "/" : rest;
}

}  // namespace

std::string QXAppendPath(std::string_view path, std::string_view name, std::string_view separator) {
    const std::string folder = OrRoot(QXStripRight(path, kSeparators), path);
    return QXAppendWithSeparator(folder, folder == "/" ? "" : separator, QXStripLeft(name, kSeparators));
}

std::string QXApplyRelativePath(std::string path, std::string_view relativePath) {
    const char* separator = path.find('\\') != kNone ? "\\" : "/";
    for (int pos = 1;;) {
        const std::string word = QXNextWord(pos, relativePath, kSeparators);
        if (word.empty()) return path;
        if (word == "..") {
            path = OrRoot(QXDeleteLastWord(path, kSeparators), path);
        } else if (word != ".") {
            path = QXAppendPath(path, word, separator);
        }
    }
}

std::string QXRemoveLastDir(std::string_view path) {
    return OrRoot(std::string(path.substr(0, path.find_last_of(kSeparators))), path);
}

bool QXIsRelativePath(std::string_view path) { return !path.empty() && path[0] != '/' && path[0] != '\\'; }

std::string QXExtractUNCFileName(std::string_view path) { return std::string(path.substr(StartOfFileName(path))); }

std::string QXExtractUNCPath(std::string_view path) { return std::string(path.substr(0, StartOfFileName(path))); }

std::string QXExtractUNCFileExt(std::string_view path) {
    const std::string name = QXExtractUNCFileName(path);
    const std::size_t dot = name.rfind('.');
    return dot == kNone ? "" : name.substr(dot + 1);
}

bool QXFileHasExtension(std::string_view fileName, std::string_view extension) {
    return AnsiSameText(QXStrip(QXExtractUNCFileExt(fileName), " ."), extension);
}

std::string QXChangeFileExt(std::string_view fileName, std::string_view extension) {
    const std::size_t dot = fileName.find_last_of("./\\");
    if (dot == kNone || fileName[dot] != '.') return std::string(fileName);
    const std::string bare = QXStrip(extension, "\\. ");
    return std::string(fileName.substr(0, dot)) + (bare.empty() ? "" : '.' + bare);
}

bool QXIsValidFileName(std::string_view name) {
    return !QXStrip(name).empty() && name.find_first_of(CInvalidFileNameChars) == kNone;
}

}  // namespace qx
