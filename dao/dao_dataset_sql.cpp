// Indexes, name lists, the parameters of stored queries, and the SQL text in the engine's dialect.

#include <cctype>

#include "comdataset/db_helpers.h"
#include "dao/dao_dataset.h"
#include "dao/dao_guard.h"
#include "foundation/vocabulary.h"
#include "platform/rtl/text/format.h"
#include "recordset/sql/sql_text.h"

namespace qx {
namespace {

// Raised by SetIndex while the recordset is open. A name set on a closed dataset skips this test
// and goes straight to the inherited setter.
constexpr ResourceString kIndexType =
    "The Index Property can only be used with Recordsets of Type: rtTable in a Workspace of Type: wtUseJet.";
constexpr ResourceString kTablesNoDatabase =
    "The Property 'DAODatabase' must be defined to obtain the Table Names from the Database.";
constexpr ResourceString kTablesClosed =
    "Unable to open Database '%s'. Table Names cannot be obtained from the Database.";
constexpr ResourceString kTablesNoDefs =
    "Unable to obtain Table Names. Table definitions of Database '%s' cannot be read.";
constexpr ResourceString kIndexesNoTable =
    "The Property 'Tablename' must be defined to obtain the Index Names of the Recordset.";
constexpr ResourceString kIndexesNoDatabase =
    "The Property 'DAODatabase' must be defined to obtain the Index Names of the Recordset.";
constexpr ResourceString kIndexesClosed =
    "Unable to open Database '%s'. Index Names of the Recordset cannot be obtained.";
constexpr ResourceString kIndexesNoDefs =
    "Unable to obtain Index Names for the Recordset. Table definitions of Database '%s' cannot be read.";
// The table name fills the first placeholder and the database name the second, the order in which
// GetIndexNames passes them to Format. The next message keeps the same order.
constexpr ResourceString kIndexesNoTableDef = "Unable to find definition of Table '%s' in Database '%s'.";
constexpr ResourceString kIndexesNoIndexes = "Unable to read Index Information for Table '%s' in Database '%s'.";
constexpr ResourceString kProceduresNoDatabase =
    "The Property 'DAODatabase' must be defined to obtain the Stored Procedure Names from the Database.";
constexpr ResourceString kProceduresNoDefs =
    "Unable to obtain Stored Procedure Names. Stored Procedure definitions of Database '%s' cannot be read.";
constexpr ResourceString kExecuteNoDatabase =
    "The Property 'DAODatabase' must be defined to Execute a Stored Procedure or a SQL Statement.";
// Takes the database name first, then the name of this dataset.
constexpr ResourceString kExecuteClosed = "Unable to open Database '%s' for execution of Recordset '%s'.";
constexpr ResourceString kExecuteSelect = "The Execute Method can't be used for SELECT Statements.";
constexpr ResourceString kExecuteType =
    "The Execute Method can only be used for Recordsets of type rtStoredProcedure, rtQuery, rtSnapshot or rtDynamic. "
    "Execution of rtStoredProcedure type recordsets can only be done in workspaces of type 'wtUseJet'";
constexpr ResourceString kNoProcedureName =
    "The StoredProcedureName Property cannot be empty if the Recordset Type is 'rtStoredProcedure'";

constexpr std::string_view kSqlSeparators = ",;() \t\n\r";

// The cast matters: std::isalnum is undefined for a negative char, which a byte above 127 becomes
// where char is signed.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

/// Walks the words of an SQL text that stand outside quoted texts and bracketed names. `word` gets each word and its
/// offset; `literal` each quoted text with the offsets of its quotes, and whether a LIKE stands right before it.
template <class Word, class Literal>
void ScanSQL(std::string_view text, Word word, Literal literal) {
    // True from the word LIKE until something other than white space follows it, so a quoted text
    // sees the flag only when it is the next thing after LIKE. In "LIKE ('a%')" the parenthesis
    // clears it first.
    bool afterLike = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            std::size_t end = i + 1;
            // A doubled quote inside the text stands for one quote and is stepped over as a pair.
            // In 'it''s' the opening quote is at 0, the pair at 3 and 4 moves `end` from 3 to 5,
            // and the quote at 6 has no partner, so it closes the text. The other kind of quote
            // counts as an ordinary character.
            while (end < text.size() && !(text[end] == c && (end + 1 >= text.size() || text[end + 1] != c))) {
                end += text[end] == c ? 2 : 1;
            }
            // An unterminated text leaves `end` at text.size(); the minimum keeps the reported
            // offset inside the text, while `i` still moves past the end and stops the scan.
            literal(i, std::min(end, text.size() - 1), afterLike);
            afterLike = false;
            i = end + 1;
        } else if (c == '[') {
            // Nothing is reported for a bracketed name, so a field called [Like] or [Select] is
            // not taken for a keyword. Without a closing bracket the rest of the text is skipped.
            const std::size_t end = text.find(']', i);
            afterLike = false;
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (IsWordChar(c)) {
            std::size_t end = i;
            while (end < text.size() && IsWordChar(text[end])) ++end;
            const std::string_view found = text.substr(i, end - i);
            // Set anew for each word, so any word between LIKE and the quoted text turns the flag
            // off again.
            afterLike = AnsiSameText(found, "LIKE");
            word(found, i);
            i = end;
        } else {
            // White space keeps the flag, so LIKE and its pattern may stand on different lines.
            // Operators, commas and parentheses clear it.
            if (!std::isspace(static_cast<unsigned char>(c))) afterLike = false;
            ++i;
        }
    }
}

/// "%" becomes the engine's "*" in the patterns of LIKE, and nowhere else.
std::string JetLikePatterns(std::string text) {
    // In "name LIKE 'A%' AND rate = '5%'" the first text becomes 'A*' and the second keeps its
    // percent sign, since "=" and not LIKE stands before it. Characters are replaced one for one,
    // so the length stays the same and the view that ScanSQL is walking remains valid.
    ScanSQL(
        text, [](std::string_view, std::size_t) {},
        [&](std::size_t open, std::size_t close, bool afterLike) {
            if (!afterLike) return;
            for (std::size_t i = open + 1; i < close; ++i) {
                if (text[i] == '%') text[i] = '*';
            }
        });
    return text;
}

/// A text that begins by declaring parameters gets a ";" between the declaration and the statement.
std::string TerminateParameters(std::string text) {
    bool first = true;
    bool declares = false;
    std::size_t verb = std::string::npos;
    ScanSQL(
        text,
        [&](std::string_view word, std::size_t offset) {
            // The exchange lets the very first word alone decide whether there is a declaration;
            // PARAMETERS later in the text has no effect.
            if (std::exchange(first, false)) declares = AnsiSameText(word, "PARAMETERS");
            if (!declares || verb != std::string::npos) return;
            // The first of these verbs after the declaration marks where the statement begins.
            // Once `verb` is set, later ones, such as the SELECT of a subquery, are ignored.
            for (const char* name : {"SELECT", "INSERT", "DELETE", "UPDATE"}) {
                if (AnsiSameText(word, name)) verb = offset;
            }
        },
        [&](std::size_t, std::size_t, bool) { first = false; });
    if (!declares || verb == std::string::npos) return text;
    std::size_t end = verb;
    while (end > 0 && kSqlSeparators.find(text[end - 1]) != std::string_view::npos) --end;
    if (end > 0) text.insert(end, 1, ';');
    return text;
}

// Translates the engine's direction codes. A code not listed gives ptUnknown, the same type with
// which RebuildProcParameters creates the parameter.
TParamType ParamTypeOf(int direction) {
    switch (direction) {
        case dao::dbParamInput: return ptInput;
        case dao::dbParamOutput: return ptOutput;
        case dao::dbParamInputOutput: return ptInputOutput;
        case dao::dbParamReturnValue: return ptResult;
        default: return ptUnknown;
    }
}

}  // namespace

// Indexes.

void TQXDaoBaseDataset::UpdateIndexDefs() {
    // Cleared before the type is tested, so a recordset type without indexes ends with an empty
    // list instead of the definitions of an earlier table.
    TIndexDefs& definitions = GetIndexDefs();
    definitions.Clear();
    const TRecordSetType type = GetRecordSetType();
    if (type != rtTable && !IsQueryType(type)) return;
    // COMIndexes answers null for an ODBC workspace, a missing table name or a definition that
    // can't be read. The loop condition tests for that, and the list then stays empty without an
    // error.
    const Ref<dao::Indexes> indexes = COMIndexes();
    for (int i = 0; indexes && i < indexes->GetCount(); ++i) {
        const Ref<dao::Index> index = indexes->GetItem(i);
        TIndexOptions options;
        if (index->GetPrimary()) options.Include(ixPrimary);
        if (index->GetUnique()) options.Include(ixUnique);
        definitions.Add(index->GetName(), index->GetFields(), options);
    }
}

// Changes the sort index and keeps the user on the same record. A closed dataset just stores the
// name; an open one has to be a Jet table.
void TQXDaoBaseDataset::SetIndex(const std::string& value) {
    if (value == GetIndex()) return;
    if (!COMObjDefined()) return inherited::SetIndex(value);
    QXDBGuard(this, "SetIndex", [&] {
        if (WorkspaceType() != wtUseJet || GetRecordSetType() != rtTable)
            throw EQXDBError(kIndexType, this, "SetIndex");
        // The bookmark must be taken before the index changes, while the active buffer still
        // belongs to the current record. An empty dataset has no record to return to, so Null is
        // stored and the repositioning below is skipped.
        const Variant saved = IsEmpty() ? Variant(Null) : GetRecordBufferBookmark(ActiveBuffer());
        // The remembered cursor position can't be relied on once the index has changed, so it is
        // dropped before the engine is called.
        cursor_at_.clear();
        // The engine gets the name first. If it throws on an unknown index, the inherited setter
        // isn't reached and the stored name keeps its old value.
        recordset_->SetIndex(value);
        inherited::SetIndex(value);
        if (GetAttributes().Contains(daOnlySortFieldsVisible)) SetupVisibleFields();
        // The record is made current again before the resync, because the resync fills the buffers
        // around the cursor's position.
        if (!saved.IsNull()) SetCOMBookmark(saved);
        if (!IsEmpty()) ResyncWithScroll({rmExact});
    });
}

// Names for a designer.

void TQXDaoBaseDataset::OpenDatabaseForNames(const std::string& notSet, const std::string& cannotOpen,
                                             std::string_view routine) {
    // Shared by the methods that list names. It opens an inactive database as a side effect and
    // leaves it open. The caller supplies the messages and the routine name to report.
    if (!dao_database_) throw EQXDBError(notSet, this, routine);
    if (!dao_database_->GetActive()) dao_database_->Open();
    // An empty `cannotOpen` turns this test off. GetStoredProcNames uses that and checks for a
    // null database itself, reporting that the definitions can't be read.
    if (!cannotOpen.empty() && !dao_database_->GetActive())
        throw EQXDBError(Format(cannotOpen, dao_database_->GetName()), this, routine);
}

void TQXDaoBaseDataset::GetTableNames(const TGetNameProc& proc) {
    // Outside a Jet workspace the method returns without names and without an error, even if no
    // database has been set. The other two listing methods do the same.
    if (WorkspaceType() != wtUseJet) return;
    OpenDatabaseForNames(kTablesNoDatabase, kTablesClosed, "GetTableNames");
    const Ref<dao::TableDefs> tables = dao_database_->COMDatabase()->GetTableDefs();
    if (!tables) throw EQXDBError(Format(kTablesNoDefs, dao_database_->GetName()), this, "GetTableNames");
    for (int i = 0; i < tables->GetCount(); ++i) {
        const Ref<dao::TableDef> table = tables->GetItem(i);
        // The attributes are a set of bits, so the system flag is masked out and tested alone;
        // other flags don't hide a table.
        if ((table->GetAttributes() & dao::dbSystemObject) == 0) proc(table->GetName());
    }
}

void TQXDaoBaseDataset::GetIndexNames(const TGetNameProc& proc) {
    if (WorkspaceType() != wtUseJet) return;
    const std::string table = GetTableName();
    // Tested before the database is touched, so a missing table name is reported without opening
    // anything.
    if (table.empty()) throw EQXDBError(kIndexesNoTable, this, "GetIndexNames");
    OpenDatabaseForNames(kIndexesNoDatabase, kIndexesClosed, "GetIndexNames");
    const std::string database = dao_database_->GetName();
    const Ref<dao::TableDefs> tables = dao_database_->COMDatabase()->GetTableDefs();
    if (!tables) throw EQXDBError(Format(kIndexesNoDefs, database), this, "GetIndexNames");
    Ref<dao::TableDef> found;
    for (int i = 0; !found && i < tables->GetCount(); ++i) {
        const Ref<dao::TableDef> candidate = tables->GetItem(i);
        // The comparison ignores case, and the loop stops at the first match. Searching by hand
        // lets a missing table be reported with its name and database.
        if (AnsiSameText(candidate->GetName(), table)) found = candidate;
    }
    if (!found) throw EQXDBError(Format(kIndexesNoTableDef, table, database), this, "GetIndexNames");
    const Ref<dao::Indexes> indexes = found->GetIndexes();
    if (!indexes) throw EQXDBError(Format(kIndexesNoIndexes, table, database), this, "GetIndexNames");
    for (int i = 0; i < indexes->GetCount(); ++i) proc(indexes->GetItem(i)->GetName());
}

void TQXDaoBaseDataset::GetStoredProcNames(const TGetNameProc& proc) {
    if (WorkspaceType() != wtUseJet) return;
    OpenDatabaseForNames(kProceduresNoDatabase, "", "GetStoredProcedureNames");
    const Ref<dao::Database> database = dao_database_->COMDatabase();
    const Ref<dao::QueryDefs> queries = database ? database->GetQueryDefs() : nullptr;
    if (!queries)
        throw EQXDBError(Format(kProceduresNoDefs, dao_database_->GetName()), this, "GetStoredProcedureNames");
    for (int i = 0; i < queries->GetCount(); ++i) proc(queries->GetItem(i)->GetName());
}

// The parameters of a stored query.

void TQXDaoBaseDataset::RebuildProcParameters() {
    // While the component is being read from its stream its properties may be incomplete, so the
    // query isn't consulted then.
    if (WorkspaceType() != wtUseJet || !dao_database_ || GetRecordSetType() != rtStoredProcedure ||
        GetComponentState().Contains(csReading)) {
        return;
    }
    // Any failure here is swallowed. The new list is built aside and assigned near the end, so an
    // error while reading the query leaves the existing parameters as they were.
    TryIgnore([this] {
        if (!dao_database_->GetActive()) dao_database_->Open();
        const Ref<dao::Parameters> parameters = StoredQuery()->GetParameters();
        // Guarded separately: if the refresh fails, the parameters the engine already holds are
        // still read.
        TryIgnore([&] { parameters->Refresh(); });
        const auto rebuilt = New<TParams>(this);
        for (int i = 0; i < parameters->GetCount(); ++i) {
            const Ref<dao::Parameter> parameter = parameters->GetItem(i);
            TParam& param = rebuilt->CreateParam(ftUnknown, parameter->GetName(), ptUnknown);
            param.ParamType = ParamTypeOf(parameter->GetDirection());
            param.SetValue(parameter->GetValue());
        }
        // Values already held by the dataset are carried over the ones just read from the query.
        // This has to happen before Assign, which replaces the dataset's list.
        rebuilt->AssignValues(GetParams());
        GetParams().Assign(rebuilt.get());
        inherited::RebuildProcParameters();
    });
}

void TQXDaoBaseDataset::AssignProcCOMParamValues() {
    if (GetRecordSetType() != rtStoredProcedure || !dao_database_) return;
    QXDBGuard(this, "AssignProcCOMParamValues", [this] {
        if (!dao_database_->GetActive()) dao_database_->Open();
        const Ref<dao::Parameters> parameters = StoredQuery()->GetParameters();
        const TParams& params = GetParams();
        for (int i = 0; i < params.GetCount(); ++i) {
            // Parameters are matched by name, not by position, and every assignment has its own
            // guard: one that the query doesn't know or refuses doesn't stop the rest.
            TryIgnore([&] { parameters->GetItem(Variant::OleStr(params[i].Name))->SetValue(params[i].GetValue()); });
        }
    });
}

// The SQL text.

TStrings& TQXDaoBaseDataset::GetSQL() {
    // While the component is being written to a stream the inherited list is used, so the text of
    // a stored query isn't fetched from the database for saving.
    if (GetComponentState().Contains(csWriting) || GetRecordSetType() != rtStoredProcedure) return inherited::GetSQL();
    CheckWorkspaceType(wtUseJet, PropertyText("SQL"));
    // Emptied first, so a missing database or a failed read gives an empty list and not the text
    // of an earlier query. Every call refills the same list, so a reference obtained before
    // changes with it.
    SecondSQLList().Clear();
    if (dao_database_) {
        TryIgnore([this] {
            if (!dao_database_->GetActive()) dao_database_->Open();
            if (dao_database_->GetActive()) SecondSQLList().SetText(StoredQuery()->GetSQL());
        });
    }
    return SecondSQLList();
}

void TQXDaoBaseDataset::SetSQL(TStrings* value) {
    if (!value) return;
    if (!GetComponentState().Contains(csReading) && GetRecordSetType() != rtStoredProcedure) {
        // The finished text is written back into the caller's own list, so the caller sees the
        // change. Text read from a stream is passed on untouched.
        value->SetText(TerminateSQL(value->GetText()));
    }
    SetSQLText(value->GetText());
}

void TQXDaoBaseDataset::SetSQLText(const std::string& value) {
    if (GetComponentState().Contains(csReading)) return inherited::SetSQLText(value);
    if (GetRecordSetType() != rtStoredProcedure) return inherited::SetSQLText(TerminateSQL(value));
    CheckWorkspaceType(wtUseJet, PropertyText("SQL"));
    // The text of a stored procedure lives in the database's query. Without a database there is
    // nowhere to write it, and the call ends without an error.
    if (!dao_database_) return;
    QXDBGuard(this, "SetSQL", [&] {
        if (!dao_database_->GetActive()) dao_database_->Open();
        StoredQuery()->SetSQL(TerminateSQL(value));
        // The new text may declare other parameters, so the list is rebuilt after the query has
        // accepted it. If SetSQL throws, this step isn't reached.
        RebuildProcParameters();
    });
}

std::string TQXDaoBaseDataset::TerminateSQL(const std::string& sql) {
    // The qualifier is needed: the method hides the free function of the same name, and an
    // unqualified call would call itself.
    std::string text = qx::TerminateSQL(sql);
    // Texts for an ODBC workspace keep "%", the wildcard of standard SQL.
    if (WorkspaceType() != wtUseODBC) text = JetLikePatterns(std::move(text));
    return TerminateParameters(std::move(text));
}

bool TQXDaoBaseDataset::ParseForSQLXxxxProperties() const {
    return IsQueryType(GetRecordSetType()) || GetRecordSetType() == rtStoredProcedure;
}

void TQXDaoBaseDataset::Execute(LongWord options) {
    if (!dao_database_) throw EQXDBError(kExecuteNoDatabase, this, "Execute");
    if (!dao_database_->GetActive()) dao_database_->Open();
    if (!dao_database_->GetActive())
        throw EQXDBError(Format(kExecuteClosed, dao_database_->GetName(), GetName()), this, "Execute");
    const TRecordSetType type = GetRecordSetType();
    if (IsQueryType(type)) {
        // The qualified name binds to the TQXComDataset version directly, without virtual
        // dispatch.
        const std::string text = TQXComDataset::GetSQLText();
        // A SELECT is refused because it delivers rows, and Execute has no way to hand them back.
        if (IsSelectSQL(text)) throw EQXDBError(kExecuteSelect, this, "Execute");
        return dao_database_->Execute(text, options);
    }
    if (type != rtStoredProcedure) throw EQXDBError(kExecuteType, this, "Execute");
    CheckWorkspaceType(wtUseJet, "Method 'Execute'");
    if (StoredProcedureName().empty()) throw EQXDBError(kNoProcedureName, this, "Execute");
    const Ref<dao::Database> database = dao_database_->COMDatabase();
    // Tested outside the guard so that unreadable definitions are reported with the database's
    // name, before parameters are assigned.
    if (!database || !database->GetQueryDefs())
        throw EQXDBError(Format(kProceduresNoDefs, dao_database_->GetName()), this, "Execute");
    QXDBGuard(this, "Execute", [&] {
        // The values must be on the query before it runs. A value the query refuses is skipped by
        // that method, so execution still goes ahead.
        AssignProcCOMParamValues();
        dao_database_->QueryDefs()->GetItem(Variant::OleStr(StoredProcedureName()))->Execute(static_cast<int>(options));
    });
}

// Null when no recordset is open.
Ref<dao::Properties> TQXDaoBaseDataset::Properties() {
    cursor_at_.clear();  // Its "Bookmark" moves the cursor.
    return recordset_ ? recordset_->GetProperties() : nullptr;
}

bool TQXDaoBaseDataset::IsValidCOMProperty(const std::string& name) {
    // A closed dataset answers false for any name, since there is no object to ask.
    return COMObjDefined() && IsValidDAOProperty(recordset_.get(), name);
}

}  // namespace qx
