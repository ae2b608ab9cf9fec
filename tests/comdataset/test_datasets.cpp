/*
 * Backs a COM dataset with rows in memory, so the record buffer and cursor logic of its base runs
 * without a database engine. `table_` maps keys to rows, `shown_` holds the keys the last
 * execution let through, and `position_` indexes `shown_`, from -1 (before the first row) to its
 * size (after the last). An edit or insert fills `pending_`, the field objects write there, and a
 * post moves it into the table; moving the cursor drops it. Bookmarks are keys written as four
 * digits, which is how a record buffer finds its row again.
 */
#include "tests/comdataset/test_datasets.h"

#include <algorithm>

#include "platform/com/ole_error.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"

namespace qx::test {

// Data fields take no room in the buffer. The others are numbered on from the field definitions
// and packed with one extra byte apiece: after three definitions, the first calculated field gets
// number 4 and offset 0, the next number 5 and the first one's size plus 1.
void TBookmarkedDataset::InitFieldOffsets() {
    int offset = 0;
    int number = GetFieldDefs().GetCount();
    for (TField* field : GetFields()) {
        field->SetOffset(field->GetFieldKind() == fkData ? kNoSlot : offset);
        if (field->GetFieldKind() == fkData) continue;
        field->SetFieldNo(++number);
        offset += FieldBufferSize(*field) + 1;
    }
}

void TBookmarkedDataset::SetBookmarkData(TRecordBuffer buffer, const TBookmark& value) {
    // An empty bookmark copies no characters and so clears the flag. The four bytes have no
    // terminator, which is why they are read back with an explicit length.
    InfoIn(buffer).hasBookmark = value.copy(InfoIn(buffer).bookmark, 4) > 0;
}

void TBookmarkedDataset::InternalSetToRecord(TRecordBuffer buffer) {
    // An inserted row may not be in the recordset yet, so its buffer leaves the cursor alone.
    if (buffer && !IsEmpty() && InfoIn(buffer).hasBookmark && GetModifyFlag(buffer) != mfInserted) {
        InternalGotoBookmark(GetBookmarkData(buffer));
    }
}

void TBookmarkedDataset::InternalFirst() {
    if (ComRecordsetEmpty()) return;
    MoveFirst();
    // Ends before the first row (position -1), so that the next MoveNext lands on row 0.
    MovePrevious();
}

void TBookmarkedDataset::InternalLast() {
    if (ComRecordsetEmpty()) return;
    ComMoveLast();
    MoveNext();
}

class TAdoField : public Implements<TObject, ado::Field> {
    QX_CLASS(TAdoField, TObject);

public:
    // Reads the table and not the pending edit, so a written value shows here only after the post.
    Variant GetValue() override { return owner_->Stored(owner_->CurrentKey(), index_); }
    void SetValue(const Variant& value) override { Pending() = value; }
    int GetActualSize() override { return static_cast<int>(VarToStr(GetValue()).size()); }
    int GetAttributes() override { return index_ == 0 ? 0 : ado::adFldUnknownUpdatable; }
    void AppendChunk(const Variant& value) override {
        // The first chunk of an edit is added to the row's old value, since ComEdit copied it.
        Pending() = Variant(VarToStr(Pending()) + value.Text()).AsType(value.Type());
    }

protected:
    void Create(TAdoDataset& owner, int index) {
        owner_ = &owner;
        index_ = index;
    }

private:
    Variant& Pending() { return owner_->pending_.value().at(index_); }

    TAdoDataset* owner_ = nullptr;
    int index_ = 0;
};

void TAdoDataset::Publish(Publisher<TAdoDataset> published) {
    published.Property("TableName", &TAdoDataset::GetTableName, &TAdoDataset::SetTableName);
    published.Property("SQL", &TAdoDataset::GetSQL, &TAdoDataset::SetSQL);
    published.Property("RecordSetType", &TAdoDataset::GetRecordSetType, &TAdoDataset::SetRecordSetType);
    published.Property("SQLParameter", &TAdoDataset::GetParams, &TAdoDataset::SetSQLParameter);
    published.Property("DetailUpdateDelay", &TAdoDataset::GetDetailUpdateDelay, &TAdoDataset::SetDetailUpdateDelay)
        .Default(kDefaultDetailUpdateDelay);
    published.Property("IndexDefs", &TAdoDataset::GetIndexDefs).Stored(false);
}

void TAdoDataset::Fill(std::vector<Column> columns, const std::vector<Row>& rows) {
    columns_ = std::move(columns);
    for (const Row& row : rows) table_[++last_key_] = row;
}

Ref<ado::Field> TAdoDataset::GetItem(const Variant& item) { return NewRef<TAdoField>(*this, item.AsInteger()); }

void TAdoDataset::CreateCOMObject() {
    // Leaves `com_recordset_` as it was, so an open finds no new recordset.
    if (Unavailable) return;
    dataset_kind_ = dkADO;
    if (IsQueryType(GetRecordSetType())) Statements.push_back(Trim(GetPreparedSQLStatement()));
    shown_.clear();
    for (const auto& [key, row] : table_) {
        if (!Selects || Selects(Statements.back(), row)) shown_.push_back(key);
    }
    position_ = 0;
    com_recordset_ = NewRef<TPersistent>();
}

void TAdoDataset::Requery() {
    // Has to come first: CreateCOMObject replaces `shown_` and resets `position_` without touching
    // `pending_`.
    CheckBrowseMode();
    CreateCOMObject();
    Resync();
}

void TAdoDataset::InternalInitFieldDefs() {
    GetFieldDefs().Clear();
    for (const auto& [name, type, size] : columns_) GetFieldDefs().Add(name, type, size);
}

int TAdoDataset::CurrentKey() {
    if (ComBOF() || ComEOF()) throw EOleException("No current record.", E_FAIL, "Test");
    return shown_[position_];
}

void TAdoDataset::MoveTo(int position) {
    Assert(position >= -1 && position <= std::ssize(shown_));
    pending_.reset();
    position_ = position;
    // The position is already the new one when handlers run, and the cursor is held until they
    // return.
    const auto held = HoldCursor();
    OnCursorMove();
}

void TAdoDataset::Seek(int position) {
    MoveTo(position);
    ResyncWithScroll({rmExact, rmCenter});
}

// Key 7 gives "0007". Keys must stay below 10000, as the buffer keeps four characters.
TBookmark TAdoDataset::CursorBookmark() { return Format("%.4d", CurrentKey()); }

void TAdoDataset::InternalGotoBookmark(const TBookmark& bookmark) {
    const auto key = std::find(shown_.begin(), shown_.end(), std::stoi(bookmark));
    if (key == shown_.end()) throw EQXDBError("Record is deleted.", this, "SetCOMBookmark");
    // Staying on the row keeps a pending edit, so that a repeated post meets what the failed one left.
    if (key - shown_.begin() != position_) MoveTo(static_cast<int>(key - shown_.begin()));
}

bool TAdoDataset::LocateRecord(const std::string& keyFields, const Variant& keyValues, TLocateOptions,
                               bool syncCursor) {
    // Takes a single field name. Field numbers count from 1, columns from 0. Without a match the
    // cursor is left after the last row.
    const int column = FieldByName(keyFields).GetFieldNo() - 1;
    for (MoveFirst(); !ComEOF(); MoveNext()) {
        if (Stored(CurrentKey(), column) != keyValues) continue;
        if (syncCursor) ResyncWithScroll({rmExact, rmCenter});
        return true;
    }
    return false;
}

void TAdoDataset::ComEdit() {
    Assert(!pending_);
    pending_ = table_.at(CurrentKey());
    adding_ = false;
}

void TAdoDataset::ComAddNew() {
    Assert(!pending_);
    pending_ = Row(columns_.size(), Null);
    adding_ = true;
}

void TAdoDataset::ComPost() {
    // Checked before anything changes, so a refused post keeps `pending_` for another try.
    if (!Refusal.empty()) throw EQXDBError(Refusal, this, "Update");
    if (adding_) {
        // The new key goes to the end and the cursor onto it, so CurrentKey below yields it: after
        // keys 1 to 3, position 3 and key 4.
        position_ = static_cast<int>(shown_.size());
        shown_.push_back(++last_key_);
    }
    table_[CurrentKey()] = *std::exchange(pending_, std::nullopt);
    AssignRecordBufferBookmark(ActiveBuffer());
}

void TAdoDataset::InternalDelete() {
    table_.erase(CurrentKey());
    shown_.erase(shown_.begin() + position_);
    // The following row has slid into this position; after deleting the last one, the cursor is at
    // the end.
    MoveTo(position_);
}

Owned<TAdoDataset> AdoRows(int count) {
    std::vector<Row> rows;
    for (int id = 1; id <= count; ++id) {
        rows.push_back({id, Variant::OleStr(Format("Name %d", id)), Variant::Bytes(Format("Data %d", id))});
    }
    auto dataset = New<TAdoDataset>(nullptr);
    dataset->SetName("Rows");
    dataset->Fill({{"Id", ftInteger}, {"Name", ftString, 10}, {"Data", ftBlob}}, rows);
    dataset->Open();
    return dataset;
}

}  // namespace qx::test
