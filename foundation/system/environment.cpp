/*
 * Answers questions about the computer, the program and its modules, looks up registered programs,
 * opens URLs and copies data into global memory. The registry lookups all go through DefaultValue,
 * where a missing key is an empty optional that most callers turn into an empty text. System calls
 * that fail mostly raise the last error through OrRaise, Lock or a direct check.
 */
#include "foundation/system/environment.h"

#include <cstring>

#include "foundation/errors/checks.h"
#include "foundation/errors/hooks.h"
#include "foundation/files/paths.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/gui/desktop/desktop.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "platform/system/environment.h"
#include "platform/system/registry.h"

namespace qx {
namespace {

std::string OrRaise(std::optional<std::string> answer) {
    if (!answer) QXRaiseLastError();
    return *answer;
}

std::optional<std::string> DefaultValue(const std::string& keyPath, HKEY rootKey = HKEY_CLASSES_ROOT) {
    TRegistry registry(rootKey);
    return registry.OpenKey(keyPath) ? registry.TryReadString("") : std::nullopt;
}

std::string OpenCommand(const std::string& keyPath) {
    return QXStrip(DefaultValue(Format("\\%s\\shell\\open\\command", keyPath)).value_or(""));
}

// Removes quotes and blanks too, so that a quoted and an unquoted path to the same file compare
// equal.
std::string BareFileName(std::string_view path) { return QXStrip(QXExtractUNCFileName(path), "\\ \t\r\n\"',"); }

/// Cuts a command line at the blanks that are not between double quotes.
std::vector<std::string> Arguments(std::string_view commandLine) {
    // Starts with one empty argument, so that back() is valid from the first character on.
    std::vector<std::string> arguments(1);
    bool quoted = false;
    for (const char c : commandLine) {
        if (c == '"') {
            // The quotes themselves are dropped: "C:\My App\b.exe" -u "%1" gives C:\My App\b.exe,
            // -u and %1.
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            arguments.emplace_back();
        } else {
            arguments.back() += c;
        }
    }
    // Neighbouring blanks leave empty arguments behind, and so does a pair of quotes with nothing
    // between them; both are removed.
    std::erase(arguments, "");
    return arguments;
}

// Each successful call must be matched by a GlobalUnlock in the caller.
void* Lock(HGLOBAL handle) {
    void* memory = GlobalLock(handle);
    if (!memory) QXRaiseLastError();
    return memory;
}

}  // namespace

void QXInitProfileStrBufSize() { gProfileStrBufSize = QXOSPlatform() == osWin_NT_2000 ? 262'144 : 65'535; }

std::string QXThisComputerName() { return OrRaise(GetComputerName()); }

std::string QXThisUserName() { return OrRaise(GetUserName()); }

std::string QXModuleFileName(HMODULE module) {
    // Handled here because GetModuleFileName would take 0 to mean the running program.
    if (module == 0) return {};
    const std::string name = GetModuleFileName(module);
    if (name.empty()) QXRaiseLastError();
    return name;
}

std::string QXAboutModuleCaption(HMODULE module) {
    return Format(RStrAboutCaptionFmt, QXExtractUNCFileName(QXModuleFileName(module)));
}

std::string QXApplicationExeName() { return ExecutableFileName(); }

std::string QXAppFileWithExtension(std::string_view extension) {
    const std::string program = QXApplicationExeName();
    return QXChangeFileExt(QXExtractUNCFileExt(program).empty() ? program + '.' : program, extension);
}

std::string QXModuleErrorMessage(const std::string& moduleName, LongWord errorCode) {
    return ModuleErrorMessage(moduleName, errorCode);
}

std::string QXFileVersionInformation(const std::string& fileName, TQXVersionResInfo info) {
    return ReadVersionRecord(fileName, CVersionInfoKeys[info]).value_or("");
}

std::string QXExeVersionInformation(TQXVersionResInfo info) {
    return QXFileVersionInformation(QXApplicationExeName(), info);
}

bool QXFindOleServerForClassId(const TGUID& classId, std::string& serverPath, int& iconIndex) {
    const std::string classKey = "\\CLSID\\" + GUIDToString(classId) + '\\';
    const auto server = DefaultValue(classKey + "LocalServer32");
    // Leaves both outputs as they were. iconIndex keeps the caller's value unless a usable index
    // is found below, so the caller should set it beforehand.
    if (!server) return false;
    serverPath = ExpandEnvironmentStrings(*server);
    if (serverPath.empty()) return false;

    const std::string icon = ExpandEnvironmentStrings(DefaultValue(classKey + "DefaultIcon").value_or(""));
    // The last comma is the one before the index, since a path may contain commas itself.
    const std::size_t comma = icon.rfind(',');
    // The index counts only when the icon lies in a file with the server's name: for srv.exe, an
    // entry ending in srv.exe,2 gives 2, while one in another file is passed over.
    if (comma != std::string::npos && AnsiSameText(BareFileName(icon.substr(0, comma)), BareFileName(serverPath))) {
        iconIndex = TryStrToInt(QXMakeInteger(icon.substr(comma + 1), iconIndex)).value_or(iconIndex);
    }
    return true;
}

std::string QXExecutableForDocExt(std::string_view extension) {
    // "*.txt", ".txt" and "txt" all become "txt". Its key names a document class, and that class
    // holds the open command.
    const std::string bare = QXStrip(extension, " \t\r\n/\\.:*");
    const std::string documentClass = bare.empty() ? "" : DefaultValue("\\." + bare).value_or("");
    return documentClass.empty() ? "" : OpenCommand(documentClass);
}

void QXShowURL(const std::string& url) {
    // A leading dash would make the browser read the text as an option.
    if (url.empty() || url.starts_with('-')) return;
    const std::string browser = DefaultValue("\\SOFTWARE\\Clients\\StartMenuInternet", HKEY_LOCAL_MACHINE).value_or("");
    if (browser.empty()) {
        const bool hasScheme = url.find(':') != std::string::npos;
        // Without a colon, a text that starts with a slash is taken as a file path and anything
        // else as a web address.
        OpenUrl(hasScheme ? url : (url.starts_with('/') ? "file://" : "http://") + url);
        return;
    }
    const std::string command = OpenCommand("Applications\\" + browser);
    if (command.find("%1") == std::string::npos) return;
    // Split before the URL is put in, so that blanks or quotes in the URL cannot divide an
    // argument. The replacement skips argument 0, the program itself.
    auto arguments = Arguments(command);
    for (std::size_t i = 1; i < arguments.size(); ++i) arguments[i] = ReplaceAll(arguments[i], "%1", url);
    StartProgram(arguments);
}

// The caller owns the returned block. Null data or a size of 0 gives 0 and no block.
HGLOBAL QXCopyToGlobalMem(const void* data, std::size_t size, LongWord flags) {
    if (!data || size == 0) return 0;
    const HGLOBAL handle = GlobalAlloc(flags, size);
    if (handle == 0) QXRaiseLastError();
    std::memcpy(Lock(handle), data, size);
    GlobalUnlock(handle);
    return handle;
}

HGLOBAL QXCopyHGlobal(HGLOBAL handle, LongWord flags) {
    if (handle == 0) return 0;
    const void* data = Lock(handle);
    // Set up only after the lock has succeeded, and runs even when the copy throws, so the source
    // stays locked exactly as long as its bytes are read.
    const ScopeExit unlock([&] { GlobalUnlock(handle); });
    return QXCopyToGlobalMem(data, GlobalSize(handle), flags);
}

}  // namespace qx
