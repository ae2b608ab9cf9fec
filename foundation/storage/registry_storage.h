#pragma once

#include "foundation/storage/storage_base.h"

namespace qx {

/// Keys and REG_SZ values of the registry. Only a write or a creating open creates a key; a write that fails throws
/// ERegistryException.
class TQXRegistryStorage : public TQXStorageBase {
    QX_CLASS(TQXRegistryStorage, TQXStorageBase);

public:
    /// Takes any value. Below one that is no root key nothing can be opened.
    void SetRootKey(LongWord value) override { root_key_ = value; }

    std::string ReadString(const std::string& valueName, const std::string& defaultValue) override;
    void WriteString(const std::string& valueName, const std::string& value) override;

protected:
    void Create(TObject* owner, bool refLifeTime);

    bool InternalOpenKey(const std::string& fullPath, bool createIfMissing) override;
    bool InternalKeyExists(const std::string& fullPath) override { return TRegistry(GetRootKey()).KeyExists(fullPath); }
    bool InternalDeleteKey(const std::string& fullPath) override { return TRegistry(GetRootKey()).DeleteKey(fullPath); }
    void InternalReadSubKeyNames(IQXStrings& names) override;
    void InternalReadValueNames(IQXStrings& names) override;
    bool InternalDeleteValue(const std::string& valueName) override { return CurrentKey(false).DeleteValue(valueName); }
    bool CreateCurrentKey() override { return InternalOpenKey(FullKey(), true); }

private:
    /// Has no key open when that cannot be done.
    TRegistry CurrentKey(bool create) const;
};

}  // namespace qx
