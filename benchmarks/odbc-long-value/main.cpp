// Writes a BLOB of 256 MiB through a recordset into an SQLite file, and reads it back through a default (scrollable)
// one: the read against the write. Reading must not cost more than the compression that writing pays for.

#include <filesystem>

#include "benchmarks/support/long_value.h"
#include "benchmarks/support/ratio.h"
#include "odbc/recordset.h"
#include "platform/odbc/results.h"

namespace {

using namespace qx;

constexpr std::size_t kSize = 256 << 20;
constexpr char kSelect[] = "SELECT id, data FROM long_value";

// The length plus every 4093rd byte, about 65,600 samples for 256 MiB, so checking costs little
// beside the transfer. The step is odd, so samples fall at shifting places within blocks of a
// power of two. The cast keeps bytes above 127 from counting as negative.
std::int64_t Checksum(std::string_view bytes) {
    std::int64_t sum = static_cast<std::int64_t>(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 4093) sum += static_cast<unsigned char>(bytes[i]);
    return sum;
}

class LongValue {
public:
    explicit LongValue(const std::string& connectionString) : value_(Variant::Bytes(bench::HalfNoise(kSize, 256))) {
        connection_->SetODBCEnvironment(environment_.get());
        connection_->SetConnectionString(connectionString);
        // A bare connection just for making the table; it is closed when the constructor returns.
        const odbc::OwnedHandle environment(SQL_HANDLE_ENV);
        const odbc::OwnedHandle connection(SQL_HANDLE_DBC, environment);
        odbc::Connect(connection, connectionString);
        odbc::Execute(odbc::OwnedHandle(SQL_HANDLE_STMT, connection), "DROP TABLE IF EXISTS long_value");
        odbc::Execute(odbc::OwnedHandle(SQL_HANDLE_STMT, connection),
                      "CREATE TABLE long_value (id INTEGER PRIMARY KEY, data BLOB)");
        // The row starts with a null in data, which Write replaces.
        odbc::Execute(odbc::OwnedHandle(SQL_HANDLE_STMT, connection), "INSERT INTO long_value (id) VALUES (1)");
        // Stores the value once, so that Read finds it even when it is the first to run.
        Write();
    }

    std::int64_t Write() {
        const auto rows = Open();
        rows->SetFieldValue("data", value_);
        rows->Applychanges();
        // The checksum of what was sent, which Read matches if it gets the same bytes back.
        return Checksum(value_.Text());
    }

    std::int64_t Read() {
        const auto rows = Open();
        const std::string value = bench::ReadField(*rows, "data");
        return Checksum(value);
    }

private:
    // Needs no WHERE, as the table has a single row, the one that Write and Read work on after
    // Open. Each call opens a new recordset, so no run gets the value from an earlier one.
    Owned<TQXOdbcRecordset> Open() {
        auto rows = New<TQXOdbcRecordset>(nullptr);
        rows->SetODBCConnection(connection_.get());
        rows->GetSQL().GetSQLText().SetText(kSelect);
        rows->Open();
        return rows;
    }

    // Members are destroyed in reverse order, so the connection goes before its environment.
    const Variant value_;
    Owned<TQXOdbcEnvironment> environment_ = New<TQXOdbcEnvironment>(nullptr);
    Owned<TQXOdbcConnection> connection_ = New<TQXOdbcConnection>(nullptr);
};

}  // namespace

int main() {
    const auto file = std::filesystem::temp_directory_path() / "odbc-long-value.db";
    // Removes what an interrupted run may have left, so the database starts empty.
    std::filesystem::remove(file);
    LongValue blob("DRIVER=SQLite3;Database=" + file.string());
    const int result = bench::PrintRatio([&] { return blob.Read(); }, [&] { return blob.Write(); }, 3);
    std::filesystem::remove(file);
    return result;
}
