#include "odbc/schema_recordset.h"

#include "foundation/errors/messages.h"
#include "foundation/operations.h"
#include "foundation/text/string_utils.h"
#include "platform/odbc/statement_cursor.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "recordset/record_operations.h"

namespace qx {

namespace {

/// A name as a catalogue function takes it.
struct CatalogArgument {
    explicit CatalogArgument(const std::string& value) : given(!SameText(value, CSchemaNameNone)), text(value) {}

    SQLCHAR* Text() { return given ? reinterpret_cast<SQLCHAR*>(text.data()) : nullptr; }
    SQLSMALLINT Length() const { return given ? static_cast<SQLSMALLINT>(text.size()) : 0; }

    bool given;
    std::string text;
};

SQLCHAR* TypeText(const char* text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)); }

}  // namespace

void TQXOdbcSchemaRecordset::Publish(Publisher<TQXOdbcSchemaRecordset> published) {
    published.Property("SchemaData", &ThisClass::GetSchemaData, &ThisClass::SetSchemaData);
}

void TQXOdbcSchemaRecordset::Create(TComponent* owner) {
    inherited::Create(owner);
    schema_data_ = New<TQXSchemaDataProperties>(this);
    schema_data_->OnAfterSchemaDataChange = {this, &ThisClass::AfterSchemaDataChange};
}

void TQXOdbcSchemaRecordset::Destroy() {
    TryFinally([this] { inherited::Destroy(); }, [this] { schema_data_.reset(); });
}

void TQXOdbcSchemaRecordset::Assign(TPersistent* source) {
    inherited::Assign(source);
    if (const auto* other = As<TQXOdbcSchemaRecordset>(source)) SetSchemaData(other->schema_data_);
}

void TQXOdbcSchemaRecordset::AfterSchemaDataChange(TObject&) { NotifyAfterSQLChange(); }

void TQXOdbcSchemaRecordset::InternalExecute() {
    const TQXSchemaDataProperties& data = *schema_data_;
    CatalogArgument database(data.GetDatabaseName()), schema(data.GetSchemaName()), table(data.GetTableName()),
        column(data.GetColumnName()), foreignDatabase(data.GetForeignDatabaseName()),
        foreignSchema(data.GetForeignSchemaName()), foreignTable(data.GetForeignTableName());
    const auto statement = OdbcHandleValue();
    const auto tables = [&](const char* type) {
        return SQLTables(statement, database.Text(), database.Length(), schema.Text(), schema.Length(), table.Text(),
                         table.Length(), TypeText(type), SQL_NTS);
    };
    SQLRETURN result = SQL_SUCCESS;
    const char* function = "SQLTables";
    switch (static_cast<TQXSchemaList>(data.GetSchemaList())) {
        case slSystemTables: result = tables("SYSTEM TABLE"); break;
        case slTables: result = tables("TABLE"); break;
        case slViews: result = tables("VIEW"); break;
        case slProcedures:
            function = "SQLProcedures";
            result = SQLProcedures(statement, database.Text(), database.Length(), schema.Text(), schema.Length(),
                                   table.Text(), table.Length());
            break;
        case slTablePrivileges:
            function = "SQLTablePrivileges";
            result = SQLTablePrivileges(statement, database.Text(), database.Length(), schema.Text(), schema.Length(),
                                        table.Text(), table.Length());
            break;
        case slColumnPrivileges:
            function = "SQLColumnPrivileges";
            result = SQLColumnPrivileges(statement, database.Text(), database.Length(), schema.Text(), schema.Length(),
                                         table.Text(), table.Length(), column.Text(), column.Length());
            break;
        case slStatistics:
            function = "SQLStatistics";
            result = SQLStatistics(statement, database.Text(), database.Length(), schema.Text(), schema.Length(),
                                   table.Text(), table.Length(), SQL_INDEX_ALL, SQL_QUICK);
            break;
        case slColumns:
            function = "SQLColumns";
            result = SQLColumns(statement, database.Text(), database.Length(), schema.Text(), schema.Length(),
                                table.Text(), table.Length(), column.Text(), column.Length());
            break;
        case slProcedureColumns:
            function = "SQLProcedureColumns";
            result = SQLProcedureColumns(statement, database.Text(), database.Length(), schema.Text(), schema.Length(),
                                         table.Text(), table.Length(), column.Text(), column.Length());
            break;
        case slPrimaryKeys:
            function = "SQLPrimaryKeys";
            result = SQLPrimaryKeys(statement, database.Text(), database.Length(), schema.Text(), schema.Length(),
                                    table.Text(), table.Length());
            break;
        case slForeignKeys:
            function = "SQLForeignKeys";
            result = SQLForeignKeys(statement, database.Text(), database.Length(), schema.Text(), schema.Length(),
                                    table.Text(), table.Length(), foreignDatabase.Text(), foreignDatabase.Length(),
                                    foreignSchema.Text(), foreignSchema.Length(), foreignTable.Text(),
                                    foreignTable.Length());
            break;
        case slTypeInfo:
            function = "SQLGetTypeInfo";
            result =
                SQLGetTypeInfo(statement, static_cast<SQLSMALLINT>(StrToInt(QXMakeInteger(data.GetColumnName(), 0))));
            break;
        default:
            throw EQXException(MsgUnsupportedValue("TQXSchemaList", data.GetSchemaList()), this, "InternalExecute");
    }
    if (result != SQL_NO_DATA) ODBCCheck(result, this, function);
    TakeResult("");
}

Owned<TQXOdbcRecordsetBase> CreateSchemaTablesList(TQXOdbcRecordsetBase* source) {
    auto tables = New<TQXOdbcSchemaRecordset>(nullptr);
    tables->Assign(source);
    QXCheckExecRSOperation(tables.get(), roSetSimplestConfiguration);
    tables->GetSchemaData().IDESetSchemaList(slTables);
    tables->GetSchemaData().IDESetTableName("%");
    return Owned<TQXOdbcRecordsetBase>(tables.release());
}

}  // namespace qx
