// Record buffers, fetching, searching and editing.

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "comdataset/com_dataset.h"
#include "comdataset/fields/blob_fields.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr ResourceString kFieldReadOnly = "Field '%s' in Recordset '%s' is Readonly.";
constexpr ResourceString kDestinationNotEditing = "Destination DataSet must be in Edit or Insert Mode.";
constexpr ResourceString kNotEditing = "Must be in Edit or Insert Mode.";

constexpr std::byte kHasValue{1};

std::size_t Bytes(int count) { return static_cast<std::size_t>(count); }

bool HasSlot(const TField& field) { return field.GetOffset() != TQXComDataset::kNoSlot; }

/// The slot of an ftString field holds a pointer to a copy of the text, or null for the empty one.
char* TextIn(const std::byte* slot) {
    char* text = nullptr;
    std::memcpy(&text, slot, sizeof text);
    return text;
}

/// The length of the start of `text` that fits in `maxBytes`, cut before a character that would not fit whole. Bytes
/// that are no UTF-8 are cut where they stand.
std::size_t FittingLength(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    const auto continues = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
    std::size_t start = maxBytes;
    while (start > 0 && maxBytes - start < 3 && continues(start)) --start;
    return continues(start) ? maxBytes : start;
}

/// Stores a copy of the text, of at most `maxBytes` bytes; null stores the empty text.
void PutText(std::byte* slot, const char* text, std::size_t maxBytes) {
    char* copy = nullptr;
    if (text && *text) {
        const std::string_view whole(text, strnlen(text, maxBytes + 1));
        if (!(copy = strndup(text, FittingLength(whole, maxBytes)))) throw std::bad_alloc();
    }
    std::free(TextIn(slot));
    std::memcpy(slot, &copy, sizeof copy);
}

void CopyRecord(const TDataSet& source, TDataSet& dest) {
    for (TField* field : source.GetFields()) {
        TField* target = dest.FindField(field->GetFieldName());
        if (target && target->GetFieldKind() == fkData && target->GetDataType() != ftAutoInc &&
            !target->GetReadOnly()) {
            target->Assign(field);
        }
    }
}

}  // namespace

/// A record buffer outside the window that remembers the row of the COM cursor.
class TQXComDataset::ScratchBuffer {
public:
    explicit ScratchBuffer(TQXComDataset& dataset) : dataset_(dataset), buffer_(dataset.AllocRecordBuffer()) {}
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    ~ScratchBuffer() { dataset_.FreeRecordBuffer(buffer_); }

    operator TRecordBuffer() const { return buffer_; }

private:
    TQXComDataset& dataset_;
    TRecordBuffer buffer_;
};

int TQXComDataset::FieldBufferSize(const TField& field) const {
    if (field.GetDataType() == ftString) return sizeof(char*);
    return field.IsBlob() ? 0 : field.GetDataSize();
}

void TQXComDataset::CalculateRecordBufferSize() {
    field_area_size_ = 0;
    for (const TField* field : GetFields()) {
        if (HasSlot(*field)) field_area_size_ += FieldBufferSize(*field) + 1;
    }
    record_buffer_size_ = field_area_size_ + GetBookmarkInfoSize();
}

TRecordBuffer TQXComDataset::AllocRecordBuffer() {
    if (record_buffer_size_ == 0) return nullptr;
    void* block = std::calloc(Bytes(record_buffer_size_), 1);
    if (!block) throw std::bad_alloc();
    return static_cast<TRecordBuffer>(block);
}

void TQXComDataset::FinalizeRecordBuffer(TRecordBuffer buffer, TFieldKinds kinds) {
    if (!buffer || field_area_size_ == 0) return;
    for (const TField* field : GetFields()) {
        if (HasSlot(*field) && field->GetDataType() == ftString &&
            (kinds.IsEmpty() || kinds.Contains(field->GetFieldKind()))) {
            PutText(buffer + field->GetOffset(), nullptr, 0);
        }
    }
}

void TQXComDataset::FreeRecordBuffer(TRecordBuffer& buffer) {
    FinalizeRecordBuffer(buffer);
    std::free(std::exchange(buffer, nullptr));
}

void TQXComDataset::InternalInitRecord(TRecordBuffer buffer) {
    FinalizeRecordBuffer(buffer);
    if (buffer) std::memset(buffer, 0, Bytes(record_buffer_size_));
}

void TQXComDataset::ClearCalcFields(TRecordBuffer buffer) {
    FinalizeRecordBuffer(buffer, {fkCalculated, fkLookup, fkInternalCalc});
    if (buffer) std::memset(buffer, 0, Bytes(field_area_size_));
}

TRecordBuffer TQXComDataset::KeyBuffer() {
    if (!key_buffer_) key_buffer_ = AllocRecordBuffer();
    return key_buffer_;
}

TRecordBuffer TQXComDataset::GetRecordBuffer() {
    switch (GetState()) {
        case dsBrowse: return IsEmpty() ? nullptr : ActiveBuffer();
        case dsSetKey: return KeyBuffer();
        case dsCalcFields: return CalcBuffer();
        default: return ActiveBuffer();
    }
}

bool TQXComDataset::GetFieldData(const TField& field, void* dest) {
    Assert(HasSlot(field), "The field has a slot in the record buffer");
    const TRecordBuffer buffer = GetRecordBuffer();
    if (!buffer) return false;
    const std::byte* slot = buffer + field.GetOffset();
    const bool hasValue = slot[FieldBufferSize(field)] == kHasValue;
    if (!hasValue || !dest || field.GetDataSize() <= 0 || field.GetFieldNo() < 1) return hasValue;
    if (field.GetDataType() == ftString) {
        const char* text = TextIn(slot);
        std::strcpy(static_cast<char*>(dest), text ? text : "");
    } else {
        std::memcpy(dest, slot, Bytes(field.GetDataSize()));
    }
    return true;
}

void TQXComDataset::SetFieldData(TField& field, const void* source) {
    Assert(HasSlot(field), "The field has a slot in the record buffer");
    const int size = field.GetDataSize();
    const TRecordBuffer buffer = GetRecordBuffer();
    if (size <= 0 || !buffer) return;
    if (field.GetReadOnly() && GetState() != dsSetKey && GetState() != dsFilter) {
        throw EQXDBError(Format(kFieldReadOnly, field.GetDisplayName(), GetName()), this, "SetFieldData");
    }
    field.Validate(source);
    std::byte* slot = buffer + field.GetOffset();
    if (field.GetDataType() == ftString) {
        PutText(slot, static_cast<const char*>(source), Bytes(size - 1));
    } else {
        source ? std::memcpy(slot, source, Bytes(size)) : std::memset(slot, 0, Bytes(size));
    }
    slot[FieldBufferSize(field)] = source ? kHasValue : std::byte{};
    NotifyFieldChange(field);
}

void TQXComDataset::NotifyFieldChange(TField& field) {
    constexpr Set<TDataSetState> kSilentStates{dsCalcFields, dsFilter, dsNewValue};
    if (!clearing_record_ && !kSilentStates.Contains(GetState())) DataEvent(deFieldChange, {&field});
}

Ref<TStream> TQXComDataset::CreateBlobStream(TField& field, TBlobStreamMode mode) {
    auto* blob = As<TQXDBBlobField>(&field);
    return blob ? blob->BlobStream(mode) : nullptr;
}

TGetResult TQXComDataset::MoveCursor(TGetMode mode) {
    const auto held = HoldCursor();
    if (mode == gmNext && !ComEOF()) MoveNext();
    if (mode == gmPrior && !ComBOF()) MovePrevious();
    if (mode != gmPrior && ComEOF()) return grEOF;
    return mode != gmNext && ComBOF() ? grBOF : grOK;
}

TGetResult TQXComDataset::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
    try {
        const TGetResult result = MoveCursor(mode);
        if (result != grOK || !buffer) return result;
        AssignRecordBufferBookmark(buffer);
        SetModifyFlag(buffer, mfNone);  // The buffer may last have held an edit that was never posted or cancelled.
        GetCalcFields(buffer);
        SetBookmarkFlag(buffer, bfCurrent);
        return grOK;
    } catch (...) {
        if (doCheck) throw;
        return grError;
    }
}

bool TQXComDataset::GetCurrentRecord(TRecordBuffer buffer) {
    if (IsEmpty() || !buffer) return false;
    try {
        GetCalcFields(buffer);
        return true;
    } catch (...) {
        return false;
    }
}

void TQXComDataset::SetToActiveRecord() {
    const auto held = HoldCursor();
    InternalSetToRecord(ActiveBuffer());
    CursorPosChanged();
}

void TQXComDataset::Synchronize() {
    if (cursor_held_ || IsEmpty()) return;
    if (const TRecordBuffer buffer = GetRecordBuffer()) {
        const auto held = HoldCursor();
        CursorPosChanged();
        InternalSetToRecord(buffer);
    }
}

bool TQXComDataset::SeekShownRecord() { return SeekShownRecord(GetRecordBuffer()); }

bool TQXComDataset::SeekShownRecord(TRecordBuffer shown) {
    if (CursorIsOnShown(shown)) return true;
    if (ComRecordsetEmpty()) return false;
    if (cursor_held_ || IsEmpty()) return !ComBOF() && !ComEOF();
    Synchronize();
    return true;
}

TQXComDataset::ShownValues TQXComDataset::SeekShownValues() {
    const TRecordBuffer buffer = GetRecordBuffer();
    if (IsEdited(buffer)) return ShownValues::Edits;
    return CursorIsOnShown(buffer) || SeekShownRecord(buffer) ? ShownValues::Cursor : ShownValues::None;
}

void TQXComDataset::ResyncWithScroll(TResyncMode mode) {
    CursorPosChanged();
    // Posting moves the cursor, and so does a handler that reads a field.
    const ScratchBuffer row(*this);
    const bool onRow = !ComBOF() && !ComEOF();
    if (onRow) AssignRecordBufferBookmark(row);
    if (IsEditing() && !InTempState()) CheckBrowseMode();
    DoBeforeScroll();
    if (onRow) {
        const auto held = HoldCursor();
        InternalSetToRecord(row);
    }
    Resync(mode);
    DoAfterScroll();
}

bool TQXComDataset::LocateRecord(const std::string&, const Variant&, TLocateOptions, bool) { return false; }

bool TQXComDataset::Locate(const std::string& keyFields, const Variant& keyValues, TLocateOptions options) {
    if (GetActive()) CheckBrowseMode();
    const ScopeExit moved([this] { CursorPosChanged(); });
    return LocateRecord(keyFields, keyValues, options, true);
}

Variant TQXComDataset::Lookup(const std::string& keyFields, const Variant& keyValues, const std::string& resultFields) {
    Variant result = Null;
    RunInState(dsCalcFields, [&] {
        const ScopeExit moved([this] { CursorPosChanged(); });
        if (!LocateRecord(keyFields, keyValues, {}, false)) return;
        const ScratchBuffer row(*this);
        AssignRecordBufferBookmark(row);
        SetModifyFlag(row, mfNone);
        const auto shown = SetCalcBuffer(row);
        GetCurrentRecord(row);
        result = GetFieldValue(resultFields);
    });
    return result;
}

const std::vector<TQXComDataset::BoundField>& TQXComDataset::BoundFields() {
    if (bound_fields_version_ == GetFieldsVersion()) return bound_fields_;
    bound_fields_.clear();
    for (TField* field : GetFields()) {
        // Borrowed: a field lives while it is one of the dataset's, and leaving them changes the version.
        if (const Ref<IQXField> edit = Query<IQXField>(field)) bound_fields_.push_back({field, edit.get()});
    }
    bound_fields_version_ = GetFieldsVersion();
    return bound_fields_;
}

void TQXComDataset::InternalEdit() {
    for (const BoundField& bound : BoundFields()) {
        bound.edit->GetCOMValue();
        bound.edit->SetModified(false);
    }
    SetModifyFlag(ActiveBuffer(), mfEdited);
    inherited::InternalEdit();
}

/// Controls hear of dsInsert before `DoOnNewRecord` runs, and must find an empty record already.
void TQXComDataset::InternalInsert() {
    SetModifyFlag(ActiveBuffer(), mfInserted);
    const ScopedValue clearing(clearing_record_, true);
    for (const BoundField& bound : BoundFields()) bound.field->Clear();
}

void TQXComDataset::DoOnNewRecord() {
    SetModifyFlag(ActiveBuffer(), mfInserted);
    ClearDataFields();
    AssignMasterFieldValues();
    inherited::DoOnNewRecord();
}

void TQXComDataset::ClearDataFields() {
    const ScopedValue clearing(clearing_record_, true);
    for (TField* field : GetFields()) field->Clear();
    for (const BoundField& bound : BoundFields()) bound.edit->SetModified(false);
}

void TQXComDataset::InternalPost() {
    Assert(IsEditing(), "State in [dsEdit, dsInsert]");
    if (GetState() == dsEdit) {
        if (!ComEdited()) ComEdit();
    } else if (!ComInserted()) {
        ComAddNew();
    }
    for (const BoundField& bound : BoundFields()) bound.edit->SetCOMValue();
    ComPost();
    SetModifyFlag(ActiveBuffer(), mfNone);
}

void TQXComDataset::DoBeforeCancel() {
    inherited::DoBeforeCancel();
    SetModifyFlag(ActiveBuffer(), mfNone);
}

void TQXComDataset::InternalCancel() {
    ComCancel();
    for (const BoundField& bound : BoundFields()) bound.edit->SetModified(false);
    if (GetBookmarkFlag(ActiveBuffer()) == bfEOF && !ComRecordsetEmpty()) ComMoveLast();
    inherited::InternalCancel();
}

void TQXComDataset::AssignRecordTo(TDataSet* dest) {
    if (!dest || !dest->IsEditing()) throw EQXDBError(kDestinationNotEditing, this, "AssignRecordTo");
    CopyRecord(*this, *dest);
}

void TQXComDataset::AssignRecordFrom(TDataSet* source) {
    if (!source || !IsEditing()) throw EQXDBError(kNotEditing, this, "AssignRecordFrom");
    CopyRecord(*source, *this);
}

}  // namespace qx
