#pragma once

#include <map>
#include <memory>

#include "platform/odbc/client_cursor.h"

namespace qx::odbc {

/// Diagnostics that this layer itself reports for a handle, ahead of the driver's. A call through a StatementCursor
/// replaces them.
void PostDiagnostics(SQLHANDLE handle, std::vector<Diagnostic> records);
/// SQLGetDiagField, answering the posted records of the handle when it has any.
SQLRETURN GetDiagField(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT identifier,
                       SQLPOINTER info, SQLSMALLINT bufferLength, SQLSMALLINT* stringLength);

/// The calls that a recordset makes on the result of its statement, with the meaning that ODBC gives them.
///
/// A cursor that scrolls or writes keeps its rows on the client, in a ClientCursor, and stands where a driver's
/// positioned operations would: it fills bound columns, reads long values in pieces, and writes the row by key with
/// bound values (data at execution included), checking that exactly one row was hit. It shows its own changes, a new
/// row last. A result that it cannot key is read-only, and writing fails with a clear diagnostic. Every other cursor
/// goes straight to the driver.
class StatementCursor {
public:
    explicit StatementCursor(SQLHSTMT statement, SQLHDBC connection);
    StatementCursor(const StatementCursor&) = delete;
    StatementCursor& operator=(const StatementCursor&) = delete;
    ~StatementCursor();

    SQLRETURN ExecDirect(const std::string& sql);
    /// After the statement has left a result: reads it into the client when `keep`. `sql` is what made it, for
    /// writing; an empty one makes it read-only.
    SQLRETURN TakeResult(bool keep, std::string_view sql);
    bool IsKept() const { return rows_ != nullptr; }
    /// Whether SQL_REFRESH can read the row again: only a kept result that can find its rows by key can. A driver's
    /// own refresh is not used, as it may load another row.
    bool CanRefresh() { return IsKept() && rows_->PrepareWriting(); }
    /// Nothing is bound or pending any more, and there is no result.
    SQLRETURN CloseCursor();

    SQLRETURN NumResultCols(SQLSMALLINT* count);
    SQLRETURN DescribeCol(SQLUSMALLINT column, std::string& name, SQLSMALLINT* type, SQLULEN* size);
    SQLRETURN ColAttribute(SQLUSMALLINT column, SQLUSMALLINT field, SQLLEN* number);
    SQLRETURN SetStmtAttr(SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length);

    SQLRETURN BindCol(SQLUSMALLINT column, SQLSMALLINT cType, SQLPOINTER data, SQLLEN length, SQLLEN* indicator);
    SQLRETURN Fetch();
    SQLRETURN FetchScroll(SQLSMALLINT orientation, SQLLEN offset);
    /// Long values in pieces; each call goes on where the last one for the column ended.
    SQLRETURN GetData(SQLUSMALLINT column, SQLSMALLINT cType, SQLPOINTER data, SQLLEN length, SQLLEN* indicator);
    /// Row 1 of a rowset of one row.
    SQLRETURN SetPos(SQLSETPOSIROW row, SQLUSMALLINT operation, SQLUSMALLINT lock);
    SQLRETURN ParamData(SQLPOINTER* token);
    SQLRETURN PutData(SQLPOINTER data, SQLLEN length);
    SQLRETURN Cancel();
    /// The number of rows, -1 when unknown.
    SQLLEN CursorRowCount();
    /// Whether a row added with SQL_ADD is found at the current position, rather than after the last row. A kept
    /// result shows new rows last; for the driver's own cursor, its statement attribute 11000 says so with 1.
    bool InsertsAtPosition();
    /// SQL_ATTR_ROW_NUMBER: the number of the current row within the result, 0 when there is none.
    SQLRETURN RowNumber(SQLULEN* number);

private:
    class CBytes;
    struct Binding {
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLPOINTER data = nullptr;
        SQLLEN length = 0;
        SQLLEN* indicator = nullptr;
    };
    struct Attributes {
        SQLLEN isUnsigned = SQL_FALSE;
        SQLLEN updatable = SQL_ATTR_READWRITE_UNKNOWN;
        SQLLEN autoUnique = SQL_FALSE;
        SQLLEN octetLength = 0;
        SQLLEN nullable = SQL_NULLABLE_UNKNOWN;
    };
    /// A write waiting for data at execution.
    struct PendingWrite {
        SQLUSMALLINT operation = 0;
        ClientCursor::Changes changes;
        std::vector<int> needed;             // Columns from 0, in the order they are asked for.
        std::vector<std::size_t> announced;  // The length of each, where the caller has told it.
        std::size_t next = 0;
        std::string data;
        bool started = false;
    };

    void Post(std::vector<Diagnostic> records);
    SQLRETURN Pass(SQLRETURN result);
    SQLRETURN Fail(const std::string& state, const std::string& message, SQLRETURN result = SQL_ERROR);
    template <class Steps>
    SQLRETURN Guarded(Steps&& steps);
    bool OnRow() const;
    /// The values of the row at the position, decoded once for each fetch.
    const std::vector<StoredValue>& CurrentValues();
    SQLRETURN MoveTo(int position);
    /// The next GetData starts a value again.
    void ForgetRead();
    void FillBound();
    SQLRETURN StartWrite(SQLUSMALLINT operation);
    SQLRETURN FinishWrite();

    SQLHSTMT statement_;
    SQLHDBC connection_;
    SQLUSMALLINT* row_status_ = nullptr;
    std::unique_ptr<ClientCursor> rows_;
    std::vector<Attributes> attributes_;
    std::map<int, Binding> bound_;  // By column from 1.
    int position_ = 0;              // Among rows not deleted, from 1; 0 before the first, count + 1 after the last.
    int read_column_ = 0;           // Of the last GetData, and how far it got.
    std::size_t read_offset_ = 0;
    SQLSMALLINT read_type_ = SQL_C_DEFAULT;
    std::unique_ptr<CBytes> read_bytes_;  // The value it reads, in its C type.
    std::vector<StoredValue> current_;
    bool current_known_ = false;
    // The row at the position was deleted there: the cursor stands between the rows around it, as a driver's does on
    // a deleted row, and position_ names the row after it.
    bool on_deleted_ = false;
    std::unique_ptr<PendingWrite> pending_;
    bool posted_ = false;  // Diagnostics of this layer are waiting on the handle.
};

}  // namespace qx::odbc
