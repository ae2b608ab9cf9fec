#include "foundation/storage/storage_base.h"

#include "foundation/errors/exceptions.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

constexpr ResourceString kInvalidRootKey = "Invalid Root Key \"%d\"";

std::string JoinKeys(const std::string& parent, const std::string& path) {
    return QXStrip(parent + "\\" + QXStrip(path, CKeySeparators), CKeySeparators);
}

}  // namespace

HRESULT TQXStorageBase::QueryInterface(const IntfOut& intf) {
    const HRESULT result = inherited::QueryInterface(intf);
    return Failed(result) && owner_ ? owner_->QueryInterface(intf) : result;
}

void TQXStorageBase::SetRootKey(LongWord value) {
    if (value == GetRootKey()) return;
    if (RootKeyName(value).empty())
        throw EQXException(Format(kInvalidRootKey, static_cast<int>(value)), this, "SetRootKey");
    root_key_ = value;
}

void TQXStorageBase::SetBaseKey(const std::string& value) { base_key_ = QXStrip(value, CKeySeparators); }

bool TQXStorageBase::OpenKey(const std::string& keyPath, bool createIfMissing) {
    const std::string path = ExpandKey(keyPath);
    if (path == key_path_) return !createIfMissing || CreateCurrentKey();
    if (!InternalOpenKey(AddBaseKey(path), createIfMissing)) return false;
    key_path_ = path;
    return true;
}

void TQXStorageBase::ReturnToKey(const std::string& keyPath) {
    TryFinally([&] { OpenKey("\\" + keyPath, false); }, [&] { key_path_ = keyPath; });
}

bool TQXStorageBase::KeyExists(const std::string& keyPath) { return InternalKeyExists(AddBaseKey(ExpandKey(keyPath))); }

bool TQXStorageBase::DeleteKey(const std::string& keyPath) {
    return !keyPath.empty() && InternalDeleteKey(AddBaseKey(ExpandKey(keyPath)));
}

void TQXStorageBase::ReadSubKeyNames(IQXStrings* names) {
    if (!names) return;
    names->Clear();
    InternalReadSubKeyNames(*names);
}

void TQXStorageBase::ReadValueNames(IQXStrings* names) {
    if (!names) return;
    names->Clear();
    InternalReadValueNames(*names);
}

bool TQXStorageBase::DeleteValue(const std::string& valueName) {
    return !valueName.empty() && InternalDeleteValue(valueName);
}

std::string TQXStorageBase::ExpandKey(const std::string& keyPath) const {
    const std::string path = ReplaceAll(Trim(keyPath), "/", "\\");
    const bool relative = !path.empty() && !path.starts_with('\\');
    return JoinKeys(relative ? key_path_ : "", path);
}

std::string TQXStorageBase::AddBaseKey(const std::string& path) const { return JoinKeys(GetBaseKey(), path); }

std::string TQXStorageBase::AddRootKey(const std::string& path) const {
    return JoinKeys(UseRootKey() ? RootKeyAsString() : "", path);
}

}  // namespace qx
