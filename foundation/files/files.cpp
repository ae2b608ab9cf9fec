#include "foundation/files/files.h"

#include "foundation/errors/checks.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/unicode.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"

namespace qx {
namespace {

constexpr ResourceString kInvalidName =
    "Invalid file or folder name \"%s\". The name must not be empty and must not contain one of the following "
    "charachters: %s";

bool HasAttribute(const std::string& path, LongWord attribute) {
    return (GetFileAttributes(path).value_or(0) & attribute) != 0;
}

std::string WithoutSeparatorsAndControls(std::string_view text) {
    std::string result(text);
    std::erase_if(result, [](unsigned char c) { return c < ' ' || c == 0x7F || c == '/' || c == '\\'; });
    return result;
}

}  // namespace

bool QXFolderExists(const std::string& path) { return HasAttribute(path, FILE_ATTRIBUTE_DIRECTORY); }

bool QXFileExists(const std::string& fileName) {
    const auto attributes = GetFileAttributes(fileName);
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool QXFileOrFolderExists(const std::string& path) { return GetFileAttributes(path).has_value(); }

bool QXIsIniFileFormat(const std::string& fileName) {
    if (!QXFileExists(fileName)) return false;
    const auto file = New<TFileStream>(fileName, fmOpenRead);
    char block[512];
    while (const auto count = static_cast<std::size_t>(file->Read(block, sizeof block))) {
        if (const std::string text = QXStripLeft({block, count}); !text.empty()) return text[0] == '[';
    }
    return true;
}

void QXCheckFileExists(const std::string& fileName, const IUnknown* raisor, std::string_view routineName) {
    if (!QXFileExists(fileName))
        throw EQXException(Format(RStrFileNotExists, fileName), raisor, std::string(routineName));
}

void QXCheckFileOpenReadOnly(const std::string& fileName, bool readOnly, const IUnknown* raisor,
                             std::string_view routineName) {
    if (readOnly || !QXFileExists(fileName) || !HasAttribute(fileName, FILE_ATTRIBUTE_READONLY)) return;
    throw EQXException(Format(RStrFileReadonlyFmt, fileName), raisor, std::string(routineName));
}

void QXCheckIsValidFileName(const std::string& name, const IUnknown* raisor, std::string_view routineName) {
    if (QXIsValidFileName(name)) return;
    throw EQXException(Format(kInvalidName, name, CInvalidFileNameChars), raisor, std::string(routineName));
}

std::string QXExpandFileName(const std::string& fileName) { return GetFullPathName(fileName).value_or(""); }

std::string QXExpandEnvironmentStrings(std::string_view text) { return ExpandEnvironmentStrings(text); }

std::string QXWinTempDir() { return GetTempPath(); }

std::string QXTempFileName(const std::string& directory, std::string_view prefix, std::string_view extension) {
    const std::string folder = directory.empty() ? QXWinTempDir() : directory;
    const std::string start = Utf8Left(WithoutSeparatorsAndControls(prefix), 3);
    const std::string end = QXStrip(WithoutSeparatorsAndControls(extension), ".");
    for (LongWord number = CreateGUID().D1 >> (4 * Utf8Length(start));; ++number) {
        const std::string name = QXAppendPath(folder, QXAppendWithSeparator(Format("%s%x", start, number), ".", end));
        if (!QXFileOrFolderExists(name)) return name;
    }
}

}  // namespace qx
