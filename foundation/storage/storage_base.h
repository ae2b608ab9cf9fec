#pragma once

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/storage.h"
#include "platform/system/registry.h"

namespace qx {

/// Either one separates the names of a key path.
inline constexpr char CKeySeparators[] = "/\\";

/// A tree of keys with named texts, of which descendants supply the medium. All of it lies below a root key and a base
/// key. A path is relative to the current key unless it begins with a separator; the empty one is the base key.
class TQXStorageBase
    : public Implements<TQXInterfacedObject, IQXGetGUID, IQXGetSetGUID, IQXStringStorage, IQXKeyValueDirectory> {
    QX_CLASS(TQXStorageBase, TQXInterfacedObject);

public:
    /// The owner, while there is one, answers the interfaces that the storage lacks.
    HRESULT QueryInterface(const IntfOut& intf) override;

    LongWord GetRootKey() const override { return root_key_; }
    /// Throws EQXException for a value that is no root key.
    void SetRootKey(LongWord value) override;
    std::string GetBaseKey() const override { return base_key_; }
    void SetBaseKey(const std::string& value) override;
    TGUID GetGUID() const override { return guid_; }
    void SetGUID(const TGUID& value) override { guid_ = value; }

    /// On failure the current key stays. The current key itself counts as open, whether it exists or not.
    bool OpenKey(const std::string& keyPath, bool createIfMissing) override;
    /// Goes back to an earlier `CurrentKeyPath`, also when that key does not exist, and creates nothing.
    void ReturnToKey(const std::string& keyPath);
    std::string CurrentKeyPath() const override { return key_path_; }
    bool KeyExists(const std::string& keyPath) override;
    /// With all that is below it.
    bool DeleteKey(const std::string& keyPath) override;

    void ReadSubKeyNames(IQXStrings* names) override;
    void ReadValueNames(IQXStrings* names) override;
    bool DeleteValue(const std::string& valueName) override;

    /// The current key, as the medium names it.
    virtual std::string FullKey() const { return AddBaseKey(key_path_); }
    virtual bool UseRootKey() const { return true; }
    std::string RootKeyAsString() const { return std::string(RootKeyName(GetRootKey())); }

protected:
    // A full path begins with the base key.
    virtual bool InternalOpenKey(const std::string& fullPath, bool createIfMissing) = 0;
    virtual bool InternalKeyExists(const std::string& fullPath) { return InternalOpenKey(fullPath, false); }
    virtual bool InternalDeleteKey(const std::string& fullPath) = 0;
    virtual void InternalReadSubKeyNames(IQXStrings& names) = 0;
    virtual void InternalReadValueNames(IQXStrings& names) = 0;
    virtual bool InternalDeleteValue(const std::string& valueName) = 0;
    /// Makes sure that the current key exists, for a creating open of it.
    virtual bool CreateCurrentKey() { return true; }

    /// The path from the base key on.
    std::string ExpandKey(const std::string& keyPath) const;
    std::string AddBaseKey(const std::string& path) const;
    std::string AddRootKey(const std::string& path) const;

    Weak<TObject> owner_;
    LongWord root_key_ = HKEY_CURRENT_USER;

private:
    std::string base_key_;
    std::string key_path_;
    TGUID guid_;
};

}  // namespace qx
