// The SQL text with its parameters, the master that supplies them, and search criteria.

#include "comdataset/com_dataset.h"
#include "comdataset/db_helpers.h"
#include "foundation/errors/hooks.h"
#include "foundation/system/timer.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/rtl/text/format.h"
#include "recordset/sql/literals.h"
#include "recordset/sql/partitioner.h"
#include "recordset/sql/sql_text.h"

namespace qx {
namespace {

// Raised before the link is touched, so a dataset never starts following itself through this
// setter.
constexpr ResourceString kCircularLink = "Circular Data Link Reference.";
constexpr ResourceString kDelayWithoutMaster =
    "The DetailUpdateDelay property will only have effect on detail Recordsets. But this Recordset has not been "
    "connected to any Master recordset via it's MasterSource property.";
constexpr ResourceString kNoMasterDataSet = "The DataSet Property of Master Source: %s has not been Defined.";
constexpr ResourceString kNoMasterField =
    "The unbound Field '%s' could not be found in Recordset '%s' of Mastersource '%s'.";
constexpr ResourceString kUnknownParameterType =
    "SQL Parameter '%s' is of unknown Datatype. Propably this is an unbound Parameter which should be looked up in the "
    "Mastersource Dataset and the Mastersource Property has not been defined or You forgott to Assign a Value to this "
    "Parameter.";

// White space is in the set, so that one strip removes an operator together with the blanks on
// both sides of it, as in "Id >= ".
constexpr std::string_view kOperatorChars = "=<>!*+- \t\n\r";
// The dot is a delimiter too, which is how a table name before the field name is dropped.
constexpr std::string_view kNameDelimiters = ",;() \t\n\r.";

struct ParameterUse {
    /// Of the colon, counted from 0.
    std::size_t offset;
    // Without the colon, but otherwise as written in the text.
    std::string name;
};

// Walks the SQL tokens and keeps those that begin with a colon and have at least one more
// character, in text order and with repeats. "WHERE ID = :Id" gives one use with offset 11 and
// name "Id"; a lone colon gives none.
std::vector<ParameterUse> ParameterUses(std::string_view text) {
    std::vector<ParameterUse> uses;
    std::size_t offset = 0;
    while ((offset = text.find_first_not_of(CSqlExprSeparators, offset)) != std::string_view::npos) {
        // The tokenizer counts from 1 and the search above from 0. The offset itself moves on by
        // the length of the token.
        int position = static_cast<int>(offset) + 1;
        const std::string token = QXNextSQLToken(position, text, CSqlExprSeparators);
        if (token.size() > 1 && token.front() == ':') uses.push_back({offset, token.substr(1)});
        offset += token.size();
    }
    return uses;
}

/// The name, without table and brackets, that stands before the operator at the end of `text`.
std::string ComparedFieldName(std::string_view text) {
    // "WHERE [Orders].[Unit Price] >= " is first cut back to its closing bracket, and the text
    // after the last "[" then gives "Unit Price". Without brackets, "WHERE t.Id = " gives "Id".
    const std::string operand = QXStripRight(text, kOperatorChars);
    if (const std::size_t open = operand.rfind('['); operand.ends_with(']') && open != std::string::npos) {
        return operand.substr(open + 1, operand.size() - open - 2);
    }
    return QXLastWord(operand, kNameDelimiters);
}

// A parameter may be written with brackets, while the fields of the master are looked up without
// them.
std::string MasterFieldName(const TParam& param) { return QXStrip(param.Name, " []"); }

}  // namespace

void TQXRecordsetDataLink::RecordChanged(TField*) {
    if (detail_->GetActive()) detail_->UpdateDetailRecordset();
}

void TQXRecordsetDataLink::CheckBrowseMode() {
    if (detail_->GetActive()) detail_->CheckBrowseMode();
}

void TQXComDataset::SetDataSource(TDataSource* value) {
    // Checked before the assignment, so a refused source leaves the present link as it was.
    if (IsLinkedTo(value)) throw EQXDBError(kCircularLink, this, "SetDataSource");
    master_link_->SetDataSource(value);
}

int TQXComDataset::GetDetailUpdateDelay() const { return detail_timer_->GetInterval(); }

// The timer's interval is the only place where the delay is kept. The hint appears only at design
// time, and not while the component is being read, when the master source may not be set yet. The
// value is stored in either case.
void TQXComDataset::SetDetailUpdateDelay(int value) {
    detail_timer_->SetInterval(value);
    if (IsDesigning() && !GetComponentState().Contains(csReading) && !GetMasterSource()) {
        QXMessageBox(kDelayWithoutMaster, svInformation, MB_ICONINFORMATION);
    }
}

void TQXComDataset::UpdateDetailRecordset() {
    const TDataSet* master = master_link_->GetDataSet();
    // Nothing is requeried while the master is missing, closed or collecting a search key, during
    // a transaction, or when this dataset is closed.
    if (!master || master->GetState() == dsSetKey || InTransaction() || !master->GetActive() || !GetActive()) return;
    const int delay = GetDetailUpdateDelay();
    // Zero requeries within this call. Any other delay starts the timer anew, so that quick moves
    // through the master end in one requery: with a delay of 300 and moves at 0, 100 and 200 ms,
    // it comes at about 500 ms.
    delay == 0 ? ReExecuteDetailQuery() : detail_timer_->Restart(delay);
}

void TQXComDataset::OnDetailUpdateTimer(TObject&) {
    // Stopped first, so that one start of the timer gives one requery at most. A tick outside
    // browse state is dropped and not repeated, which leaves a record being edited alone.
    detail_timer_->Stop();
    if (GetState() == dsBrowse) ReExecuteDetailQuery();
}

// Shared by the immediate and the delayed path. When Requery throws, the closing event is not
// fired.
void TQXComDataset::ReExecuteDetailQuery() {
    OnBeforeDetailUpdate(*this);
    Requery();
    OnAfterDetailUpdate(*this);
}

// Without a master source the answer is null. A source without a dataset gives null when silent
// and throws otherwise. Silent covers only this case: the master is still opened if the attribute
// asks for it, and must be active in the end.
TDataSet* TQXComDataset::GetMasterDataSet(bool silent) {
    const TDataSource* source = GetMasterSource();
    TDataSet* master = master_link_->GetDataSet();
    if (!master) {
        if (!source || silent) return nullptr;
        throw EQXDBError(Format(kNoMasterDataSet, source->GetName()), this, "PrepareMasterDataSet");
    }
    if (attributes_.Contains(daAutoOpenMasterSources)) master->Open();
    Assert(master->GetActive(), "The master dataset is open");
    return master;
}

void TQXComDataset::AssignLinkedParamValues(TParams& params) {
    const TDataSet* master = GetMasterDataSet(false);
    for (int i = 0; master && i < params.GetCount(); ++i) {
        TParam& param = params[i];
        // A bound parameter has a value of its own, which the master must not overwrite.
        if (param.Bound) continue;
        try {
            const TField& field = master->FieldByName(MasterFieldName(param));
            // Only an unknown type is taken from the field; a type set earlier stays.
            if (param.DataType == ftUnknown) param.DataType = field.GetDataType();
            param.SetValue(field.GetValue());
            // Keeps the parameter linked. If it counted as bound, the next call would skip it and
            // the query would go on using the value of an earlier master record.
            param.Bound = false;
        } catch (const Exception&) {
            throw EQXDBError(
                Format(kNoMasterField, MasterFieldName(param), master->GetName(), GetMasterSource()->GetName()), this,
                "AssignLinkedParamValues");
        }
    }
}

// Copies the master's key values into the fields that the SQL compares with parameters. With
// "WHERE CustomerID = :ID" and a master whose ID is 7, CustomerID becomes 7. Uses without a known
// type, a matching field on both sides or a writable target are passed over silently.
void TQXComDataset::AssignMasterFieldValues() {
    const TDataSet* master = GetMasterDataSet(true);
    if (!master) return;
    const std::string text = GetSQLText();
    for (const auto& [offset, name] : ParameterUses(text)) {
        const TParam* param = params_->Find(name);
        if (!param || param->DataType == ftUnknown) continue;
        // Only the text before the colon counts, so the field has to stand to the left of the
        // operator.
        TField* field = FindField(ComparedFieldName(std::string_view(text).substr(0, offset)));
        const TField* key = master->FindField(MasterFieldName(*param));
        if (field && key && !field->GetReadOnly()) field->SetValue(key->GetValue());
    }
}

void TQXComDataset::SetSQL(TStrings* value) {
    if (value) SetSQLText(value->GetText());
}

void TQXComDataset::SetSQLText(const std::string& value) { partitioner_->SetAsString(value); }

void TQXComDataset::SQLChanged(TObject&) {
    // While loading, changes are ignored here, because Loaded builds the parameters once at the
    // end.
    if (IsQueryType(record_set_type_) && !IsLoading()) RebuildSQLParameters();
}

void TQXComDataset::Loaded() {
    if (IsQueryType(record_set_type_)) RebuildSQLParameters();
    inherited::Loaded();
}

void TQXComDataset::RebuildSQLParameters() {
    if (GetComponentState().Contains(csReading)) return;
    // The new list is complete, with the values of the old parameters carried over, before it
    // replaces params_. An exception on the way is swallowed and leaves the old list in place; the
    // property change is announced either way.
    TryIgnore([this] {
        const auto params = New<TParams>(this);
        ParseForSQLParameter(*params, GetSQLText());
        params->AssignValues(*params_);
        params_->Assign(params);
    });
    DataEvent(dePropertyChange);
}

void TQXComDataset::ParseForSQLParameter(TParams& params, std::string_view text) {
    params.Clear();
    for (const ParameterUse& use : ParameterUses(text)) {
        // A name used several times gets one parameter, so ":A, :B, :A" yields A and B. Type and
        // kind stay unknown until a value or a master field supplies them.
        if (!params.Find(use.name)) params.CreateParam(ftUnknown, use.name, ptUnknown);
    }
}

std::string TQXComDataset::GetPreparedSQLStatement() {
    // Has to precede the check for untyped parameters, since linked ones may get their type from
    // the master only here.
    AssignLinkedParamValues(*params_);
    if (const TParam* untyped = params_->FindIf([](const TParam& param) { return param.DataType == ftUnknown; })) {
        throw EQXDBError(Format(kUnknownParameterType, untyped->Name), this, "GetPreparedSQLStatement");
    }
    // One pass over the original text, so that nothing inside a literal is taken for a parameter.
    const std::string text = GetSQLText();
    std::string prepared;
    std::size_t copied = 0;
    for (const auto& [offset, name] : ParameterUses(text)) {
        const TParam* param = params_->Find(name);
        // The copy mark is not moved, so a use without a parameter reaches the result unchanged
        // with the next piece of text.
        if (!param) continue;
        const std::string literal = ValueAsSQLLiteral(param->GetValue(), SQLStrQuoteChar(), SQLFormatStrForDateTime());
        prepared += text.substr(copied, offset - copied);
        if (prepared.ends_with('-') && literal.starts_with('-')) prepared += ' ';  // "--" starts a comment.
        prepared += literal;
        // Continues behind the colon and the name. In "WHERE ID = :Id" with the value 7, the first
        // 11 characters and "7" are appended, and copying goes on at 11 + 1 + 2 = 14, the end of
        // the text.
        copied = offset + 1 + name.size();
    }
    return prepared + text.substr(copied);
}

// Gives the operator and operand that follow the field name. The key is converted to the field's
// type first, so that the literal has the form which suits the field.
std::string TQXComDataset::LocateCriterion(const TField& field, const Variant& key, TLocateOptions options) const {
    const Variant value = ConvertValueToFieldType(key, &field);
    // In SQL a comparison with NULL by "=" is never true, so a null key needs its own form,
    // whatever the options say.
    if (value.IsNull()) return " IS NULL";
    std::string literal = ValueAsSQLLiteral(value, SQLStrQuoteChar(), SQLFormatStrForDateTime());
    if (!options.Contains(loPartialKey)) return " = " + literal;
    // A GUID is a text too, but its literal has no quotes.
    if (field.GetDataType() != ftString || !literal.ends_with(SQLStrQuoteChar())) return " >= " + literal;
    return " LIKE " + SQLPrefixPattern(literal);
}

// Expects a literal with its quotes and puts the wildcard before the closing one. With % as the
// wildcard, '50%' becomes '50\%%' ESCAPE '\', and the empty text '' becomes '%', which matches any
// text.
std::string TQXComDataset::SQLPrefixPattern(std::string literal) const {
    constexpr std::string_view kSpecials = "%_\\";
    bool escaped = false;
    // Runs backwards, so that an inserted backslash does not shift characters still to be
    // examined. The first and last positions, the quotes, are left out.
    for (std::size_t i = literal.size() - 1; i-- > 1;) {
        if (kSpecials.find(literal[i]) == kSpecials.npos) continue;
        literal.insert(i, 1, '\\');
        escaped = true;
    }
    literal.insert(literal.size() - 1, SQLWildcardChar());
    // The ESCAPE clause is added only when a backslash was inserted.
    return escaped ? literal + " ESCAPE '\\'" : literal;
}

std::string TQXComDataset::BuildLocateSQLCriteria(const std::string& keyFields, const Variant& keyValues,
                                                  TLocateOptions options) {
    std::string criteria;
    int position = 1;
    // Names and values are taken in pairs until either runs out; a single value counts as one
    // element. "City;Zip" with the values Rome and Null gives "([City] = 'Rome') AND ([Zip] IS
    // NULL)". An empty list of names gives an empty text.
    for (int i = 0; position <= std::ssize(keyFields) && i < VarArrayElemCount(keyValues); ++i) {
        const std::string name = QXStrip(QXNextWord(position, keyFields, ";,"), " ;,[]");
        const TField* field = FindField(name);
        if (!field) throw EQXDBError(Format(SFieldNotFound, name), this, "BuildLocateSQLCriteria");
        if (!criteria.empty()) criteria += " AND ";
        criteria +=
            "([" + field->GetFieldName() + ']' + LocateCriterion(*field, VarValueByIdx(keyValues, i), options) + ')';
    }
    return criteria;
}

}  // namespace qx
