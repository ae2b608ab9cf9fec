/*
 * Loads shared libraries and answers questions about them: their file, their symbols, their
 * version record and the texts for their error codes. A module handle is the address at which the
 * library is mapped, so GetModuleFileName and ModuleOfAddress ask the dynamic linker and need no
 * table. GetProcAddress and FreeLibrary need the dlopen handle, which LoadLibrary keeps under that
 * address. ReadVersionRecord parses the ELF file itself, so the library need not be loaded.
 */
#include "platform/system/module.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/rtl/library.h"
#include "platform/rtl/text/text.h"
#include "platform/system/last_error.h"

namespace qx {
namespace {

/// The section into which cmake/version_record.cpp.in puts lines of the form key=value.
constexpr char kVersionSection[] = ".qx_version";
constexpr std::size_t kLargestSection = 1 << 20;

// `loaded` has one entry for each successful LoadLibrary, so a library loaded twice stays usable
// until it is freed twice. `messages` holds only spans; the arrays behind them must outlive their
// registration.
struct Modules {
    std::mutex mutex;
    std::multimap<HMODULE, void*> loaded;
    std::map<std::string, std::span<const ModuleMessage>, TextLess> messages;
};

constinit Global<Modules> modules;

/// Empty when the file does not hold that range.
std::string ReadRange(std::ifstream& file, std::uint64_t offset, std::size_t size) {
    // Sizes come from the file, and a damaged one could ask for any amount; above 1 MiB nothing is
    // allocated.
    if (size > kLargestSection) return {};
    std::string bytes(size, '\0');
    file.seekg(static_cast<std::streamoff>(offset)).read(bytes.data(), static_cast<std::streamsize>(size));
    return file ? bytes : std::string();
}

/// All zeros when the file does not hold it.
template <class Record>
Record ReadRecord(std::ifstream& file, std::uint64_t offset) {
    Record record{};
    ReadRange(file, offset, sizeof record).copy(reinterpret_cast<char*>(&record), sizeof record);
    return record;
}

std::string ReadSection(const std::string& fileName, std::string_view name) {
    std::ifstream file(fileName, std::ios::binary);
    const auto header = ReadRecord<ElfW(Ehdr)>(file, 0);
    const bool elf = std::string_view(reinterpret_cast<const char*>(header.e_ident), SELFMAG) == ELFMAG;
    // The section table is stepped through by this build's record size. A 32-bit file has 40-byte
    // records where a 64-bit program expects 64, and is refused.
    if (!elf || header.e_shentsize != sizeof(ElfW(Shdr))) return {};

    const auto section = [&](std::size_t index) {
        return ReadRecord<ElfW(Shdr)>(file, header.e_shoff + index * sizeof(ElfW(Shdr)));
    };
    const auto nameTable = section(header.e_shstrndx);
    const std::string names = ReadRange(file, nameTable.sh_offset, nameTable.sh_size);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const auto candidate = section(i);
        // `sh_name` is an offset into the name table, tested first because a damaged file may
        // point past its end.
        if (candidate.sh_name < names.size() && names.c_str() + candidate.sh_name == name) {
            return ReadRange(file, candidate.sh_offset, candidate.sh_size);
        }
    }
    return {};
}

}  // namespace

HMODULE LoadLibrary(const std::string& name) {
    void* library = name.empty() ? nullptr : dlopen(name.c_str(), RTLD_NOW);
    if (!library) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    // The handle from dlopen is not the load address. The library's dynamic section lies inside
    // its mapping, so dladdr on it gives the same base that ModuleOfAddress answers for its code.
    link_map* map = nullptr;
    dlinfo(library, RTLD_DI_LINKMAP, &map);
    Dl_info info{};
    dladdr(map->l_ld, &info);
    const auto module = reinterpret_cast<HMODULE>(info.dli_fbase);
    // Locked only after dlopen, since a library's initialisers may call RegisterModuleMessages,
    // which takes this mutex.
    const std::lock_guard lock(modules->mutex);
    modules->loaded.emplace(module, library);
    return module;
}

bool FreeLibrary(HMODULE module) {
    std::unique_lock lock(modules->mutex);
    const auto entry = modules->loaded.extract(module);
    lock.unlock();  // The library's own shut-down may come back here.
    return entry && dlclose(entry.mapped()) == 0;
}

void* GetProcAddress(HMODULE module, const std::string& name) {
    std::unique_lock lock(modules->mutex);
    const auto entry = modules->loaded.find(module);
    if (entry == modules->loaded.end()) return nullptr;
    void* library = entry->second;
    lock.unlock();
    return dlsym(library, name.c_str());
}

std::string GetModuleFileName(HMODULE module) {
    Dl_info info{};
    void* map = nullptr;
    if (dladdr1(reinterpret_cast<void*>(module), &info, &map, RTLD_DL_LINKMAP) == 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return {};
    }
    // The main program's entry in the linker's list has an empty name.
    const std::string name = static_cast<link_map*>(map)->l_name;
    return name.empty() ? ExecutableFileName() : std::filesystem::absolute(name).lexically_normal().string();
}

HMODULE ModuleOfAddress(const void* address) {
    Dl_info info{};
    return address && dladdr(address, &info) != 0 ? reinterpret_cast<HMODULE>(info.dli_fbase) : 0;
}

std::string ExecutableFileName() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

std::optional<std::string> ReadVersionRecord(const std::string& fileName, std::string_view key) {
    const std::string record = ReadSection(fileName, kVersionSection);
    // With the '=' included, key `Ver` does not match the line `Version=3`. For key `a`, the line
    // `a=b=c` gives `b=c`.
    const std::string prefix = std::string(key) + '=';
    for (const auto& line : Split(record.c_str(), '\n')) {
        if (line.starts_with(prefix)) return line.substr(prefix.size());
    }
    return std::nullopt;
}

void RegisterModuleMessages(const std::string& moduleName, std::span<const ModuleMessage> messages) {
    const std::lock_guard lock(modules->mutex);
    // A second registration under the same name replaces the first.
    modules->messages[moduleName] = messages;
}

std::string ModuleErrorMessage(const std::string& moduleName, LongWord code) {
    const std::lock_guard lock(modules->mutex);
    const auto table = modules->messages.find(moduleName);
    if (table == modules->messages.end()) return {};
    for (const auto& message : table->second) {
        if (message.code == code) return message.text;
    }
    return {};
}

}  // namespace qx
