#include "recordset/modify_via_sql.h"

#include "foundation/errors/checks.h"
#include "foundation/interfaces.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/text/text.h"
#include "recordset/internal/items.h"
#include "recordset/sql/literals.h"

namespace qx {

namespace {

constexpr ResourceString RStrNoKeyValues = "No Key values found";

/// Quotes every text, also one that looks like a GUID.
std::string Literal(const Variant& value) {
    return value.IsText() ? QuotedStr(value.Text()) : ValueAsStatementLiteral(value);
}

/// A value buffer of a field. The field is read first, as it makes its buffers only when they are used.
template <class I>
Ref<I> BufferOfField(const IUnknown* fields, const std::string& name, TQXValueBufferInstance instance) {
    Ref<I> buffer;
    if (const auto field = ItemByName<IQXGetValueBufferIntf>(fields, name)) {
        if (const auto value = Query<IQXGetValue>(field)) value->GetValue();
        field->GetValueBufferIntf(Ord(instance), buffer);
    }
    return buffer;
}

}  // namespace

void TQXModifyViaSql::Create(TObject* owner, bool refLifeTime) {
    inherited::Create(refLifeTime);
    owner_ = owner;
}

void TQXModifyViaSql::Update(IUnknown* parameter) {
    constexpr char kRoutine[] = "TQXModifyViaSql.Update";
    const auto executor = CheckedQuery<IQXExecuteSQL>(parameter, kRoutine);
    const std::string table = TableName(kRoutine);
    std::string assignments;
    for (const auto& [column, literal] : Changes(kRoutine))
        assignments = QXAppendWithSeparator(assignments, ", ", column + " = " + literal);
    if (!assignments.empty())
        executor->ExecuteSQL(Format("UPDATE %s SET %s WHERE %s", table, assignments, KeyValuesSQL(vbiOldValue)),
                             nullptr);
}

void TQXModifyViaSql::Insert(IUnknown* parameter) {
    constexpr char kRoutine[] = "TQXModifyViaSql.Insert";
    const auto executor = CheckedQuery<IQXExecuteSQL>(parameter, kRoutine);
    const std::string table = TableName(kRoutine);
    TStringArray columns;
    TStringArray literals;
    for (const auto& [column, literal] : Changes(kRoutine)) {
        columns.push_back(column);
        literals.push_back(literal);
    }
    Assert(!columns.empty());
    executor->ExecuteSQL(Format("INSERT INTO %s (%s) VALUES (%s)", table, Join(columns, ", "), Join(literals, ", ")),
                         nullptr);
}

void TQXModifyViaSql::Delete(IUnknown* parameter) {
    constexpr char kRoutine[] = "TQXModifyViaSql.Delete";
    const auto executor = CheckedQuery<IQXExecuteSQL>(parameter, kRoutine);
    const std::string table = TableName(kRoutine);
    executor->ExecuteSQL(Format("DELETE FROM %s WHERE %s", table, KeyValuesSQL(vbiValue)), nullptr);
}

void TQXModifyViaSql::Refresh() {
    constexpr char kRoutine[] = "TQXModifyViaSql.Refresh";
    BuildFieldLists();
    const auto original = CheckedQuery<IQXCreateCopyQI>(owner_, kRoutine);
    const auto fields = CheckedQuery<IQXGetIntfByName>(owner_, kRoutine);
    Ref<IQXGetIntfByName> copy;
    HRCheckObj(original->CreateCopyQI(copy), this, kRoutine);
    Ref<IQXSqlStatementParts> clauses;
    HRCheckObj(QXGetPropIntfFromIntf(copy, "SQL", clauses), this, kRoutine);
    clauses->SetSQLWhere(KeyValuesSQL(vbiValue));
    QXSetIntfActive(copy, true, kRoutine);

    for (const std::string& name : field_names_) {
        if (const auto buffer = BufferOfField<IQXGetSetValue>(fields, name, vbiValue))
            buffer->SetValue(QXGetItemValue(copy, name, true));
    }
}

void TQXModifyViaSql::Reset() {
    field_names_.clear();
    key_field_names_.clear();
    built_ = false;
}

std::string TQXModifyViaSql::KeyValuesSQL(TQXValueBufferInstance instance) {
    constexpr char kRoutine[] = "TQXModifyViaSql.KeyValuesSQL";
    BuildFieldLists();
    const auto fields = CheckedQuery<IQXGetIntfByName>(owner_, kRoutine);
    TStringArray conditions;
    for (const std::string& name : key_field_names_) {
        if (const auto buffer = BufferOfField<IQXGetValue>(fields, name, instance)) {
            const Variant value = buffer->GetValue();
            conditions.push_back(name + (value.IsNull() ? " IS NULL" : " = " + Literal(value)));
        }
    }
    if (conditions.empty() || conditions.size() != key_field_names_.size())
        throw EQXException(RStrNoKeyValues, owner_, kRoutine);
    return Join(conditions, " AND ");
}

void TQXModifyViaSql::TellEnumString(IUnknown*, int enumId, const std::string& value) {
    if (enumId == Ord(eidFieldNames)) field_names_.push_back(value);
    if (enumId == Ord(eidKeyFieldNames)) key_field_names_.push_back(value);
}

void TQXModifyViaSql::BuildFieldLists() {
    if (built_ || !owner_) return;
    Reset();  // An attempt that failed may have left some of the names.
    const auto names = CheckedQuery<IQXEnumerateValues>(owner_, "TQXModifyViaSql.BuildKeyFieldList");
    names->EnumerateValues(Ord(eidKeyFieldNames), this);
    names->EnumerateValues(Ord(eidFieldNames), this);
    built_ = true;
}

std::vector<TQXModifyViaSql::Change> TQXModifyViaSql::Changes(const char* routineName) {
    const auto fields = CheckedQuery<IQXGetIntfByName>(owner_, routineName);
    BuildFieldLists();
    std::vector<Change> changes;
    for (const std::string& name : field_names_) {
        const auto field = ItemByName<IQXGetValue>(fields, name);
        const auto modified = Query<IQXGetModified>(field);
        if (modified && modified->GetModified()) changes.push_back({name, Literal(field->GetValue())});
    }
    return changes;
}

std::string TQXModifyViaSql::TableName(const char* routineName) const {
    return CheckedQuery<IQXGetTableName>(owner_, routineName)->GetTableName();
}

}  // namespace qx
