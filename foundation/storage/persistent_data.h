#pragma once

#include <map>
#include <vector>

#include "foundation/storage/storage_base.h"

namespace qx {

enum class TPDStorageType { stIniFile, stRegistry, stStorageFile };
using enum TPDStorageType;

/// Where a defined value is kept, and its default, whose type is the value's.
class TQXPersistentValue : public Implements<TQXInterfacedObject, IQXAskInteger> {
    QX_CLASS(TQXPersistentValue, TQXInterfacedObject);

public:
    int GetId() const { return id_; }
    /// Begins with a backslash.
    const std::string& GetKeyPath() const { return key_path_; }
    const std::string& GetValueName() const { return value_name_; }
    TVarType GetVarType() const { return default_.Type(); }
    const Variant& GetDefault() const { return default_; }
    /// Knows `ivId`.
    int AskInteger(int valueId) override { return valueId == Ord(ivId) ? id_ : INT32_MIN; }

protected:
    void Create(int id, const std::string& keyPath, const std::string& valueName, const Variant& defaultValue);

private:
    int id_ = 0;
    std::string key_path_;
    std::string value_name_;
    Variant default_;
};

/// Orders two objects by their `ivId`.
TCompareResult PersistentValueIdCompareFunc(IUnknown* a, IUnknown* b);

/// An application's settings, in an ini file, the registry or a compound file. `Query` it for `IQXValueStorage`,
/// `IQXBinaryStorage` and `IQXKeyValueDirectory`; each of those answers the others too. Ask again after a change of the
/// storage type, since they stay with the medium that they came from.
class TQXPersistentData : public Implements<TComponent, IQXSaveRestoreState> {
    QX_CLASS(TQXPersistentData, TComponent);

public:
    using TNameProc = Event<void(const std::string& name)>;

    TPDStorageType GetStorageType() const { return storage_type_; }
    /// Keeps the base and the root key, and starts at the base key. A compound file that exists must have the class
    /// `StorageFileGuid`; otherwise this throws and changes nothing.
    void SetStorageType(TPDStorageType value);
    std::string GetBaseKey() const { return storage_->GetBaseKey(); }
    void SetBaseKey(const std::string& value) { storage_->SetBaseKey(value); }
    std::string GetFileName() const { return file_name_; }
    /// Every name but the first gets the same check, when it is that of a compound file.
    void SetFileName(const std::string& value);
    std::string GetStorageFileGuid() const { return storage_file_guid_; }
    void SetStorageFileGuid(const std::string& value);
    /// Whether the sections of an ini file begin with the name of the root key.
    bool GetUseRootKey() const { return use_root_key_; }
    void SetUseRootKey(bool value) { use_root_key_ = value; }
    /// The medium, for the user to read.
    std::string StorageLocation() const;

    /// Of the current key.
    virtual void ReadSubKeyNames(IQXStrings* names) { storage_->ReadSubKeyNames(names); }
    virtual void ReadValueNames(IQXStrings* names) { storage_->ReadValueNames(names); }
    /// `key` lies below the base key, and becomes the current key.
    void EnumSubkeyNames(const std::string& key, const TNameProc& proc);
    void EnumValueNames(const std::string& key, const TNameProc& proc);

    /// Gives a value an id to be read and written by. Throws EQXException when the id is taken.
    void DefineValue(int id, const std::string& keyPath, const std::string& valueName, const Variant& defaultValue);
    bool FindValue(int id, TQXPersistentValue*& value) const;
    [[noreturn]] void ValueNotExists(int id) const;
    /// These two keep the current key. Dates and all kinds of fraction are read as doubles.
    Variant GetDefinedValue(int id);
    /// A value that equals its default is deleted.
    void SetDefinedValue(int id, const Variant& value);

    /// The state is `StorageFileGuid` and the defined values.
    Ref<IUnknown> CaptureState() override;
    void RestoreState(IUnknown* state) override;

    static void Publish(Publisher<TQXPersistentData> published);

protected:
    void Create(TComponent* owner) override;
    bool FindDelegatedInterface(const IntfOut& intf) override;

private:
    friend class TQXPersistentDataState;

    void InternalSetStorageType(TPDStorageType value);
    Ref<TQXStorageBase> MakeStorage(TPDStorageType type);
    void EnumNames(const std::string& key, const TNameProc& proc, void (TQXPersistentData::*read)(IQXStrings*));
    const TQXPersistentValue& Definition(int id) const;

    TPDStorageType storage_type_ = stIniFile;
    bool use_root_key_ = true;
    std::string file_name_;
    std::string storage_file_guid_;
    Ref<TQXStorageBase> storage_;
    Ref<IQXValueStorage> value_storage_;
    Ref<IQXBinaryStorage> binary_storage_;
    std::map<int, Owned<TQXPersistentValue>> values_;
};

/// The captured state of a `TQXPersistentData`; other objects are ignored. It lives as long as its references.
class TQXPersistentDataState : public Implements<TQXInterfacedObject, IQXAssignFromObj, IQXAssignToObj> {
    QX_CLASS(TQXPersistentDataState, TQXInterfacedObject);

public:
    /// Forgets the values.
    virtual void Clear() { entries_.clear(); }
    void AssignFromObj(TObject* source) override;
    /// A value that cannot be written is skipped.
    void AssignToObj(TObject* dest) override;

protected:
    void Create(TObject* source);

private:
    struct Entry {
        int Id;
        Variant Value;
    };

    std::string storage_file_guid_;
    std::vector<Entry> entries_;
};

}  // namespace qx
