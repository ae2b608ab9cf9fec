// Writes a BLOB of 64 MiB through a default recordset into an SQLite file, and reads it back through another. Prints
// the higher peak of the memory that the process took for either, beyond the value itself, over 3 times the value.
// The peaks of a bare write (SQLPutData) and read (SQLGetData into a string) go to stderr.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "benchmarks/support/long_value.h"
#include "odbc/recordset.h"
#include "platform/odbc/results.h"

namespace {

using namespace qx;

constexpr std::size_t kSize = 64 << 20;
// 192 MiB, so a printed 1.00 means that the higher peak was that far above the start.
constexpr double kBudget = 3.0 * kSize;
constexpr char kSelect[] = "SELECT id, data FROM long_value";

/// A line of the process's status in bytes, such as "VmRSS:".
long long StatusBytes(const std::string& name) {
    // Opened anew on each call, because the kernel makes the text when it is read. The values are
    // in KiB: "VmRSS: 2048 kB" gives 2,097,152.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name)) return std::atoll(line.c_str() + name.size()) * 1024;
    return 0;
}

/// The peak of the memory that `steps` took beyond what the process held before.
template <class Steps>
long long PeakOf(Steps steps) {
    // Writing 5 sets VmHWM back to the present resident size; without it, the peak of an earlier
    // step would hide a lower one. The temporary stream closes at the end of the statement, so
    // this has taken effect before the steps run.
    std::ofstream("/proc/self/clear_refs") << "5";
    // value_ is already in memory at this point, so it does not count towards the peak.
    const long long before = StatusBytes("VmRSS:");
    steps();
    return StatusBytes("VmHWM:") - before;
}

// The exception ends up in main, which prints the text and returns 1.
void Require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(what);
}

class LongValue {
public:
    explicit LongValue(const std::string& connectionString) : value_(Variant::Bytes(bench::HalfNoise(kSize, 64))) {
        connection_->SetODBCEnvironment(environment_.get());
        connection_->SetConnectionString(connectionString);
        connection_->Open();
        odbc::Connect(bare_, connectionString);
        Run("DROP TABLE IF EXISTS long_value");
        Run("CREATE TABLE long_value (id INTEGER PRIMARY KEY, data BLOB)");
        // Row 1 is for the recordset and row 2 for the bare calls, so neither way reads what the
        // other wrote.
        Run("INSERT INTO long_value (id) VALUES (1), (2)");
    }

    void Write() {
        const auto rows = Open();
        rows->SetFieldValue("data", value_);
        rows->Applychanges();
    }

    void Read() {
        const auto rows = Open();
        // This copy is made while the peak is being measured, so reading takes at least the size
        // of the value, a third of the budget.
        const std::string value = bench::ReadField(*rows, "data");
        Require(value == value_.Text(), "the recordset read back another value");
    }

    void WriteDirectly() {
        const odbc::OwnedHandle statement(SQL_HANDLE_STMT, bare_);
        statement.Check(SQLPrepare(statement, odbc::AsSqlText("UPDATE long_value SET data = ? WHERE id = 2"), SQL_NTS));
        // The macro encodes the length as a negative number meaning that the data comes later. The
        // variable is bound by address and read at SQLExecute, so it must live until then.
        SQLLEN length = SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(kSize));
        // With data at execution the driver does not read from this pointer; it only hands it back
        // as the token from SQLParamData.
        SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, kSize, 0,
                         AsPointer(value_.Text()), 0, &length);
        SQLPOINTER token = nullptr;
        // SQLExecute stops to ask for data, and the first SQLParamData says for which parameter.
        // Only after both may SQLPutData be called.
        Require(SQLExecute(statement) == SQL_NEED_DATA && SQLParamData(statement, &token) == SQL_NEED_DATA,
                "no data at execution");
        constexpr std::size_t kPiece = 1 << 20;
        // 64 pieces of 1 MiB. Each is sent at full length, so kSize must stay a multiple of
        // kPiece.
        for (std::size_t offset = 0; offset < kSize; offset += kPiece)
            statement.Check(SQLPutData(statement, AsPointer(value_.Text(), offset), kPiece));
        // With no parameter left to fill, this second call completes the UPDATE.
        statement.Check(SQLParamData(statement, &token));
    }

    void ReadDirectly() {
        const odbc::OwnedHandle statement(SQL_HANDLE_STMT, bare_);
        odbc::Execute(statement, "SELECT data FROM long_value WHERE id = 2");
        Require(SQL_SUCCEEDED(SQLFetch(statement)), "no row");
        // Exactly the size of the value: SQL_C_BINARY adds no terminating zero.
        std::string value(kSize, '\0');
        SQLLEN length = 0;
        statement.Check(SQLGetData(statement, 1, SQL_C_BINARY, value.data(), static_cast<SQLLEN>(kSize), &length));
        Require(value == value_.Text(), "the bare read found another value");
    }

private:
    // ODBC declares input buffers without const, so the cast is only for its signatures.
    static SQLPOINTER AsPointer(const std::string& bytes, std::size_t offset = 0) {
        return const_cast<char*>(bytes.data() + offset);
    }

    void Run(const std::string& sql) { odbc::Execute(odbc::OwnedHandle(SQL_HANDLE_STMT, bare_), sql); }

    // Selects only row 1. The recordset uses connection_ through a plain pointer and must be gone
    // before it.
    Owned<TQXOdbcRecordset> Open() {
        auto rows = New<TQXOdbcRecordset>(nullptr);
        rows->SetODBCConnection(connection_.get());
        rows->GetSQL().GetSQLText().SetText(std::string(kSelect) + " WHERE id = 1");
        rows->Open();
        return rows;
    }

    // The order of the members matters: they are destroyed from the last to the first, so each
    // connection goes before its environment, and bare_ is built from the environment above it.
    const Variant value_;
    Owned<TQXOdbcEnvironment> environment_ = New<TQXOdbcEnvironment>(nullptr);
    Owned<TQXOdbcConnection> connection_ = New<TQXOdbcConnection>(nullptr);
    odbc::OwnedHandle bare_environment_{SQL_HANDLE_ENV};
    odbc::OwnedHandle bare_{SQL_HANDLE_DBC, bare_environment_};
};

}  // namespace

int main() try {
    const auto file = std::filesystem::temp_directory_path() / "odbc-long-value-memory.db";
    std::filesystem::remove(file);
    LongValue blob("DRIVER=SQLite3;Database=" + file.string());
    // The writes come before the reads, which compare the stored values with value_.
    const long long write = PeakOf([&] { blob.Write(); });
    const long long read = PeakOf([&] { blob.Read(); });
    const long long bareWrite = PeakOf([&] { blob.WriteDirectly(); });
    const long long bareRead = PeakOf([&] { blob.ReadDirectly(); });
    // Dividing by 1.0 first makes the whole calculation floating point.
    std::fprintf(stderr, "peaks over the value: a write %.2f, a read %.2f; bare %.2f and %.2f\n", write / 1.0 / kSize,
                 read / 1.0 / kSize, bareWrite / 1.0 / kSize, bareRead / 1.0 / kSize);
    // Only the recordset's peaks count here. If the higher one is 96 MiB, this prints 0.50.
    std::printf("%.2f\n", std::max(write, read) / kBudget);
    std::filesystem::remove(file);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
