/*
 * Ties together the lines of an SQL text, the clause view on them and the parameter list. A
 * change, whether of the whole text or of one clause, ends in the lines and leads to SQLChanged,
 * which rebuilds the parameters, calls OnChange and may schedule an execution.
 * ResolveSQLParamValues turns text and parameter values into SQL without placeholders.
 */
#include "recordset/sql_property.h"

#include "foundation/components/component_utils.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/text.h"
#include "recordset/internal/items.h"
#include "recordset/record_operations.h"
#include "recordset/sql/parameter_text.h"

namespace qx {

namespace {

constexpr ResourceString RStrUnresolvedParameters =
    "Failed to prepare the SQL Statement because the following Parameters are unresolved or have no Value assigned to "
    "them: ";

}  // namespace

void TQXSqlProperty::Publish(Publisher<TQXSqlProperty> published) {
    using Self = TQXSqlProperty;
    // A clause is only a view of SQLText, so it is not stored; a form that held both would carry
    // the same SQL twice.
    const auto clause = [&](const char* name, auto get, auto set) { published.Property(name, get, set).Stored(false); };
    published.Property("SQLText", &Self::GetSQLText, &Self::SetSQLStrings);
    clause("SQLSelectedFields", &Self::IDEGetSQLSelectedFields, &Self::IDESetSQLSelectedFields);
    clause("SQLWhere", &Self::IDEGetSQLWhere, &Self::IDESetSQLWhere);
    clause("SQLGroupBy", &Self::IDEGetSQLGroupBy, &Self::IDESetSQLGroupBy);
    clause("SQLHaving", &Self::IDEGetSQLHaving, &Self::IDESetSQLHaving);
    clause("SQLOrderBy", &Self::IDEGetSQLOrderBy, &Self::IDESetSQLOrderBy);
    clause("SQLForUpdateOf", &Self::IDEGetSQLForUpdateOf, &Self::IDESetSQLForUpdateOf);
    clause("TableName", &Self::IDEGetTableName, &Self::IDESetTableName);
    published.Property("SQLParameter", &Self::GetSQLParameter, &Self::SetParameterList);
    published.Property("ReExecuteAfterSQLChange", &Self::re_execute_).Default(false);
}

void TQXSqlProperty::Create(TObject* owner, TQXParseCallback parseCallback) {
    inherited::Create(false);
    owner_ = owner;
    lines_ = New<TStringList>();
    lines_->OnChange = {this, &TQXSqlProperty::SQLChanged};
    partitioner_ = NewRef<TQXSQLStatmentPartitioner>(this, lines_, std::move(parseCallback), true);
    // The list gets the statement as its owner, since it looks for the published property "SQL"
    // there. Nothing may change the lines before this point, because SQLChanged uses parameters_
    // without a test.
    parameters_ = New<TQXSqlParameterList>(owner);
}

void TQXSqlProperty::SetSQLStrings(TStrings* value) {
    if (value) partitioner_->SetAsString(value->GetText());
}

void TQXSqlProperty::Assign(TPersistent* source) {
    const auto* other = As<TQXSqlProperty>(source);
    if (!other) return inherited::Assign(source);
    // Copied before the text, so that the new setting already decides whether this change of text
    // schedules an execution.
    re_execute_ = other->re_execute_;
    SetSQLStrings(other->lines_);
    parameters_->Assign(other->parameters_);
}

void TQXSqlProperty::EnumerateValues(int enumId, IUnknown* sink) { EnumerateValuesOf(owner_, enumId, sink); }

void TQXSqlProperty::SQLChanged(TObject& sender) {
    // Comes first, so that the OnChange handler and a re-execution find parameters that match the
    // new text.
    parameters_->ParseForParameters();
    OnChange(sender);
    const auto* component = As<TComponent>(owner_);
    if (re_execute_ && component && !QXComponentIsLoading(component))
        QXCheckExecRSOperation(owner_, roScheduleReExecution, "SQLChanged");
}

std::string TQXSqlProperty::ResolveSQLParamValues(SqlDialect dialect) {
    // Unknown names are gathered instead of ending the work at the first, so that one message
    // lists them together, as in "... to them: A, B". A parameter that is in the list but still
    // Null is passed on as Null and not reported.
    std::vector<std::string> unresolved;
    const auto valueOf = [&](const std::string& name) -> std::optional<Variant> {
        if (TQXSqlParameter* parameter = parameters_->FindParameterByName(name)) return parameter->GetValue();
        unresolved.push_back(name);
        return std::nullopt;
    };
    std::string sql = ResolveSQLParameters(lines_->GetText(), valueOf, dialect);
    if (!unresolved.empty())
        throw EQXException(QXStrip(RStrUnresolvedParameters.str() + Join(unresolved, ", "), ", "), this,
                           "ResolveSQLParamValues");
    return sql;
}

}  // namespace qx
