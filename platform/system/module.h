#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/rtl/text/resource_string.h"
#include "platform/rtl/types.h"

/// Marks the start of the program or library whose code names it. The linker defines one in each.
extern "C" __attribute__((visibility("hidden"))) const char __ehdr_start[];

namespace qx {

/// A program or shared library in this process: the address at which it is loaded. 0 is none.
using HMODULE = THandle;

/// The module that the calling code is linked into.
[[maybe_unused]] static HMODULE ThisModule() { return reinterpret_cast<HMODULE>(__ehdr_start); }

/// Loads a shared library by path, or by a name that the loader searches. 0, with the last error set, on failure.
HMODULE LoadLibrary(const std::string& name);
/// Undoes one `LoadLibrary`.
bool FreeLibrary(HMODULE module);
/// An exported symbol of a library from `LoadLibrary`; null when there is none.
void* GetProcAddress(HMODULE module, const std::string& name);

/// The absolute path of a module. Empty, with the last error set, when it is none.
std::string GetModuleFileName(HMODULE module);
/// The module whose code or data is at the address; 0 when it is none's, such as an address on the heap.
HMODULE ModuleOfAddress(const void* address);
/// The absolute path of the running program.
std::string ExecutableFileName();

/// A text of the version record that the build puts into each library and program, such as "FileVersion". Nothing when
/// the file has no record, or the record lacks the key.
std::optional<std::string> ReadVersionRecord(const std::string& fileName, std::string_view key);

struct ModuleMessage {
    LongWord code;
    ResourceString text;
};

/// Makes the error texts of a back end known under a name. The table must last as long as the process.
void RegisterModuleMessages(const std::string& moduleName, std::span<const ModuleMessage> messages);
/// Empty when there is no such table or text. The letter case of the name is ignored.
std::string ModuleErrorMessage(const std::string& moduleName, LongWord code);

}  // namespace qx
