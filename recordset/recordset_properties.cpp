/*
 * Copies, publishes and displays the settings of both property objects, and re-executes the owning
 * recordset when a schema value changes. The schema setters, the published writers and `Assign`
 * end in `Change`, which stores a differing value and calls `AfterPropertyValueChange`. That hook
 * passes the object itself along with the re-execution, then raises the event. `Create` has to
 * supply the owner first, since the hook and the enumeration both work on it.
 */
#include "recordset/recordset_properties.h"

#include "foundation/errors/checks.h"
#include "foundation/operations.h"
#include "platform/rtl/properties.h"
#include "recordset/internal/items.h"
#include "recordset/record_operations.h"

namespace qx {

namespace {

// Takes eight arguments in the order in which `GetDisplayText` passes them; a label moved here
// needs its argument moved there.
constexpr ResourceString RStrSchemaDisplayFmt =
    "List:\t%s\r\rDatabase:\t%s\rSchema:\t%s\rTable/Proc:\t%s\rColumnname:\t%s\rFK Database:\t%s\rFK Schema:\t%s\rFK "
    "Table:\t%s";

}  // namespace

void TQXCascadedContentsProperties::Publish(Publisher<TQXCascadedContentsProperties> published) {
    published.Property("KeyValueName", &ThisClass::key_value_name_);
    published.Property("ParentReferenceValueName", &ThisClass::parent_reference_value_name_);
}

void TQXCascadedContentsProperties::Create(TObject* owner) {
    inherited::Create(false);
    owner_ = owner;
}

void TQXCascadedContentsProperties::Assign(TPersistent* source) {
    // Another class is left to the base. The owner is not copied, so the target keeps enumerating
    // for its own recordset.
    const auto* other = As<TQXCascadedContentsProperties>(source);
    if (!other) return inherited::Assign(source);
    key_value_name_ = other->key_value_name_;
    parent_reference_value_name_ = other->parent_reference_value_name_;
}

void TQXCascadedContentsProperties::EnumerateValues(int enumId, IUnknown* sink) {
    EnumerateValuesOf(owner_, enumId, sink);
}

void TQXSchemaDataProperties::Publish(Publisher<TQXSchemaDataProperties> published) {
    using Self = TQXSchemaDataProperties;
    // The defaults repeat the initial values of the fields in the header. Change both together.
    published.Property("SchemaList", &Self::schema_list_, &Self::IDESetSchemaList).Default(slTables);
    published.Property("DatabaseName", &Self::GetDatabaseName, &Self::IDESetDatabaseName).Default(CSchemaNameNone);
    published.Property("SchemaName", &Self::GetSchemaName, &Self::IDESetSchemaName).Default(CSchemaNameNone);
    published.Property("TableName", &Self::GetTableName, &Self::IDESetTableName).Default("%");
    published.Property("ColumnName", &Self::GetColumnName, &Self::IDESetColumnName).Default("%");
    published.Property("ForeignDatabaseName", &Self::GetForeignDatabaseName, &Self::IDESetForeignDatabaseName)
        .Default(CSchemaNameNone);
    published.Property("ForeignSchemaName", &Self::GetForeignSchemaName, &Self::IDESetForeignSchemaName)
        .Default(CSchemaNameNone);
    published.Property("ForeignTableName", &Self::GetForeignTableName, &Self::IDESetForeignTableName).Default("%");
    published.Property("ReExecuteAfterPropertyValueChange", &Self::re_execute_).Default(true);
    published.Event("OnAfterSchemaDataChange", &Self::OnAfterSchemaDataChange);
}

void TQXSchemaDataProperties::Create(TObject* owner) {
    inherited::Create(false);
    owner_ = owner;
}

void TQXSchemaDataProperties::SetSchemaList(int value) {
    // Must come before the cast, which would turn a number outside the enumeration into a list
    // that the name table has no entry for.
    QXCheckIntRange("TQXSchemaList", value, Ord(slSystemTables), Ord(slTypeInfo), owner_, "SetSchemaList");
    IDESetSchemaList(static_cast<TQXSchemaList>(value));
}

void TQXSchemaDataProperties::Assign(TPersistent* source) {
    const auto* other = As<TQXSchemaDataProperties>(source);
    if (!other) return inherited::Assign(source);
    IDESetSchemaList(other->schema_list_);
    // Values are taken one by one: a source that differs in table and column runs the hook twice,
    // and the first run still sees the old column.
    for (const auto name :
         {&ThisClass::database_name_, &ThisClass::schema_name_, &ThisClass::table_name_, &ThisClass::column_name_,
          &ThisClass::foreign_database_name_, &ThisClass::foreign_schema_name_, &ThisClass::foreign_table_name_}) {
        Change(this->*name, other->*name);
    }
    // Copied last, so the changes above still follow the target's own setting.
    re_execute_ = other->re_execute_;
}

std::string TQXSchemaDataProperties::GetDisplayText() const {
    return Format(RStrSchemaDisplayFmt, gSchemaListNames[schema_list_], database_name_, schema_name_, table_name_,
                  column_name_, foreign_database_name_, foreign_schema_name_, foreign_table_name_);
}

// The new value is already stored here. When the re-execution throws, it stays, and the event is
// not raised.
void TQXSchemaDataProperties::AfterPropertyValueChange() {
    // With a parameter the recordset closes and opens plainly: its position means nothing in another list.
    if (re_execute_ && QXObjIsActive(owner_))
        QXCheckExecRSOperation(owner_, roReExecuteStatement, "AfterPropertyValueChange", this);
    OnAfterSchemaDataChange(*this);
}

}  // namespace qx
