// The members of the open database, handed on with a neutral answer while the component is closed. A call that
// changes the database (a statement, a new password, a query definition dropped, a new design master) opens it
// instead: dropping the call would look like success.

#include "dao/dao_database.h"
#include "dao/dao_guard.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr char kNoMasterID[] = "(No Master ID Defined)";
constexpr ResourceString kClosedForChange = "Unable to open Database '%s'. So %s could not be carried out.";

}  // namespace

template <class Result, class Body>
Result TQXDaoDataBase::Member(std::string_view routine, Result fallback, Body&& body) {
    return DaoCall(this, COMObjDefined(), routine, std::move(fallback), [&] { return body(*COMDatabase()); });
}

template <class Result, class Body>
Result TQXDaoDataBase::Member(std::string_view routine, const TWorkspaceRequirement& required, Result fallback,
                              Body&& body) {
    if (!COMObjDefined()) return fallback;
    CheckWorkspaceType(required.type, required.what);
    return Member(routine, std::move(fallback), body);
}

template <class Body>
void TQXDaoDataBase::Member(std::string_view routine, Body&& body) {
    DaoCall(this, COMObjDefined(), routine, [&] { body(*COMDatabase()); });
}

Ref<dao::Connection> TQXDaoDataBase::ODBCConnection() {
    if (!COMObjDefined()) return nullptr;
    CheckWorkspaceType(wtUseODBC, PropertyText("ODBCConnection"));
    return COMDatabase()->GetConnection();
}

int TQXDaoDataBase::CollatingOrder() {
    if (!COMObjDefined()) return 0;
    CheckWorkspaceType(wtUseJet, PropertyText("CollateOrder"));
    return COMDatabase()->GetCollatingOrder();
}

bool TQXDaoDataBase::TransactionsSupported() {
    return Member("TransactionsSupported", false, [](dao::Database& db) { return db.GetTransactions(); });
}

bool TQXDaoDataBase::Updatable() {
    return Member("Updatable", false, [](dao::Database& db) { return db.GetUpdatable(); });
}

int TQXDaoDataBase::RecordsAffected() {
    return Member("RecordsAffected", 0, [](dao::Database& db) { return db.GetRecordsAffected(); });
}

Ref<dao::TableDefs> TQXDaoDataBase::TableDefs() {
    return Member("TableDefs", {wtUseJet, PropertyText("TableDefs")}, Ref<dao::TableDefs>(),
                  [](dao::Database& db) { return db.GetTableDefs(); });
}

Ref<dao::QueryDefs> TQXDaoDataBase::QueryDefs() {
    return Member("QueryDefs", Ref<dao::QueryDefs>(), [](dao::Database& db) { return db.GetQueryDefs(); });
}

Ref<dao::Relations> TQXDaoDataBase::Relations() {
    return Member("Relations", {wtUseJet, PropertyText("Relations")}, Ref<dao::Relations>(),
                  [](dao::Database& db) { return db.GetRelations(); });
}

Ref<dao::Containers> TQXDaoDataBase::Containers() {
    return Member("Containers", {wtUseJet, PropertyText("Containers")}, Ref<dao::Containers>(),
                  [](dao::Database& db) { return db.GetContainers(); });
}

Ref<dao::Recordsets> TQXDaoDataBase::Recordsets() {
    return Member("Recordsets", Ref<dao::Recordsets>(), [](dao::Database& db) { return db.GetRecordsets(); });
}

std::string TQXDaoDataBase::ReplicaID() {
    return Member("ReplicaID", {wtUseJet, PropertyText("ReplicaID")}, std::string(),
                  [](dao::Database& db) { return db.GetReplicaID(); });
}

std::string TQXDaoDataBase::GetDesignMasterID() {
    if (!COMObjDefined()) return "";
    try {
        return COMDatabase()->GetDesignMasterID();
    } catch (...) {
        return kNoMasterID;
    }
}

void TQXDaoDataBase::ChangeDesignMasterID(const std::string& value) {
    OpenToChange("ChangeDesignMasterID");
    CheckWorkspaceType(wtUseJet, MethodText("ChangeDesignMasterID"));
    Member("ChangeDesignMasterID", [&](dao::Database& db) { db.SetDesignMasterID(value); });
}

void TQXDaoDataBase::COMClose() {
    if (const Ref<dao::Database> database = COMDatabase()) database->Close();
}

void TQXDaoDataBase::OpenToChange(std::string_view routine) {
    Open();
    if (!COMObjDefined()) throw EQXDBError(Format(kClosedForChange, GetName(), routine), this, routine);
}

void TQXDaoDataBase::Execute(const std::string& query, LongWord options) {
    OpenToChange("Execute");
    Member("Execute", [&](dao::Database& db) { db.Execute(query, static_cast<int>(options)); });
}

Ref<dao::Recordset> TQXDaoDataBase::_30_OpenRecordset(const std::string& name, const Variant& type,
                                                      const Variant& options) {
    return Member("_30_OpenRecordset", Ref<dao::Recordset>(),
                  [&](dao::Database& db) { return db._30_OpenRecordset(name, type, options); });
}

Ref<dao::Recordset> TQXDaoDataBase::OpenRecordset(const std::string& name, const Variant& type, const Variant& options,
                                                  const Variant& lockEdit) {
    return Member("OpenRecordset", Ref<dao::Recordset>(),
                  [&](dao::Database& db) { return db.OpenRecordset(name, type, options, lockEdit); });
}

Ref<dao::Property> TQXDaoDataBase::CreateProperty(const Variant& name, const Variant& type, const Variant& value,
                                                  const Variant& ddl) {
    return Member("CreateProperty", {wtUseJet, MethodText("CreateProperty")}, Ref<dao::Property>(),
                  [&](dao::Database& db) { return db.CreateProperty(name, type, value, ddl); });
}

Ref<dao::Relation> TQXDaoDataBase::CreateRelation(const Variant& name, const Variant& table,
                                                  const Variant& foreignTable, const Variant& attributes) {
    return Member("CreateRelation", {wtUseJet, MethodText("CreateRelation")}, Ref<dao::Relation>(),
                  [&](dao::Database& db) { return db.CreateRelation(name, table, foreignTable, attributes); });
}

Ref<dao::TableDef> TQXDaoDataBase::CreateTableDef(const Variant& name, const Variant& attributes,
                                                  const Variant& sourceTableName, const Variant& connect) {
    return Member("CreateTableDef", {wtUseJet, MethodText("CreateTableDef")}, Ref<dao::TableDef>(),
                  [&](dao::Database& db) { return db.CreateTableDef(name, attributes, sourceTableName, connect); });
}

Ref<dao::QueryDef> TQXDaoDataBase::CreateQueryDef(const Variant& name, const Variant& sqlText) {
    return Member("CreateQueryDef", Ref<dao::QueryDef>(),
                  [&](dao::Database& db) { return db.CreateQueryDef(name, sqlText); });
}

Ref<dao::Recordset> TQXDaoDataBase::CreateDynaset(const std::string& name, const Variant& options,
                                                  const Variant& inconsistent) {
    return Member("CreateDynaset", Ref<dao::Recordset>(),
                  [&](dao::Database& db) { return db.CreateDynaset(name, options, inconsistent); });
}

Ref<dao::Recordset> TQXDaoDataBase::CreateSnapshot(const std::string& source, const Variant& options) {
    return Member("CreateSnapshot", Ref<dao::Recordset>(),
                  [&](dao::Database& db) { return db.CreateSnapshot(source, options); });
}

void TQXDaoDataBase::DeleteQueryDef(const std::string& name) {
    OpenToChange("DeleteQueryDef");
    Member("DeleteQueryDef", [&](dao::Database& db) { db.DeleteQueryDef(name); });
}

int TQXDaoDataBase::ExecuteSQL(const std::string& sql) {
    OpenToChange("ExecuteSQL");
    return Member("ExecuteSQL", 0, [&](dao::Database& db) { return db.ExecuteSQL(sql); });
}

Ref<dao::Recordset> TQXDaoDataBase::ListFields(const std::string& name) {
    return Member("ListFields", Ref<dao::Recordset>(), [&](dao::Database& db) { return db.ListFields(name); });
}

Ref<dao::Recordset> TQXDaoDataBase::ListTables() {
    return Member("ListTables", Ref<dao::Recordset>(), [](dao::Database& db) { return db.ListTables(); });
}

Ref<dao::QueryDef> TQXDaoDataBase::OpenQueryDef(const std::string& name) {
    return Member("OpenQueryDef", Ref<dao::QueryDef>(), [&](dao::Database& db) { return db.OpenQueryDef(name); });
}

Ref<dao::Recordset> TQXDaoDataBase::OpenTable(const std::string& name, const Variant& options) {
    return Member("OpenTable", Ref<dao::Recordset>(), [&](dao::Database& db) { return db.OpenTable(name, options); });
}

// These four check the workspace inside the guard, so a wrong type carries their own routine names.

void TQXDaoDataBase::Synchronize(const std::string& dbPathName, const Variant& exchangeType) {
    Member("Synchronize", [&](dao::Database& db) {
        CheckWorkspaceType(wtUseJet, MethodText("Synchronize"));
        db.Synchronize(dbPathName, exchangeType);
    });
}

void TQXDaoDataBase::MakeReplica(const std::string& pathName, const std::string& description, const Variant& options) {
    Member("MakeReplica", [&](dao::Database& db) {
        CheckWorkspaceType(wtUseJet, MethodText("MakeReplica"));
        db.MakeReplica(pathName, description, options);
    });
}

void TQXDaoDataBase::NewPassword(const std::string& oldPassword, const std::string& newPassword) {
    OpenToChange("NewPassword");
    Member("NewPassword", [&](dao::Database& db) {
        CheckWorkspaceType(wtUseJet, MethodText("NewPassword"));
        db.NewPassword(oldPassword, newPassword);
    });
}

void TQXDaoDataBase::PopulatePartial(const std::string& dbPathName) {
    Member("PopulatePartial", [&](dao::Database& db) {
        CheckWorkspaceType(wtUseJet, MethodText("PopulatePartial"));
        db.PopulatePartial(dbPathName);
    });
}

void TQXDaoDataBase::BeginTrans() {
    if (!COMObjDefined()) return;
    Member("BeginTrans", [](dao::Database& db) { db.BeginTrans(); });
    ++transaction_level_;
}

void TQXDaoDataBase::CommitTrans(int options) {
    if (!COMObjDefined()) return;
    Member("CommitTrans", [&](dao::Database& db) { db.CommitTrans(options); });
    if (transaction_level_ > 0) --transaction_level_;
}

void TQXDaoDataBase::Rollback() {
    if (!COMObjDefined()) return;
    Member("Rollback", [](dao::Database& db) { db.Rollback(); });
    if (transaction_level_ > 0) --transaction_level_;
}

Ref<dao::TableDef> TQXDaoDataBase::FindTableDef(const std::string& name) {
    CheckWorkspaceType(wtUseJet, MethodText("FindTableDef"));
    const Ref<dao::Database> database = COMDatabase();
    const Ref<dao::TableDefs> definitions = database ? database->GetTableDefs() : nullptr;
    if (!definitions) return nullptr;
    return QXDBGuard(this, "FindTableDef", [&] { return definitions->GetItem(Variant::OleStr(name)); });
}

Ref<dao::QueryDef> TQXDaoDataBase::FindQueryDef(const std::string& name) {
    CheckWorkspaceType(wtUseJet, MethodText("FindQueryDef"));
    const Ref<dao::Database> database = COMDatabase();
    const Ref<dao::QueryDefs> definitions = database ? database->GetQueryDefs() : nullptr;
    if (!definitions) return nullptr;
    return QXDBGuard(this, "FindQueryDef", [&] { return definitions->GetItem(Variant::OleStr(name)); });
}

}  // namespace qx
