/*
 * Maps a tree of keys and string values onto a structured storage file. Nearly all access starts
 * at RootStorage, which opens or creates the file on first need and keeps it in root_storage_
 * until CommitAndRelease. Walk follows a path down from there, and CurrentStorage repeats that
 * walk for the current key on each call, so no storage but the root is kept between calls.
 * Reading, listing and deleting values go through ValueHolders, which may name two places, while
 * writing uses the current key's storage alone.
 */
#include "foundation/storage/compound_doc_storage.h"

#include "foundation/errors/checks.h"
#include "foundation/streams/lock_bytes.h"
#include "foundation/streams/transfers.h"
#include "foundation/text/words.h"

namespace qx {
namespace {

constexpr ResourceString kWriteError = "Stream write error";

// Structured storage requires exclusive sharing for elements inside a storage, so all three modes
// carry it. STGM_CREATE in the write mode lets CreateStream replace an earlier value.
constexpr int kOpenMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr int kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr int kWriteMode = STGM_WRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;

// Tests by opening. Any failure counts as no sub-storage, and a child that did open is closed on
// return.
bool HasSubStorage(IStorage* storage, const std::string& name) {
    Ref<IStorage> child;
    return Succeeded(storage->OpenStorage(name, kReadMode, child));
}

}  // namespace

void TQXCompoundDocStorage::Create(TObject* owner, const std::string& fileName, const TGUID& classId,
                                   bool refLifeTime) {
    // Nothing below opens the file: root_storage_ is still null, so the class and the name are
    // only remembered.
    inherited::Create(refLifeTime);
    owner_ = owner;
    SetGUID(classId);
    SetFileName(fileName);
}

void TQXCompoundDocStorage::Destroy() {
    // The inherited part must run even when the commit throws.
    TryFinally([this] { CommitAndRelease(); }, [this] { inherited::Destroy(); });
}

void TQXCompoundDocStorage::SetFileName(const std::string& value) {
    if (value == file_name_) return;
    // Comes before the new name is stored, so a failed commit leaves the old name in place.
    CommitAndRelease();
    file_name_ = value;
}

void TQXCompoundDocStorage::SetGUID(const TGUID& value) {
    // The open file is changed first: if SetClass fails, the remembered GUID still agrees with the
    // file.
    if (root_storage_ && value != GetGUID()) HRCheck(root_storage_->SetClass(value), "SetGUID");
    inherited::SetGUID(value);
}

void TQXCompoundDocStorage::CommitAndRelease() {
    // The member is emptied before the commit, so the storage is closed even when that throws, and
    // the next use opens it again. Without a file name, the next use starts with an empty storage.
    if (const Ref<IStorage> root = std::exchange(root_storage_, nullptr))
        HRCheck(root->Commit(STGC_OVERWRITE), "CommitAndRelease");
}

bool TQXCompoundDocStorage::DeleteKey(const std::string& keyPath) {
    const std::string path = ExpandKey(keyPath);
    const std::string last = QXLastWord(path, CKeySeparators);
    // For the path "A\B" the last word is "B": "\A\" is opened as the current key, and the storage
    // "B" is then destroyed in it. A missing parent gives false and is not created.
    return !path.empty() && OpenKey("\\" + path.substr(0, path.size() - last.size()), false) &&
           DeleteElement(CurrentStorage(false), last, STGTY_STORAGE);
}

std::string TQXCompoundDocStorage::ReadString(const std::string& valueName, const std::string& defaultValue) {
    if (valueName.empty()) return defaultValue;
    try {
        for (const auto& storage : ValueHolders()) {
            Ref<IStream> stream;
            // The first holder that has the stream decides; failure to open it only leads on to
            // the next.
            if (Failed(storage->OpenStream(valueName, kReadMode, stream))) continue;
            return QXIStreamContentAsString(stream, 0, "TQXCompoundDocStorage.ReadString");
        }
        return defaultValue;
    } catch (const Exception&) {
        return defaultValue;
    }
}

void TQXCompoundDocStorage::WriteString(const std::string& valueName, const std::string& value) {
    if (valueName.empty()) return;
    const Ref<IStorage> storage = CurrentStorage(true);
    // Checked before CreateStream, because a key cannot hold a value and a sub-key of the same
    // name.
    if (HasSubStorage(storage, valueName)) HRCheck(STG_E_FILEALREADYEXISTS, "WriteString");
    Ref<IStream> stream;
    LongWord written = 0;
    HRCheck(storage->CreateStream(valueName, kWriteMode, stream), "WriteString");
    HRCheck(stream->Write(value.data(), static_cast<LongWord>(value.size()), &written), "WriteString");
    // Write can report success for fewer bytes than it was given, so the count needs its own test.
    if (written < value.size()) throw EWriteError(kWriteError);
}

bool TQXCompoundDocStorage::InternalOpenKey(const std::string& fullPath, bool createIfMissing) {
    // Saves what was written under the previous key, even if the new key proves missing. The
    // second flag leaves the data in the disk cache, which makes this cheaper than the full commit
    // in CommitAndRelease.
    HRCheck(RootStorage().Commit(STGC_OVERWRITE | STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE), "InternalOpenKey");
    return Walk(AddRootKey(fullPath), createIfMissing);
}

bool TQXCompoundDocStorage::InternalKeyExists(const std::string& fullPath) { return Walk(AddRootKey(fullPath), false); }

void TQXCompoundDocStorage::InternalReadSubKeyNames(IQXStrings& names) {
    ReadElementNames(CurrentStorage(false), names, STGTY_STORAGE);
}

void TQXCompoundDocStorage::InternalReadValueNames(IQXStrings& names) {
    for (const auto& storage : ValueHolders()) ReadElementNames(storage, names, STGTY_STREAM);
}

bool TQXCompoundDocStorage::InternalDeleteValue(const std::string& valueName) {
    bool deleted = false;
    // `|=` does not stop at the first success. Both places must be cleared, or a value left in the
    // root would show up again in ReadString.
    for (const auto& storage : ValueHolders()) deleted |= DeleteElement(storage, valueName, STGTY_STREAM);
    return deleted;
}

void TQXCompoundDocStorage::HRCheck(HRESULT result, const char* routineName) const {
    HRCheckObj(result, this, routineName);
}

// Reads and tests for a key come through here too, so they also create a missing file.
IStorage& TQXCompoundDocStorage::RootStorage() {
    if (root_storage_) return *root_storage_;
    // An empty name is treated like a missing file, so both cases are created in one place. Any
    // other failure throws and leaves the file as it is.
    const HRESULT result =
        file_name_.empty() ? STG_E_FILENOTFOUND : StgOpenStorage(file_name_, kOpenMode, root_storage_);
    if (result == STG_E_FILENOTFOUND) {
        root_storage_ = CreateRootStorage();
    } else {
        HRCheck(result, "RootStorage");
    }
    return *root_storage_;
}

/// Without STGM_CREATE, which would empty a file that another process has made since it was found missing.
Ref<IStorage> TQXCompoundDocStorage::CreateRootStorage() {
    Ref<IStorage> root;
    HRCheck(file_name_.empty()
                ? StgCreateDocfileOnILockBytes(NewRef<TQXMemoryLockBytes>(4, true, true, 0, true), kOpenMode, root)
                : StgCreateDocfile(file_name_, kOpenMode, root),
            "RootStorage");
    // Class and commit come before the caller stores the root, so a failure leaves root_storage_
    // null and the next use tries again.
    HRCheck(root->SetClass(GetGUID()), "RootStorage");
    HRCheck(root->Commit(STGC_OVERWRITE), "RootStorage");
    return root;
}

Ref<IStorage> TQXCompoundDocStorage::Walk(const std::string& path, bool create) {
    Ref<IStorage> storage = &RootStorage();
    // `position` counts from 1 and is advanced by QXNextWord. An empty path skips the loop and
    // gives the root; with `create`, missing storages along the way are made as well.
    for (int position = 1; position <= std::ssize(path);) {
        const std::string name = QXNextWord(position, path, CKeySeparators);
        Ref<IStorage> child;
        HRESULT result = storage->OpenStorage(name, kOpenMode, child);
        if (result == STG_E_FILENOTFOUND) {
            if (!create) return nullptr;
            result = storage->CreateStorage(name, kOpenMode, child);
        }
        HRCheck(result, "InternalOpenKey");
        storage = child;
    }
    return storage;
}

/// Where the current key's values lie, in the order in which they count. Older files keep those of the base key in
/// their root.
std::vector<Ref<IStorage>> TQXCompoundDocStorage::ValueHolders() {
    std::vector<Ref<IStorage>> holders;
    if (const auto current = CurrentStorage(false)) holders.push_back(current);
    // If the full key is empty too, both entries are the root. The duplicate test in
    // ReadElementNames and the `|=` in InternalDeleteValue allow for that.
    if (CurrentKeyPath().empty()) holders.emplace_back(&RootStorage());
    return holders;
}

void TQXCompoundDocStorage::ReadElementNames(IStorage* storage, IQXStrings& names, int elementType) const {
    std::vector<STATSTG> elements;
    if (storage) HRCheck(storage->EnumElements(elements), "ReadElementNames");
    for (const STATSTG& element : elements) {
        const std::string name = ToUtf8(element.Name);
        if (element.Type == elementType && names.IndexOf(name) < 0) names.Add(name);
    }
}

bool TQXCompoundDocStorage::DeleteElement(IStorage* storage, const std::string& name, int elementType) const {
    // The kind must match, so deleting a value never removes a sub-key of that name. A missing
    // value passes this test, and DestroyElement then reports it as not found, which gives false
    // without an exception.
    if (!storage || HasSubStorage(storage, name) != (elementType == STGTY_STORAGE)) return false;
    const HRESULT result = storage->DestroyElement(name);
    if (result != STG_E_FILENOTFOUND) HRCheck(result, "DeleteElement");
    return Succeeded(result);
}

}  // namespace qx
