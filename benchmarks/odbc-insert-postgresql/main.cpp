// Inserts 10,000 rows into a throw-away PostgreSQL server in one transaction through a recordset, against one
// prepared INSERT.

#include "benchmarks/support/odbc_write.h"
#include "tests/support/database_server.h"

int main() {
    const qx::test::DatabaseServer server(qx::test::Dbms::PostgreSql);
    return qx::bench::RunOdbcInsert(server.ConnectionString());
}
