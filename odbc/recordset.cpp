#include "odbc/recordset.h"

#include "foundation/keepers.h"
#include "foundation/operations.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/text.h"
#include "recordset/sql/sql_text.h"

namespace qx {

namespace {

constexpr char kParameterSeparators[] = ",;() \t\n\r=<>!*+-";

}  // namespace

void TQXOdbcRecordset::Publish(Publisher<TQXOdbcRecordset> published) {
    published.Property("SQL", &ThisClass::GetSQL, &ThisClass::SetSQL);
    published.Property("MasterSource", &ThisClass::GetMasterSource, &ThisClass::IDESetMasterSource);
}

void TQXOdbcRecordset::Create(TComponent* owner) {
    inherited::Create(owner);
    master_source_ = New<TQXRecordsetMasterSource>(this);
    master_source_->OnAfterActiveChange = {this, &ThisClass::AfterMasterActiveChange};
    master_source_->OnAfterPositionChange = {this, &ThisClass::AfterMasterPositionChange};
    master_source_->OnAfterOperation = {this, &ThisClass::AfterMasterOperation};
    master_source_->OnAfterFieldValueChange = {this, &ThisClass::AfterMasterFieldValueChange};
}

void TQXOdbcRecordset::OpenMasterSource(const std::string& methodName) {
    QXSetIntfActive(master_source_->GetInterfaceSource(), true, methodName);
}

std::string TQXOdbcRecordset::GetPreparedSQLStatement() {
    AssignMasterParamValues();
    return inherited::GetPreparedSQLStatement();
}

void TQXOdbcRecordset::CheckPreparedSQLStatement(const std::string& sql) {
    QXCheckSQLNotEmpty(sql, this, "CheckPreparedSQLStatement");
    if (!IsSelectSQL(sql)) throw EQXException(RStrNoModfifiyngSQL, this, "CheckPreparedSQLStatement");
}

void TQXOdbcRecordset::Insert(IUnknown* parameter) {
    inherited::Insert(parameter);
    AssignFieldValuesFromMasterSource();
}

void TQXOdbcRecordset::EnumerateValues(int enumId, IUnknown* sink) {
    Owned<TQXActiveKeeper> masterOpen;
    if (enumId == Ord(eidFieldNames) && Query<IQXTellEnumString>(sink) && master_source_->GetInterfaceSource())
        masterOpen = New<TQXActiveKeeper>(master_source_->GetInterfaceSource(), true);
    inherited::EnumerateValues(enumId, sink);
}

Ref<IUnknown> TQXOdbcRecordset::GetReferencedObject(int kind) {
    return kind == Ord(okiMasterSource) ? master_source_->GetInterfaceSource() : inherited::GetReferencedObject(kind);
}

void TQXOdbcRecordset::SetReferencedObject(int kind, IUnknown* object) {
    kind == Ord(okiMasterSource) ? master_source_->SetInterfaceSource(object)
                                 : inherited::SetReferencedObject(kind, object);
}

void TQXOdbcRecordset::AfterMasterActiveChange(bool active) {
    if (!master_source_->GetAutoActivate()) return;
    active ? ScheduleReExecution(true) : Close();
}

void TQXOdbcRecordset::AfterMasterPositionChange() { ScheduleReExecution(true); }

void TQXOdbcRecordset::AfterMasterOperation(int operation, IUnknown*) {
    switch (static_cast<TQXOperation>(operation)) {
        case roInsert:
        case roCancelChanges:
        case roRefreshCurrent:
        case roReExecuteStatement: ScheduleReExecution(true); break;
        default: break;
    }
}

void TQXOdbcRecordset::AfterMasterFieldValueChange(IUnknown*, const std::string& fieldName) {
    if (GetSQL().GetSQLParameter().FindParameterByName(fieldName)) ScheduleReExecution(true);
}

void TQXOdbcRecordset::AssignMasterParamValues() {
    const Ref<IUnknown> master = master_source_->GetInterfaceSource();
    if (!master) return;
    OpenMasterSource("AssignMasterParamValues");
    const auto items = Query<IQXGetIntfByName>(master);
    if (!items) return;
    TQXSqlParameterList& parameters = GetSQL().GetSQLParameter();
    for (int index = 0; index < parameters.GetCount(); ++index) {
        TQXSqlParameter& parameter = parameters.GetParameter(index);
        Ref<IQXGetValue> value;
        if (Succeeded(items->GetIntfByName(parameter.GetName(), value)) && value)
            parameter.AssignValue(value->GetValue());
    }
}

void TQXOdbcRecordset::AssignFieldValuesFromMasterSource() {
    const Ref<IUnknown> master = master_source_->GetInterfaceSource();
    if (!master) return;
    OpenMasterSource("AssignFieldValuesFromMasterSource");
    const std::string sql = GetSQL().GetSQLText().GetText();
    for (int pos = 1; pos <= static_cast<int>(sql.size());) {
        const int start = pos;
        const std::string token = QXNextSQLToken(pos, sql, kParameterSeparators);
        if (pos <= start) break;
        if (token.size() < 2 || token[0] != ':') continue;
        int before = start - 1;
        const std::string column = QXPreviousWord(before, sql, kParameterSeparators);
        Ref<IQXGetSetValue> field;
        if (Failed(GetIntfByName(column, field)) || !field) continue;
        const std::string name = QXStrip(token, std::string(":") + kParameterSeparators);
        field->SetValue(QXGetItemValue(master, name, false, "AssignFieldValuesFromMasterSource"));
    }
}

void TQXOdbcGroupSlaveRS::Create(TComponent* owner) {
    inherited::Create(owner);
    GetMasterSource().SetAlwaysNotify(true);
}

void TQXOdbcGroupSlaveRS::ScheduleReExecution(bool disableNotify) { ReExecuteStatement(disableNotify, true); }

OleVariant QXOdbcSelectSingleValue(TQXOdbcConnection* connection, const std::string& fieldName,
                                   const std::string& tableName, const std::string& whereClause) {
    return QXOdbcSelectSingleValue(connection, fieldName, fieldName, tableName, whereClause);
}

OleVariant QXOdbcSelectSingleValue(TQXOdbcConnection* connection, const std::string& selectedFields,
                                   const std::string& resultFieldName, const std::string& tableName,
                                   const std::string& whereClause) {
    const auto recordset = New<TQXOdbcRecordset>(nullptr);
    recordset->SetODBCConnection(connection);
    recordset->GetSQL().GetSQLText().SetText("SELECT " + selectedFields + " FROM " + tableName);
    recordset->GetSQL().IDESetSQLWhere(whereClause);
    recordset->SetSimplestConfiguration();
    recordset->Open();
    return recordset->GetFieldValue(resultFieldName);
}

}  // namespace qx
