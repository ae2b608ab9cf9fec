/*
 * Implements a bookmarked dataset over a DAO recordset, and the database file it reads.
 * EngineTable creates the file, fills T and opens the dataset, which opens its recordset through
 * CreateCOMObject. The dataset's overrides then move, edit and count on that one recordset, so
 * those that shift its cursor must restore it or resynchronise the buffers.
 */
#include "tests/dbcontrols/engine_rows.h"

#include "platform/rtl/text/format.h"

namespace qx::test {

void TEngineRows::Create(TComponent* owner) {
    inherited::Create(owner);
    SetRecordSetType(rtQuery);
    SetSQLText("SELECT * FROM T");
}

void TEngineRows::CreateCOMObject() {
    dataset_kind_ = dkDAO;
    com_recordset_ = rows_ = Database->OpenRecordset(GetPreparedSQLStatement(), dao::dbOpenDynaset);
}

void TEngineRows::Requery() {
    CheckBrowseMode();
    // The sort order is part of the statement, so the recordset is closed and opened anew from it
    // before the buffers are refilled.
    rows_->Close();
    CreateCOMObject();
    Resync();
}

void TEngineRows::InternalInitFieldDefs() {
    // Written out by hand, so it has to stay in step with the CREATE TABLE statement in
    // EngineTable.
    GetFieldDefs().Clear();
    GetFieldDefs().Add("Id", ftInteger);
    GetFieldDefs().Add("Name", ftString, 20);
    GetFieldDefs().Add("City", ftString, 20);
    GetFieldDefs().Add("Amount", ftFloat);
    GetFieldDefs().Add("Notes", ftMemo);
    GetFieldDefs().Add("Photo", ftBlob);
}

int TEngineRows::GetRecordCount() {
    if (!GetActive()) return 0;
    const TBookmark kept = rows_->GetRecordCount() > 0 && !rows_->GetEOF() && !rows_->GetBOF() ? CursorBookmark() : "";
    // A dynaset counts only the rows visited so far, so the cursor goes to the end and then back
    // to the kept bookmark.
    rows_->MoveLast();
    const int count = rows_->GetRecordCount();
    CursorPosChanged();
    if (!kept.empty()) InternalGotoBookmark(kept);
    return count;
}

int TEngineRows::GetRecNo() {
    if (!GetActive() || IsEmpty() || GetState() == dsInsert) return -1;
    UpdateCursorPos();
    return rows_->GetAbsolutePosition() + 1;
}

void TEngineRows::SetRecNo(int value) {
    CheckBrowseMode();
    // DAO positions start at 0. With 200 rows, 0 becomes position 0 and 999 becomes 199.
    rows_->SetAbsolutePosition(std::clamp(value, 1, std::max(GetRecordCount(), 1)) - 1);
    ResyncWithScroll({rmCenter});
}

bool TEngineRows::LocateRecord(const std::string& keyFields, const Variant& keyValues, TLocateOptions options,
                               bool syncCursor) {
    rows_->FindFirst(BuildLocateSQLCriteria(keyFields, keyValues, options));
    if (rows_->GetNoMatch()) return false;
    if (syncCursor) ResyncWithScroll({rmExact, rmCenter});
    return true;
}

void TEngineRows::InternalGotoBookmark(const TBookmark& bookmark) {
    ++cursor_moves_;
    rows_->SetBookmark(Variant::Bytes(bookmark));
}

void TEngineRows::ComPost() {
    rows_->Update();
    // After an added row is saved DAO stays on the previous one, so the cursor is moved to the row
    // just written.
    rows_->SetBookmark(rows_->GetLastModified());
}

void TEngineRows::ComCancel() {
    if (ComEdited() || ComInserted()) rows_->CancelUpdate();
}

void TEngineRows::InternalDelete() {
    rows_->Delete();
    // A deleted row stays current in DAO until the cursor leaves it.
    rows_->MoveNext();
}

EngineTable::EngineTable(int count) {
    database = engine->CreateDatabase(folder / "test.mdb", ";LANGID=0x409;CP=1252;COUNTRY=0");
    database->Execute(
        "CREATE TABLE T (Id LONG, Name TEXT(20), City TEXT(20), Amount DOUBLE, Notes MEMO, Photo LONGBINARY)");
    database->Execute("CREATE UNIQUE INDEX ById ON T (Id)");
    database->BeginTrans();
    for (int i = 1; i <= count; ++i) {
        // %0:d takes the first argument again and the next %d goes on with the second: 9 gives
        // 'Name 9', 'City 2' and 13.5.
        database->Execute(Format("INSERT INTO T (Id, Name, City, Amount) VALUES (%d, 'Name %0:d', 'City %d', %g)", i,
                                 i % 7, i * 1.5));
    }
    database->CommitTrans();
    rows->Database = database;
    rows->Open();
    source->SetDataSet(rows);
    form->SetBounds(100, 100, 520, 360);
}

std::vector<std::string> EngineTable::StoredNames() {
    std::vector<std::string> names;
    const Ref<dao::Recordset> all = database->OpenRecordset("SELECT Name FROM T ORDER BY Id", dao::dbOpenSnapshot);
    for (; !all->GetEOF(); all->MoveNext()) names.push_back(all->GetFields()->GetItem(0)->GetValue().AsString());
    return names;
}

}  // namespace qx::test
