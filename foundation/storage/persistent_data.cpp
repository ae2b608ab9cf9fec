#include "foundation/storage/persistent_data.h"

#include "foundation/collections/string_list.h"
#include "foundation/files/files.h"
#include "foundation/guids.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "foundation/storage/compound_doc_storage.h"
#include "foundation/storage/ini_file_storage.h"
#include "foundation/storage/registry_storage.h"
#include "foundation/storage/storage_helpers.h"
#include "foundation/storage/value_storage.h"
#include "foundation/system/environment.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "platform/system/module.h"

namespace qx {
namespace {

constexpr ResourceString kRegistry = "Registry";
constexpr ResourceString kTypeNotImplemented = "This Storage Type has not been implemented yet.";
constexpr ResourceString kValueExists = "A Value with Id %d already exists";
constexpr ResourceString kNoValue = "No Value with Id %d";

Variant ReadByType(IQXValueStorage& storage, const std::string& name, const Variant& fallback) {
    switch (fallback.Type()) {
        case varByte:
        case varSmallint:
        case varInteger: return storage.ReadInteger(name, fallback.AsInteger());
        case varSingle:
        case varDouble:
        case varCurrency: return storage.ReadDouble(name, fallback.AsDouble());
        case varDate: return static_cast<double>(storage.ReadDateTime(name, fallback.AsDateTime()));
        case varOleStr:
        case varString: return storage.ReadString(name, fallback.AsString());
        case varBoolean: return storage.ReadBoolean(name, fallback.AsBoolean());
        default: return storage.ReadVariant(name, fallback);
    }
}

void StoreByType(IQXValueStorage* storage, const std::string& name, const Variant& value, const Variant& fallback) {
    switch (fallback.Type()) {
        case varByte:
        case varSmallint:
        case varInteger: return QXStoreInteger(storage, name, value.AsInteger(), fallback.AsInteger());
        case varSingle:
        case varDouble:
        case varCurrency: return QXStoreDouble(storage, name, value.AsDouble(), fallback.AsDouble());
        case varDate: return QXStoreDateTime(storage, name, value.AsDateTime(), fallback.AsDateTime());
        case varOleStr:
        case varString: return QXStoreString(storage, name, value.AsString(), fallback.AsString());
        case varBoolean: return QXStoreBoolean(storage, name, value.AsBoolean(), fallback.AsBoolean());
        default: return QXStoreVariant(storage, name, value, fallback);
    }
}

template <class Work>
auto KeepingCurrentKey(TQXStorageBase& storage, Work work) {
    const std::string keyPath = storage.CurrentKeyPath();
    return TryFinally(work, [&] { storage.ReturnToKey(keyPath); });
}

}  // namespace

void TQXPersistentValue::Create(int id, const std::string& keyPath, const std::string& valueName,
                                const Variant& defaultValue) {
    inherited::Create(false);
    id_ = id;
    key_path_ = "\\" + QXStrip(keyPath, CKeySeparators);
    value_name_ = valueName;
    default_ = defaultValue;
}

TCompareResult PersistentValueIdCompareFunc(IUnknown* a, IUnknown* b) {
    const int first = QXCheckAskInteger(a, Ord(ivId), "PersistentValueIdCompareFunc");
    const int second = QXCheckAskInteger(b, Ord(ivId), "PersistentValueIdCompareFunc");
    return first < second ? crALessThanB : first == second ? crAEqualToB : crAGreaterThanB;
}

void TQXPersistentData::Publish(Publisher<TQXPersistentData> published) {
    using Self = TQXPersistentData;
    published
        .Property(
            "About", [](Self&) { return QXAboutModuleCaption(ThisModule()); }, [](Self&, const std::string&) {})
        .Stored(false);
    published.Property("StorageType", &Self::GetStorageType, &Self::SetStorageType).Default(stIniFile);
    published.Property("BaseKey", &Self::GetBaseKey, &Self::SetBaseKey);
    published.Property("FileName", &Self::GetFileName, &Self::SetFileName);
    published.Property("StorageFileGuid", &Self::GetStorageFileGuid, &Self::SetStorageFileGuid);
    published.Property("UseRootKey", &Self::use_root_key_).Default(true);
}

void TQXPersistentData::Create(TComponent* owner) {
    inherited::Create(owner);
    InternalSetStorageType(stIniFile);
}

bool TQXPersistentData::FindDelegatedInterface(const IntfOut& intf) {
    return intf.Offer<IQXValueStorage>(value_storage_) || intf.Offer<IQXStringStorage>(value_storage_) ||
           intf.Offer<IQXBinaryStorage>(binary_storage_) || intf.Offer<IQXKeyValueDirectory>(storage_);
}

void TQXPersistentData::SetStorageType(TPDStorageType value) {
    if (value != storage_type_) InternalSetStorageType(value);
}

void TQXPersistentData::InternalSetStorageType(TPDStorageType value) {
    const Ref<TQXStorageBase> storage = MakeStorage(value);
    if (storage_) {
        storage->SetBaseKey(storage_->GetBaseKey());
        storage->SetRootKey(storage_->GetRootKey());
        QXCopyGuid(storage_, storage, "InternalSetStorageType");
    }
    const auto values = NewRef<TQXValueStorageImpl>(this, storage, true);
    value_storage_ = values;
    binary_storage_ = values;
    storage_ = storage;
    storage_type_ = value;
}

Ref<TQXStorageBase> TQXPersistentData::MakeStorage(TPDStorageType type) {
    if (type == stIniFile) return NewRef<TQXIniFileStorage>(this, file_name_, true);
    if (type == stRegistry) return NewRef<TQXRegistryStorage>(this, true);
    if (type != stStorageFile) throw EQXException(kTypeNotImplemented, this, "InternalSetStorageType");
    const TGUID classId = QXMakeGuid(storage_file_guid_, this, "InternalSetStorageType");
    if (QXFileExists(file_name_)) QXCheckIsStorageFileGuid(file_name_, classId, this);
    return NewRef<TQXCompoundDocStorage>(this, file_name_, classId, true);
}

void TQXPersistentData::SetFileName(const std::string& value) {
    if (value == file_name_) return;
    if (!file_name_.empty() && StgIsStorageFile(value) == S_OK) {
        QXCheckIsStorageFileGuid(value, QXMakeGuid(storage_file_guid_, this, "SetFileName"), this);
    }
    if (const auto file = Query<IQXGetSetFileName>(storage_)) file->SetFileName(value);
    file_name_ = value;
}

void TQXPersistentData::SetStorageFileGuid(const std::string& value) {
    storage_->SetGUID(QXMakeGuid(value, this, "SetStorageFileGuid"));
    storage_file_guid_ = value;
}

std::string TQXPersistentData::StorageLocation() const {
    return storage_type_ == stRegistry ? kRegistry.str() : file_name_;
}

void TQXPersistentData::EnumSubkeyNames(const std::string& key, const TNameProc& proc) {
    EnumNames(key, proc, &TQXPersistentData::ReadSubKeyNames);
}

void TQXPersistentData::EnumValueNames(const std::string& key, const TNameProc& proc) {
    EnumNames(key, proc, &TQXPersistentData::ReadValueNames);
}

void TQXPersistentData::EnumNames(const std::string& key, const TNameProc& proc,
                                  void (TQXPersistentData::*read)(IQXStrings*)) {
    if (key.empty() || !QXOpenAbsoluteKey(storage_, key, false) || !proc) return;
    const auto names = New<TQXStringList>();
    (this->*read)(names);
    for (const std::string& name : names->GetLines()) proc(name);
}

void TQXPersistentData::DefineValue(int id, const std::string& keyPath, const std::string& valueName,
                                    const Variant& defaultValue) {
    if (values_.contains(id)) throw EQXException(Format(kValueExists, id), this, "DefineValue");
    values_.emplace(id, New<TQXPersistentValue>(id, keyPath, valueName, defaultValue));
}

bool TQXPersistentData::FindValue(int id, TQXPersistentValue*& value) const {
    const auto found = values_.find(id);
    value = found == values_.end() ? nullptr : found->second.get();
    return value != nullptr;
}

void TQXPersistentData::ValueNotExists(int id) const {
    throw EQXException(Format(kNoValue, id), this, "ValueNotExists");
}

const TQXPersistentValue& TQXPersistentData::Definition(int id) const {
    TQXPersistentValue* value = nullptr;
    if (!FindValue(id, value)) ValueNotExists(id);
    return *value;
}

Variant TQXPersistentData::GetDefinedValue(int id) {
    const TQXPersistentValue& defined = Definition(id);
    return KeepingCurrentKey(*storage_, [&] {
        if (!QXOpenKey(storage_, defined.GetKeyPath(), false)) return defined.GetDefault();
        return ReadByType(*value_storage_, defined.GetValueName(), defined.GetDefault());
    });
}

void TQXPersistentData::SetDefinedValue(int id, const Variant& value) {
    const TQXPersistentValue& defined = Definition(id);
    KeepingCurrentKey(*storage_, [&] {
        QXOpenKey(storage_, defined.GetKeyPath(), true);
        StoreByType(value_storage_, defined.GetValueName(), value, defined.GetDefault());
    });
}

Ref<IUnknown> TQXPersistentData::CaptureState() { return NewRef<TQXPersistentDataState>(this); }

void TQXPersistentData::RestoreState(IUnknown* state) {
    if (const auto source = Query<IQXAssignToObj>(state)) source->AssignToObj(this);
}

void TQXPersistentDataState::Create(TObject* source) {
    inherited::Create(true);
    if (source) AssignFromObj(source);
}

void TQXPersistentDataState::AssignFromObj(TObject* source) {
    auto* data = As<TQXPersistentData>(source);
    if (!data) return;
    Clear();
    storage_file_guid_ = data->GetStorageFileGuid();
    for (const auto& [id, defined] : data->values_) entries_.push_back({id, data->GetDefinedValue(id)});
}

void TQXPersistentDataState::AssignToObj(TObject* dest) {
    auto* data = As<TQXPersistentData>(dest);
    if (!data) return;
    data->SetStorageFileGuid(storage_file_guid_);
    for (const Entry& entry : entries_) TryIgnore([&] { data->SetDefinedValue(entry.Id, entry.Value); });
}

}  // namespace qx
