#pragma once

// The registry: for each root key, a tree of keys with named values, kept in one text file.
//
// HKEY_CURRENT_USER lies in qx/registry of the user's configuration folder. The other roots are machine-wide and lie
// in qx/registry of /etc, or of the folder that QX_SYSCONFDIR names. Every call sees the file as it is then, and every
// change is made under a lock and in one step.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

namespace qx {

using HKEY = LongWord;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr HKEY HKEY_USERS = 0x80000003;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005;
inline constexpr HKEY HKEY_DYN_DATA = 0x80000006;

/// The name of the constant; empty for a value that is no root key.
std::string_view RootKeyName(HKEY rootKey);

/// The key that holds "MachineGuid" under HKEY_LOCAL_MACHINE. Where nobody has written that value, it is derived from
/// the system's machine id, or failing that is a random one that is kept for the user.
inline constexpr std::string_view CryptographyKeyPath = "\\SOFTWARE\\Microsoft\\Cryptography";

QX_DEFINE_EXCEPTION(ERegistryException, Exception);

/// Access to the keys below one root key. Paths are separated by backslashes and always start at the root. Letter
/// case is ignored, and the empty name is a key's default value. Any call throws ERegistryException when the root's
/// file is damaged.
class TRegistry {
public:
    explicit TRegistry(HKEY rootKey = HKEY_CURRENT_USER) : root_key_(rootKey) {}

    HKEY GetRootKey() const { return root_key_; }
    /// Closes the open key.
    void SetRootKey(HKEY value);

    /// On failure the key that was open stays open.
    bool OpenKey(std::string_view path, bool canCreate = false);
    void CloseKey() { open_path_.reset(); }
    bool KeyExists(std::string_view path) const;
    /// With all that is below it. A root cannot be deleted.
    bool DeleteKey(std::string_view path);

    // These work on the open key, and find nothing without one.

    /// Ordered by name.
    std::vector<std::string> GetKeyNames() const;
    /// Oldest first.
    std::vector<std::string> GetValueNames() const;
    /// A REG_SZ or REG_EXPAND_SZ value, not expanded; nothing for an absent value or one of another type.
    std::optional<std::string> TryReadString(std::string_view name) const;
    std::string ReadString(std::string_view name) const { return TryReadString(name).value_or(""); }
    bool DeleteValue(std::string_view name);

    /// These throw ERegistryException when no key is open, or the value cannot be written.
    void WriteString(std::string_view name, std::string_view value) { Write(name, "REG_SZ", value); }
    void WriteInteger(std::string_view name, int value) { Write(name, "REG_DWORD", std::to_string(value)); }
    /// Writes only when the value is absent or empty, in one step: of several racing processes the first one wins.
    void WriteStringIfEmpty(std::string_view name, std::string_view value) { Write(name, "REG_SZ", value, false); }

private:
    void Write(std::string_view name, std::string_view type, std::string_view data, bool replace = true);

    HKEY root_key_;
    std::optional<std::string> open_path_;
};

}  // namespace qx
