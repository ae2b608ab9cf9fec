#pragma once

#include <optional>

#include "platform/odbc/handles.h"
#include "platform/rtl/variant.h"

// Statements and their results, as variants: Null, varBoolean, varInt64, varDouble, varDate, bytes or text. Decimal
// numbers travel as texts, which keeps all their digits.

namespace qx::odbc {

using Values = std::vector<Variant>;

struct ColumnInfo {
    std::string Name;
    SQLSMALLINT Type = SQL_VARCHAR;
    SQLULEN Size = 0;
    SQLSMALLINT Digits = 0;
    bool Nullable = true;
    bool AutoIncrement = false;
};

struct Argument {
    Variant Value;
    /// Of the column that it is meant for; by default, what suits the value.
    SQLSMALLINT Type = SQL_UNKNOWN_TYPE;
    /// In place of `Value`, one that the caller keeps while the statement runs: a long value is not copied.
    const Variant* Borrowed = nullptr;

    const Variant& Given() const { return Borrowed ? *Borrowed : Value; }
};

/// Binds the arguments to the "?" of the statement, and runs it. Answers the number of rows that it changed.
SQLLEN Execute(SQLHSTMT statement, const std::string& sql, const std::vector<Argument>& arguments = {});

/// A statement that the data source has prepared once, to run again with new arguments.
class PreparedStatement {
public:
    PreparedStatement(SQLHDBC connection, const std::string& sql, int queryTimeout = 0);
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;
    ~PreparedStatement();

    /// Binds the arguments to the "?" and runs it; then reads all rows of its result into `rows`, when given. Answers
    /// the number of rows that it changed.
    SQLLEN Execute(const std::vector<Argument>& arguments, std::vector<Values>* rows = nullptr,
                   const std::vector<ColumnInfo>* columns = nullptr);

private:
    struct Parameter;

    void Bind(const std::vector<Argument>& arguments);

    OwnedHandle statement_;
    // A parameter stays bound from one run to the next while its value takes the same form.
    std::vector<Parameter> parameters_;
};

/// Empty for a statement without a result.
std::vector<ColumnInfo> DescribeColumns(SQLHSTMT statement);
/// The next row, long values included; nothing at the end. No column may be bound.
std::optional<Values> FetchRow(SQLHSTMT statement, const std::vector<ColumnInfo>& columns);
/// All the rows that remain.
std::vector<Values> FetchRows(SQLHSTMT statement, const std::vector<ColumnInfo>& columns);

/// "yyyy-mm-dd hh:nn:ss", with milliseconds if there are any; for SQL_TYPE_DATE and SQL_TYPE_TIME, that half.
std::string DateTimeText(TDateTime value, SQLSMALLINT type = SQL_TYPE_TIMESTAMP);

}  // namespace qx::odbc
