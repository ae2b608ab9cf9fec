#pragma once

#include "foundation/storage/storage_base.h"
#include "platform/com/structured_storage.h"

namespace qx {

/// Keys as the storages of a compound file, and values as its streams; without a file name all is kept in memory. Names
/// have at most 31 characters, and a key cannot hold a value and a sub-key of one name. Failures throw EHrException.
///
/// The file is opened or created on first use, and nobody else can open it from then on. It is saved whenever another
/// key is opened, and when it is closed.
class TQXCompoundDocStorage : public Implements<TQXStorageBase, IQXGetFileName, IQXGetSetFileName> {
    QX_CLASS(TQXCompoundDocStorage, TQXStorageBase);

public:
    std::string GetFileName() const override { return file_name_; }
    /// Closes the present file.
    void SetFileName(const std::string& value) override;
    /// The GUID is the class of a new file, and becomes that of an open one.
    void SetGUID(const TGUID& value) override;

    /// The key's parent becomes the current key.
    bool DeleteKey(const std::string& keyPath) override;
    /// Any failure gives the default.
    std::string ReadString(const std::string& valueName, const std::string& defaultValue) override;
    void WriteString(const std::string& valueName, const std::string& value) override;

    std::string FullKey() const override { return AddRootKey(inherited::FullKey()); }
    /// Saves and closes the file, until its next use.
    void CommitAndRelease();

protected:
    void Create(TObject* owner, const std::string& fileName, const TGUID& classId, bool refLifeTime);
    void Destroy() override;

    bool InternalOpenKey(const std::string& fullPath, bool createIfMissing) override;
    bool InternalKeyExists(const std::string& fullPath) override;
    bool InternalDeleteKey(const std::string&) override { return false; }
    void InternalReadSubKeyNames(IQXStrings& names) override;
    void InternalReadValueNames(IQXStrings& names) override;
    bool InternalDeleteValue(const std::string& valueName) override;
    bool CreateCurrentKey() override { return CurrentStorage(true); }

private:
    void HRCheck(HRESULT result, const char* routineName) const;
    IStorage& RootStorage();
    Ref<IStorage> CreateRootStorage();
    /// These two answer null for a key that does not exist and is not to be created.
    Ref<IStorage> Walk(const std::string& path, bool create);
    Ref<IStorage> CurrentStorage(bool create) { return Walk(FullKey(), create); }
    std::vector<Ref<IStorage>> ValueHolders();
    void ReadElementNames(IStorage* storage, IQXStrings& names, int elementType) const;
    bool DeleteElement(IStorage* storage, const std::string& name, int elementType) const;

    std::string file_name_;
    Ref<IStorage> root_storage_;
};

}  // namespace qx
