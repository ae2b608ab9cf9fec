// Reads 200,000 rows from a throw-away PostgreSQL server forward, against a bare ODBC loop.

#include "benchmarks/support/odbc_read.h"
#include "tests/support/database_server.h"

int main() {
    const qx::test::DatabaseServer server(qx::test::Dbms::PostgreSql);
    return qx::bench::RunOdbcRead(server.ConnectionString());
}
