#include "platform/system/registry.h"

#include <nettle/md5.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "platform/system/locked_file.h"

namespace qx {
namespace {

constexpr ResourceString kSetDataFailed = "Failed to set data for '%s'";
constexpr ResourceString kDamaged = "The registry file %s is damaged";
constexpr std::string_view kMachineGuid = "MachineGuid";
constexpr std::size_t kDeepestKey = 512;

struct Value {
    std::string name;
    std::string type;
    std::string data;
};

auto Named(std::string_view name) {
    return [name](const auto& item) { return AnsiSameText(item.name, name); };
}

using KeyNames = std::vector<std::string>;

KeyNames SplitPath(std::string_view path) {
    KeyNames names = Split(path, '\\');
    std::erase(names, "");
    return names;
}

struct Key {
    /// Null when it is missing and not to be made.
    Key* Descend(const KeyNames& path, bool create = false) {
        if (path.size() > kDeepestKey) return nullptr;
        Key* key = this;
        for (const std::string& step : path) {
            const auto found = std::find_if(key->keys.begin(), key->keys.end(), Named(step));
            if (found == key->keys.end() && !create) return nullptr;
            key = found != key->keys.end() ? &*found : &key->keys.emplace_back(Key{step});
        }
        return key;
    }

    Value* Find(std::string_view valueName) {
        const auto found = std::find_if(values.begin(), values.end(), Named(valueName));
        return found == values.end() ? nullptr : &*found;
    }

    std::string name;
    std::vector<Key> keys;
    std::vector<Value> values;
};

template <class Item>
std::vector<std::string> NamesOf(const std::vector<Item>& items) {
    std::vector<std::string> names;
    for (const Item& item : items) names.push_back(item.name);
    return names;
}

// The file has a line "[\path]" for each key, followed by a line "name=type:data" for each of its values. Bytes that
// would disturb that are written as %XX.

std::string Escape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        const bool plain = static_cast<Byte>(c) >= ' ' && c != '%' && c != '=' && c != '[';
        escaped += plain ? std::string(1, c) : "%" + BinToHex({&c, 1});
    }
    return escaped;
}

std::string Unescape(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = text[i] == '%' && i + 2 < text.size() ? HexToBin(text.substr(i + 1, 2)) : std::nullopt;
        plain += byte ? byte->front() : text[i];
        if (byte) i += 2;
    }
    return plain;
}

void Print(const Key& key, const std::string& path, std::string& text) {
    text += "[" + Escape(path) + "]\n";
    for (const Value& value : key.values)
        text += Escape(value.name) + "=" + value.type + ":" + Escape(value.data) + "\n";
    for (const Key& child : key.keys) Print(child, path + "\\" + child.name, text);
}

Key Parse(std::string_view text, const std::string& fileName) {
    Key root;
    Key* key = &root;
    for (const std::string& line : Split(text, '\n')) {
        const std::size_t equals = line.find('=');
        const std::size_t colon = line.find(':', equals);
        if (line.starts_with('[') && line.ends_with(']')) {
            key = root.Descend(SplitPath(Unescape(line.substr(1, line.size() - 2))), true);
        } else if (colon != std::string::npos) {
            key->values.push_back({Unescape(line.substr(0, equals)), line.substr(equals + 1, colon - equals - 1),
                                   Unescape(line.substr(colon + 1))});
        } else if (!line.empty()) {
            key = nullptr;
        }
        if (!key) throw ERegistryException(Format(kDamaged, fileName));
    }
    return root;
}

std::string Environment(const char* name, std::string fallback) {
    const char* value = secure_getenv(name);
    return value && *value ? value : std::move(fallback);
}

std::string AccountHome() {
    char buffer[4096];
    passwd entry{};
    passwd* found = nullptr;
    getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found);
    return found ? found->pw_dir : "";
}

std::string UserFolder() { return Environment("XDG_CONFIG_HOME", Environment("HOME", AccountHome()) + "/.config"); }

std::string SystemFolder() { return Environment("QX_SYSCONFDIR", "/etc"); }

std::string FileOf(HKEY root) {
    return (root == HKEY_CURRENT_USER ? UserFolder() : SystemFolder()) + "/qx/registry/" +
           std::string(RootKeyName(root));
}

std::string ReadIfReadable(const std::string& fileName) {
    return access(fileName.c_str(), R_OK) == 0 ? ReadFileBytes(fileName) : "";
}

LockedFile Lock(const std::string& fileName, bool isPrivate, std::string_view initialContents = {}) {
    for (std::size_t end = 0; (end = fileName.find('/', end + 1)) != std::string::npos;) {
        mkdir(fileName.substr(0, end).c_str(), isPrivate ? 0700 : 0755);
    }
    const unsigned permissions = isPrivate ? 0600 : 0644;
    return {fileName, {.Wait = true, .Create = true, .InitialContents = initialContents, .Permissions = permissions}};
}

std::string MachineGuid() {
    const std::string machineId = Trim(ReadIfReadable(SystemFolder() + "/machine-id"));
    if (machineId.size() != 32) {
        return Lock(UserFolder() + "/qx/machine-guid", true, GUIDToString(CreateGUID())).Read();
    }
    // The system asks that its id is not handed on as it is.
    const std::string seed = "qx:" + machineId;
    TGUID guid;
    md5_ctx hash;
    md5_init(&hash);
    md5_update(&hash, seed.size(), reinterpret_cast<const Byte*>(seed.data()));
    md5_digest(&hash, sizeof guid, reinterpret_cast<Byte*>(&guid));
    return GUIDToString(guid);
}

/// The tree as readers see it; `path` is the key that they are after.
Key Load(HKEY root, const KeyNames& path) {
    const std::string fileName = FileOf(root);
    Key tree = Parse(ReadIfReadable(fileName), fileName);
    if (root != HKEY_LOCAL_MACHINE) return tree;
    Key* key = tree.Descend(SplitPath(CryptographyKeyPath), true);
    if (key == tree.Descend(path) && !key->Find(kMachineGuid)) {
        TryIgnore([&] { key->values.push_back({std::string(kMachineGuid), "REG_SZ", MachineGuid()}); });
    }
    return tree;
}

std::optional<Key> LoadKey(HKEY root, const std::optional<std::string>& path) {
    if (!path || RootKeyName(root).empty()) return std::nullopt;
    const KeyNames names = SplitPath(*path);
    Key tree = Load(root, names);
    Key* key = tree.Descend(names);
    return key ? std::optional(std::move(*key)) : std::nullopt;
}

/// Saves the tree when `change` answers true. False when it does not, or the file cannot be written.
bool Update(HKEY root, const std::function<bool(Key&)>& change) {
    if (RootKeyName(root).empty()) return false;
    const std::string fileName = FileOf(root);
    try {
        LockedFile file = Lock(fileName, root == HKEY_CURRENT_USER);
        Key tree = Parse(file.Read(), fileName);
        if (root == HKEY_LOCAL_MACHINE) tree.Descend(SplitPath(CryptographyKeyPath), true);
        if (!change(tree)) return false;
        std::string text;
        Print(tree, "", text);
        file.Replace(text);
        return true;
    } catch (const EStreamError&) {
        return false;
    }
}

}  // namespace

std::string_view RootKeyName(HKEY rootKey) {
    constexpr std::string_view kNames[] = {
        "HKEY_CLASSES_ROOT",   "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS", "",
        "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};
    const LongWord index = rootKey - HKEY_CLASSES_ROOT;
    return index < std::size(kNames) ? kNames[index] : "";
}

void TRegistry::SetRootKey(HKEY value) {
    root_key_ = value;
    CloseKey();
}

bool TRegistry::OpenKey(std::string_view path, bool canCreate) {
    const auto create = [&](Key& tree) { return tree.Descend(SplitPath(path), true) != nullptr; };
    if (!KeyExists(path) && !(canCreate && Update(root_key_, create))) return false;
    open_path_ = path;
    return true;
}

bool TRegistry::KeyExists(std::string_view path) const { return LoadKey(root_key_, std::string(path)).has_value(); }

bool TRegistry::DeleteKey(std::string_view path) {
    KeyNames names = SplitPath(path);
    if (names.empty() || !KeyExists(path)) return false;
    const std::string last = names.back();
    names.pop_back();
    return Update(root_key_, [&](Key& tree) {
        Key* parent = tree.Descend(names);
        return parent && std::erase_if(parent->keys, Named(last)) != 0;
    });
}

std::vector<std::string> TRegistry::GetKeyNames() const {
    auto names = NamesOf(LoadKey(root_key_, open_path_).value_or(Key()).keys);
    std::sort(names.begin(), names.end(), TextLess());
    return names;
}

std::vector<std::string> TRegistry::GetValueNames() const {
    return NamesOf(LoadKey(root_key_, open_path_).value_or(Key()).values);
}

std::optional<std::string> TRegistry::TryReadString(std::string_view name) const {
    auto key = LoadKey(root_key_, open_path_);
    const Value* value = key ? key->Find(name) : nullptr;
    if (!value || (value->type != "REG_SZ" && value->type != "REG_EXPAND_SZ")) return std::nullopt;
    return value->data;
}

bool TRegistry::DeleteValue(std::string_view name) {
    return open_path_ && Update(root_key_, [&](Key& tree) {
               Key* key = tree.Descend(SplitPath(*open_path_));
               return key && std::erase_if(key->values, Named(name)) != 0;
           });
}

void TRegistry::Write(std::string_view name, std::string_view type, std::string_view data, bool replace) {
    const auto write = [&](Key& tree) {
        Key* key = tree.Descend(SplitPath(*open_path_));
        if (!key) return false;
        Value* value = key->Find(name);
        if (!value) value = &key->values.emplace_back(Value{std::string(name)});
        if (!replace && !value->data.empty()) return true;
        value->type = type;
        value->data = data;
        return true;
    };
    if (!open_path_ || !Update(root_key_, write)) throw ERegistryException(Format(kSetDataFailed, name));
}

}  // namespace qx
