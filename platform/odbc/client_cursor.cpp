/*
 * Holds a whole result in memory and writes changes back to its one table, finding rows by primary
 * key. The constructor fetches the rows; PrepareWriting derives table, column names and key from
 * the SELECT and must succeed before a write. Update and Delete compare the stored row with the
 * one held, and Insert and Update then learn the new row as cheaply as the server allows: as it
 * was sent, through RETURNING, or by reading it back. This runs inside Atomically, and rows_,
 * deleted_ and written_ change only afterwards, so a failed write leaves the rows shown as they
 * were.
 */
#include "platform/odbc/client_cursor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/odbc/sql_text.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/resource_string.h"
#include "platform/rtl/text/text.h"

namespace qx::odbc {
namespace {

// Counted from 0, so this is the fourth field.
constexpr std::size_t kKeyColumnNameField = 3;  // In the result of SQLPrimaryKeys.

[[noreturn]] void Refuse(ResourceString message, const char* state = "HY000") {
    throw EOdbcFailure({{state, 0, message}});
}

[[noreturn]] void RefuseConflict() { Refuse("The row has been changed or deleted by another user.", kConflictState); }

[[noreturn]] void RefuseAmbiguousKey() { Refuse("The key of the row does not identify exactly one row."); }

bool Assigns(const ClientCursor::Changes& values, int column) {
    return std::any_of(values.begin(), values.end(), [&](auto& value) { return value.first == column; });
}

/// A server or driver that cannot store a NUL character in text may cut the text there, and report success.
void RefuseCutTexts(const ClientCursor::Changes& values, const Values& stored, const std::vector<ColumnInfo>& columns) {
    for (const auto& [column, value] : values) {
        // Texts without a NUL are not compared, so the server may change them, say by a trigger,
        // without a refusal.
        if (!value.IsText() || value.Text().find('\0') == std::string::npos) continue;
        // A Null in place of the text counts as a loss too, and is tested before the texts are
        // compared.
        if (stored[column].IsNullOrEmpty() || stored[column].Text() != value.Text())
            throw EOdbcFailure({{"22021", 0,
                                 Format("The data source cannot store the NUL character in the text of column %s.",
                                        columns[column].Name)}});
    }
}

bool HoldsNul(const ClientCursor::Changes& values) {
    return std::any_of(values.begin(), values.end(), [](auto& change) {
        return change.second.IsText() && change.second.Text().find('\0') != std::string::npos;
    });
}

// How SQLite converts what a column of a declared type is given.
constexpr char kIntegerAffinity = 'I';
constexpr char kRealAffinity = 'R';
constexpr char kTextAffinity = 'T';
constexpr char kBlobAffinity = 'B';
constexpr char kNumericAffinity = 'N';

// The order of the tests is SQLite's and settles overlaps: "FLOATING POINT" has integer affinity
// because of the INT in POINT, and "DECIMAL(10,2)" matches nothing and is numeric. The search
// minds case, so the declared type must come in upper case.
char AffinityOf(const std::string& declared) {
    const auto has = [&](std::initializer_list<const char*> parts) {
        return std::any_of(parts.begin(), parts.end(),
                           [&](const char* part) { return declared.find(part) != std::string::npos; });
    };
    if (has({"INT"})) return kIntegerAffinity;
    if (has({"CHAR", "CLOB", "TEXT"})) return kTextAffinity;
    if (declared.empty() || has({"BLOB"})) return kBlobAffinity;
    return has({"REAL", "FLOA", "DOUB"}) ? kRealAffinity : kNumericAffinity;
}

// Writes the number with 15 significant digits and reads it back. 0.1 survives, while 0.1 + 0.2 is
// written as 0.3, which is a different double.
bool SurvivesFifteenDigits(double number) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, number, std::chars_format::general, 15);
    double back = 0;
    std::from_chars(text, written.ptr, back);
    return back == number;
}

/// Whether SQLite stores the value in a column of that affinity as it is, and reads it back the same through a column
/// of that type.
bool KeptAsSent(char affinity, SQLSMALLINT type, const Variant& value) {
    const auto typeIn = [&](std::initializer_list<SQLSMALLINT> types) {
        return std::find(types.begin(), types.end(), type) != types.end();
    };
    // Other affinities may change an integer: a text column would store 5 as "5".
    if (value.IsInteger())
        return affinity == kIntegerAffinity && typeIn({SQL_TINYINT, SQL_SMALLINT, SQL_INTEGER, SQL_BIGINT});
    if (value.Type() == varDouble) {
        // A whole number may lie on disk as an integer, which loses the sign of a negative zero; NaN becomes NULL.
        // The driver reads a number back through a text of 15 digits.
        const double number = value.AsDouble();
        return affinity == kRealAffinity && std::isfinite(number) && !(number == 0 && std::signbit(number)) &&
               SurvivesFifteenDigits(number) && typeIn({SQL_REAL, SQL_FLOAT, SQL_DOUBLE});
    }
    // Bytes stay bytes in every affinity. An empty value is left to the read-back: drivers differ on it.
    if (value.IsBytes()) return !value.Text().empty() && typeIn({SQL_BINARY, SQL_VARBINARY, SQL_LONGVARBINARY});
    // A column of integer or numeric affinity would turn the text "12" into a number, so text
    // affinity is required.
    if (value.IsText())
        return affinity == kTextAffinity && !value.Text().empty() && value.Text().find('\0') == std::string::npos &&
               typeIn({SQL_VARCHAR, SQL_LONGVARCHAR, SQL_WVARCHAR, SQL_WLONGVARCHAR});
    // Values of other types are left to the read-back. KeepsAsSent deals with Null before it calls
    // this.
    return false;
}

/// "10.11.6-MariaDB" and "10.11.000006" alike.
bool IsAtLeast(const std::string& version, int major, int minor) {
    // Parts that cannot be read stay 0, so an unreadable version counts as older than those asked
    // for. The parts are compared as numbers, which puts 3.10 after 3.9.
    int found[2] = {};
    std::sscanf(version.c_str(), "%d.%d", &found[0], &found[1]);
    return found[0] > major || (found[0] == major && found[1] >= minor);
}

// Copies the values, for callers that still need them afterwards; the overload for an rvalue moves
// them into the row.
Values Changed(Values row, const ClientCursor::Changes& values) {
    for (const auto& [column, value] : values) row.at(column) = value;
    return row;
}

/// Whether a write may still be refused once its statement has run: by the read-back, which refuses a text that came
/// back other than it was sent. A row kept as sent is not read back, and one that the server answers can only differ
/// in a text holding a NUL.
bool MayRefuseAfterWriting(bool asSent, bool returned, const ClientCursor::Changes& values) {
    return !asSent && !(returned && !HoldsNul(values));
}

Values Changed(Values row, ClientCursor::Changes&& values) {
    for (auto& [column, value] : values) row.at(column) = std::move(value);
    return row;
}

}  // namespace

// MariaDB and MySQL share one value here. Where they differ, ReadStorage asks for the name again.
ClientCursor::Server ClientCursor::ServerOf(SQLHDBC connection) {
    const std::string name = InfoText(connection, SQL_DBMS_NAME);
    if (StartsText("SQLite", name)) return Server::Sqlite;
    if (StartsText("MariaDB", name) || StartsText("MySQL", name)) return Server::MySql;
    return StartsText("PostgreSQL", name) ? Server::PostgreSql : Server::Other;
}

bool NeedsClientCursor(SQLHDBC connection) {
    const auto server = ClientCursor::ServerOf(connection);
    return server == ClientCursor::Server::Sqlite || server == ClientCursor::Server::MySql;
}

ClientCursor::ClientCursor(SQLHDBC connection, SQLHSTMT statement, std::string_view sql)
    : connection_(connection), sql_(sql), columns_(DescribeColumns(statement)) {
    // The writes run on statements of their own, and are bound by the limit that the reading one ran under.
    SQLULEN seconds = 0;
    // Without an answer from the driver, the limit keeps its initial value.
    if (SQL_SUCCEEDED(SQLGetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, &seconds, 0, nullptr)))
        query_timeout_ = static_cast<int>(seconds);
    while (const auto row = FetchRow(statement, columns_)) rows_.emplace_back(*row);
}

// A binary search, which relies on Show keeping deleted_ sorted.
bool ClientCursor::IsDeleted(int slot) const { return std::binary_search(deleted_.begin(), deleted_.end(), slot); }

// Turns a position among the rows still shown into a slot. Each deleted slot at or below the
// running position moves it up by one, which needs deleted_ in ascending order. With slots 1 and 3
// deleted, position 1 becomes 2, and position 2 becomes 3 and then 4. The position is not checked
// against the number of rows.
int ClientCursor::SlotAt(int position) const {
    for (const int deleted : deleted_) position += deleted <= position;
    return position;
}

/// A name as the server's catalogue has it.
std::string ClientCursor::CatalogName(const std::string& written) const {
    // A quoted name is exact, so it loses its quotes and keeps its case.
    if (const auto name = Unquoted(written)) return *name;
    // Stands if the driver does not answer, and then the name stays as written.
    SQLUSMALLINT folding = SQL_IC_MIXED;
    SQLGetInfo(connection_, SQL_IDENTIFIER_CASE, &folding, sizeof folding, nullptr);
    if (server_ == Server::MySql || server_ == Server::Sqlite) return written;
    return folding == SQL_IC_LOWER ? LowerCase(written) : folding == SQL_IC_UPPER ? UpperCase(written) : written;
}

std::vector<std::string> ClientCursor::PrimaryKey(const std::vector<std::string>& table) const {
    std::vector<std::string> parts(3);  // Table, schema, catalogue.
    // The written name has its outermost part first, so it is read from the end: "c.s.t" gives t,
    // s, c, and a plain "t" leaves the other two parts empty.
    for (std::size_t i = 0; i < std::min(table.size(), parts.size()); ++i)
        parts[i] = CatalogName(table[table.size() - 1 - i]);
    // MySQL's databases are catalogues to ODBC, so the qualifier of "d.t" moves from the schema's
    // place to the catalogue's.
    if (server_ == Server::MySql) std::swap(parts[1], parts[2]);
    // A null pointer leaves that part of the name open, whereas an empty string would ask for
    // objects that have none.
    const auto text = [&](int i) { return parts[i].empty() ? nullptr : AsSqlText(parts[i]); };
    const auto length = [&](int i) { return static_cast<SQLSMALLINT>(parts[i].size()); };

    const OwnedHandle statement(SQL_HANDLE_STMT, connection_);
    std::vector<std::string> names;
    // A driver that cannot list keys yields no names, and PrepareWriting then treats the result as
    // read-only.
    if (!SQL_SUCCEEDED(SQLPrimaryKeys(statement, text(2), length(2), text(1), length(1), text(0), length(0))))
        return names;
    // The rows are described up to the field with the column's name, so that name is the last
    // value.
    for (const Values& row : FetchRows(statement, std::vector<ColumnInfo>(kKeyColumnNameField + 1)))
        names.push_back(VarToStr(row.back()));
    return names;
}

// Tells whether the result can be written, and works out on the way what the writes need. Once the
// SELECT has been understood the answer is kept, also when it is no.
bool ClientCursor::PrepareWriting() {
    if (prepared_) return !key_.empty();
    const auto select = TableSelect::Parse(sql_);
    const auto stars = select ? std::count(select->Items.begin(), select->Items.end(), "*") : 0;
    // Without a star, items and columns must match one to one. A single star covers the columns
    // that the other items leave over, and must cover at least one; with two stars the split would
    // be unknown.
    if (!select || stars > 1 ||
        (stars == 0 ? select->Items.size() != columns_.size() : select->Items.size() > columns_.size()))
        return false;

    // Set before the key is looked up, because CatalogName and PrimaryKey go by it.
    server_ = ServerOf(connection_);
    head_ = select->Head;
    table_ = Join(select->Table, ".");
    const char quote = server_ == Server::MySql ? '`' : '"';
    base_names_.clear();
    for (const std::string& item : select->Items) {
        // With 5 columns and the items a, * and b, the star stands for 5 + 1 - 3 = 3 columns. They
        // take their names from the result, at the position given by the names gathered so far.
        for (std::size_t left = item == "*" ? columns_.size() + 1 - select->Items.size() : 1; left > 0; --left) {
            base_names_.push_back(item == "*" ? QuotedStr(columns_[base_names_.size()].Name, quote) : item);
        }
    }
    std::vector<int> key;
    for (const std::string& name : PrimaryKey(select->Table)) {
        const auto column = std::find_if(base_names_.begin(), base_names_.end(), [&](auto& base) {
            // PostgreSQL can have columns whose names differ in case alone; on the other servers
            // case is ignored.
            return server_ == Server::PostgreSql ? CatalogName(base) == name : AnsiSameText(CatalogName(base), name);
        });
        key.push_back(column == base_names_.end() ? -1 : static_cast<int>(column - base_names_.begin()));
    }
    // A WHERE with part of the key could match several rows, so if one key column is absent from
    // the result, key_ stays empty and writing is refused.
    if (std::count(key.begin(), key.end(), -1) == 0) key_ = std::move(key);
    prepared_ = true;
    return !key_.empty();
}

void ClientCursor::RequireWriting() {
    if (!PrepareWriting())
        Refuse("The result is read-only: it does not come from one table and show its whole primary key.", "HY092");
}

// A borrowed argument points at the caller's value instead of holding a copy, so that value must
// stay in place and unchanged until the command has run.
Argument ClientCursor::ArgumentFor(int column, const Variant& value, bool borrowed) const {
    if (!IsWritable(column)) Refuse("A computed column cannot be written.");
    if (borrowed) return {{}, columns_[column].Type, &value};
    return {value, columns_[column].Type};
}

// The result is as wide as a row, with Null outside the key, so it can be passed wherever a row is
// asked for its key.
Values ClientCursor::KeyOf(const Values& row) const {
    Values key(row.size(), Null);
    for (const int column : key_) key[column] = row[column];
    return key;
}

// The arguments follow the order of key_, in which TextOf writes the conditions of the WHERE.
std::vector<Argument> ClientCursor::KeyArguments(const Values& row) const {
    std::vector<Argument> arguments;
    arguments.reserve(key_.size());
    for (const int column : key_) arguments.push_back(ArgumentFor(column, row[column]));
    return arguments;
}

ClientCursor::Command ClientCursor::ReadByKey(const Values& row, Shape::Kind kind) const {
    return {{kind}, KeyArguments(row)};
}

// Values do not enter the text; they are bound to the question marks in order. For an update these
// are the new values, then the key, then, in the guarded form, the other columns. Whoever builds a
// command must add its arguments in that same order.
std::string ClientCursor::TextOf(const Shape& shape) const {
    using enum Shape::Kind;
    std::string where;
    for (const int column : key_) where += (where.empty() ? " WHERE " : " AND ") + base_names_[column] + " = ?";
    std::vector<std::string> names;
    for (const int column : shape.columns) names.push_back(base_names_[column]);
    std::string text;
    switch (shape.kind) {
        case Read: return head_ + where;
        // SQLite's count for the latest insert, update or delete on this connection, so it must be
        // asked before another write runs.
        case CountWritten: return "SELECT changes()";
        // SQLite's transactions are serialisable, so there the write itself fails if another has come between.
        case Lock: return head_ + where + (server_ == Server::Sqlite || server_ == Server::Other ? "" : " FOR UPDATE");
        // For a row whose key the server has made. On MySQL the one key column is compared, Insert
        // having made sure that there is just one and that it counts automatically.
        case ReadInserted:
            return head_ + (server_ == Server::Sqlite ? " WHERE _rowid_ = last_insert_rowid()"
                                                      : " WHERE " + base_names_[key_[0]] + " = LAST_INSERT_ID()");
        case Insert:
            // An insert that names no columns becomes "() VALUES ()" on MySQL, which does not know
            // DEFAULT VALUES.
            text = "INSERT INTO " + table_ +
                   (names.empty() && server_ != Server::MySql
                        ? " DEFAULT VALUES"
                        : " (" + Join(names, ", ") + ") VALUES (" +
                              Join(std::vector<std::string>(names.size(), "?"), ", ") + ")");
            break;
        case Update:
        // The guarded form compares the columns outside the key with IS, which lets a Null match a
        // Null where = would not.
        case UpdateUnchanged:
            // The separator carries the placeholders, so a and b give "a = ?, b = ?". At least one
            // column is needed, which Update ensures by returning early without values.
            text = "UPDATE " + table_ + " SET " + Join(names, " = ?, ") + " = ?" + where;
            // Texts compare byte for byte, whatever the column's collation.
            for (int column = 0; shape.kind == UpdateUnchanged && column < std::ssize(columns_); ++column)
                if (!IsKey(column)) text += " AND " + base_names_[column] + " IS ? COLLATE BINARY";
            break;
        case Delete: text = "DELETE FROM " + table_ + where; break;
    }
    // The names come in the order of columns_, by which the returned row is then read.
    if (shape.answer == Shape::Answer::Row) {
        text += " RETURNING " + Join(base_names_, ", ");
    } else if (shape.answer == Shape::Answer::Key) {
        std::vector<std::string> keyNames;
        for (const int column : key_) keyNames.push_back(base_names_[column]);
        text += " RETURNING " + Join(keyNames, ", ");
    }
    // The added table expression is not referred to, so it does not change what the statement
    // does. It goes before reads as well as writes.
    return StorageOfTable().writesAsQueries ? "WITH qx_query AS (SELECT 1) " + text : text;
}

SQLLEN ClientCursor::Run(const Command& command, std::vector<Values>* rows,
                         const std::vector<ColumnInfo>* columns) const {
    return statements_.Run(
        connection_, query_timeout_, command, [&](const Shape& shape) { return TextOf(shape); }, rows, columns);
}

// No row gives nullopt, which callers take as deleted. Several rows are a failure, since a choice
// among them would be arbitrary.
std::optional<Values> ClientCursor::ReadRow(const Command& read) const {
    std::vector<Values> rows;
    Run(read, &rows, &columns_);
    if (rows.size() > 1) RefuseAmbiguousKey();
    return rows.empty() ? std::nullopt : std::optional(std::move(rows[0]));
}

// For reading straight after a write, when the row must be there: not finding it is a failure,
// which makes Atomically undo the write.
Values ClientCursor::ReadWritten(const Command& read) const {
    auto row = ReadRow(read);
    if (!row) RefuseAmbiguousKey();
    return std::move(*row);
}

// Returns the row as the server holds it now. A row that is gone is a conflict under each guard.
// Guard::All compares the writable columns, and Guard::Changed just those of them that are about
// to be written.
Values ClientCursor::LockUnchanged(int slot, const Values& before, const Changes& values, Guard guard) const {
    auto now = IsDeleted(slot) ? std::nullopt : ReadRow(ReadByKey(before, Shape::Kind::Lock));
    if (!now) RefuseConflict();
    for (int i = 0; i < std::ssize(columns_); ++i) {
        const bool guarded = guard == Guard::All || (guard == Guard::Changed && Assigns(values, i));
        if (guarded && IsWritable(i) && std::is_neq((*now)[i] <=> before[i])) RefuseConflict();
    }
    return std::move(*now);
}

// Gives -1 when there is no answer. That differs from 1, so RunOnOneRow refuses and
// UpdateUnchanged reports false.
SQLLEN ClientCursor::CountWritten() const {
    std::vector<Values> rows;
    Run({{Shape::Kind::CountWritten}}, &rows, &counted_);
    return rows.empty() ? -1 : static_cast<SQLLEN>(rows[0][0].AsInt64());
}

// Checks and writes in one statement, which matches just when the columns outside the key still
// hold what the cursor holds. If no row matches, nothing is written, and Update goes on to
// LockUnchanged, which finds out whether the difference matters to the guard.
bool ClientCursor::UpdateUnchanged(int slot, const Values& before, const Command& update) const {
    if (!StorageOfTable().writesAsQueries || IsDeleted(slot)) return false;
    // A copy, because the caller still needs the plain update if this one matches no row.
    Command guarded{update.shape, update.arguments};
    guarded.shape.kind = Shape::Kind::UpdateUnchanged;
    // The arguments already end with the key; the old values follow in the column order that
    // TextOf uses. They are borrowed from before, which outlives the run.
    for (int column = 0; column < std::ssize(columns_); ++column)
        if (!IsKey(column)) guarded.arguments.push_back(ArgumentFor(column, before[column], true));
    Run(guarded);
    return CountWritten() == 1;
}

// Refuses unless the write met exactly one row. Atomically then undoes it, so a key that is not
// unique in practice cannot change several rows.
void ClientCursor::RunOnOneRow(const Command& command) const {
    SQLLEN count = Run(command);
    const Storage& storage = StorageOfTable();
    // For writes sent as queries, the count comes from SQLite instead of the driver. An insert
    // into a table that stores each row or fails needs no question.
    if (storage.writesAsQueries)
        count = command.shape.kind == Shape::Kind::Insert && storage.insertsEachRow ? 1 : CountWritten();
    // MySQL does not count a row that an update leaves as it was; that the row is there, its lock has shown.
    if (count != 1 && !(count == 0 && server_ == Server::MySql && command.shape.kind == Shape::Kind::Update))
        RefuseAmbiguousKey();
}

Values ClientCursor::RunReturningRow(Command command) const {
    command.shape.answer = Shape::Answer::Row;
    std::vector<Values> rows;
    Run(command, &rows, &columns_);
    // No row means that the write met nothing, several that the key is not unique; both are undone
    // by the throw.
    if (rows.size() != 1) RefuseAmbiguousKey();
    return std::move(rows[0]);
}

bool ClientCursor::DriverUndoesFailedStatements() const {
    // The probe is sent at the first call that needs it, and its answer is kept.
    if (!undoes_failed_statements_) undoes_failed_statements_ = SendsStatementsBehindSavepoints();
    return *undoes_failed_statements_;
}

bool ClientCursor::SendsStatementsBehindSavepoints() const try {
    // The server answers the whole text that came with the probe: what the driver put before it shows. The first
    // statement of a transaction comes behind its BEGIN, and the next one shows whether a savepoint would follow.
    constexpr std::string_view kProbe = "SELECT current_query()";
    for (int attempt = 0; attempt < 2; ++attempt) {
        const OwnedHandle statement(SQL_HANDLE_STMT, connection_);
        Execute(statement, std::string(kProbe));
        const auto row = FetchRow(statement, {ColumnInfo{}});
        const std::string sent = row ? UpperCase(VarToStr((*row)[0])) : std::string();
        // False is the careful answer: Atomically then sets a savepoint of its own.
        if (!sent.ends_with(UpperCase(kProbe))) return false;
        const std::string_view before = std::string_view(sent).substr(0, sent.size() - kProbe.size());
        if (before.find("SAVEPOINT") != std::string_view::npos) return true;
        // With neither a savepoint nor a BEGIN in front, a second attempt would show nothing new.
        if (before.find("BEGIN") == std::string_view::npos) return false;
    }
    return false;
} catch (const EOdbcFailure&) {
    return false;
}

// Runs the steps and undoes them if they throw. In autocommit mode they get a transaction of their
// own, which is ended here. Within a caller's transaction there is at most a savepoint, set when a
// refusal may follow the write or when a failed statement would spoil the transaction; committing
// is left to the caller.
template <class Steps>
void ClientCursor::Atomically(bool refusesAfterWriting, Steps&& steps) const {
    const bool own = IsAutoCommit(connection_);
    // A failed statement leaves the transaction usable on SQLite and MariaDB, which undo that statement alone; on
    // PostgreSQL it ends the transaction, unless the driver puts each statement under a savepoint of its own.
    const bool savepoint = !own && server_ != Server::Other &&
                           (refusesAfterWriting || (server_ == Server::PostgreSql && !DriverUndoesFailedStatements()));
    if (own) SetAutoCommit(connection_, false);
    const auto direct = [&](const char* sql) { Execute(OwnedHandle(SQL_HANDLE_STMT, connection_), sql); };
    if (savepoint) direct("SAVEPOINT qx_row");
    try {
        steps();
        // Inside the try because a commit can fail too, and must then be followed by the rollback.
        if (own) EndTransaction(connection_, SQL_COMMIT);
    } catch (...) {
        // A failure while undoing must not take the place of the one that is rethrown below.
        TryIgnore([&] {
            if (savepoint) direct("ROLLBACK TO SAVEPOINT qx_row");
            if (!own) return;
            // Comes before autocommit is switched on again, because switching it on commits a
            // transaction that is still open.
            EndTransaction(connection_, SQL_ROLLBACK);
            SetAutoCommit(connection_, true);
        });
        throw;
    }
    // Without the release, savepoints would pile up in the caller's transaction, one for each such
    // write.
    if (savepoint) direct("RELEASE SAVEPOINT qx_row");
    if (own) SetAutoCommit(connection_, true);
}

// Read at the first call and kept. That call must come after PrepareWriting, which sets the server
// and the names that ReadStorage goes by.
const ClientCursor::Storage& ClientCursor::StorageOfTable() const {
    if (!storage_) storage_ = ReadStorage();
    return *storage_;
}

// Finds out which shortcuts the table allows. It returns as soon as something stands in the way or
// cannot be learnt, and sets keepsValues at the very end, so in doubt a written row is read back.
ClientCursor::Storage ClientCursor::ReadStorage() const {
    Storage storage;
    // Every SQLite from 3.9 on takes a common table expression before a write.
    storage.writesAsQueries = server_ == Server::Sqlite && IsAtLeast(InfoText(connection_, SQL_DBMS_VER), 3, 9);
    // A column without a base name cannot be listed after RETURNING or looked up in the table's
    // definition, so the shortcuts below are left off.
    if (std::count(base_names_.begin(), base_names_.end(), "") > 0) return storage;
    // MariaDB's triggers change a new row before it is stored, where RETURNING sees it; PostgreSQL's may change it
    // afterwards too.
    storage.returnsUpdated = server_ == Server::PostgreSql && !HasTriggers();
    // MariaDB takes RETURNING on an insert from 10.5 on, while MySQL does not take it, so the
    // shared Server value is not enough here.
    storage.returnsInserted = storage.returnsUpdated || (server_ == Server::MySql &&
                                                         StartsText("MariaDB", InfoText(connection_, SQL_DBMS_NAME)) &&
                                                         IsAtLeast(InfoText(connection_, SQL_DBMS_VER), 10, 5));
    const auto select = TableSelect::Parse(sql_);
    // The questions below look in the main and temporary schemas, so a table qualified with a
    // database name is left out.
    if (server_ != Server::Sqlite || !select || select->Table.size() != 1) return storage;
    const std::string table = CatalogName(select->Table[0]);
    try {
        const OwnedHandle triggers(SQL_HANDLE_STMT, connection_);
        // The temporary schema is searched as well, because a temporary trigger can watch a table
        // of the main database.
        Execute(triggers,
                "SELECT COUNT(*) FROM (SELECT tbl_name FROM sqlite_master WHERE type = 'trigger' UNION ALL "
                "SELECT tbl_name FROM sqlite_temp_master WHERE type = 'trigger') WHERE tbl_name = ? COLLATE NOCASE",
                {{table}});
        const auto count = FetchRow(triggers, {ColumnInfo{.Type = SQL_BIGINT}});
        // A trigger may change the row once it is stored, so what was sent no longer tells what is
        // there.
        if (!count || (*count)[0] != 0) return storage;
        const OwnedHandle definition(SQL_HANDLE_STMT, connection_);
        Execute(definition,
                "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE UNION ALL "
                "SELECT sql FROM sqlite_temp_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                {{table}, {table}});
        const auto definitions = FetchRows(definition, {ColumnInfo{}});
        // With another number of definitions, as when a temporary table shares the name,
        // insertsEachRow stays as it was.
        if (definitions.size() == 1) {
            const std::string text = VarToStr(definitions[0][0]);
            const auto words = SplitSql(text);
            // A conflict clause such as ON CONFLICT IGNORE lets an insert succeed without storing
            // a row. The word rules the shortcut out wherever it stands, even as a name, which
            // costs no more than an extra count. Asking for TABLE as the second word leaves out
            // CREATE VIRTUAL TABLE.
            storage.insertsEachRow = words.size() > 2 && SameText(words[1], "TABLE") &&
                                     std::none_of(words.begin(), words.end(),
                                                  [](std::string_view word) { return SameText(word, "CONFLICT"); });
        }
        const OwnedHandle columns(SQL_HANDLE_STMT, connection_);
        Execute(columns, "SELECT name, type, hidden FROM pragma_table_xinfo(?)", {{table}});
        storage.affinities.assign(columns_.size(), '\0');
        for (const Values& column : FetchRows(columns, {{}, {}, ColumnInfo{.Type = SQL_BIGINT}})) {
            // Its value follows from other columns, so it can change in an update that does not
            // mention it.
            if (column[2] != 0) return storage;  // Generated.
            for (std::size_t i = 0; i < columns_.size(); ++i) {
                if (AnsiSameText(CatalogName(base_names_[i]), VarToStr(column[0])))
                    storage.affinities[i] = AffinityOf(UpperCase(VarToStr(column[1])));
            }
        }
    } catch (const EOdbcFailure&) {
        return storage;
    }
    storage.keepsValues = true;
    return storage;
}

// Answers true when the question fails or brings no row, so that in doubt RETURNING is not relied
// on.
bool ClientCursor::HasTriggers() const try {
    const OwnedHandle statement(SQL_HANDLE_STMT, connection_);
    // Internal triggers, which PostgreSQL makes for constraints such as foreign keys, are not
    // counted.
    Execute(statement, "SELECT COUNT(*) FROM pg_trigger WHERE tgrelid = to_regclass(?) AND NOT tgisinternal",
            {{table_}});
    const auto count = FetchRow(statement, {ColumnInfo{.Type = SQL_BIGINT}});
    return !count || (*count)[0] != 0;
} catch (const EOdbcFailure&) {
    return true;
}

bool ClientCursor::KeepsAsSent(const Changes& values, bool inserting) const {
    const Storage& storage = StorageOfTable();
    if (!storage.keepsValues) return false;
    // A column left out of an insert may get a default that the cursor does not know.
    for (int column = 0; inserting && column < std::ssize(columns_); ++column)
        if (!Assigns(values, column)) return false;
    return std::all_of(values.begin(), values.end(), [&](auto& change) {
        const auto& [column, value] = change;
        // A Null counts as kept, except in the key of a new row, where SQLite may put a number of
        // its own.
        if (value.IsNull()) return !inserting || !IsKey(column);
        return KeptAsSent(storage.affinities[column], columns_[column].Type, value);
    });
}

/// Without values, marks the row as deleted.
void ClientCursor::Show(int slot, std::optional<Values> row) {
    // The same search tells whether the slot is listed and where it belongs, which keeps deleted_
    // sorted for IsDeleted and SlotAt.
    const auto place = std::lower_bound(deleted_.begin(), deleted_.end(), slot);
    const bool deleted = place != deleted_.end() && *place == slot;
    if (row && deleted) deleted_.erase(place);
    if (!row && !deleted) deleted_.insert(place, slot);
    // A deleted row keeps its slot and its last values, so the slots after it do not shift.
    if (row) rows_[slot] = PackedRow(*row);
}

// Adds a row and returns its slot. If the caller gives the whole key, the row is found again by
// it; otherwise the server has to make the key and there must be a way to learn it.
int ClientCursor::Insert(Changes values) {
    RequireWriting();
    Command insert{{Shape::Kind::Insert}};
    insert.arguments.reserve(values.size());
    insert.shape.columns.reserve(values.size());
    Values row(columns_.size(), Null);
    for (const auto& [column, value] : values) {
        const bool inKey = IsKey(column);
        if (value.IsNullOrEmpty() && inKey) continue;  // Left to the server.
        insert.arguments.push_back(ArgumentFor(column, value, true));
        insert.shape.columns.push_back(column);
        // Just the key is noted in row, as that is what ReadByKey takes from it.
        if (inKey) row[column] = value;
    }
    const bool keyGiven = std::none_of(key_.begin(), key_.end(), [&](int column) { return row[column].IsNull(); });
    if (!keyGiven && server_ == Server::Other) Refuse("A new row needs values for its primary key.");

    // LAST_INSERT_ID() gives a single number, which can stand for a key of one automatically
    // counting column and no other.
    if (!keyGiven && server_ == Server::MySql && (key_.size() != 1 || !columns_[key_[0]].AutoIncrement))
        Refuse("A new row needs values for its primary key.");

    // Where the stored row cannot differ from what was sent, it need not be read at all; a server that answers the
    // new row saves reading it back.
    const bool asSent = keyGiven && KeepsAsSent(values, true);
    const bool returned = !asSent && StorageOfTable().returnsInserted;
    Atomically(MayRefuseAfterWriting(asSent, returned, values), [&] {
        if (returned) {
            row = RunReturningRow(std::move(insert));
        } else if (server_ == Server::PostgreSql) {
            std::vector<ColumnInfo> keyColumns;
            for (const int column : key_) keyColumns.push_back(columns_[column]);
            // The server answers with the key as stored, which covers the parts it made itself as
            // well as those given.
            insert.shape.answer = Shape::Answer::Key;
            std::vector<Values> keys;
            Run(insert, &keys, &keyColumns);
            if (keys.size() != 1) RefuseAmbiguousKey();
            for (std::size_t i = 0; i < key_.size(); ++i) row[key_[i]] = keys[0][i];
            row = ReadWritten(ReadByKey(row));
        } else {
            RunOnOneRow(insert);
            if (asSent) {
                // The insert borrowed these values, so they may be moved now that it has run. No
                // test for cut texts is needed, since KeepsAsSent turns down a text with a NUL.
                row = Changed(std::move(row), std::move(values));
                return;
            }
            row = ReadWritten(keyGiven ? ReadByKey(row) : Command{{Shape::Kind::ReadInserted}});
        }
        // Stands inside the steps, so that a refusal also undoes the insert.
        RefuseCutTexts(values, row, columns_);
    });
    // The slot count is still that of the rows before this one, and so equals the slot the new row
    // is about to get.
    written_.try_emplace(SlotCount(), KeyOf(row));
    rows_.emplace_back(row);
    return SlotCount() - 1;
}

// Writes the given columns of one row and shows the row as stored. It first tries an update that
// carries its own check; failing that, it locks the row, compares it as the guard asks, and
// updates it by key.
void ClientCursor::Update(int slot, Changes values, Guard guard) {
    RequireWriting();
    if (values.empty()) return;
    const Values before = ValuesAt(slot);
    Command update{{Shape::Kind::Update}};
    update.arguments.reserve(values.size() + key_.size());
    update.shape.columns.reserve(values.size());
    for (const auto& [column, value] : values) {
        update.arguments.push_back(ArgumentFor(column, value, true));
        update.shape.columns.push_back(column);
    }
    // The WHERE uses the key as it was, because the values may contain a new one.
    for (Argument& argument : KeyArguments(before)) update.arguments.push_back(std::move(argument));
    // The row is locked once it has been read, and so holds then what it holds after the update, unless the server
    // changes what it is sent.
    const bool asSent = KeepsAsSent(values, false);
    const bool returned = !asSent && StorageOfTable().returnsUpdated;
    Values row;
    Atomically(MayRefuseAfterWriting(asSent, returned, values), [&] {
        // Where the row is still as the cursor holds it, nobody has changed it, and no locking read is needed. The
        // longer statement costs little: SQLite's driver keeps it compiled.
        if (asSent && UpdateUnchanged(slot, before, update)) {
            row = Changed(before, std::move(values));
            return;
        }
        Values now = LockUnchanged(slot, before, values, guard);
        if (returned) {
            row = RunReturningRow(std::move(update));
        } else {
            RunOnOneRow(update);
            if (asSent) {
                // Starts from the row just read, not from before, so that changes by others which
                // the guard let pass are shown too.
                row = Changed(std::move(now), std::move(values));
                return;
            }
            // The row lies under its new key by now: if the update turned key 5 into 7, it is
            // looked up with 7.
            row = ReadWritten(ReadByKey(Changed(KeyOf(before), values)));
        }
        RefuseCutTexts(values, row, columns_);
    });
    // Just the key from before the first write is kept. A row moved from 5 to 7 and then to 9
    // stays noted under 5, where it lies again if those writes are rolled back.
    if (!written_.contains(slot)) written_.emplace(slot, KeyOf(before));
    Show(slot, std::move(row));
}

void ClientCursor::Delete(int slot, Guard guard) {
    RequireWriting();
    const Values before = ValuesAt(slot);
    // There is no read-back here that could refuse the row after the write, hence false.
    Atomically(false, [&] {
        // No values are passed, so Guard::Changed compares nothing and merely asks that the row
        // still exists.
        LockUnchanged(slot, before, {}, guard);
        RunOnOneRow({{Shape::Kind::Delete}, KeyArguments(before)});
    });
    if (!written_.contains(slot)) written_.emplace(slot, KeyOf(before));
    Show(slot, std::nullopt);
}

// Reads the row again by its key and tells whether it is still there. A row already marked as
// deleted is not looked for.
bool ClientCursor::Refresh(int slot) {
    RequireWriting();
    if (!IsDeleted(slot)) Show(slot, ReadRow(ReadByKey(ValuesAt(slot))));
    return !IsDeleted(slot);
}

void ClientCursor::RefreshWritten() {
    // A key that was freed may have been taken by another row, which must not then show twice.
    std::vector<Values> taken;
    // RequireWriting is not needed, since entries come from writes that have passed it.
    for (const auto& [slot, first] : written_) {
        std::optional<Values> row;
        const Values now = ValuesAt(slot);
        // The key from before the first write is tried first, then the present one. After a change
        // from 5 to 7, the row is found under 5 if the change was rolled back and under 7 if it
        // stands.
        for (const Values* candidate : {&first, &now}) {
            Values key;
            for (const int column : key_) key.push_back((*candidate)[column]);
            if (row || std::count(taken.begin(), taken.end(), key)) continue;
            row = ReadRow(ReadByKey(*candidate));
            if (row) taken.push_back(std::move(key));
        }
        // A row found under neither key, such as an insert that was rolled back, is marked as
        // deleted; one that is back after a delete is shown again.
        Show(slot, std::move(row));
    }
}

}  // namespace qx::odbc
