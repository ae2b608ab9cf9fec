#include "platform/odbc/results.h"

#include <algorithm>
#include <functional>

#include "platform/rtl/scope.h"
#include "platform/rtl/text/format.h"

namespace qx::odbc {
namespace {

constexpr std::size_t kFirstPieceSize = 256;
constexpr std::size_t kLongestShortValue = 4000;

bool CheckStatement(SQLRETURN result, SQLHSTMT statement, std::string_view function) {
    return Check(result, SQL_HANDLE_STMT, statement, function);
}

std::string AmountText(Currency value) {
    const auto scaled = static_cast<std::uint64_t>(value.Scaled);
    const std::uint64_t size = value.Scaled < 0 ? 0 - scaled : scaled;
    return Format("%s%d.%.4d", value.Scaled < 0 ? "-" : "", size / Currency::kScale, size % Currency::kScale);
}

/// What a driver reads while it runs a statement.
struct BoundArgument {
    explicit BoundArgument(const Argument& argument) {
        const Variant& value = argument.Value;
        const auto keep = [&](auto number, SQLSMALLINT asC, SQLSMALLINT asSql) {
            bytes.assign(reinterpret_cast<const char*>(&number), sizeof number);
            cType = asC;
            sqlType = asSql;
        };
        if (value.IsNullOrEmpty()) {
            sqlType = argument.Type == SQL_UNKNOWN_TYPE ? SQLSMALLINT{SQL_VARCHAR} : argument.Type;
        } else if (value.Type() == varBoolean) {
            keep(static_cast<SQLCHAR>(value.AsBoolean()), SQL_C_BIT, SQL_BIT);
        } else if (value.IsInteger()) {
            keep(value.AsInt64(), SQL_C_SBIGINT, SQL_BIGINT);
        } else if (value.Type() == varCurrency) {
            bytes = AmountText(value.AsCurrency());
        } else if (value.IsNumber()) {
            keep(value.AsDouble(), SQL_C_DOUBLE, SQL_DOUBLE);
        } else if (value.Type() == varDate) {
            bytes = DateTimeText(value.AsDateTime(), argument.Type);
        } else {
            bytes = value.Text();
            const bool isLong = bytes.size() > kLongestShortValue;
            if (value.IsBytes()) cType = SQL_C_BINARY;
            sqlType = value.IsBytes() ? (isLong ? SQL_LONGVARBINARY : SQL_VARBINARY)
                                      : (isLong ? SQL_LONGVARCHAR : SQL_VARCHAR);
        }
        length = value.IsNullOrEmpty() ? SQL_NULL_DATA : static_cast<SQLLEN>(bytes.size());
    }

    std::string bytes;
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLLEN length = 0;
};

template <class T, class Convert>
Variant ReadFixed(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, Convert convert) {
    T value{};
    SQLLEN length = 0;
    CheckStatement(SQLGetData(statement, column, cType, &value, sizeof value, &length), statement, "SQLGetData");
    return length == SQL_NULL_DATA ? Variant(Null) : Variant(convert(value));
}

Variant ReadPieces(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType) {
    const std::size_t terminator = cType == SQL_C_CHAR;
    // Most values fit the first piece: read there, and keep only what the value needs.
    char first[kFirstPieceSize + 1];
    SQLLEN left = 0;
    bool found = CheckStatement(
        SQLGetData(statement, column, cType, first, static_cast<SQLLEN>(kFirstPieceSize + terminator), &left),
        statement, "SQLGetData");
    if (left == SQL_NULL_DATA) return Null;
    std::size_t room = kFirstPieceSize;
    std::size_t rest = !found ? 0 : left != SQL_NO_TOTAL ? static_cast<std::size_t>(left) : 3 * room;
    std::string bytes(first, std::min(rest, room));
    while (rest > room) {
        room = rest - room;
        const std::size_t start = bytes.size();
        bytes.resize(start + room + terminator);
        found = CheckStatement(
            SQLGetData(statement, column, cType, &bytes[start], static_cast<SQLLEN>(room + terminator), &left),
            statement, "SQLGetData");
        rest = !found ? 0 : left != SQL_NO_TOTAL ? static_cast<std::size_t>(left) : 3 * room;
        bytes.resize(start + std::min(rest, room));
    }
    return terminator ? Variant(std::move(bytes)) : Variant::Bytes(std::move(bytes));
}

TDateTime FromTimestamp(const SQL_TIMESTAMP_STRUCT& stamp) {
    // Some servers hold a "zero date", which is no day at all.
    return ComposeDateTime(
        TryEncodeDate(stamp.year, stamp.month, stamp.day).value_or(TDateTime()),
        EncodeTime(stamp.hour, stamp.minute, stamp.second, static_cast<int>(stamp.fraction / 1'000'000)));
}

Variant ReadValue(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT type) {
    switch (type) {
        case SQL_BIT: return ReadFixed<SQLCHAR>(statement, column, SQL_C_BIT, [](SQLCHAR bit) { return bit != 0; });
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT: return ReadFixed<std::int64_t>(statement, column, SQL_C_SBIGINT, std::identity());
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE: return ReadFixed<double>(statement, column, SQL_C_DOUBLE, std::identity());
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
            return ReadFixed<SQL_TIMESTAMP_STRUCT>(statement, column, SQL_C_TYPE_TIMESTAMP, FromTimestamp);
        case SQL_TYPE_TIME:
            return ReadFixed<SQL_TIME_STRUCT>(statement, column, SQL_C_TYPE_TIME, [](auto time) {
                return EncodeTime(time.hour, time.minute, time.second);
            });
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY: return ReadPieces(statement, column, SQL_C_BINARY);
        default: return ReadPieces(statement, column, SQL_C_CHAR);
    }
}

}  // namespace

std::string DateTimeText(TDateTime value, SQLSMALLINT type) {
    const auto [year, month, day] = DecodeDate(value);
    const auto [hour, minute, second, milliSecond] = DecodeTime(value);
    const std::string date = Format("%.4d-%.2d-%.2d", year, month, day);
    const std::string time =
        Format(milliSecond == 0 ? "%.2d:%.2d:%.2d" : "%.2d:%.2d:%.2d.%.3d", hour, minute, second, milliSecond);
    return type == SQL_TYPE_DATE ? date : type == SQL_TYPE_TIME ? time : date + " " + time;
}

SQLLEN Execute(SQLHSTMT statement, const std::string& sql, const std::vector<Argument>& arguments) {
    std::vector<BoundArgument> bound(arguments.begin(), arguments.end());
    const ScopeExit unbind([&] { SQLFreeStmt(statement, SQL_RESET_PARAMS); });
    for (SQLUSMALLINT number = 1; BoundArgument & argument : bound) {
        const std::size_t size = argument.bytes.size();
        CheckStatement(SQLBindParameter(statement, number++, SQL_PARAM_INPUT, argument.cType, argument.sqlType,
                                        std::max<SQLULEN>(size, 1), 0, argument.bytes.data(), static_cast<SQLLEN>(size),
                                        &argument.length),
                       statement, "SQLBindParameter");
    }
    SQLLEN count = 0;
    if (CheckStatement(SQLExecDirect(statement, AsSqlText(sql), SQL_NTS), statement, "SQLExecDirect"))
        SQLRowCount(statement, &count);
    return std::max<SQLLEN>(count, 0);
}

std::vector<ColumnInfo> DescribeColumns(SQLHSTMT statement) {
    SQLSMALLINT count = 0;
    CheckStatement(SQLNumResultCols(statement, &count), statement, "SQLNumResultCols");
    std::vector<ColumnInfo> columns(count);
    for (SQLUSMALLINT number = 1; ColumnInfo & column : columns) {
        SQLCHAR name[1024] = {};
        SQLSMALLINT length = 0;
        SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
        SQLLEN automatic = 0;
        CheckStatement(SQLDescribeCol(statement, number, name, sizeof name - 1, &length, &column.Type, &column.Size,
                                      &column.Digits, &nullable),
                       statement, "SQLDescribeCol");
        SQLColAttribute(statement, number++, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &automatic);
        column.Name = reinterpret_cast<const char*>(name);
        column.Nullable = nullable != SQL_NO_NULLS;
        column.AutoIncrement = automatic == SQL_TRUE;
    }
    return columns;
}

std::optional<Values> FetchRow(SQLHSTMT statement, const std::vector<ColumnInfo>& columns) {
    if (!CheckStatement(SQLFetch(statement), statement, "SQLFetch")) return std::nullopt;
    Values row;
    row.reserve(columns.size());
    for (SQLUSMALLINT number = 1; const ColumnInfo& column : columns)
        row.push_back(ReadValue(statement, number++, column.Type));
    return row;
}

std::vector<Values> FetchRows(SQLHSTMT statement, const std::vector<ColumnInfo>& columns) {
    std::vector<Values> rows;
    while (auto row = FetchRow(statement, columns)) rows.push_back(std::move(*row));
    return rows;
}

}  // namespace qx::odbc
