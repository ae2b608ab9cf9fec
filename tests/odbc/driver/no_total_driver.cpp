// An ODBC driver with one result, whatever the statement: one row of an id and a long binary value, whose pieces
// SQLGetData hands out without telling how much remains (SQL_NO_TOTAL).

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// What the driver remembers for one statement handle. SQLExecDirect resets it, SQLFetch moves the
// row, and SQLGetData advances sent.
struct Statement {
    bool executed = false;
    int row = 0;  // 1 on the row, 2 after it.
    // Bytes of the long value already handed out on this row, which is where the next SQLGetData
    // call goes on.
    std::size_t sent = 0;
    // The caller's own memory, kept from SQLBindCol and written by SQLFetch, so it has to stay
    // valid until the fetch.
    SQLPOINTER idTarget = nullptr;
    SQLLEN* idIndicator = nullptr;
};

// Reports the full length even when the text is cut, so the caller can tell. "NoTotal" with a size
// of 4 stores "NoT" and a terminator but reports 7. Either pointer may be null.
void CopyText(const char* text, SQLCHAR* target, SQLSMALLINT size, SQLSMALLINT* length) {
    const auto count = static_cast<SQLSMALLINT>(std::strlen(text));
    if (length) *length = count;
    if (target && size > 0) {
        const auto copied = std::min<SQLSMALLINT>(count, size - 1);
        std::memcpy(target, text, copied);
        target[copied] = 0;
    }
}

}  // namespace

extern "C" {

/// The value of the long column: 200,000 bytes that differ from their neighbours.
const std::string& QXNoTotalValue() {
    static const std::string value = [] {
        std::string bytes(200'000, '\0');
        // The i / 251 term keeps the pattern from repeating every 256 bytes: index 0 gives 0, but
        // index 256 gives 1792 + 1, which is 1 after the mask. A piece put in the wrong place by
        // such a step therefore shows up in a comparison.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        return bytes;
    }();
    return value;
}

// Environments and connections carry no state here, so a new int merely gives them a distinct
// handle that is not null.
SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE, SQLHANDLE* result) {
    *result = type == SQL_HANDLE_STMT ? static_cast<SQLHANDLE>(new Statement) : static_cast<SQLHANDLE>(new int(0));
    return SQL_SUCCESS;
}

// The type must be the one given at allocation, since it alone decides as what the memory is
// deleted.
SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle) {
    if (type == SQL_HANDLE_STMT) {
        delete static_cast<Statement*>(handle);
    } else {
        delete static_cast<int*>(handle);
    }
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDriverConnect(SQLHDBC, SQLHWND, SQLCHAR* in, SQLSMALLINT inLength, SQLCHAR* out,
                                   SQLSMALLINT outSize, SQLSMALLINT* outLength, SQLUSMALLINT) {
    // The text ends at its terminator when the length is SQL_NTS, and after inLength characters
    // otherwise. It is echoed unchanged as the completed connection string.
    const std::string text = inLength == SQL_NTS ? std::string(reinterpret_cast<char*>(in))
                                                 : std::string(reinterpret_cast<char*>(in), inLength);
    CopyText(text.c_str(), out, outSize, outLength);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLEndTran(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) { return SQL_SUCCESS; }
// Attributes are accepted and forgotten, so the getters below do not reflect what was set.
SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER value, SQLINTEGER, SQLINTEGER*) {
    if (value) *static_cast<SQLUINTEGER*>(value) = 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetStmtAttr(SQLHSTMT, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER, SQLINTEGER*) {
    // A row array size of 1 matches SQLFetch, which delivers a single row per call. The other
    // attributes read as 0.
    if (value) *static_cast<SQLULEN*>(value) = attribute == SQL_ATTR_ROW_ARRAY_SIZE ? 1 : 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetInfo(SQLHDBC, SQLUSMALLINT info, SQLPOINTER value, SQLSMALLINT size, SQLSMALLINT* length) {
    switch (info) {
        case SQL_DRIVER_ODBC_VER: CopyText("03.00", static_cast<SQLCHAR*>(value), size, length); break;
        case SQL_DBMS_NAME: CopyText("NoTotal", static_cast<SQLCHAR*>(value), size, length); break;
        case SQL_GETDATA_EXTENSIONS:
            *static_cast<SQLUINTEGER*>(value) = SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND | SQL_GD_BLOCK;
            break;
        default:
            // Four zero bytes serve as the number 0 as well as an empty text. With a size below 4
            // the value is left untouched.
            if (value && size >= 4) std::memset(value, 0, 4);
            if (length) *length = 4;
    }
    return SQL_SUCCESS;
}

// The statement text is ignored. The assignment replaces the whole state, including the bound id
// target, so columns have to be bound after executing.
SQLRETURN SQL_API SQLExecDirect(SQLHSTMT handle, SQLCHAR*, SQLINTEGER) {
    *static_cast<Statement*>(handle) = {.executed = true};
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT, SQLSMALLINT* count) {
    *count = 2;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT, SQLUSMALLINT column, SQLCHAR* name, SQLSMALLINT size, SQLSMALLINT* length,
                                 SQLSMALLINT* type, SQLULEN* columnSize, SQLSMALLINT* digits, SQLSMALLINT* nullable) {
    CopyText(column == 1 ? "id" : "data", name, size, length);
    if (type) *type = column == 1 ? SQL_INTEGER : SQL_LONGVARBINARY;
    // The long column declares 1,073,741,824 bytes though the value has 200,000, so the declared
    // size says nothing about the real length.
    if (columnSize) *columnSize = column == 1 ? 10 : 1 << 30;
    if (digits) *digits = 0;
    if (nullable) *nullable = SQL_NULLABLE;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLColAttribute(SQLHSTMT, SQLUSMALLINT column, SQLUSMALLINT field, SQLPOINTER, SQLSMALLINT,
                                  SQLSMALLINT*, SQLLEN* number) {
    if (number) {
        *number = field == SQL_DESC_NULLABLE       ? SQL_NULLABLE
                  : field == SQL_DESC_OCTET_LENGTH ? (column == 1 ? 4 : 1 << 30)
                                                   : 0;
    }
    return SQL_SUCCESS;
}

// Only the id's binding is kept. Binding the long column succeeds but has no effect, so its value
// can be had through SQLGetData alone.
SQLRETURN SQL_API SQLBindCol(SQLHSTMT handle, SQLUSMALLINT column, SQLSMALLINT, SQLPOINTER target, SQLLEN,
                             SQLLEN* indicator) {
    auto& statement = *static_cast<Statement*>(handle);
    if (column == 1) {
        statement.idTarget = target;
        statement.idIndicator = indicator;
    }
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFetch(SQLHSTMT handle) {
    auto& statement = *static_cast<Statement*>(handle);
    // The first fetch takes row from 0 to 1 and goes on, the second makes it 2 and ends the
    // result. Without an execute the counter is not touched.
    if (!statement.executed || ++statement.row > 1) return SQL_NO_DATA;
    // Each new row starts its long value from the beginning.
    statement.sent = 0;
    if (statement.idTarget) *static_cast<SQLINTEGER*>(statement.idTarget) = 7;
    if (statement.idIndicator) *statement.idIndicator = 4;
    return SQL_SUCCESS;
}

// The orientation and offset are ignored: each call moves one row forward.
SQLRETURN SQL_API SQLFetchScroll(SQLHSTMT handle, SQLSMALLINT, SQLLEN) { return SQLFetch(handle); }

// With a buffer of 65,536 bytes, three calls fill it and return SQL_SUCCESS_WITH_INFO with
// SQL_NO_TOTAL. The fourth returns the last 3,392 bytes with SQL_SUCCESS and that count, and a
// fifth returns SQL_NO_DATA. A caller has to add up the pieces itself, as it never learns the
// total in advance.
SQLRETURN SQL_API SQLGetData(SQLHSTMT handle, SQLUSMALLINT column, SQLSMALLINT, SQLPOINTER target, SQLLEN size,
                             SQLLEN* indicator) {
    auto& statement = *static_cast<Statement*>(handle);
    if (statement.row != 1 || column != 2) return SQL_ERROR;
    const std::string& value = QXNoTotalValue();
    // Tested before copying, so a finished value ends with SQL_NO_DATA and not with an empty
    // piece.
    if (statement.sent == value.size()) return SQL_NO_DATA;
    const std::size_t count = std::min<std::size_t>(size, value.size() - statement.sent);
    std::memcpy(target, value.data() + statement.sent, count);
    statement.sent += count;
    // A buffer that exactly fits the remainder counts as the last piece, so the real count is
    // reported and not SQL_NO_TOTAL.
    const bool rest = statement.sent < value.size();
    if (indicator) *indicator = rest ? SQL_NO_TOTAL : static_cast<SQLLEN>(count);
    return rest ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT handle) {
    // Fetches return SQL_NO_DATA from here until the statement is executed again.
    static_cast<Statement*>(handle)->executed = false;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT, SQLUSMALLINT) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLRowCount(SQLHSTMT, SQLLEN* count) {
    *count = -1;
    return SQL_SUCCESS;
}

// There are never diagnostic records, so callers get no further detail on an SQL_ERROR or
// SQL_SUCCESS_WITH_INFO from SQLGetData and must go by the return code and the indicator.
SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT,
                                SQLSMALLINT*) {
    return SQL_NO_DATA;
}

SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLSMALLINT, SQLPOINTER, SQLSMALLINT,
                                  SQLSMALLINT*) {
    return SQL_NO_DATA;
}

}  // extern "C"
