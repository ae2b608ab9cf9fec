/*
 * Fills a table through plain ODBC, then times two ways of reading it that must arrive at the same
 * sum. RunOdbcRead makes the table once and hands both readers to PrintRatio, which compares their
 * checksums in each round. Either reader opens its own environment and connection, so connecting
 * is part of the measured time. The two depend on the column order of kOdbcSelect and must add up
 * the same parts of a row.
 */
#pragma once

// Reads a table of 200,000 rows forward with the components, and with a bare SQLBindCol and SQLFetch loop.
// `MakeOdbcTable` makes such a table of any size: two integers, a double and two short texts a row.

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <string>

#include "benchmarks/support/ratio.h"
#include "odbc/recordset.h"
#include "platform/odbc/results.h"
#include "platform/rtl/text/format.h"

namespace qx::bench {

inline constexpr int kOdbcRows = 200'000;
// Both readers address these columns by position, 1 to 5, so a change of the order here has to be
// followed in both.
inline constexpr char kOdbcSelect[] = "SELECT id, amount, price, name, note FROM bench_rows";

inline void MakeOdbcTable(const std::string& connectionString, int count = kOdbcRows) {
    const odbc::OwnedHandle environment(SQL_HANDLE_ENV);
    const odbc::OwnedHandle connection(SQL_HANDLE_DBC, environment);
    odbc::Connect(connection, connectionString);
    // Every command gets a temporary statement handle, gone before the next command starts.
    const auto run = [&](const std::string& sql) {
        odbc::Execute(odbc::OwnedHandle(SQL_HANDLE_STMT, connection), sql);
    };
    run("DROP TABLE IF EXISTS bench_rows");
    run("CREATE TABLE bench_rows (id INTEGER PRIMARY KEY, amount INTEGER, price DOUBLE PRECISION, "
        "name VARCHAR(40), note VARCHAR(40))");
    // Switched off after the table is made, so that the inserts form one transaction, which the
    // commit at the end makes lasting.
    odbc::SetAutoCommit(connection, false);
    // One INSERT carries 1,000 rows: 200,000 rows take 200 statements. Batches are always full, so
    // count is meant to be a multiple of 1,000.
    for (int first = 1; first <= count; first += 1000) {
        std::string values;
        // Row 978 becomes (978, 1, 978.25, 'name 978', 'a note on row 978'). A quarter is exact in
        // binary, so the price loses nothing as a double.
        for (int id = first; id < first + 1000; ++id)
            values += Format("%s(%d, %d, %d.25, 'name %d', 'a note on row %d')", values.empty() ? "" : ",", id,
                             id % 977, id, id, id);
        run("INSERT INTO bench_rows VALUES " + values);
    }
    odbc::EndTransaction(connection, SQL_COMMIT);
}

inline std::int64_t ReadWithComponents(const std::string& connectionString) {
    const auto environment = New<TQXOdbcEnvironment>(nullptr);
    const auto connection = New<TQXOdbcConnection>(nullptr);
    connection->SetODBCEnvironment(environment.get());
    connection->SetConnectionString(connectionString);
    const auto rows = New<TQXOdbcRecordset>(nullptr);
    rows->SetODBCConnection(connection.get());
    rows->GetSQL().GetSQLText().SetText(kOdbcSelect);
    rows->SetSimplestConfiguration();
    rows->Open();
    std::int64_t sum = 0;
    // The first row is read without a move before it, so Open has to leave the recordset standing
    // on it.
    for (; rows->ODBCFetchSucess(); rows->MoveToNext()) {
        sum += rows->GetFieldValue(1).AsInt64() + rows->GetFieldValue(2).AsInt64();
        // The price is cut to a whole number before it is added, exactly as in ReadDirectly. Row
        // 978 adds 978 + 1 + 978 + 8 + 17 = 1982 in all.
        sum += static_cast<std::int64_t>(rows->GetFieldValue(3).AsDouble());
        sum += std::ssize(rows->GetFieldValue(4).Text()) + std::ssize(rows->GetFieldValue(5).Text());
    }
    return sum;
}

inline std::int64_t ReadDirectly(const std::string& connectionString) {
    const odbc::OwnedHandle environment(SQL_HANDLE_ENV);
    const odbc::OwnedHandle connection(SQL_HANDLE_DBC, environment);
    odbc::Connect(connection, connectionString);
    const odbc::OwnedHandle statement(SQL_HANDLE_STMT, connection);
    SQLINTEGER id = 0, amount = 0;
    double price = 0;
    // 40 characters, the width of the columns, and the terminating zero.
    char name[41] = {}, note[41] = {};
    SQLLEN lengths[5] = {};
    // Binding stores the addresses, and each SQLFetch writes through them, so these variables must
    // outlive the last fetch.
    SQLBindCol(statement, 1, SQL_C_SLONG, &id, 0, &lengths[0]);
    SQLBindCol(statement, 2, SQL_C_SLONG, &amount, 0, &lengths[1]);
    SQLBindCol(statement, 3, SQL_C_DOUBLE, &price, 0, &lengths[2]);
    SQLBindCol(statement, 4, SQL_C_CHAR, name, sizeof name, &lengths[3]);
    SQLBindCol(statement, 5, SQL_C_CHAR, note, sizeof note, &lengths[4]);
    statement.Check(SQLExecDirect(statement, odbc::AsSqlText(kOdbcSelect), SQL_NTS));
    std::int64_t sum = 0;
    while (SQL_SUCCEEDED(SQLFetch(statement))) {
        sum += id + amount + static_cast<std::int64_t>(price);
        // Building a std::string from each text makes the copy part of this side's time too.
        sum += std::ssize(std::string(name, std::strlen(name))) + std::ssize(std::string(note, std::strlen(note)));
    }
    return sum;
}

inline int RunOdbcRead(const std::string& connectionString) {
    MakeOdbcTable(connectionString);
    return PrintRatio([&] { return ReadWithComponents(connectionString); },
                      [&] { return ReadDirectly(connectionString); });
}

}  // namespace qx::bench
