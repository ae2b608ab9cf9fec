#pragma once

// Writes 10,000 rows of the table of odbc_read.h in one transaction: inserted through a default recordset (`Insert`,
// five `SetFieldValue`, `Applychanges` a row) against one prepared INSERT, or edited in one field each against one
// prepared UPDATE. Each round rolls its transaction back, so that every round starts from the same table; its checksum
// is what the table held just before.

#include "benchmarks/support/odbc_read.h"

namespace qx::bench {

inline constexpr int kOdbcWrites = 10'000;

/// The values of the row with the key `id`, as both sides write them.
struct WrittenRow {
    explicit WrittenRow(int id)
        : Id(id),
          Amount(id % 977),
          Price(id + 0.25),
          Name(Format("name %d", id)),
          Note(Format("a note on row %d", id)) {}

    int Id;
    int Amount;
    double Price;
    std::string Name;
    std::string Note;
};

/// What the table holds, on the connection that writes it.
inline std::int64_t TableChecksum(SQLHDBC connection) {
    std::vector<odbc::ColumnInfo> columns(2, odbc::ColumnInfo{.Type = SQL_DOUBLE});
    const odbc::OwnedHandle statement(SQL_HANDLE_STMT, connection);
    odbc::Execute(statement,
                  "SELECT COUNT(*), SUM(id + 3 * amount + price + length(name) + length(note)) FROM bench_rows");
    const auto row = odbc::FetchRow(statement, columns);
    return static_cast<std::int64_t>((*row)[0].AsDouble()) * 1'000'000 +
           static_cast<std::int64_t>((*row)[1].AsDouble());
}

/// A connection of the components, and a bare one, to the same database.
class OdbcWriters {
public:
    explicit OdbcWriters(const std::string& connectionString) {
        connection_->SetODBCEnvironment(environment_.get());
        connection_->SetConnectionString(connectionString);
        connection_->SetAttributes({});  // Without auto-commit: the rounds end in a rollback.
        connection_->Open();
        odbc::Connect(bare_, connectionString);
    }

    /// `first` is the key of the first new row.
    std::int64_t InsertWithComponents(int first) {
        connection_->BeginTransaction();
        const auto rows = Open();
        for (int id = first; id < first + kOdbcWrites; ++id) {
            const WrittenRow row(id);
            rows->Insert(nullptr);
            rows->SetFieldValue("id", row.Id);
            rows->SetFieldValue("amount", row.Amount);
            rows->SetFieldValue("price", row.Price);
            rows->SetFieldValue("name", row.Name);
            rows->SetFieldValue("note", row.Note);
            rows->Applychanges();
        }
        return Finish();
    }

    std::int64_t InsertDirectly(int first) {
        odbc::SetAutoCommit(bare_, false);
        const odbc::OwnedHandle statement(SQL_HANDLE_STMT, bare_);
        statement.Check(SQLPrepare(
            statement, odbc::AsSqlText("INSERT INTO bench_rows (id, amount, price, name, note) VALUES (?, ?, ?, ?, ?)"),
            SQL_NTS));
        SQLINTEGER id = 0, amount = 0;
        double price = 0;
        char name[41] = {}, note[41] = {};
        SQLLEN lengths[5] = {0, 0, 0, SQL_NTS, SQL_NTS};
        SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, &lengths[0]);
        SQLBindParameter(statement, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &amount, 0, &lengths[1]);
        SQLBindParameter(statement, 3, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &price, 0, &lengths[2]);
        SQLBindParameter(statement, 4, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 40, 0, name, sizeof name, &lengths[3]);
        SQLBindParameter(statement, 5, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 40, 0, note, sizeof note, &lengths[4]);
        for (int key = first; key < first + kOdbcWrites; ++key) {
            const WrittenRow row(key);
            id = row.Id;
            amount = row.Amount;
            price = row.Price;
            std::snprintf(name, sizeof name, "%s", row.Name.c_str());
            std::snprintf(note, sizeof note, "%s", row.Note.c_str());
            statement.Check(SQLExecute(statement));
        }
        return FinishDirectly();
    }

    /// Sets the amount of every row, in the order of their keys, to `amount` plus the key.
    std::int64_t UpdateWithComponents(int amount) {
        connection_->BeginTransaction();
        const auto rows = Open(" ORDER BY id");
        for (rows->MoveToFirst(); rows->ODBCFetchSucess(); rows->MoveToNext()) {
            rows->SetFieldValue("amount", amount + rows->GetFieldValue("id").AsInteger());
            rows->Applychanges();
            if (rows->GetEOF()) break;
        }
        return Finish();
    }

    std::int64_t UpdateDirectly(int amount, int count) {
        odbc::SetAutoCommit(bare_, false);
        const odbc::OwnedHandle statement(SQL_HANDLE_STMT, bare_);
        statement.Check(
            SQLPrepare(statement, odbc::AsSqlText("UPDATE bench_rows SET amount = ? WHERE id = ?"), SQL_NTS));
        SQLINTEGER id = 0, value = 0;
        SQLLEN lengths[2] = {};
        SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &value, 0, &lengths[0]);
        SQLBindParameter(statement, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, &lengths[1]);
        for (id = 1; id <= count; ++id) {
            value = amount + id;
            statement.Check(SQLExecute(statement));
        }
        return FinishDirectly();
    }

private:
    Owned<TQXOdbcRecordset> Open(const std::string& order = "") {
        auto rows = New<TQXOdbcRecordset>(nullptr);
        rows->SetODBCConnection(connection_.get());
        rows->GetSQL().GetSQLText().SetText(kOdbcSelect + order);
        rows->Open();
        return rows;
    }

    std::int64_t Finish() {
        const std::int64_t checksum = TableChecksum(connection_->OdbcHandleValue());
        connection_->RollbackTransaction();
        return checksum;
    }

    std::int64_t FinishDirectly() {
        const std::int64_t checksum = TableChecksum(bare_);
        odbc::EndTransaction(bare_, SQL_ROLLBACK);
        odbc::SetAutoCommit(bare_, true);
        return checksum;
    }

    Owned<TQXOdbcEnvironment> environment_ = New<TQXOdbcEnvironment>(nullptr);
    Owned<TQXOdbcConnection> connection_ = New<TQXOdbcConnection>(nullptr);
    odbc::OwnedHandle bare_environment_{SQL_HANDLE_ENV};
    odbc::OwnedHandle bare_{SQL_HANDLE_DBC, bare_environment_};
};

/// Inserts behind 1,000 rows that the table has already.
inline int RunOdbcInsert(const std::string& connectionString) {
    MakeOdbcTable(connectionString, 1000);
    OdbcWriters writers(connectionString);
    return PrintRatio([&] { return writers.InsertWithComponents(1001); }, [&] { return writers.InsertDirectly(1001); });
}

inline int RunOdbcUpdate(const std::string& connectionString) {
    MakeOdbcTable(connectionString, kOdbcWrites);
    OdbcWriters writers(connectionString);
    return PrintRatio([&] { return writers.UpdateWithComponents(5); },
                      [&] { return writers.UpdateDirectly(5, kOdbcWrites); });
}

}  // namespace qx::bench
