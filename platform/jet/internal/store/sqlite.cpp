#include "platform/jet/internal/store/sqlite.h"

#include <unistd.h>

#include <cmath>
#include <ranges>

#include "platform/jet/internal/failure.h"
#include "platform/rtl/text/text.h"

namespace qx::jet {
namespace {

constexpr int kLockWaitMilliseconds = 2000;
constexpr std::size_t kMostPrepared = 200;

[[noreturn]] void FailWithSqliteError(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    switch (sqlite3_errcode(db)) {
        case SQLITE_BUSY: Fail("The database is currently locked by another user.");
        case SQLITE_READONLY: Fail(kReadOnly);
        case SQLITE_NOTADB: Fail(kUnknownFormat, file);
        case SQLITE_CORRUPT: Fail(kDamagedFile, file);
        case SQLITE_CONSTRAINT:
            Fail(
                "The changes were not successful because they would create duplicate values in an index or primary "
                "key.");
        default: Fail("%s", sqlite3_errmsg(db));
    }
}

int CompareTexts(void*, int sizeA, const void* a, int sizeB, const void* b) {
    return AnsiCompareText({static_cast<const char*>(a), static_cast<std::size_t>(sizeA)},
                           {static_cast<const char*>(b), static_cast<std::size_t>(sizeB)});
}

std::string_view BytesOf(sqlite3_value* value) {
    const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
    return data ? std::string_view(data, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

// Values are handed on by value: each is one or two words.

/// A value that SQLite holds, in its storage class.
class HeldValue {
public:
    explicit HeldValue(sqlite3_value* value) : value_(value) {}
    int Storage() const { return sqlite3_value_type(value_); }
    std::int64_t Integer() const { return sqlite3_value_int64(value_); }
    double Real() const { return sqlite3_value_double(value_); }
    std::string_view Bytes() const { return BytesOf(value_); }

private:
    sqlite3_value* value_;
};

int StorageOf(const Variant& value) {
    switch (value.Type()) {
        case varString:
        case varOleStr: return SQLITE_TEXT;
        case varArray | varByte: return SQLITE_BLOB;
        case varEmpty:
        case varNull: return SQLITE_NULL;
        case varBoolean:
        case varCurrency:
        case varByte:
        case varSmallint:
        case varInteger:
        case varInt64: return SQLITE_INTEGER;
        default: return std::isnan(value.AsDouble()) ? SQLITE_NULL : SQLITE_FLOAT;  // Which SQLite would make of it.
    }
}

/// A value in the storage class in which binding hands it to SQLite.
class BoundValue {
public:
    explicit BoundValue(const Variant& value) : value_(value), storage_(StorageOf(value)) {}
    int Storage() const { return storage_; }
    std::int64_t Integer() const {
        return value_.Type() == varCurrency ? value_.AsCurrency().Scaled : value_.AsInt64();
    }
    double Real() const { return storage_ == SQLITE_INTEGER ? static_cast<double>(Integer()) : value_.AsDouble(); }
    std::string_view Bytes() const { return value_.Text(); }

private:
    const Variant& value_;
    int storage_;
};

/// Whether the value is an integer that T holds.
template <class T, class Held>
bool Holds(Held value, std::int64_t number) {
    return value.Storage() == SQLITE_INTEGER && number == static_cast<T>(number);
}

/// Whether an integer reads as the type, which may hold fewer bits.
template <class Held>
bool InRange(Held value, int type) {
    switch (type) {
        case dbByte: return Holds<std::uint8_t>(value, value.Integer());
        case dbInteger: return Holds<std::int16_t>(value, value.Integer());
        case dbLong: return Holds<std::int32_t>(value, value.Integer());
        default: return true;
    }
}

/// SQLite goes over to floating point when a computation leaves 64 bits.
template <class T, class Held>
T IntegerOf(Held value) {
    const std::int64_t number = value.Integer();
    if (!Holds<T>(value, number)) Fail(kOverflow);
    return static_cast<T>(number);
}

/// The storage class in which a column of the type keeps every value of that class.
int StorageKept(int type) {
    switch (KindOf(type)) {
        case Kind::Boolean:
        case Kind::Integer:
        case Kind::Currency: return SQLITE_INTEGER;
        case Kind::Real:
        case Kind::Date: return SQLITE_FLOAT;
        case Kind::Text: return SQLITE_TEXT;
        case Kind::Binary: return SQLITE_BLOB;
        default: return -1;
    }
}

template <class Held>
void ReadHeld(Held value, int type, Variant& into) {
    const int stored = value.Storage();
    if (stored == SQLITE_NULL) return void(into = Null);
    switch (type) {
        case kNoType:
            return ReadHeld(value,
                            stored == SQLITE_INTEGER ? dbBigInt
                            : stored == SQLITE_FLOAT ? dbDouble
                            : stored == SQLITE_TEXT  ? dbText
                                                     : dbBinary,
                            into);
        case dbByte: return into.AssignInteger(IntegerOf<std::uint8_t>(value));
        case dbInteger: return into.AssignInteger(IntegerOf<std::int16_t>(value));
        case dbLong: return into.AssignInteger(IntegerOf<std::int32_t>(value));
        case dbSingle: return void(into = static_cast<float>(value.Real()));
    }
    switch (KindOf(type)) {
        case Kind::Boolean: return void(into = value.Real() != 0);
        case Kind::Integer: return into.AssignInteger(IntegerOf<std::int64_t>(value));
        case Kind::Currency: return void(into = Currency{IntegerOf<std::int64_t>(value)});
        case Kind::Real: return void(into = value.Real());
        case Kind::Date: return void(into = TDateTime(value.Real()));
        case Kind::Text: return into.AssignText(varOleStr, value.Bytes());
        default: return into.AssignText(varArray | varByte, value.Bytes());
    }
}

/// Hands the stored form of a value to one of SQLite's two families of setters.
template <auto SetNull, auto SetInteger, auto SetReal, auto SetText, auto SetBlob, class... Target>
auto Store(const Variant& value, sqlite3_destructor_type keep, Target... target) {
    const BoundValue bound(value);
    switch (bound.Storage()) {
        case SQLITE_TEXT: return SetText(target..., value.Text().data(), value.Text().size(), keep, SQLITE_UTF8);
        case SQLITE_BLOB: return SetBlob(target..., value.Text().data(), value.Text().size(), keep);
        case SQLITE_INTEGER: return SetInteger(target..., bound.Integer());
        case SQLITE_FLOAT: return SetReal(target..., bound.Real());
        default: return SetNull(target...);
    }
}

}  // namespace

pid_t ForkOutsideSqlite() {
    // The locks that a connection of its own takes outside itself, outer ones first, as SQLite nests them.
    constexpr int kShared[] = {SQLITE_MUTEX_STATIC_PRNG, SQLITE_MUTEX_STATIC_MAIN, SQLITE_MUTEX_STATIC_VFS1,
                               SQLITE_MUTEX_STATIC_LRU,  SQLITE_MUTEX_STATIC_PMEM, SQLITE_MUTEX_STATIC_MEM};
    sqlite3_initialize();
    for (const int lock : kShared) sqlite3_mutex_enter(sqlite3_mutex_alloc(lock));
    const pid_t child = fork();
    for (const int lock : kShared | std::views::reverse) sqlite3_mutex_leave(sqlite3_mutex_alloc(lock));
    return child;
}

std::string QuoteName(std::string_view name) { return QuotedStr(name, '"'); }

std::string Placeholder(std::size_t number) { return "?" + std::to_string(number); }

Variant ReadValue(sqlite3_value* value, int type) {
    Variant result;
    ReadInto(value, type, result);
    return result;
}

void ReadInto(sqlite3_value* value, int type, Variant& into) { ReadHeld(HeldValue(value), type, into); }

bool ReadAsStored(const Variant& bound, int type, Variant& into) {
    if (InForm(bound, type)) {
        into = bound;
        return true;
    }
    const BoundValue value(bound);
    if (value.Storage() != SQLITE_NULL && value.Storage() != StorageKept(type)) return false;
    if (value.Storage() == SQLITE_INTEGER && !InRange(value, type)) return false;
    ReadHeld(value, type, into);
    return true;
}

void SetResult(sqlite3_context* context, const Variant& value) {
    Store<sqlite3_result_null, sqlite3_result_int64, sqlite3_result_double, sqlite3_result_text64,
          sqlite3_result_blob64>(value, SQLITE_TRANSIENT, context);
}

Statement::Statement(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* handle = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &handle, nullptr) != SQLITE_OK) FailWithSqliteError(db);
    handle_.reset(handle);
}

void Statement::Bind(std::size_t number, const Variant& value, sqlite3_destructor_type keep) {
    const int index = static_cast<int>(number);
    if (index > sqlite3_bind_parameter_count(handle_.get())) return;
    if (Store<sqlite3_bind_null, sqlite3_bind_int64, sqlite3_bind_double, sqlite3_bind_text64, sqlite3_bind_blob64>(
            value, keep, handle_.get(), index) != SQLITE_OK) {
        FailWithSqliteError(sqlite3_db_handle(handle_.get()));
    }
}

bool Statement::Step() {
    const int result = sqlite3_step(handle_.get());
    if (result != SQLITE_ROW && result != SQLITE_DONE) FailWithSqliteError(sqlite3_db_handle(handle_.get()));
    return result == SQLITE_ROW;
}

Values Statement::ReadRow(const std::vector<Column>& columns, int first) const {
    Values values;
    ReadRow(columns, first, values);
    return values;
}

void Statement::ReadRow(const std::vector<Column>& columns, int first, Values& values) const {
    values.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        ReadInto(sqlite3_column_value(handle_.get(), first + static_cast<int>(i)), columns[i].type, values[i]);
}

Sqlite::Sqlite(const std::string& path) {
    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    handle_.reset(db);
    if (result != SQLITE_OK) Fail("Could not open file '%s'.", path);
    sqlite3_busy_timeout(db, kLockWaitMilliseconds);
    sqlite3_create_collation(db, "DAO", SQLITE_UTF8, nullptr, CompareTexts);
    // A name that is unknown must not turn into a text, and a file must not be able to run anything.
    for (const int option : {SQLITE_DBCONFIG_DQS_DML, SQLITE_DBCONFIG_DQS_DDL, SQLITE_DBCONFIG_TRUSTED_SCHEMA,
                             SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW}) {
        sqlite3_db_config(db, option, 0, nullptr);
    }
    // Pages that spill into the file lock readers out until the commit, so leave room for large transactions.
    Run("PRAGMA cache_spill = 5000");
}

void Sqlite::Close() {
    if (!handle_) return;
    prepared_.clear();
    data_version_.reset();
    if (InTransaction()) sqlite3_exec(Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    // Any connection that may write can be the last one, whether it wrote or only read. The others are refused at
    // once rather than kept waiting: they are still open, and one of them switches back when it closes.
    if (!IsReadOnly() && TryPragma("journal_mode") == "wal") {
        sqlite3_busy_timeout(Handle(), 0);
        TryPragma("synchronous = FULL");
        // Should the last to close be one who may not write the file, the file itself still holds every commit.
        if (TryPragma("journal_mode = DELETE") != "delete") TryPragma("wal_checkpoint(TRUNCATE)");
    }
    handle_.reset();
}

void Sqlite::BeginWriting() {
    StartLog();
    Run("BEGIN IMMEDIATE");
}

/// A file that is only read stays as it is, so readers pay nothing for the log.
void Sqlite::StartLog() {
    if (!log_wanted_) return;
    for (sqlite3_stmt* statement = nullptr; (statement = sqlite3_next_stmt(Handle(), statement));) {
        if (sqlite3_stmt_busy(statement)) return;  // The mode cannot change under a statement; the next write tries.
    }
    log_wanted_ = false;
    // A folder without the right to write, or another user's lock, keeps the file as it is.
    if (IsReadOnly() || TryPragma("journal_mode = WAL") != "wal") return;
    // A commit in the log is whole or absent, so it need not be synced; the log is synced before the file takes it in.
    TryPragma("synchronous = NORMAL");
}

std::int64_t Sqlite::DataVersion() {
    if (!data_version_) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(Handle(), "PRAGMA data_version", -1, &statement, nullptr);
        data_version_.reset(statement);
    }
    if (!data_version_ || sqlite3_step(data_version_.get()) != SQLITE_ROW) {
        sqlite3_reset(data_version_.get());
        return 0;
    }
    const std::int64_t version = sqlite3_column_int64(data_version_.get(), 0);
    sqlite3_reset(data_version_.get());
    return version;
}

std::string Sqlite::TryPragma(const char* pragma) {
    std::string answer;
    const auto keepFirst = [](void* answer, int columns, char** values, char**) {
        if (columns > 0 && values[0]) *static_cast<std::string*>(answer) = values[0];
        return 0;
    };
    sqlite3_exec(Handle(), (std::string("PRAGMA ") + pragma).c_str(), keepFirst, &answer, nullptr);
    return answer;
}

void Sqlite::Use(const std::string& sql, std::span<const Variant> values,
                 const std::function<bool(Statement&)>& onRow) {
    // The statement leaves the cache while it runs, so that `onRow` may use the connection too.
    auto place = prepared_.find(sql);
    if (place == prepared_.end()) place = prepared_.try_emplace(sql, Handle(), sql).first;
    auto node = prepared_.extract(place);
    node.mapped().Run(values, onRow);
    if (prepared_.size() >= kMostPrepared) prepared_.clear();
    prepared_.insert(std::move(node));
}

Statement Sqlite::Take(const std::string& sql) {
    const auto place = prepared_.find(sql);
    if (place == prepared_.end()) return Statement(Handle(), sql);
    Statement statement = std::move(place->second);
    prepared_.erase(place);
    return statement;
}

void Sqlite::Keep(const std::string& sql, Statement statement) {
    if (handle_ && prepared_.size() < kMostPrepared) prepared_.try_emplace(sql, std::move(statement));
}

void Sqlite::Run(const std::string& sql, std::span<const Variant> values) {
    Use(sql, values, [](Statement&) { return true; });
}

void Sqlite::ForEach(const std::string& sql, const Values& values, const std::function<void(Statement&)>& onRow) {
    Use(sql, values, [&](Statement& row) {
        onRow(row);
        return true;
    });
}

Variant Sqlite::Scalar(const std::string& sql, const Values& values, int type) {
    Variant result;
    Use(sql, values, [&](Statement& row) {
        result = row.Read(0, type);
        return false;
    });
    return result;
}

void Sqlite::Bracket(const char* begin, const std::function<void()>& steps, const char* end, const char* undo) {
    Run(begin);
    try {
        steps();
        Run(end);
    } catch (...) {
        sqlite3_exec(Handle(), undo, nullptr, nullptr, nullptr);
        throw;
    }
}

void Sqlite::Atomically(const std::function<void()>& steps) {
    if (InTransaction()) return Bracket("SAVEPOINT steps", steps, "RELEASE steps", "ROLLBACK TO steps; RELEASE steps");
    StartLog();
    Bracket("BEGIN IMMEDIATE", steps, "COMMIT", "ROLLBACK");
}

void Sqlite::Reading(const std::function<void()>& steps) {
    if (InTransaction()) return steps();
    Bracket("BEGIN", steps, "COMMIT", "ROLLBACK");
}

}  // namespace qx::jet
