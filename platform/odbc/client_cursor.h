#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

#include "platform/odbc/packed_row.h"

namespace qx::odbc {

/// Whether the driver's SQLSetPos is known to lose or damage data, so that a ClientCursor has to stand in for it.
bool NeedsClientCursor(SQLHDBC connection);

/// The state of the EOdbcFailure for a row that someone else has changed or deleted.
inline constexpr char kConflictState[] = "01001";

/// A result kept on the client: it scrolls, writes by primary key with bound values, and shows its own changes.
///
/// A row keeps its slot, counted from 0, also once it is deleted; new rows go to the end. Each write hits exactly one
/// row or throws. With auto-commit on, it is a transaction of its own.
class ClientCursor {
public:
    /// Column positions, counted from 0, with their new values.
    using Changes = std::vector<std::pair<int, Variant>>;
    /// The columns in which a row must still be as it was read for a write to go ahead.
    enum class Guard { None, Changed, All };

    /// Reads all rows of `statement`, which has run `sql`, and needs only the connection afterwards.
    ClientCursor(SQLHDBC connection, SQLHSTMT statement, std::string_view sql);

    /// Finds out how to write rows, and answers whether that is possible: the result has to come from one table and
    /// show its whole primary key. The writing members call it themselves. No other result may be pending.
    bool PrepareWriting();
    void SetQueryTimeout(int seconds) { query_timeout_ = seconds; }

    const std::vector<ColumnInfo>& Columns() const { return columns_; }
    /// Known after `PrepareWriting`.
    bool IsWritable(int column) const { return !key_.empty() && !base_names_[column].empty(); }

    int SlotCount() const { return static_cast<int>(rows_.size()); }
    Values ValuesAt(int slot) const { return rows_.at(slot).Unpacked(); }
    /// Valid until the row is written or refreshed.
    const PackedRow& RowAt(int slot) const { return rows_.at(slot); }
    bool IsDeleted(int slot) const;
    /// Without the deleted rows.
    int Count() const { return SlotCount() - static_cast<int>(deleted_.size()); }
    /// The slot of the row at a position among those that are not deleted, counted from 0.
    int SlotAt(int position) const;

    // After these the row is as the server has it, defaults and computed columns included.
    int Insert(Changes values);
    void Update(int slot, Changes values, Guard guard = Guard::Changed);
    void Delete(int slot, Guard guard = Guard::None);
    /// False, and the row counts as deleted, when the server no longer has it.
    bool Refresh(int slot);
    /// Refreshes the rows that were written through this cursor. For use after a rollback.
    void RefreshWritten();

private:
    enum class Server { Sqlite, PostgreSql, MySql, Other };

    /// What makes the text of a statement that the cursor runs: it is prepared once for each shape.
    struct Shape {
        enum class Kind : char { Read, Lock, ReadInserted, CountWritten, Insert, Update, UpdateUnchanged, Delete };
        /// What a write answers: the number of rows it changed, the row as written, or its key.
        enum class Answer : char { Count, Row, Key };

        Kind kind = Kind::Read;
        Answer answer = Answer::Count;
        std::vector<int> columns;  // The columns that a write assigns, in the order of its arguments.

        auto operator<=>(const Shape&) const = default;
    };

    struct Command {
        Shape shape;
        std::vector<Argument> arguments;
    };

    /// Each statement shape prepared once. A copy prepares its own.
    class Prepared {
    public:
        Prepared() = default;
        Prepared(const Prepared&) {}
        Prepared(Prepared&&) = default;
        Prepared& operator=(const Prepared&) {
            statements_.clear();
            return *this;
        }
        Prepared& operator=(Prepared&&) = default;

        /// `text` makes the statement's text the first time that the shape is run.
        template <class Text>
        SQLLEN Run(SQLHDBC connection, int queryTimeout, const Command& command, Text&& text, std::vector<Values>* rows,
                   const std::vector<ColumnInfo>* columns) {
            auto found = statements_.find(command.shape);
            if (found == statements_.end())
                found = statements_.try_emplace(command.shape, connection, text(command.shape), queryTimeout).first;
            try {
                return found->second.Execute(command.arguments, rows, columns);
            } catch (...) {
                // MariaDB's driver may hang on a statement that it has once failed to run: the next one is prepared
                // anew.
                statements_.erase(found);
                throw;
            }
        }

    private:
        std::map<Shape, PreparedStatement> statements_;
    };

    friend bool NeedsClientCursor(SQLHDBC connection);
    static Server ServerOf(SQLHDBC connection);

    /// How the table of a writable result keeps what is written to it.
    struct Storage {
        /// The server answers a whole new row, or a whole changed one, of the result from the statement that writes it.
        bool returnsInserted = false;
        bool returnsUpdated = false;
        /// The server stores each value that `KeepsAsSent` accepts just as it was sent: no trigger or generated
        /// column may change the row, and the result shows no computed column.
        bool keepsValues = false;
        /// SQLite's driver compiles a write anew each time it runs, unless the write reads as a query. One that starts
        /// with a common table expression does, and is still the same write; but the driver then counts no rows of it.
        bool writesAsQueries = false;
        /// An INSERT that succeeds has stored its one row: no trigger, and no conflict clause of the table, may leave
        /// the row out without an error.
        bool insertsEachRow = false;
        /// For each column of the result, the kind that the server turns its values into.
        std::vector<char> affinities;
    };

    void RequireWriting();
    const Storage& StorageOfTable() const;
    Storage ReadStorage() const;
    /// Of PostgreSQL: whether the table has triggers, or may have.
    bool HasTriggers() const;
    /// Whether the row as written holds what `values` say, without reading it back. A new row also needs a value for
    /// every column.
    bool KeepsAsSent(const Changes& values, bool inserting) const;
    /// The text of a statement of that shape.
    std::string TextOf(const Shape& shape) const;
    std::vector<std::string> PrimaryKey(const std::vector<std::string>& table) const;
    std::string CatalogName(const std::string& written) const;
    /// A value of `values` is borrowed: they must outlive the statement.
    Argument ArgumentFor(int column, const Variant& value, bool borrowed = false) const;
    bool IsKey(int column) const { return std::count(key_.begin(), key_.end(), column) > 0; }
    /// The row with its key only, the other values NULL.
    Values KeyOf(const Values& row) const;
    /// The arguments that find the row by its key.
    std::vector<Argument> KeyArguments(const Values& row) const;
    Command ReadByKey(const Values& row, Shape::Kind kind = Shape::Kind::Read) const;
    SQLLEN Run(const Command& command, std::vector<Values>* rows = nullptr,
               const std::vector<ColumnInfo>* columns = nullptr) const;
    /// Runs a read of one row: `Read`, `Lock` or `ReadInserted`.
    std::optional<Values> ReadRow(const Command& read) const;
    Values ReadWritten(const Command& read) const;
    /// The row as the server has it now, locked where the server can lock it.
    Values LockUnchanged(int slot, const Values& before, const Changes& values, Guard guard) const;
    /// Runs `update` only where the row still holds every value of `before`, and answers whether it did. Where it
    /// did not, nothing has changed.
    bool UpdateUnchanged(int slot, const Values& before, const Command& update) const;
    /// Of SQLite, whose driver counts no rows of a write that reads as a query.
    SQLLEN CountWritten() const;
    void RunOnOneRow(const Command& command) const;
    /// Runs a write that answers the row as written.
    Values RunReturningRow(Command command) const;
    /// Of PostgreSQL inside a transaction: whether the driver undoes a failed statement alone, so that the
    /// transaction stays usable. Found out once, by a query that cannot fail.
    bool DriverUndoesFailedStatements() const;
    bool SendsStatementsBehindSavepoints() const;
    /// `refusesAfterWriting`: the steps may refuse the write once a statement of theirs has changed the data.
    template <class Steps>
    void Atomically(bool refusesAfterWriting, Steps&& steps) const;
    void Show(int slot, std::optional<Values> row);

    SQLHDBC connection_;
    std::string sql_;
    int query_timeout_ = 0;
    std::vector<ColumnInfo> columns_;
    std::vector<ColumnInfo> counted_{ColumnInfo{.Type = SQL_BIGINT}};  // The result of counting written rows.
    std::deque<PackedRow> rows_;                                       // Grows without moving the rows it has.
    std::vector<int> deleted_;                                         // In ascending order.
    std::map<int, Values> written_;  // The keys of rows as they were before the first write.

    bool prepared_ = false;
    Server server_ = Server::Other;
    std::string head_;
    std::string table_;
    std::vector<std::string> base_names_;  // Ready for SQL; empty for a computed column.
    std::vector<int> key_;                 // Empty when rows cannot be written.

    // Found out on the first write that needs them.
    mutable std::optional<Storage> storage_;
    mutable Prepared statements_;
    mutable std::optional<bool> undoes_failed_statements_;
};

}  // namespace qx::odbc
