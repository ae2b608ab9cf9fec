/*
 * Ties a field to its dataset, guards its settings and moves its value in and out of the dataset's
 * storage. Variants and texts end in `Clear` or in the typed class's `SetVarValue`; raw bytes pass
 * through `SetData` and `GetData`, which leave the storing to the dataset. The name, kind, size
 * and lookup settings demand a closed dataset, while display settings may change at any time and
 * send deLayoutChange to an open one. While `Validate` runs, `GetData` answers with the proposed
 * value instead of the stored one.
 */
#include "platform/data/field.h"

#include <algorithm>
#include <cstring>

#include "platform/data/dataset.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr ResourceString kNoDataSet = "Field '%s' has no dataset";
constexpr ResourceString kNoValue = "Cannot access the value of field '%s'";
constexpr ResourceString kNameMissing = "Field name missing";
constexpr ResourceString kDuplicateName = "Duplicate field name '%s'";
constexpr ResourceString kLookupIncomplete = "Lookup information for field '%s' is incomplete";
constexpr ResourceString kLookupInOwnDataSet = "Field '%s' cannot look up values in its own dataset";

void CheckNameFits(const TDataSet& dataset, const TField& field, const std::string& name) {
    if (name.empty()) throw EDatabaseError(kNameMissing);
    const TField* other = dataset.FindField(name);
    // A field already in the dataset may find itself, so setting its present name again passes.
    if (other && other != &field) throw EDatabaseError(Format(kDuplicateName, name));
}

}  // namespace

void TField::Publish(Publisher<TField> published) {
    published.Property("FieldKind", &TField::GetFieldKind, &TField::SetFieldKind).Default(fkData);
    published.Property("FieldName", &TField::GetFieldName, &TField::SetFieldName);
    published.Property("Alignment", &TField::GetAlignment, &TField::SetAlignment).Default(taLeftJustify);
    // The getter falls back to the field's name, so the raw member decides about storing;
    // otherwise the fallback would be saved as a label of its own. The same goes for the width
    // below.
    published.Property("DisplayLabel", &TField::GetDisplayName, &TField::SetDisplayLabel).Stored([](TField& field) {
        return !field.display_label_.empty();
    });
    published.Property("DisplayWidth", &TField::GetDisplayWidth, &TField::SetDisplayWidth).Stored([](TField& field) {
        return field.display_width_ > 0;
    });
    published.Property("EditMask", &TField::GetEditMask, &TField::SetEditMask);
    published.Property("KeyFields", &TField::GetKeyFields, &TField::SetKeyFields);
    published.Property("LookupDataSet", &TField::GetLookupDataSet, &TField::SetLookupDataSet);
    published.Property("LookupKeyFields", &TField::GetLookupKeyFields, &TField::SetLookupKeyFields);
    published.Property("LookupResultField", &TField::GetLookupResultField, &TField::SetLookupResultField);
    published.Property("ReadOnly", &TField::GetReadOnly, &TField::SetReadOnly).Default(false);
    published.Property("Required", &TField::GetRequired, &TField::SetRequired).Default(false);
    published.Property("Visible", &TField::GetVisible, &TField::SetVisible).Default(true);
    published.Event("OnChange", &TField::OnChange);
    published.Event("OnGetText", &TField::OnGetText);
    published.Event("OnSetText", &TField::OnSetText);
    published.Event("OnValidate", &TField::OnValidate);
}

void TField::Destroy() {
    TryFinally(
        [this] {
            if (dataset_) dataset_->Close();  // Its record buffers are laid out for this field.
        },
        [this] {
            // Runs even when closing throws, so that the dataset keeps no pointer to a freed
            // field.
            if (dataset_) dataset_->RemoveField(*this);
            inherited::Destroy();
        });
}

void TField::CheckInactive() const {
    if (dataset_) dataset_->CheckInactive();
}

void TField::LayoutChanged() const {
    if (dataset_ && dataset_->GetActive()) dataset_->DataEvent(deLayoutChange);
}

TDataSet& TField::CheckedDataSet() const {
    if (!dataset_) throw EDatabaseError(Format(kNoDataSet, GetDisplayName()));
    return *dataset_;
}

// Both datasets must be closed. All checks come before the field leaves its old dataset, so a
// refused move changes nothing. `dataset_` is not assigned here; that is left to `RemoveField` and
// `AddField`.
void TField::SetDataSet(TDataSet* value) {
    if (value == dataset_) return;
    CheckInactive();
    if (value) {
        value->CheckInactive();
        if (!field_name_.empty()) CheckNameFits(*value, *this, field_name_);
    }
    if (dataset_) dataset_->RemoveField(*this);
    if (value) value->AddField(*this);
}

TComponent* TField::GetParentComponent() const { return dataset_; }

// A parent that is not a dataset becomes null here and so detaches the field.
void TField::SetParentComponent(TComponent* parent) { SetDataSet(As<TDataSet>(parent)); }

void TField::SetFieldName(const std::string& value) {
    CheckInactive();
    // Without a dataset any name is accepted, even an empty one; `SetDataSet` checks a name that
    // is not empty when the field joins.
    if (dataset_) CheckNameFits(*dataset_, *this, value);
    field_name_ = value;
}

void TField::SetFieldKind(TFieldKind value) {
    if (value != field_kind_) CheckInactive();
    field_kind_ = value;
}

void TField::SetSize(int value) {
    if (value == size_) return;
    CheckInactive();
    CheckTypeSize(value);
    size_ = value;
}

void TField::CheckTypeSize(int size) const {
    if (size < 0) throw EDatabaseError(SInvalidFieldSize);
}

void TField::SetKeyFields(const std::string& value) {
    CheckInactive();
    key_fields_ = value;
}

// `SetLookupDataSet` takes nothing but datasets, which is what the downcast relies on. The result
// may be null, so callers test it.
TDataSet* TField::GetLookupDataSet() const { return static_cast<TDataSet*>(lookup_dataset_.get()); }

void TField::SetLookupDataSet(TDataSet* value) {
    CheckInactive();
    lookup_dataset_ = value;
}

void TField::SetLookupKeyFields(const std::string& value) {
    CheckInactive();
    lookup_key_fields_ = value;
}

void TField::SetLookupResultField(const std::string& value) {
    CheckInactive();
    lookup_result_field_ = value;
}

// Needs a field that has a dataset. Throws unless the lookup is fully described and its names
// exist on both sides, and leaves the lookup dataset open for `CalcLookupValue`.
void TField::BindLookup() const {
    TDataSet* list = GetLookupDataSet();
    if (!list || key_fields_.empty() || lookup_key_fields_.empty() || lookup_result_field_.empty()) {
        throw EDatabaseError(Format(kLookupIncomplete, GetDisplayName()));
    }
    if (list == dataset_) throw EDatabaseError(Format(kLookupInOwnDataSet, GetDisplayName()));
    list->Open();
    // Each of these throws for a name that is missing.
    dataset_->GetFieldList(key_fields_);
    list->GetFieldList(lookup_key_fields_);
    list->FieldByName(lookup_result_field_);
}

// With a closed lookup dataset or a Null key the field is not written at all. A lookup that yields
// Null does write: `SetAsVariant` turns it into `Clear`.
void TField::CalcLookupValue() {
    TDataSet* list = GetLookupDataSet();
    if (!list || !list->GetActive()) return;
    const Variant key = dataset_->GetFieldValue(key_fields_);
    if (!key.IsNull()) SetValue(list->Lookup(lookup_key_fields_, key, lookup_result_field_));
}

int TField::GetIndex() const {
    if (!dataset_) return -1;
    const auto& fields = dataset_->GetFields();
    return static_cast<int>(std::find(fields.begin(), fields.end(), this) - fields.begin());
}

void TField::SetIndex(int value) {
    if (!dataset_ || value == GetIndex()) return;
    auto& fields = dataset_->fields_;
    std::erase(fields, this);
    // The limit is the size after the removal: among 5 fields, an index of 9 becomes 4, the last
    // place, and -1 becomes 0.
    fields.insert(fields.begin() + std::clamp(value, 0, static_cast<int>(fields.size())), this);
    ++dataset_->fields_version_;
    LayoutChanged();
}

bool TField::GetCanModify() const {
    if (read_only_ || !dataset_ || !dataset_->GetCanModify()) return false;
    if (!IsLookup()) return field_kind_ == fkData;
    const auto keys = dataset_->GetFieldList(key_fields_);
    // A key that is itself a lookup field counts as not modifiable. Testing that first also stops
    // endless recursion between lookup fields that name each other as keys.
    return std::all_of(keys.begin(), keys.end(), [](TField* key) { return !key->IsLookup() && key->GetCanModify(); });
}

bool TField::GetIsIndexField() const { return dataset_ && dataset_->GetIsIndexField(this); }

// `proposed_data_` has two levels: null itself means that no validation is running, while pointing
// to a null pointer means that Null is proposed. A caller's buffer must hold `GetDataSize()`
// bytes. Outside validation, an unbound dataset reads as Null.
bool TField::GetData(void* data) const {
    if (!proposed_data_) return CheckedDataSet().IsBound() && dataset_->GetFieldData(*this, data);
    if (data && *proposed_data_) std::memcpy(data, *proposed_data_, static_cast<std::size_t>(GetDataSize()));
    return *proposed_data_ != nullptr;
}

void TField::SetData(const void* data) {
    if (!CheckedDataSet().IsBound()) dataset_->CheckActive();
    dataset_->SetFieldData(*this, data);
}

void TField::Validate(const void* data) {
    // Points at the parameter, which outlives the guard; the former value returns even when a
    // handler throws to refuse.
    const ScopedValue proposed(proposed_data_, &data);
    DoValidate();
}

void TField::DoValidate() {
    const ScopedValue validating(validating_, true);
    OnValidate(*this);
}

Variant TField::GetAsVariant() const { throw EDatabaseError(Format(kNoValue, GetDisplayName())); }

void TField::SetVarValue(const Variant&) { throw EDatabaseError(Format(kNoValue, GetDisplayName())); }

// Keeps Null and Empty away from `SetVarValue`, so typed classes need not handle them when called
// from here.
void TField::SetAsVariant(const Variant& value) { value.IsNullOrEmpty() ? Clear() : SetVarValue(value); }

void TField::SetAsString(const std::string& value) { value.empty() ? Clear() : SetVarValue(value); }

// Turns Null into an Empty variant, which the conversions read as 0, false or "".
Variant TField::ValueOrEmpty() const {
    Variant value = GetAsVariant();
    return value.IsNull() ? Variant() : value;
}

Variant TField::GetOldValue() const {
    // The guard needs a name: it must hold the temporary state until the value has been read.
    const auto state = CheckedDataSet().SetTempState(dsOldValue);
    return GetAsVariant();
}

void TField::Assign(TPersistent* source) {
    if (!source) {
        Clear();
    } else if (const auto* field = As<TField>(source)) {
        // A Null source is not asked for its value, so Null can be copied even from a class whose
        // `GetAsVariant` throws.
        SetAsVariant(field->GetIsNull() ? Variant(Null) : field->GetAsVariant());
    } else {
        inherited::Assign(source);
    }
}

std::string TField::ControlText(bool displayText) {
    if (!OnGetText) return GetText(displayText);
    // The handler starts with an empty text, not the default one; if it assigns nothing, the
    // control shows nothing.
    std::string text;
    OnGetText(*this, text, displayText);
    return text;
}

// A handler replaces `SetText` entirely, so it must store the value itself or the field stays as
// it was.
void TField::SetEditText(const std::string& text) { OnSetText ? OnSetText(*this, text) : SetText(text); }

}  // namespace qx
