#pragma once

#include <string>
#include <string_view>

#include "platform/com/global_memory.h"
#include "platform/rtl/enum_array.h"
#include "platform/system/module.h"

// The running program, its modules, and the system around it. A failed call of the system throws EOSError.

namespace qx {

enum class TQXOSPlatform { osUnknown, osWin_3_11, osWin_95_98, osWin_NT_2000, osLinux };
using enum TQXOSPlatform;

/// The family whose behaviour the platform layer has.
constexpr TQXOSPlatform QXOSPlatform() { return osWin_NT_2000; }
/// Sets `gProfileStrBufSize` for the platform.
void QXInitProfileStrBufSize();

std::string QXThisComputerName();
std::string QXThisUserName();

/// Empty for 0. `ThisModule()` is the caller's own.
std::string QXModuleFileName(HMODULE module);
std::string QXAboutModuleCaption(HMODULE module);
std::string QXApplicationExeName();
/// The program's path with this extension in place of its own, or behind a name that has none.
std::string QXAppFileWithExtension(std::string_view extension);
/// A text that was registered with `RegisterModuleMessages`; empty when there is none.
std::string QXModuleErrorMessage(const std::string& moduleName, LongWord errorCode);

enum class TQXVersionResInfo { viCompanyName, viProductName, viCopyRight, viFileVersion, viComments };
using enum TQXVersionResInfo;

inline constexpr EnumArray<viComments, std::string_view> CVersionInfoKeys{
    {"CompanyName", "ProductName", "LegalCopyright", "FileVersion", "Comments"}};

/// From the version record of a library or program; empty for any other file.
std::string QXFileVersionInformation(const std::string& fileName, TQXVersionResInfo info);
std::string QXExeVersionInformation(TQXVersionResInfo info);

/// Whether the registry names a program for the class. `iconIndex` changes only when its icon lies in that program.
bool QXFindOleServerForClassId(const TGUID& classId, std::string& serverPath, int& iconIndex);
/// The command line that the registry has for opening such documents; empty when it has none.
std::string QXExecutableForDocExt(std::string_view extension);

/// Hands the URL, as one argument, to the browser that the registry names, or else to the desktop's. Reports no errors.
void QXShowURL(const std::string& url);

/// A new block, which the caller frees; 0 when there is nothing to copy.
HGLOBAL QXCopyToGlobalMem(const void* data, std::size_t size, LongWord flags);
HGLOBAL QXCopyHGlobal(HGLOBAL handle, LongWord flags);

}  // namespace qx
