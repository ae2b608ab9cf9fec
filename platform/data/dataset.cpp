// Opening and closing, fields, and the events that reach data sources.

#include "platform/data/dataset.h"

#include <algorithm>

#include "platform/data/blob_field.h"
#include "platform/data/data_source.h"
#include "platform/data/typed_fields.h"
#include "platform/rtl/enum_names.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

// Opens and closes a dataset, keeps its fields bound to column definitions, and passes events on
// to data sources. SetActive drives the first part: OpenCursor has the descendant open its cursor
// and then sizes the window of buffers, and CloseCursor undoes both. CreateFields and BindFields
// turn the definitions into fields and numbers, for the descendant to call while it opens.
// DataEvent holds events back while controls are disabled or a temporary state is in force, and
// EnableControls and RunInState send a catch-up event afterwards.
constexpr ResourceString kDataSetClosed = "Cannot perform this operation on a closed dataset";
constexpr ResourceString kDataSetOpen = "Cannot perform this operation on an open dataset";
constexpr ResourceString kNoFieldClass = "Field '%s' is of an unsupported type";
constexpr ResourceString kTypeMismatch = "Field '%s' is of type %s, but its column is of type %s";

// A type not listed falls through to the blob class, so a new type that is no blob needs its own
// case. Null means that no field can be made: CreateFields reports it as an error, while TypesFit
// lets it match anything.
TFieldClass PlainFieldClass(TFieldType type) {
    switch (type) {
        case ftString:
        case ftFixedChar:
        case ftWideString:
        case ftGuid: return Class<TStringField>();
        case ftSmallint:
        case ftWord: return Class<TSmallintField>();
        case ftInteger:
        case ftAutoInc: return Class<TIntegerField>();
        case ftLargeint: return Class<TLargeintField>();
        case ftBoolean: return Class<TBooleanField>();
        case ftFloat: return Class<TFloatField>();
        case ftCurrency:
        case ftBCD:
        case ftFMTBcd: return Class<TBCDField>();
        case ftDate:
        case ftTime:
        case ftDateTime:
        case ftTimeStamp: return Class<TDateTimeField>();
        case ftADT: return Class<TADTField>();
        case ftArray: return Class<TArrayField>();
        case ftReference: return Class<TReferenceField>();
        case ftDataSet: return Class<TDataSetField>();
        case ftUnknown:
        case ftCursor:
        case ftVariant:
        case ftInterface:
        case ftIDispatch: return nullptr;
        default: return Class<TBlobField>();
    }
}

/// Whether a field of one type can stand for a column of the other: any number for a number, any text for a text.
bool TypesFit(TFieldType fieldType, TFieldType columnType) {
    const TFieldClass field = PlainFieldClass(fieldType);
    const TFieldClass column = PlainFieldClass(columnType);
    const auto isNumber = [](TFieldClass type) { return type->InheritsFrom(TNumericField::StaticClass()); };
    // ftString and ftGuid share TStringField and so fit, as ftDate and ftTimeStamp do through
    // TDateTimeField.
    return !field || !column || field == column || (isNumber(field) && isNumber(column));
}

}  // namespace

void TDataSet::Create(TComponent* owner) {
    inherited::Create(owner);
    field_defs_ = New<TFieldDefs>(*this);
}

void TDataSet::Destroy() {
    // Closing comes first, while fields and definitions still exist; the rest runs even if it
    // throws. The loop over the sources ends only because SetDataSet(nullptr) takes each one off
    // sources_.
    TryFinally([this] { Close(); },
               [this] {
                   while (!sources_.empty()) sources_.back()->SetDataSet(nullptr);
                   DestroyFields();
                   field_defs_.reset();
                   inherited::Destroy();
               });
}

void TDataSet::Loaded() {
    inherited::Loaded();
    try {
        // The flag is cleared before opening, so a failed attempt leaves no request behind.
        if (std::exchange(streamed_active_, false)) Open();
    } catch (...) {
        if (!IsDesigning()) throw;
        InternalHandleException();
    }
}

void TDataSet::SetActive(bool value) {
    if (GetComponentState().Contains(csReading)) {
        // While the form is read, true is only remembered for Loaded; false goes on and closes a
        // dataset that is already open.
        streamed_active_ = value;
        if (value) return;
    }
    if (value == (state_ != dsInactive)) return;
    if (value) {
        DoBeforeOpen();
        OpenCursor();
        // InternalOpen may return without an open cursor, and then there is nothing to announce.
        if (state_ == dsInactive) return;
        DoAfterOpen();
        // An AfterOpen handler may have closed the dataset again.
        if (state_ != dsInactive) DoAfterScroll();
    } else {
        if (!IsDestroying()) DoBeforeClose();
        // Sources hear of the closing while the buffers still exist, and the cursor is closed even
        // if one of them throws.
        TryFinally([this] { SetState(dsInactive); }, [this] { CloseCursor(); });
        if (!IsDestroying()) DoAfterClose();
    }
}

void TDataSet::OpenCursor() {
    try {
        // This must be settled before InternalOpen, which creates the default fields and so fills
        // the list.
        default_fields_ = fields_.empty();
        InternalOpen();
        if (!IsCursorOpen()) {
            default_fields_ = false;
            return;
        }
        // The window has to exist before dsBrowse is announced, since listeners may read records
        // at once.
        ResizeWindow();
        SetState(dsBrowse);
    } catch (...) {
        // Errors during the cleanup are swallowed, so that the caller gets the one that stopped
        // the opening.
        TryIgnore([this] { SetState(dsInactive); });
        TryIgnore([this] { CloseCursor(); });
        throw;
    }
}

void TDataSet::CloseCursor() {
    ClearWindow();
    for (TRecordBuffer& buffer : buffers_) FreeRecordBuffer(buffer);
    buffers_.clear();
    // The fields may differ after reopening. A dataset closed and reopened with controls disabled
    // therefore ends in deLayoutChange, not deDataSetChange.
    missed_layout_change_ = true;
    // The flag is reset last, so InternalClose can still ask whether the fields are default ones.
    TryFinally([this] { InternalClose(); }, [this] { default_fields_ = false; });
}

void TDataSet::InitFieldDefs() {
    if (!IsCursorOpen()) TryFinally([this] { InternalInitFieldDefs(); }, [this] { CloseCursor(); });
}

void TDataSet::CheckActive() {
    if (state_ == dsInactive) throw EDatabaseError(kDataSetClosed);
}

void TDataSet::CheckInactive() {
    if (state_ != dsInactive) throw EDatabaseError(kDataSetOpen);
}

void TDataSet::SetState(TDataSetState value) {
    // Setting the same state again sends no event and leaves modified_ as it is; a real change
    // clears it.
    if (value == state_) return;
    state_ = value;
    modified_ = false;
    DataEvent(deUpdateState);
}

void TDataSet::RunInState(TDataSetState state, const std::function<void()>& body) {
    TryFinally(
        [&] {
            // The temporary state ends with this lambda, so the check below sees the surrounding
            // one. In nested calls that is still temporary, and the outermost call sends the
            // event.
            const auto temporary = SetTempState(state);
            body();
        },
        [this] {
            if (!InTempState() && std::exchange(missed_window_change_, false)) DataEvent(deDataSetChange);
        });
}

TField& TDataSet::GetField(int index) const {
    CheckListIndex(index, fields_.size());
    return *fields_[static_cast<std::size_t>(index)];
}

TField* TDataSet::FindField(std::string_view name) const {
    // An exact match wins over one that differs in case: with fields "ID" and "id", "id" finds the
    // second, while "Id" finds the first in the second pass.
    for (TField* field : fields_) {
        if (field->GetFieldName() == name) return field;
    }
    for (TField* field : fields_) {
        if (AnsiSameText(field->GetFieldName(), name)) return field;
    }
    return nullptr;
}

TField& TDataSet::FieldByName(std::string_view name) const {
    TField* field = FindField(name);
    if (!field) throw EDatabaseError(Format(SFieldNotFound, name));
    return *field;
}

std::vector<TField*> TDataSet::GetFieldList(std::string_view names) const {
    std::vector<TField*> list;
    // Spaces and empty parts are dropped, so "A; B;" gives A and B.
    for (const std::string& item : Split(names, ';')) {
        if (const std::string name = Trim(item); !name.empty()) list.push_back(&FieldByName(name));
    }
    return list;
}

Variant TDataSet::GetFieldValue(std::string_view names) const {
    // The separator decides the shape of the result, not the number of fields: "A" gives a plain
    // value, "A;" an array of one.
    if (names.find(';') == std::string_view::npos) return FieldByName(names).GetValue();
    std::vector<Variant> values;
    for (const TField* field : GetFieldList(names)) values.push_back(field->GetValue());
    return Variant::Array(std::move(values));
}

void TDataSet::SetFieldValue(std::string_view names, const Variant& value) {
    if (names.find(';') == std::string_view::npos) return FieldByName(names).SetValue(value);
    const std::vector<TField*> fields = GetFieldList(names);
    // Checking the last index up front rejects a short array before any field is written: three
    // fields and two values check index 2 against 2. Surplus values are ignored.
    CheckListIndex(static_cast<int>(fields.size()) - 1, value.Items().size());
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i]->SetValue(value.Items()[i]);
}

void TDataSet::AddField(TField& field) {
    fields_.push_back(&field);
    ++fields_version_;
    field.dataset_ = this;
}

// Only unlinks the field; DestroyFields is what frees it.
void TDataSet::RemoveField(TField& field) {
    std::erase(fields_, &field);
    ++fields_version_;
    field.dataset_ = nullptr;
}

TFieldClass TDataSet::GetFieldClass(TFieldType type) const { return PlainFieldClass(type); }

void TDataSet::CreateFields() {
    for (int i = 0; i < field_defs_->GetCount(); ++i) {
        const TFieldDef& def = field_defs_->GetItem(i);
        const TFieldClass fieldClass = GetFieldClass(def.DataType);
        if (!fieldClass) throw EDatabaseError(Format(kNoFieldClass, def.Name));
        // Owned until it has joined the dataset, so a field that fails halfway is freed here.
        // After SetDataSet the list in the dataset keeps track of it.
        Owned<TField> field = fieldClass.New(this);
        field->SetFieldName(def.Name);
        field->SetDataType(def.DataType);
        if (def.Size > 0) field->SetSize(def.Size);
        if (def.Attributes.Contains(TFieldAttribute::faReadOnly)) field->SetReadOnly(true);
        field->SetRequired(def.Attributes.Contains(TFieldAttribute::faRequired));
        field->SetDataSet(this);
        field.release();
    }
}

void TDataSet::DestroyFields() {
    while (!fields_.empty()) {
        TField* field = fields_.back();
        RemoveField(*field);
        field->Free();
    }
}

void TDataSet::BindFields(bool binding) {
    has_calc_fields_ = false;
    for (TField* field : fields_) {
        // 0 marks an unbound field and -1 one without a column; other numbers come from the
        // definition.
        field->SetFieldNo(0);
        if (binding) BindField(*field);
    }
}

void TDataSet::BindField(TField& field) {
    if (field.GetFieldKind() != fkData) {
        has_calc_fields_ = true;
        field.SetFieldNo(-1);
        if (field.IsLookup()) field.BindLookup();
        return;
    }
    const TFieldDef* def = field_defs_->Find(field.GetFieldName());
    if (!def) throw EDatabaseError(Format(SFieldNotFound, field.GetFieldName()));
    if (!TypesFit(field.GetDataType(), def->DataType)) {
        throw EDatabaseError(
            Format(kTypeMismatch, field.GetDisplayName(), EnumName(field.GetDataType()), EnumName(def->DataType)));
    }
    field.SetFieldNo(def->FieldNo);
}

void TDataSet::GetCalcFields(TRecordBuffer buffer) {
    if (!has_calc_fields_) return;
    // Until both guards are dropped, fields work on this buffer instead of the active record. Old
    // values are cleared first, and lookups come before the handler so that it can use them.
    // Calculated fields set there start no new round, since FieldChanged recalculates for fkData
    // only.
    const auto state = SetTempState(dsCalcFields);
    const auto target = SetCalcBuffer(buffer);
    ClearCalcFields(buffer);
    for (TField* field : fields_) {
        if (field->IsLookup()) field->CalcLookupValue();
    }
    DoOnCalcFields();
}

bool TDataSet::Locate(const std::string&, const Variant&, TLocateOptions) { return false; }

Variant TDataSet::Lookup(const std::string&, const Variant&, const std::string&) { return Null; }

bool TDataSet::IsLinkedTo(const TDataSource* source) const {
    // Climbs from a detail to its master: if the source shows D, and D takes its master source
    // from M, the second round finds M.
    while (source && source->GetDataSet()) {
        if (source->GetDataSet() == this) return true;
        source = source->GetDataSet()->GetDataSource();
    }
    return false;
}

void TDataSet::DataEvent(TDataEvent event, TDataEventInfo info) {
    // Runs even when the sources are to hear nothing, so calculated fields and modified_ stay
    // right.
    if (event == deFieldChange && info.Field) FieldChanged(*info.Field);
    if (ControlsDisabled()) {
        if (event == deLayoutChange) missed_layout_change_ = true;
    } else if (InTempState()) {
        if (event == deDataSetChange) missed_window_change_ = true;
    } else if (!sources_.empty()) {
        Broadcast(event, info);
    }
}

void TDataSet::FieldChanged(TField& field) {
    if (field.GetFieldKind() == fkData && dsEditModes.Contains(state_)) {
        modified_ = true;
        if (IsEditing() && auto_calc_fields_) GetCalcFields(ActiveBuffer());
    }
    // Called last, so the handler sees calculated fields that already follow the new value.
    field.OnChange(field);
}

void TDataSet::Broadcast(TDataEvent event, TDataEventInfo info) {
    // A source may be freed, detached or moved by a handler on the way, hence the weak copy of the
    // list and the second look at its dataset.
    for (const auto& source : std::vector<Weak<TDataSource>>(sources_.begin(), sources_.end())) {
        if (source && source->GetDataSet() == this) source->DataEvent(event, info);
    }
}

void TDataSet::DisableControls() {
    if (disable_count_++ > 0) return;
    state_when_disabled_ = state_;
    missed_layout_change_ = false;
}

void TDataSet::EnableControls() {
    // A surplus call is ignored, and only the outermost one goes on.
    if (disable_count_ == 0 || --disable_count_ > 0) return;
    // A dataset that was closed at either end gets deUpdateState alone; one that was open at both
    // also needs its records or layout shown anew.
    const bool stayedOpen = state_when_disabled_ != dsInactive && state_ != dsInactive;
    DataEvent(deUpdateState);
    if (stayedOpen) DataEvent(missed_layout_change_ ? deLayoutChange : deDataSetChange);
}

void TDataSet::WithControlsDisabled(const std::function<void()>& changes) {
    DisableControls();
    TryFinally(changes, [this] { EnableControls(); });
}

}  // namespace qx
