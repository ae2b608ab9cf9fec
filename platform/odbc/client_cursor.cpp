#include "platform/odbc/client_cursor.h"

#include <algorithm>
#include <utility>

#include "platform/odbc/sql_text.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/resource_string.h"
#include "platform/rtl/text/text.h"

namespace qx::odbc {
namespace {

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
        if (!value.IsText() || value.Text().find('\0') == std::string::npos) continue;
        if (stored[column].IsNullOrEmpty() || stored[column].Text() != value.Text())
            throw EOdbcFailure({{"22021", 0,
                                 Format("The data source cannot store the NUL character in the text of column %s.",
                                        columns[column].Name)}});
    }
}

Values Changed(Values row, const ClientCursor::Changes& values) {
    for (const auto& [column, value] : values) row.at(column) = value;
    return row;
}

}  // namespace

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
    if (SQL_SUCCEEDED(SQLGetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, &seconds, 0, nullptr)))
        query_timeout_ = static_cast<int>(seconds);
    while (const auto row = FetchRow(statement, columns_)) rows_.emplace_back(*row);
}

bool ClientCursor::IsDeleted(int slot) const { return std::binary_search(deleted_.begin(), deleted_.end(), slot); }

int ClientCursor::SlotAt(int position) const {
    for (const int deleted : deleted_) position += deleted <= position;
    return position;
}

/// A name as the server's catalogue has it.
std::string ClientCursor::CatalogName(const std::string& written) const {
    if (const auto name = Unquoted(written)) return *name;
    SQLUSMALLINT folding = SQL_IC_MIXED;
    SQLGetInfo(connection_, SQL_IDENTIFIER_CASE, &folding, sizeof folding, nullptr);
    if (server_ == Server::MySql || server_ == Server::Sqlite) return written;
    return folding == SQL_IC_LOWER ? LowerCase(written) : folding == SQL_IC_UPPER ? UpperCase(written) : written;
}

std::vector<std::string> ClientCursor::PrimaryKey(const std::vector<std::string>& table) const {
    std::vector<std::string> parts(3);  // Table, schema, catalogue.
    for (std::size_t i = 0; i < std::min(table.size(), parts.size()); ++i)
        parts[i] = CatalogName(table[table.size() - 1 - i]);
    if (server_ == Server::MySql) std::swap(parts[1], parts[2]);
    const auto text = [&](int i) { return parts[i].empty() ? nullptr : AsSqlText(parts[i]); };
    const auto length = [&](int i) { return static_cast<SQLSMALLINT>(parts[i].size()); };

    const OwnedHandle statement(SQL_HANDLE_STMT, connection_);
    std::vector<std::string> names;
    if (!SQL_SUCCEEDED(SQLPrimaryKeys(statement, text(2), length(2), text(1), length(1), text(0), length(0))))
        return names;
    for (const Values& row : FetchRows(statement, std::vector<ColumnInfo>(kKeyColumnNameField + 1)))
        names.push_back(VarToStr(row.back()));
    return names;
}

bool ClientCursor::PrepareWriting() {
    if (prepared_) return !key_.empty();
    const auto select = TableSelect::Parse(sql_);
    const auto stars = select ? std::count(select->Items.begin(), select->Items.end(), "*") : 0;
    if (!select || stars > 1 ||
        (stars == 0 ? select->Items.size() != columns_.size() : select->Items.size() > columns_.size()))
        return false;

    server_ = ServerOf(connection_);
    head_ = select->Head;
    table_ = Join(select->Table, ".");
    const char quote = server_ == Server::MySql ? '`' : '"';
    base_names_.clear();
    for (const std::string& item : select->Items) {
        for (std::size_t left = item == "*" ? columns_.size() + 1 - select->Items.size() : 1; left > 0; --left) {
            base_names_.push_back(item == "*" ? QuotedStr(columns_[base_names_.size()].Name, quote) : item);
        }
    }
    std::vector<int> key;
    for (const std::string& name : PrimaryKey(select->Table)) {
        const auto column = std::find_if(base_names_.begin(), base_names_.end(), [&](auto& base) {
            return server_ == Server::PostgreSql ? CatalogName(base) == name : AnsiSameText(CatalogName(base), name);
        });
        key.push_back(column == base_names_.end() ? -1 : static_cast<int>(column - base_names_.begin()));
    }
    if (std::count(key.begin(), key.end(), -1) == 0) key_ = std::move(key);
    prepared_ = true;
    return !key_.empty();
}

void ClientCursor::RequireWriting() {
    if (!PrepareWriting())
        Refuse("The result is read-only: it does not come from one table and show its whole primary key.", "HY092");
}

Argument ClientCursor::ArgumentFor(int column, const Variant& value) const {
    if (!IsWritable(column)) Refuse("A computed column cannot be written.");
    return {value, columns_[column].Type};
}

ClientCursor::Command ClientCursor::WhereKey(const Values& row) const {
    Command where;
    for (const int column : key_) {
        where.sql += (where.sql.empty() ? " WHERE " : " AND ") + base_names_[column] + " = ?";
        where.arguments.push_back(ArgumentFor(column, row[column]));
    }
    return where;
}

SQLLEN ClientCursor::Run(const Command& command, std::vector<Values>* rows,
                         const std::vector<ColumnInfo>* columns) const {
    const OwnedHandle statement(SQL_HANDLE_STMT, connection_);
    if (query_timeout_ > 0) SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, AsAttribute(query_timeout_), 0);
    const SQLLEN count = Execute(statement, command.sql, command.arguments);
    if (rows) *rows = FetchRows(statement, *columns);
    return count;
}

std::optional<Values> ClientCursor::ReadRow(const Command& where, bool lock) const {
    // SQLite's transactions are serialisable, so there the write itself fails if another has come between.
    const bool locks = lock && (server_ == Server::PostgreSql || server_ == Server::MySql);
    std::vector<Values> rows;
    Run({head_ + where.sql + (locks ? " FOR UPDATE" : ""), where.arguments}, &rows, &columns_);
    if (rows.size() > 1) RefuseAmbiguousKey();
    return rows.empty() ? std::nullopt : std::optional(std::move(rows[0]));
}

Values ClientCursor::ReadWritten(const Command& where) const {
    auto row = ReadRow(where);
    if (!row) RefuseAmbiguousKey();
    return std::move(*row);
}

void ClientCursor::LockUnchanged(int slot, const Changes& values, Guard guard) const {
    const Values before = ValuesAt(slot);
    const auto now = IsDeleted(slot) ? std::nullopt : ReadRow(WhereKey(before), true);
    if (!now) RefuseConflict();
    for (int i = 0; i < std::ssize(columns_); ++i) {
        const bool guarded = guard == Guard::All || (guard == Guard::Changed && Assigns(values, i));
        if (guarded && IsWritable(i) && std::is_neq((*now)[i] <=> before[i])) RefuseConflict();
    }
}

void ClientCursor::RunOnOneRow(const Command& command) const {
    const SQLLEN count = Run(command);
    // MySQL does not count a row that an update leaves as it was; that the row is there, its lock has shown.
    if (count != 1 && !(count == 0 && server_ == Server::MySql && command.sql.starts_with("UPDATE")))
        RefuseAmbiguousKey();
}

void ClientCursor::Atomically(const std::function<void()>& steps) const {
    const bool own = IsAutoCommit(connection_);
    const bool savepoint = !own && server_ != Server::Other;
    if (own) SetAutoCommit(connection_, false);
    if (savepoint) Run({"SAVEPOINT qx_row"});
    try {
        steps();
        if (own) EndTransaction(connection_, SQL_COMMIT);
    } catch (...) {
        TryIgnore([&] {
            if (savepoint) Run({"ROLLBACK TO SAVEPOINT qx_row"});
            if (!own) return;
            EndTransaction(connection_, SQL_ROLLBACK);
            SetAutoCommit(connection_, true);
        });
        throw;
    }
    if (savepoint) Run({"RELEASE SAVEPOINT qx_row"});
    if (own) SetAutoCommit(connection_, true);
}

/// Without values, marks the row as deleted.
void ClientCursor::Show(int slot, std::optional<Values> row) {
    const auto place = std::lower_bound(deleted_.begin(), deleted_.end(), slot);
    const bool deleted = place != deleted_.end() && *place == slot;
    if (row && deleted) deleted_.erase(place);
    if (!row && !deleted) deleted_.insert(place, slot);
    if (row) rows_[slot] = PackedRow(*row);
}

int ClientCursor::Insert(const Changes& values) {
    RequireWriting();
    Command insert;
    std::vector<std::string> names;
    Values row(columns_.size(), Null);
    for (const auto& [column, value] : values) {
        if (value.IsNullOrEmpty() && std::count(key_.begin(), key_.end(), column)) continue;  // Left to the server.
        insert.arguments.push_back(ArgumentFor(column, value));
        names.push_back(base_names_[column]);
        row[column] = value;
    }
    insert.sql =
        "INSERT INTO " + table_ +
        (names.empty() && server_ != Server::MySql
             ? " DEFAULT VALUES"
             : " (" + Join(names, ", ") + ") VALUES (" + Join(std::vector<std::string>(names.size(), "?"), ", ") + ")");
    const bool keyGiven = std::none_of(key_.begin(), key_.end(), [&](int column) { return row[column].IsNull(); });
    if (!keyGiven && server_ == Server::Other) Refuse("A new row needs values for its primary key.");

    Atomically([&] {
        if (server_ == Server::PostgreSql) {
            std::vector<std::string> keyNames;
            std::vector<ColumnInfo> keyColumns;
            for (const int column : key_) {
                keyNames.push_back(base_names_[column]);
                keyColumns.push_back(columns_[column]);
            }
            std::vector<Values> keys;
            Run({insert.sql + " RETURNING " + Join(keyNames, ", "), insert.arguments}, &keys, &keyColumns);
            if (keys.size() != 1) RefuseAmbiguousKey();
            for (std::size_t i = 0; i < key_.size(); ++i) row[key_[i]] = keys[0][i];
        } else {
            RunOnOneRow(insert);
        }
        if (keyGiven || server_ == Server::PostgreSql) {
            row = ReadWritten(WhereKey(row));
        } else if (server_ == Server::Sqlite) {
            row = ReadWritten({" WHERE _rowid_ = last_insert_rowid()"});
        } else {
            if (key_.size() != 1 || !columns_[key_[0]].AutoIncrement)
                Refuse("A new row needs values for its primary key.");
            row = ReadWritten({" WHERE " + base_names_[key_[0]] + " = LAST_INSERT_ID()"});
        }
        RefuseCutTexts(values, row, columns_);
    });
    written_.try_emplace(SlotCount(), row);
    rows_.emplace_back(row);
    return SlotCount() - 1;
}

void ClientCursor::Update(int slot, const Changes& values, Guard guard) {
    RequireWriting();
    if (values.empty()) return;
    Command update{"UPDATE " + table_ + " SET "};
    for (const auto& [column, value] : values) {
        update.arguments.push_back(ArgumentFor(column, value));
        update.sql += (update.arguments.size() > 1 ? ", " : "") + base_names_[column] + " = ?";
    }
    const Command where = WhereKey(ValuesAt(slot));
    update.sql += where.sql;
    update.arguments.insert(update.arguments.end(), where.arguments.begin(), where.arguments.end());
    Values row;
    Atomically([&] {
        LockUnchanged(slot, values, guard);
        RunOnOneRow(update);
        row = ReadWritten(WhereKey(Changed(ValuesAt(slot), values)));
        RefuseCutTexts(values, row, columns_);
    });
    if (!written_.contains(slot)) written_.emplace(slot, ValuesAt(slot));
    Show(slot, std::move(row));
}

void ClientCursor::Delete(int slot, Guard guard) {
    RequireWriting();
    const Command where = WhereKey(ValuesAt(slot));
    Atomically([&] {
        LockUnchanged(slot, {}, guard);
        RunOnOneRow({"DELETE FROM " + table_ + where.sql, where.arguments});
    });
    if (!written_.contains(slot)) written_.emplace(slot, ValuesAt(slot));
    Show(slot, std::nullopt);
}

bool ClientCursor::Refresh(int slot) {
    RequireWriting();
    if (!IsDeleted(slot)) Show(slot, ReadRow(WhereKey(ValuesAt(slot))));
    return !IsDeleted(slot);
}

void ClientCursor::RefreshWritten() {
    // A key that was freed may have been taken by another row, which must not then show twice.
    std::vector<Values> taken;
    for (const auto& [slot, first] : written_) {
        std::optional<Values> row;
        const Values now = ValuesAt(slot);
        for (const Values* candidate : {&first, &now}) {
            Values key;
            for (const int column : key_) key.push_back((*candidate)[column]);
            if (row || std::count(taken.begin(), taken.end(), key)) continue;
            row = ReadRow(WhereKey(*candidate));
            if (row) taken.push_back(std::move(key));
        }
        Show(slot, std::move(row));
    }
}

}  // namespace qx::odbc
