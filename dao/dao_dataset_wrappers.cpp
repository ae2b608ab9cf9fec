// The recordset's other members, refused where the workspace or the recordset type does not offer them.

#include "dao/dao_dataset.h"
#include "dao/dao_guard.h"
#include "foundation/vocabulary.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

// LastModified checks the recordset type alone. Its message names no workspace, unlike the two
// that follow.
constexpr ResourceString kLastModifiedType =
    "The LastModified Property can only be used with Recordsets of Type rtTable or rtQuery.";
constexpr ResourceString kCacheType =
    "The CachedRecordCount Property can only be used if the Recordset Type is not rtTable and the WorkspaceType is "
    "wtUseJet.";
constexpr ResourceString kLockEditsType =
    "The LockEditedPages Property can only be used with Recordsets of Type rtTable or rtQuery in a Workspace of Type "
    "wtUseJet.";
constexpr ResourceString kRequeryType = "The Requery Method cannot be used for Recordsets of Type 'rtTable'.";
constexpr ResourceString kAffectedType =
    "The RecorsAffected property can only be used for Recordsets of type rtStoredProcedure";
// This text and the next have twins in dao_dataset_sql.cpp, each private to its file. Change the
// wording in both places, or Execute and RecordsAffected will report the same condition
// differently.
constexpr ResourceString kExecuteNoDatabase =
    "The Property 'DAODatabase' must be defined to Execute a Stored Procedure or a SQL Statement.";
constexpr ResourceString kExecuteClosed = "Unable to open Database '%s' for execution of Recordset '%s'.";

}  // namespace

// This is the pattern of most getters here. The braces hold the required workspace type and the
// property's text, the next argument is a fallback value of the result's type, and the lambda
// reads from the recordset it is given.
Variant TQXDaoBaseDataset::DateCreated() {
    return Member("DateCreated", {wtUseJet, PropertyText("Datecreated")}, Variant(),
                  [](dao::Recordset& rows) { return rows.GetDateCreated(); });
}

Variant TQXDaoBaseDataset::LastUpdated() {
    return Member("LastUpdated", {wtUseJet, PropertyText("LastUpdated")}, Variant(),
                  [](dao::Recordset& rows) { return rows.GetLastUpdated(); });
}

Variant TQXDaoBaseDataset::LastModified() {
    // A closed dataset gives an empty Variant before the type is tested, so asking is no error
    // while nothing is open.
    if (!COMObjDefined()) return {};
    if (GetRecordSetType() != rtTable && GetRecordSetType() != rtQuery)
        throw EQXDBError(kLastModifiedType, this, "LastModified");
    // The engine's answer is a bookmark of the record last added or changed, not a date, and can
    // be used to move there.
    return recordset_->GetLastModified();
}

bool TQXDaoBaseDataset::TransactionsSupported() {
    return Member("TransactionsSupported", {wtUseJet, PropertyText("TransactionsSupported")}, false,
                  [](dao::Recordset& rows) { return rows.GetTransactions(); });
}

// No workspace type is passed, so neither this member nor Restartable is limited to Jet or ODBC.
bool TQXDaoBaseDataset::Updatable() {
    return Member("Updatable", false, [](dao::Recordset& rows) { return rows.GetUpdatable(); });
}

bool TQXDaoBaseDataset::Restartable() {
    return Member("Restartable", false, [](dao::Recordset& rows) { return rows.GetRestartable(); });
}

std::string TQXDaoBaseDataset::ValidationText() {
    return Member("ValidationText", {wtUseJet, PropertyText("ValidationText")}, std::string(),
                  [](dao::Recordset& rows) { return rows.GetValidationText(); });
}

std::string TQXDaoBaseDataset::ValidationRule() {
    return Member("ValidationRule", {wtUseJet, PropertyText("ValidationRule")}, std::string(),
                  [](dao::Recordset& rows) { return rows.GetValidationRule(); });
}

// Among the properties reserved for ODBC workspaces; the fallback is 0, as it is for the fetch
// delay.
int TQXDaoBaseDataset::ODBCFetchCount() {
    return Member("ODBCFetchCount", {wtUseODBC, PropertyText("ODBCFetchCount")}, 0,
                  [](dao::Recordset& rows) { return rows.GetODBCFetchCount(); });
}

int TQXDaoBaseDataset::ODBCFetchDelay() {
    return Member("ODBCFetchDelay", {wtUseODBC, PropertyText("ODBCFetchDelay")}, 0,
                  [](dao::Recordset& rows) { return rows.GetODBCFetchDelay(); });
}

// Asks the open recordset for its parent and doesn't go through dao_database_. Code that needs the
// component's database without a recordset, such as COMIndexes, uses dao_database_->COMDatabase()
// instead.
Ref<dao::Database> TQXDaoBaseDataset::COMDatabase() {
    return Member("COMDatabase", Ref<dao::Database>(), [](dao::Recordset& rows) { return rows.GetParent(); });
}

// Handed out as a plain IUnknown, so a caller has to query it for the collection's interface. Null
// while the dataset is closed.
Ref<IUnknown> TQXDaoBaseDataset::COMFields() { return COMObjDefined() ? recordset_->GetFields() : nullptr; }

THandle TQXDaoBaseDataset::hStmt() {
    // The typed zero gives the fallback the handle's own type; a bare 0 would be an int.
    return Member("hStmt", THandle{0}, [](dao::Recordset& rows) { return rows.GethStmt(); });
}

// Tells whether an asynchronous query is still running. CancelAsync is the counterpart that stops
// it.
bool TQXDaoBaseDataset::StillExecuting() {
    return Member("StillExecuting", {wtUseODBC, PropertyText("StillExecuting")}, false,
                  [](dao::Recordset& rows) { return rows.GetStillExecuting(); });
}

int TQXDaoBaseDataset::BatchCollisionCount() {
    return Member("BatchCollisionCount", {wtUseODBC, PropertyText("BatchCollisionCount")}, 0,
                  [](dao::Recordset& rows) { return rows.GetBatchCollisionCount(); });
}

// Belongs with BatchCollisionCount: the engine returns bookmarks of the records whose changes
// failed in the last batch update, so the count tells how many to expect.
Variant TQXDaoBaseDataset::BatchCollisions() {
    return Member("BatchCollisions", {wtUseODBC, PropertyText("BatchCollisions")}, Variant(),
                  [](dao::Recordset& rows) { return rows.GetBatchCollisions(); });
}

Ref<dao::Connection> TQXDaoBaseDataset::GetODBCConnection() {
    return Member("GetODBCConnection", {wtUseODBC, PropertyText("ODBCConnection")}, Ref<dao::Connection>(),
                  [](dao::Recordset& rows) { return rows.GetConnection(); });
}

void TQXDaoBaseDataset::SetODBCConnection(dao::Connection* value) {
    // A closed dataset ignores the call, even in the wrong workspace, and the connection isn't
    // remembered for a later opening.
    if (!COMObjDefined()) return;
    // The form of Member used by the setters takes no workspace condition, so the check is made by
    // hand. It follows the closed test, and SetUpdateOptions and CancelAsync keep the same order.
    CheckWorkspaceType(wtUseODBC, PropertyText("ODBCConnection"));
    Member("SetODBCConnection", [&](dao::Recordset& rows) { rows.SetConnection(value); });
}

std::int16_t TQXDaoBaseDataset::ODBCRecordStatus() {
    // The fallback is spelled as a 16-bit zero to match the return type exactly.
    return Member("ODBCRecordStatus", {wtUseODBC, PropertyText("ODBCRecordStatus")}, std::int16_t{0},
                  [](dao::Recordset& rows) { return rows.GetRecordStatus(); });
}

// Available in Jet workspaces only. The caller receives the query definition behind the recordset,
// or an empty reference as the fallback.
Ref<dao::QueryDef> TQXDaoBaseDataset::CopyQueryDef() {
    return Member("CopyQueryDef", {wtUseJet, MethodText("CopyQueryDef")}, Ref<dao::QueryDef>(),
                  [](dao::Recordset& rows) { return rows.CopyQueryDef(); });
}

int TQXDaoBaseDataset::GetUpdateOptions() {
    return Member("GetUpdateOptions", {wtUseODBC, PropertyText("UpdateOptions")}, 0,
                  [](dao::Recordset& rows) { return rows.GetUpdateOptions(); });
}

void TQXDaoBaseDataset::SetUpdateOptions(int value) {
    // Nothing is stored in the dataset, so options set while it is closed are lost.
    // SetBatchInstructionCount differs in that it keeps its value in a field.
    if (!COMObjDefined()) return;
    CheckWorkspaceType(wtUseODBC, PropertyText("UpdateOptions"));
    Member("SetUpdateOptions", [&](dao::Recordset& rows) { rows.SetUpdateOptions(value); });
}

// Reads a field's value straight from the recordset's current record, by name or by index, without
// going through the dataset's own field objects or buffers. SetCollect writes the same way.
Variant TQXDaoBaseDataset::GetCollect(const Variant& item) {
    return Member("GetCollect", Variant(), [&](dao::Recordset& rows) { return rows.GetCollect(item); });
}

void TQXDaoBaseDataset::SetCollect(const Variant& item, const Variant& value) {
    Member("SetCollect", [&](dao::Recordset& rows) { rows.SetCollect(item, value); });
}

// The result is a recordset of its own with its own cursor. The dataset keeps no reference to it,
// so the caller is responsible for closing it.
Ref<dao::Recordset> TQXDaoBaseDataset::OpenRecordset(const Variant& type, const Variant& options) {
    return Member("OpenRecordset", Ref<dao::Recordset>(),
                  [&](dao::Recordset& rows) { return rows.OpenRecordset(type, options); });
}

// In DAO a clone shares bookmarks with its original but has a separate current record, so moving
// in one doesn't move the other. A new clone starts without a current record.
Ref<dao::Recordset> TQXDaoBaseDataset::Clone() {
    return Member("Clone", Ref<dao::Recordset>(), [](dao::Recordset& rows) { return rows.Clone(); });
}

void TQXDaoBaseDataset::FillCache(const Variant& rows, const Variant& startBookmark) {
    // The lambda's parameter is called `recordset` here because `rows` is already the method's
    // argument; using the usual name would hide the row count.
    Member("FillCache", [&](dao::Recordset& recordset) { recordset.FillCache(rows, startBookmark); });
}

Ref<dao::Recordset> TQXDaoBaseDataset::CreateDynaset(const Variant& options, const Variant& inconsistent) {
    return Member("CreateDynaset", Ref<dao::Recordset>(),
                  [&](dao::Recordset& rows) { return rows.CreateDynaset(options, inconsistent); });
}

Ref<dao::Recordset> TQXDaoBaseDataset::CreateSnapshot(const Variant& options) {
    return Member("CreateSnapshot", Ref<dao::Recordset>(),
                  [&](dao::Recordset& rows) { return rows.CreateSnapshot(options); });
}

Ref<dao::Recordset> TQXDaoBaseDataset::ListFields() {
    return Member("ListFields", Ref<dao::Recordset>(), [](dao::Recordset& rows) { return rows.ListFields(); });
}

Ref<dao::Recordset> TQXDaoBaseDataset::ListIndexes() {
    return Member("ListIndexes", Ref<dao::Recordset>(), [](dao::Recordset& rows) { return rows.ListIndexes(); });
}

// The engine returns a two-dimensional array with the field as first index and the row as second.
// It may hold fewer rows than requested, so its bounds have to be checked.
Variant TQXDaoBaseDataset::GetRows(const Variant& numRows) {
    return Member("GetRows", Variant(), [&](dao::Recordset& rows) { return rows.GetRows(numRows); });
}

// Steps to the next result of a query that delivers several. False is the fallback too, so a loop
// on this method ends when there is nothing to read from.
bool TQXDaoBaseDataset::NextRecordset() {
    return Member("NextRecordset", {wtUseODBC, MethodText("NextRecordset")}, false,
                  [](dao::Recordset& rows) { return rows.NextRecordset(); });
}

void TQXDaoBaseDataset::CancelAsync() {
    // Without an open recordset there is nothing to cancel, so the call is ignored before the
    // workspace type is considered.
    if (!COMObjDefined()) return;
    CheckWorkspaceType(wtUseODBC, MethodText("CancelAsync"));
    Member("CancelAsync", [](dao::Recordset& rows) { rows.Cancel(); });
}

void TQXDaoBaseDataset::_30_Update() {
    Member("_30_Update", [](dao::Recordset& rows) { rows._30_Update(); });
}

void TQXDaoBaseDataset::_30_CancelUpdate() {
    Member("_30_CancelUpdate", [](dao::Recordset& rows) { rows._30_CancelUpdate(); });
}

void TQXDaoBaseDataset::COMRequery(const Variant& newQueryDef) {
    if (!COMObjDefined()) return;
    // A table-type recordset has no query to run again, so it is refused here with a message of
    // its own before the engine is asked.
    if (GetRecordSetType() == rtTable) throw EQXDBError(kRequeryType, this, "COMRequery");
    Member("COMRequery", [&](dao::Recordset& rows) { rows.Requery(newQueryDef); });
}

void TQXDaoBaseDataset::COMRefresh() {
    // Missing() stands for an omitted optional argument, so the recordset runs its present query
    // again instead of a new definition.
    Member("COMRefresh", [](dao::Recordset& rows) { rows.Requery(dao::Missing()); });
}

void TQXDaoBaseDataset::SetCachedRecordCount(int value) {
    // While closed, the value is stored without any check of workspace or type, so the properties
    // can be set in any order before opening.
    if (COMObjDefined()) {
        if (WorkspaceType() != wtUseJet || GetRecordSetType() == rtTable)
            throw EQXDBError(kCacheType, this, "SetCachedRecordCount");
        Member("SetCachedRecordCount", [&](dao::Recordset& rows) { rows.SetCacheSize(value); });
    }
    // Stored last. If the type is refused or an exception leaves the engine call, the field keeps
    // the value it had. SetLockEditedPages follows the same order.
    cached_record_count_ = value;
}

void TQXDaoBaseDataset::SetLockEditedPages(bool value) {
    if (COMObjDefined()) {
        const TRecordSetType type = GetRecordSetType();
        if (WorkspaceType() != wtUseJet || (type != rtTable && type != rtQuery))
            throw EQXDBError(kLockEditsType, this, "SetLockEditedPages");
        // In DAO true locks the page as soon as editing begins, and false waits until the record
        // is updated.
        Member("SetLockEditedPages", [&](dao::Recordset& rows) { rows.SetLockEdits(value); });
    }
    lock_edited_pages_ = value;
}

void TQXDaoBaseDataset::SetBatchInstructionCount(int value) {
    // Unlike the two setters above, this one checks the workspace type even when the dataset is
    // closed, so WorkspaceType has to be set before this property.
    CheckWorkspaceType(wtUseODBC, PropertyText("BatchInstructionCount"));
    Member("SetBatchInstructionCount", [&](dao::Recordset& rows) { rows.SetBatchSize(value); });
    batch_instruction_count_ = value;
}

// Reads the count from the stored query, not from the recordset, so it works with the dataset
// closed. It belongs after Execute, which runs the query of the same name.
int TQXDaoBaseDataset::RecordsAffected() {
    if (!dao_database_) throw EQXDBError(kExecuteNoDatabase, this, "Execute");
    // Merely reading this value can open the database, which then stays open.
    if (!dao_database_->GetActive()) dao_database_->Open();
    if (!dao_database_->GetActive())
        throw EQXDBError(Format(kExecuteClosed, dao_database_->GetName(), GetName()), this, "Execute");
    // The type is tested last, so a missing or closed database is reported first, whatever the
    // recordset type.
    if (GetRecordSetType() != rtStoredProcedure) throw EQXDBError(kAffectedType, this, "GetRecordsAffected");
    return QXDBGuard(this, "RecordsAffected", [this] {
        return dao_database_->QueryDefs()->GetItem(Variant::OleStr(StoredProcedureName()))->GetRecordsAffected();
    });
}

// Finds the indexes in one of two places: an open table gives its own, and otherwise the
// definition of the named table is looked up in the database. Null means that there are none to be
// had, and UpdateIndexDefs relies on this.
Ref<dao::Indexes> TQXDaoBaseDataset::COMIndexes() {
    if (WorkspaceType() != wtUseJet) return nullptr;
    // Outside the try block, so an error raised by an open table reaches the caller.
    if (COMObjDefined() && GetRecordSetType() == rtTable) return recordset_->GetIndexes();
    const std::string table = GetTableName();
    if (table.empty() || !dao_database_) return nullptr;
    try {
        if (!dao_database_->GetActive()) dao_database_->Open();
        const Ref<dao::Database> database = dao_database_->COMDatabase();
        const Ref<dao::TableDefs> tables = database ? database->GetTableDefs() : nullptr;
        // The engine raises an error when the collection has no table of that name. The handler
        // below turns it into null, the same answer as for a database without definitions.
        return tables ? tables->GetItem(Variant::OleStr(table))->GetIndexes() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace qx
