#pragma once

#include <sqlite3.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/jet/internal/values.h"

// SQLite as the engine uses it. A Boolean is stored as -1 or 0, an amount in ten-thousandths, a date as its number of
// days, and a GUID as its text.

namespace qx::jet {

using Values = std::vector<Variant>;

/// Orders texts without regard to letter case.
inline constexpr char kCollate[] = " COLLATE DAO";

std::string QuoteName(std::string_view name);
/// "?N", for the N-th value.
std::string Placeholder(std::size_t number);

/// Forks while no other thread of this process is inside SQLite, so that the child may use it too: a lock that another
/// thread held at the fork would stay held in the child for ever.
pid_t ForkOutsideSqlite();

/// A stored value as a field of the type hands it out.
Variant ReadValue(sqlite3_value* value, int type);
/// The same into a value that may have held this column of another row, whose storage it reuses.
void ReadInto(sqlite3_value* value, int type, Variant& into);
/// What reading a column of the type gives for the value once a statement has stored it there, where the column keeps
/// the value as it is bound; false, leaving `into` as it was, where the column would change it or it would not read.
bool ReadAsStored(const Variant& bound, int type, Variant& into);
void SetResult(sqlite3_context* context, const Variant& value);

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);

    /// Values for which the statement has no place are left out. The statement keeps a copy of each.
    void Bind(std::size_t number, const Variant& value) { Bind(number, value, SQLITE_TRANSIENT); }
    void BindAll(std::span<const Variant> values) {
        for (std::size_t i = 0; i < values.size(); ++i) Bind(i + 1, values[i]);
    }
    /// The number of a named parameter; 0 when the statement lacks it.
    std::size_t NumberOf(const std::string& name) const {
        return sqlite3_bind_parameter_index(handle_.get(), name.c_str());
    }
    /// Calls `onRow` for each row until it answers false. The statement holds no lock afterwards.
    template <class OnRow>
    void ForEach(OnRow&& onRow) {
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> reset(handle_.get(), sqlite3_reset);
        while (Step() && onRow(*this)) {
        }
    }

    /// `ForEach` with the values bound, which the statement borrows while it runs: they must stay as they are until it
    /// returns, and are unbound then.
    template <class OnRow>
    void Run(std::span<const Variant> values, OnRow&& onRow) {
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> unbind(handle_.get(), sqlite3_clear_bindings);
        for (std::size_t i = 0; i < values.size(); ++i) Bind(i + 1, values[i], SQLITE_STATIC);
        ForEach(std::forward<OnRow>(onRow));
    }

    Variant Read(int column, int type) const { return ReadValue(sqlite3_column_value(handle_.get(), column), type); }
    int Integer(int column) const { return sqlite3_column_int(handle_.get(), column); }
    std::string Text(int column) const { return VarToStr(Read(column, dbText)); }
    /// The values of the columns, which start at `first`.
    Values ReadRow(const std::vector<Column>& columns, int first = 0) const;
    /// The same into `values`, whose storage it reuses.
    void ReadRow(const std::vector<Column>& columns, int first, Values& values) const;

private:
    void Bind(std::size_t number, const Variant& value, sqlite3_destructor_type keep);
    bool Step();

    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> handle_{nullptr, sqlite3_finalize};
};

/// A connection. Every failure goes through `Fail`.
class Sqlite {
public:
    /// Opens a file that exists; "" gives a private, temporary database.
    explicit Sqlite(const std::string& path);
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;
    ~Sqlite() { Close(); }

    /// A file in log mode is left standing alone again, in the mode that older versions read, unless others still use
    /// it; then every commit so far is taken into the file, and the last of them to close switches it back. Closes
    /// that may meet must not overlap (see `SharedFile::HoldClosing`).
    void Close();

    sqlite3* Handle() const { return handle_.get(); }
    bool InTransaction() const { return !sqlite3_get_autocommit(Handle()); }
    bool IsReadOnly() const { return sqlite3_db_readonly(Handle(), "main") == 1; }
    /// From the first write on, lets a commit return before it is on the disk: it goes to a log beside the file, which
    /// the file takes in now and then and when the last connection closes. A process that dies loses nothing
    /// committed; a power cut may lose the last commits, whole. Where no log can be kept, commits wait for the disk.
    void LogCommits() { log_wanted_ = true; }
    /// Begins a transaction that may write.
    void BeginWriting();
    /// Changes whenever another connection, here or elsewhere, has committed since the last call; 0 when it cannot
    /// tell.
    std::int64_t DataVersion();

    // These keep the statement prepared for the next time.
    void Run(const std::string& sql, const Values& values = {}) { Run(sql, std::span<const Variant>(values)); }
    void Run(const std::string& sql, std::span<const Variant> values);
    void ForEach(const std::string& sql, const Values& values, const std::function<void(Statement&)>& onRow);
    /// The first column of the first row; Empty when there is no row.
    Variant Scalar(const std::string& sql, const Values& values = {}, int type = kNoType);

    /// The statement for the SQL, prepared once: it leaves the cache for as long as the caller holds it, and goes back
    /// with `Keep`.
    Statement Take(const std::string& sql);
    void Keep(const std::string& sql, Statement statement);

    /// Runs the steps wholly or not at all, inside the transaction if one is open.
    void Atomically(const std::function<void()>& steps);
    /// Runs steps that only read, on one state of the file and for the price of one lock.
    void Reading(const std::function<void()>& steps);

private:
    void Use(const std::string& sql, std::span<const Variant> values, const std::function<bool(Statement&)>& onRow);
    void StartLog();
    /// The pragma's first answer, or "" when it fails; a failure here is no failure of the caller's.
    std::string TryPragma(const char* pragma);
    void Bracket(const char* begin, const std::function<void()>& steps, const char* end, const char* undo);

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_{nullptr, sqlite3_close_v2};
    std::unordered_map<std::string, Statement> prepared_;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> data_version_{nullptr, sqlite3_finalize};
    bool log_wanted_ = false;
};

}  // namespace qx::jet
