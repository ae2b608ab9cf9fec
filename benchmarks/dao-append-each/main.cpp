// 2,000 appends through a DAO dataset, each committed on its own, over bare SQLite committing each row.

#include "benchmarks/support/dao_append.h"

int main() { return qx::bench::DaoAppend(false).Run(); }
