#include "foundation/storage/registry_storage.h"

namespace qx {

void TQXRegistryStorage::Create(TObject* owner, bool refLifeTime) {
    inherited::Create(refLifeTime);
    owner_ = owner;
}

std::string TQXRegistryStorage::ReadString(const std::string& valueName, const std::string& defaultValue) {
    try {
        return CurrentKey(false).TryReadString(valueName).value_or(defaultValue);
    } catch (const Exception&) {
        return defaultValue;
    }
}

void TQXRegistryStorage::WriteString(const std::string& valueName, const std::string& value) {
    CurrentKey(true).WriteString(valueName, value);
}

bool TQXRegistryStorage::InternalOpenKey(const std::string& fullPath, bool createIfMissing) {
    return TRegistry(GetRootKey()).OpenKey(fullPath, createIfMissing);
}

void TQXRegistryStorage::InternalReadSubKeyNames(IQXStrings& names) {
    for (const std::string& name : CurrentKey(false).GetKeyNames()) names.Add(name);
}

void TQXRegistryStorage::InternalReadValueNames(IQXStrings& names) {
    for (const std::string& name : CurrentKey(false).GetValueNames()) names.Add(name);
}

TRegistry TQXRegistryStorage::CurrentKey(bool create) const {
    TRegistry registry(GetRootKey());
    registry.OpenKey(FullKey(), create);
    return registry;
}

}  // namespace qx
