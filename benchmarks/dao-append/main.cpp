// 2,000 appends through a DAO dataset in one transaction, over bare SQLite inserting the same rows in one.

#include "benchmarks/support/dao_append.h"

int main() { return qx::bench::DaoAppend(true).Run(); }
