/*
 * Runs statements through ODBC and turns what they return into variants. An Argument becomes a
 * BoundArgument, which settles the C type, the SQL type and the bytes that the driver reads.
 * Execute binds for a single run and unbinds afterwards, while PreparedStatement keeps its
 * Parameter objects bound and binds again just those whose form or place has changed. Results go
 * the other way: DescribeColumns gives the column types, and FetchRow uses them to choose how
 * ReadValue gets a value from SQLGetData. The memory behind a binding has to stay in place until
 * the statement has run.
 */
#include "platform/odbc/results.h"

#include <algorithm>
#include <deque>
#include <functional>

#include "platform/rtl/scope.h"
#include "platform/rtl/text/format.h"

namespace qx::odbc {
namespace {

constexpr std::size_t kFirstPieceSize = 256;
// Above this many bytes a value is bound as one of the LONG types, and a prepared statement reads
// it from the caller's memory instead of copying it.
constexpr std::size_t kLongestShortValue = 4000;

bool CheckStatement(SQLRETURN result, SQLHSTMT statement, std::string_view function) {
    return Check(result, SQL_HANDLE_STMT, statement, function);
}

// The sign is written apart from the digits: for -0.5 the whole part is 0, and its minus would be
// lost. The size is worked out unsigned, so that the lowest 64-bit amount can be negated without
// overflow.
std::string AmountText(Currency value) {
    const auto scaled = static_cast<std::uint64_t>(value.Scaled);
    const std::uint64_t size = value.Scaled < 0 ? 0 - scaled : scaled;
    return Format("%s%d.%.4d", value.Scaled < 0 ? "-" : "", size / Currency::kScale, size % Currency::kScale);
}

/// What a driver reads while it runs a statement. Text and bytes stay where the argument has them, so that a long
/// value is not copied.
struct BoundArgument {
    // For text and bytes the view points into the argument's variant, for other values into
    // `converted`. The argument must therefore outlive this object.
    explicit BoundArgument(const Argument& argument) {
        const Variant& value = argument.Given();
        // Keeps the raw bytes of a number in `converted`, in the very form that the driver expects
        // for the C type.
        const auto keep = [&](auto number, SQLSMALLINT asC, SQLSMALLINT asSql) {
            converted.assign(reinterpret_cast<const char*>(&number), sizeof number);
            cType = asC;
            sqlType = asSql;
        };
        if (value.IsNullOrEmpty()) {
            // A null has no type of its own, so it goes under the type of its column when that is
            // known, and as VARCHAR otherwise.
            sqlType = argument.Type == SQL_UNKNOWN_TYPE ? SQLSMALLINT{SQL_VARCHAR} : argument.Type;
        } else if (value.Type() == varBoolean) {
            keep(static_cast<SQLCHAR>(value.AsBoolean()), SQL_C_BIT, SQL_BIT);
        } else if (value.IsInteger()) {
            keep(value.AsInt64(), SQL_C_SBIGINT, SQL_BIGINT);
        } else if (value.Type() == varCurrency) {
            // Currency is asked for before IsNumber, so that an amount goes as exact decimal text
            // and not as a double.
            converted = AmountText(value.AsCurrency());
        } else if (value.IsNumber()) {
            keep(value.AsDouble(), SQL_C_DOUBLE, SQL_DOUBLE);
        } else if (value.Type() == varDate) {
            converted = DateTimeText(value.AsDateTime(), argument.Type);
        } else {
            bytes = value.Text();
            const bool isLong = bytes.size() > kLongestShortValue;
            if (value.IsBytes()) cType = SQL_C_BINARY;
            sqlType = value.IsBytes() ? (isLong ? SQL_LONGVARBINARY : SQL_VARBINARY)
                                      : (isLong ? SQL_LONGVARCHAR : SQL_VARCHAR);
        }
        // The view is taken when `converted` has its final contents, since an assignment may move
        // them.
        if (!value.IsText() && !value.IsBytes()) bytes = converted;
        length = value.IsNullOrEmpty() ? SQL_NULL_DATA : static_cast<SQLLEN>(bytes.size());
    }
    // A copy would have a view into the `converted` of the object it was copied from.
    BoundArgument(const BoundArgument&) = delete;
    BoundArgument& operator=(const BoundArgument&) = delete;

    std::string converted;
    std::string_view bytes;
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLLEN length = 0;
};

/// Checks the result of running the statement through `function`, and answers the number of rows that it changed.
SQLLEN RowsChanged(SQLRETURN result, SQLHSTMT statement, std::string_view function) {
    SQLLEN count = 0;
    if (CheckStatement(result, statement, function)) SQLRowCount(statement, &count);
    // Drivers answer -1 when they do not know the count, and a statement that found no row skips
    // SQLRowCount; both come out as 0.
    return std::max<SQLLEN>(count, 0);
}

/// Binds the arguments to the "?" of the statement while `run` runs it through `function`, and answers the number of
/// rows that it changed.
SQLLEN RunBound(SQLHSTMT statement, const std::vector<Argument>& arguments, std::string_view function,
                const std::function<SQLRETURN()>& run) {
    std::deque<BoundArgument> bound;  // Keeps them in place: a driver holds their addresses.
    // Declared after `bound`, so it runs first: the driver lets go of the addresses before the
    // values are destroyed, also when binding or running throws.
    const ScopeExit unbind([&] { SQLFreeStmt(statement, SQL_RESET_PARAMS); });
    for (SQLUSMALLINT number = 1; const Argument& argument : arguments) {
        BoundArgument& value = bound.emplace_back(argument);
        const std::size_t size = value.bytes.size();
        CheckStatement(SQLBindParameter(statement, number++, SQL_PARAM_INPUT, value.cType, value.sqlType,
                                        std::max<SQLULEN>(size, 1), 0, const_cast<char*>(value.bytes.data()),
                                        static_cast<SQLLEN>(size), &value.length),
                       statement, "SQLBindParameter");
    }
    return RowsChanged(run(), statement, function);
}

// T must be the C structure that belongs to cType, as the driver writes it without looking at the
// size given. The length tells a null from a zero.
template <class T, class Convert>
Variant ReadFixed(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, Convert convert) {
    T value{};
    SQLLEN length = 0;
    CheckStatement(SQLGetData(statement, column, cType, &value, sizeof value, &length), statement, "SQLGetData");
    return length == SQL_NULL_DATA ? Variant(Null) : Variant(convert(value));
}

// Reads a value of any length by calling SQLGetData until nothing is left. For 1000 bytes the
// first call fills 256 and reports 1000 left; the second asks for the other 744, reports 744, and
// the loop ends.
Variant ReadPieces(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType) {
    // The driver ends text with a zero within the room it is given, so one byte more is offered
    // for text and none for binary.
    const std::size_t terminator = cType == SQL_C_CHAR;
    // Most values fit the first piece: read there, and keep only what the value needs.
    char first[kFirstPieceSize + 1];
    SQLLEN left = 0;
    bool found = CheckStatement(
        SQLGetData(statement, column, cType, first, static_cast<SQLLEN>(kFirstPieceSize + terminator), &left),
        statement, "SQLGetData");
    if (left == SQL_NULL_DATA) return Null;
    std::size_t room = kFirstPieceSize;
    // When the driver cannot tell the total, three times the room is assumed to be left. This
    // forces another round with twice the room: 256, 512, 1024 and so on, until a call reports a
    // real length.
    std::size_t rest = !found ? 0 : left != SQL_NO_TOTAL ? static_cast<std::size_t>(left) : 3 * room;
    std::string bytes(first, std::min(rest, room));
    while (rest > room) {
        room = rest - room;
        const std::size_t start = bytes.size();
        // The terminator lands in the extra byte, which the resize after the read cuts off again.
        bytes.resize(start + room + terminator);
        found = CheckStatement(
            SQLGetData(statement, column, cType, &bytes[start], static_cast<SQLLEN>(room + terminator), &left),
            statement, "SQLGetData");
        rest = !found ? 0 : left != SQL_NO_TOTAL ? static_cast<std::size_t>(left) : 3 * room;
        bytes.resize(start + std::min(rest, room));
    }
    return terminator ? Variant(std::move(bytes)) : Variant::Bytes(std::move(bytes));
}

// The fraction counts billionths of a second, so dividing by a million gives milliseconds:
// 250,000,000 becomes 250. A date that cannot be encoded becomes the zero date, and the time of
// day is kept.
TDateTime FromTimestamp(const SQL_TIMESTAMP_STRUCT& stamp) {
    // Some servers hold a "zero date", which is no day at all.
    return ComposeDateTime(
        TryEncodeDate(stamp.year, stamp.month, stamp.day).value_or(TDateTime()),
        EncodeTime(stamp.hour, stamp.minute, stamp.second, static_cast<int>(stamp.fraction / 1'000'000)));
}

// Types are brought down to a few: whole numbers as 64 bits, dates as timestamps. Types not
// listed, decimals among them, are read as text, which loses no digits.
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

// Types other than date and time get both halves, SQL_UNKNOWN_TYPE included, which is what an
// argument has by default.
std::string DateTimeText(TDateTime value, SQLSMALLINT type) {
    const auto [year, month, day] = DecodeDate(value);
    const auto [hour, minute, second, milliSecond] = DecodeTime(value);
    const std::string date = Format("%.4d-%.2d-%.2d", year, month, day);
    const std::string time =
        Format(milliSecond == 0 ? "%.2d:%.2d:%.2d" : "%.2d:%.2d:%.2d.%.3d", hour, minute, second, milliSecond);
    return type == SQL_TYPE_DATE ? date : type == SQL_TYPE_TIME ? time : date + " " + time;
}

SQLLEN Execute(SQLHSTMT statement, const std::string& sql, const std::vector<Argument>& arguments) {
    return RunBound(statement, arguments, "SQLExecDirect",
                    [&] { return SQLExecDirect(statement, AsSqlText(sql), SQL_NTS); });
}

/// A bound "?" of a prepared statement, and the value that the driver reads from it at each run.
struct PreparedStatement::Parameter {
    /// Whether the binding must be made again for `value`, which then lies where the binding points.
    bool Take(const BoundArgument& value) {
        // The binding points to this member, so storing the new length is enough for the driver to
        // see it at the next run.
        length = value.length;
        const bool isLong = value.bytes.size() > kLongestShortValue;
        const char* data = value.bytes.data();
        if (!isLong) {
            // A short value is copied into room of its own, which stays where it is while the values fit it.
            kept.assign(value.bytes);
            data = kept.data();
        }
        // Short values declare the same column size whatever their length. A text of 5 bytes after
        // one of 8 thus needs no new binding, as long as the types and the room of `kept` stay the
        // same.
        const SQLULEN size = isLong ? value.bytes.size() : kLongestShortValue;
        const auto room = static_cast<SQLLEN>(isLong ? value.bytes.size() : kept.capacity());
        // The SQLite driver takes the length of a binary value when it is bound, not when it runs.
        const bool same = cType == value.cType && sqlType == value.sqlType && columnSize == size && bound == data &&
                          boundRoom == room && (cType != SQL_C_BINARY || boundLength == length);
        cType = value.cType;
        sqlType = value.sqlType;
        columnSize = size;
        bound = data;
        boundRoom = room;
        boundLength = length;
        // A long value is the caller's, which is gone after the run: the next run binds again.
        borrowed = isLong;
        return !same;
    }

    SQLSMALLINT cType = 0;
    SQLSMALLINT sqlType = 0;
    SQLULEN columnSize = 0;
    const char* bound = nullptr;
    SQLLEN boundRoom = 0;
    SQLLEN boundLength = 0;
    bool borrowed = false;
    SQLLEN length = 0;
    std::string kept;
};

PreparedStatement::PreparedStatement(SQLHDBC connection, const std::string& sql, int queryTimeout)
    : statement_(SQL_HANDLE_STMT, connection) {
    // The result is not checked, so a driver that knows no timeout can still prepare the
    // statement.
    if (queryTimeout > 0) SQLSetStmtAttr(statement_, SQL_ATTR_QUERY_TIMEOUT, AsAttribute(queryTimeout), 0);
    statement_.Check(SQLPrepare(statement_, AsSqlText(sql), static_cast<SQLINTEGER>(sql.size())), "SQLPrepare");
}

// Defined here because the vector's elements must be a complete type when they are destroyed.
PreparedStatement::~PreparedStatement() = default;

void PreparedStatement::Bind(const std::vector<Argument>& arguments) {
    if (parameters_.size() != arguments.size()) {
        // The old bindings point into the parameters, so the driver drops them before those are
        // destroyed.
        SQLFreeStmt(statement_, SQL_RESET_PARAMS);
        parameters_.clear();
        parameters_.resize(arguments.size());  // Never again: the driver holds their addresses.
    }
    for (SQLUSMALLINT number = 1; const Argument& argument : arguments) {
        Parameter& parameter = parameters_[number - 1];
        // This object lasts for one turn of the loop. That is enough: Take copies short values,
        // and a long one is viewed in the caller's variant, not in here.
        const BoundArgument value(argument);
        if (parameter.Take(value)) {
            CheckStatement(SQLBindParameter(statement_, number, SQL_PARAM_INPUT, parameter.cType, parameter.sqlType,
                                            parameter.columnSize, 0, const_cast<char*>(parameter.bound),
                                            parameter.boundRoom, &parameter.length),
                           statement_, "SQLBindParameter");
        }
        ++number;
    }
}

// Binds, runs and reads the rows, in that order. `columns` must be given whenever `rows` is.
SQLLEN PreparedStatement::Execute(const std::vector<Argument>& arguments, std::vector<Values>* rows,
                                  const std::vector<ColumnInfo>* columns) {
    // Closing the cursor lets the statement run again and leaves the bindings as they are. The
    // pointers to long values are forgotten, so that a new value at the same address is not taken
    // for one already bound.
    const ScopeExit close([&] {
        SQLFreeStmt(statement_, SQL_CLOSE);
        for (Parameter& parameter : parameters_)
            if (parameter.borrowed) parameter.bound = nullptr;
    });
    try {
        Bind(arguments);
    } catch (...) {
        // Take has noted the new form before the driver accepted it. With no parameters left, the
        // sizes differ at the next run, and Bind starts from a reset.
        parameters_.clear();  // Bound anew at the next run.
        throw;
    }
    const SQLLEN count = RowsChanged(SQLExecute(statement_), statement_, "SQLExecute");
    if (rows) *rows = FetchRows(statement_, *columns);
    return count;
}

std::vector<ColumnInfo> DescribeColumns(SQLHSTMT statement) {
    SQLSMALLINT count = 0;
    CheckStatement(SQLNumResultCols(statement, &count), statement, "SQLNumResultCols");
    std::vector<ColumnInfo> columns(count);
    for (SQLUSMALLINT number = 1; ColumnInfo & column : columns) {
        // The buffer starts as zeros and its last byte is withheld from the driver, so the name
        // ends in a zero even when it is cut.
        SQLCHAR name[1024] = {};
        SQLSMALLINT length = 0;
        SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
        SQLLEN automatic = 0;
        CheckStatement(SQLDescribeCol(statement, number, name, sizeof name - 1, &length, &column.Type, &column.Size,
                                      &column.Digits, &nullable),
                       statement, "SQLDescribeCol");
        // Not checked: where the driver cannot answer, the column counts as not automatic.
        SQLColAttribute(statement, number++, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &automatic);
        column.Name = reinterpret_cast<const char*>(name);
        column.Nullable = nullable != SQL_NO_NULLS;
        column.AutoIncrement = automatic == SQL_TRUE;
    }
    return columns;
}

// Columns are read once each and from left to right, since many drivers let SQLGetData move
// forward only.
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
