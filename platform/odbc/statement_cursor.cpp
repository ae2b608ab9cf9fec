/*
 * Answers the calls of an ODBC statement, either by passing them to the driver or, once TakeResult
 * has kept the result, from rows that a ClientCursor holds. For kept rows, position_ counts from
 * 1, with 0 before the first row and Count() + 1 after the last; a move fills the bound buffers,
 * and GetData reads the current row piece by piece. A write starts in SetPos, may collect long
 * values through ParamData and PutData, and ends in FinishWrite. Errors found here are posted
 * under the statement's handle, where GetDiagField looks before it asks the driver.
 */
#include "platform/odbc/statement_cursor.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>

#include "platform/odbc/date_time_records.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/library.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/resource_string.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"

namespace qx::odbc {
namespace {

// Guards the map below, which statements on different threads share.
constinit std::mutex posted_lock;
// An entry hides the driver's own records for that handle, even when its list is empty; without an
// entry the driver is asked.
constinit Global<std::map<SQLHANDLE, std::vector<Diagnostic>>> posted;

void ClearDiagnostics(SQLHANDLE handle) {
    const std::scoped_lock lock(posted_lock);
    posted->erase(handle);
}

template <class T>
std::string BytesOf(const T& value) {
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

// The caller's buffer may have any alignment, so the value is copied out instead of being read
// through a cast pointer.
template <class T>
T Load(const void* data) {
    T value{};
    std::memcpy(&value, data, sizeof value);
    return value;
}

// Text is read as far as it forms a number, independent of locale: "12abc" gives 12, and text that
// does not start with a number gives 0.
double NumberOf(const Variant& value) {
    if (!value.IsText()) return value.AsDouble();
    double number = 0;
    const std::string& text = value.Text();
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::int64_t IntegerOf(const Variant& value) {
    if (value.IsInteger() || value.Type() == varBoolean) return value.AsInt64();
    // The fraction is cut off, not rounded: 12.7 becomes 12.
    return static_cast<std::int64_t>(NumberOf(value));
}

std::string TextOf(const Variant& value) {
    if (value.IsText() || value.IsBytes()) return value.Text();
    if (value.Type() == varBoolean) return value.AsBoolean() ? "1" : "0";
    if (value.IsInteger()) return std::to_string(value.AsInt64());
    if (value.Type() == varDate) return DateTimeText(value.AsDateTime());
    // Seventeen significant digits are enough to get the same double back from the text.
    if (value.IsNumber()) return Format("%.17g", value.AsDouble());
    return value.AsString();
}

TDateTime DateTimeOf(const Variant& value) {
    if (!value.IsText()) return value.AsDateTime();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Parts that the text lacks stay 0, so "2024-03-05" alone is midnight of that day. A date or
    // time that cannot be encoded becomes zero.
    std::sscanf(value.Text().c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    return ComposeDateTime(TryEncodeDate(year, month, day).value_or(TDateTime()),
                           TryEncodeTime(hour, minute, second).value_or(TDateTime()));
}

/// A value in the form of a C type, without a terminator.
std::string ConvertedBytes(const Variant& value, SQLSMALLINT cType) {
    switch (cType) {
        case SQL_C_BIT: return BytesOf(static_cast<SQLCHAR>(IntegerOf(value) != 0));
        case SQL_C_STINYINT: return BytesOf(static_cast<SQLSCHAR>(IntegerOf(value)));
        case SQL_C_UTINYINT: return BytesOf(static_cast<SQLCHAR>(IntegerOf(value)));
        case SQL_C_SSHORT: return BytesOf(static_cast<SQLSMALLINT>(IntegerOf(value)));
        case SQL_C_USHORT: return BytesOf(static_cast<SQLUSMALLINT>(IntegerOf(value)));
        case SQL_C_SLONG: return BytesOf(static_cast<SQLINTEGER>(IntegerOf(value)));
        case SQL_C_ULONG: return BytesOf(static_cast<SQLUINTEGER>(IntegerOf(value)));
        case SQL_C_SBIGINT: return BytesOf(static_cast<SQLBIGINT>(IntegerOf(value)));
        case SQL_C_UBIGINT: return BytesOf(static_cast<SQLUBIGINT>(IntegerOf(value)));
        case SQL_C_FLOAT: return BytesOf(static_cast<SQLREAL>(NumberOf(value)));
        case SQL_C_DOUBLE: return BytesOf(NumberOf(value));
        case SQL_C_TYPE_TIMESTAMP: return BytesOf(DateTimeToTimestamp(DateTimeOf(value)));
        case SQL_C_TYPE_DATE: return BytesOf(DateTimeToDate(DateTimeOf(value)));
        case SQL_C_TYPE_TIME: return BytesOf(DateTimeToTime(DateTimeOf(value)));
        case SQL_C_WCHAR: {
            const std::u16string wide = ToWide(TextOf(value));
            // The length counts bytes, two for each UTF-16 unit, as ODBC does for buffers of wide
            // text.
            return {reinterpret_cast<const char*>(wide.data()), wide.size() * 2};
        }
        default: return TextOf(value);
    }
}

/// The value that bytes of a C type stand for.
Variant ValueOf(const char* data, std::size_t size, SQLSMALLINT cType) {
    switch (cType) {
        case SQL_C_BIT: return Load<SQLCHAR>(data) != 0;
        case SQL_C_STINYINT: return std::int64_t{Load<SQLSCHAR>(data)};
        case SQL_C_UTINYINT: return std::int64_t{Load<SQLCHAR>(data)};
        case SQL_C_SSHORT: return std::int64_t{Load<SQLSMALLINT>(data)};
        case SQL_C_USHORT: return std::int64_t{Load<SQLUSMALLINT>(data)};
        case SQL_C_SLONG: return std::int64_t{Load<SQLINTEGER>(data)};
        case SQL_C_ULONG: return std::int64_t{Load<SQLUINTEGER>(data)};
        case SQL_C_SBIGINT: return std::int64_t{Load<SQLBIGINT>(data)};
        case SQL_C_UBIGINT: return static_cast<std::int64_t>(Load<SQLUBIGINT>(data));
        case SQL_C_FLOAT: return double{Load<SQLREAL>(data)};
        case SQL_C_DOUBLE: return Load<double>(data);
        case SQL_C_TYPE_TIMESTAMP: return TimestampToDateTime(Load<SQL_TIMESTAMP_STRUCT>(data));
        case SQL_C_TYPE_DATE: return DateToDateTime(Load<SQL_DATE_STRUCT>(data));
        case SQL_C_TYPE_TIME: return TimeToDateTime(Load<SQL_TIME_STRUCT>(data));
        case SQL_C_WCHAR: return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(data), size / 2));
        case SQL_C_BINARY: return Variant::Bytes(std::string(data, size));
        default: return std::string(data, size);
    }
}

std::size_t TerminatorSize(SQLSMALLINT cType) { return cType == SQL_C_CHAR ? 1 : cType == SQL_C_WCHAR ? 2 : 0; }

// What has neither a terminator nor a free length is fixed: its size follows from the C type, and
// the length that a caller gives for the buffer is ignored.
bool IsFixedCType(SQLSMALLINT cType) { return TerminatorSize(cType) == 0 && cType != SQL_C_BINARY; }

/// Copies what fits, with a terminator for text; answers whether all of it did.
bool CopyOut(std::string_view bytes, SQLSMALLINT cType, SQLPOINTER data, SQLLEN length) {
    if (IsFixedCType(cType)) {
        if (data) std::memcpy(data, bytes.data(), bytes.size());
        return true;
    }
    const std::size_t terminator = TerminatorSize(cType);
    const std::size_t room = length > static_cast<SQLLEN>(terminator) ? length - terminator : 0;
    std::size_t count = std::min(room, bytes.size());
    // Half a UTF-16 unit is never handed out: 7 bytes leave room for 5, of which 4 are used, and
    // the terminator takes 2 more.
    if (terminator == 2) count -= count % 2;
    if (data && length > 0) {
        std::memcpy(data, bytes.data(), count);
        // A buffer too small for even the terminator gets none, so nothing is written past its
        // end.
        if (length >= static_cast<SQLLEN>(count + terminator))
            std::memset(static_cast<char*>(data) + count, 0, terminator);
    }
    return count == bytes.size();
}

}  // namespace

void PostDiagnostics(SQLHANDLE handle, std::vector<Diagnostic> records) {
    const std::scoped_lock lock(posted_lock);
    (*posted)[handle] = std::move(records);
}

// Works like SQLGetDiagField, but prefers the records posted here. Record 0 is the header, of
// which just the number of records is known; the others count from 1.
SQLRETURN GetDiagField(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT identifier,
                       SQLPOINTER info, SQLSMALLINT bufferLength, SQLSMALLINT* stringLength) {
    std::unique_lock lock(posted_lock);
    const auto found = posted->find(handle);
    if (found == posted->end()) {
        // The driver is called without the lock, so that a slow call does not hold up other
        // statements.
        lock.unlock();
        return SQLGetDiagField(handleType, handle, record, identifier, info, bufferLength, stringLength);
    }
    const std::vector<Diagnostic>& records = found->second;
    if (record == 0) {
        if (identifier != SQL_DIAG_NUMBER) return SQL_ERROR;
        *static_cast<SQLINTEGER*>(info) = static_cast<SQLINTEGER>(records.size());
        return SQL_SUCCESS;
    }
    // With an empty list, record 1 already ends here, and the caller sees no diagnostics.
    if (record < 0 || record > static_cast<SQLSMALLINT>(records.size())) return SQL_NO_DATA;
    const Diagnostic& diagnostic = records[record - 1];
    if (identifier == SQL_DIAG_NATIVE) {
        *static_cast<SQLINTEGER*>(info) = diagnostic.NativeError;
        return SQL_SUCCESS;
    }
    std::string text = identifier == SQL_DIAG_SQLSTATE       ? diagnostic.State
                       : identifier == SQL_DIAG_MESSAGE_TEXT ? diagnostic.Message
                       : identifier == SQL_DIAG_CLASS_ORIGIN
                           ? std::string(StartsText("IM", diagnostic.State) ? "ODBC 3.0" : "ISO 9075")
                           : std::string();
    // The full length is reported even when the buffer cuts the text, so the caller can come back
    // with enough room.
    if (stringLength) *stringLength = static_cast<SQLSMALLINT>(text.size());
    const bool fits = CopyOut(text, SQL_C_CHAR, info, bufferLength);
    return fits ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO;
}

/// A value in the form of a C type, without a terminator. Text and bytes that have that form already are not copied:
/// a long value is read in many pieces.
class StatementCursor::CBytes {
public:
    // A null leaves the view empty. A view of text or bytes points into the packed row, so this
    // object must be dropped before that row changes or goes away; ForgetRead does so.
    CBytes(const StoredValue& value, SQLSMALLINT cType) {
        if (cType != SQL_C_WCHAR && !IsFixedCType(cType) && value.HoldsBytes()) {
            view_ = value.bytes;
        } else if (!value.IsNullOrEmpty()) {
            converted_ = ConvertedBytes(value.ToVariant(), cType);
            view_ = converted_;
        }
    }
    // view_ may point into converted_ of the same object, and a copy would still point into the
    // old one.
    CBytes(const CBytes&) = delete;
    CBytes& operator=(const CBytes&) = delete;

    std::string_view View() const { return view_; }

private:
    std::string converted_;
    std::string_view view_;
};

StatementCursor::StatementCursor(SQLHSTMT statement, SQLHDBC connection)
    : statement_(statement), connection_(connection) {}

// Records are found by handle, so they must not outlive the statement: a later one might get the
// same handle.
StatementCursor::~StatementCursor() { ClearDiagnostics(statement_); }

void StatementCursor::Post(std::vector<Diagnostic> records) {
    PostDiagnostics(statement_, std::move(records));
    posted_ = true;
}

// Used for results that came from the driver or that need no record. Removing what was posted
// makes the driver's own diagnostics visible again; posted_ spares the lock when there is nothing
// to remove.
SQLRETURN StatementCursor::Pass(SQLRETURN result) {
    if (posted_) ClearDiagnostics(statement_);
    posted_ = false;
    return result;
}

SQLRETURN StatementCursor::Fail(const std::string& state, const std::string& message, SQLRETURN result) {
    Post({{state, 0, message}});
    return result;
}

// Runs steps that may throw and turns the failure into posted records and SQL_ERROR, so that it
// reaches the caller as an ODBC result. The clearing comes first, so that records posted by the
// steps remain.
template <class Steps>
SQLRETURN StatementCursor::Guarded(Steps&& steps) {
    Pass(SQL_SUCCESS);
    try {
        return steps();
    } catch (const EOdbcFailure& failure) {
        Post(failure.Records);
    } catch (const Exception& error) {
        Post({{"HY000", 0, error.Message}});
    }
    return SQL_ERROR;
}

SQLRETURN StatementCursor::ExecDirect(const std::string& sql) {
    return Pass(SQLExecDirect(statement_, AsSqlText(sql), static_cast<SQLINTEGER>(sql.size())));
}

// Called after a statement has run. With `keep`, the rows are copied to the client and the
// driver's cursor is closed; without it, the driver goes on serving the result.
SQLRETURN StatementCursor::TakeResult(bool keep, std::string_view sql) {
    if (!keep) return Pass(SQL_SUCCESS);
    return Guarded([&]() -> SQLRETURN {
        SQLSMALLINT count = 0;
        Check(SQLNumResultCols(statement_, &count), SQL_HANDLE_STMT, statement_);
        // The attributes are gathered while the driver's result is open, because ColAttribute has
        // to answer from them after it is closed.
        attributes_.assign(count, {});
        for (SQLUSMALLINT column = 1; Attributes & attributes : attributes_) {
            const auto read = [&](SQLUSMALLINT field, SQLLEN& value) {
                SQLLEN number = 0;
                // A field that the driver does not know leaves the default in place.
                if (SQL_SUCCEEDED(SQLColAttribute(statement_, column, field, nullptr, 0, nullptr, &number)))
                    value = number;
            };
            read(SQL_DESC_UNSIGNED, attributes.isUnsigned);
            read(SQL_DESC_UPDATABLE, attributes.updatable);
            read(SQL_DESC_AUTO_UNIQUE_VALUE, attributes.autoUnique);
            read(SQL_DESC_OCTET_LENGTH, attributes.octetLength);
            read(SQL_DESC_NULLABLE, attributes.nullable);
            ++column;
        }
        // What was read so far may be a view into the old rows, so it goes before they are
        // replaced.
        ForgetRead();
        rows_ = std::make_unique<ClientCursor>(connection_, statement_, sql);
        // The rows have been taken over by now, and closing frees the statement for other work.
        SQLCloseCursor(statement_);
        if (!sql.empty()) rows_->PrepareWriting();
        position_ = 0;
        on_deleted_ = false;
        return SQL_SUCCESS;
    });
}

SQLRETURN StatementCursor::CloseCursor() {
    ForgetRead();
    pending_.reset();
    bound_.clear();
    // Noted before rows_ is reset, since IsKept would answer differently afterwards. For kept
    // rows, TakeResult has already closed the driver's cursor, and closing it again would be an
    // error.
    const bool kept = IsKept();
    rows_.reset();
    attributes_.clear();
    position_ = 0;
    on_deleted_ = false;
    return kept ? Pass(SQL_SUCCESS) : Pass(SQLCloseCursor(statement_));
}

SQLRETURN StatementCursor::NumResultCols(SQLSMALLINT* count) {
    if (!IsKept()) return Pass(SQLNumResultCols(statement_, count));
    *count = static_cast<SQLSMALLINT>(rows_->Columns().size());
    return Pass(SQL_SUCCESS);
}

SQLRETURN StatementCursor::DescribeCol(SQLUSMALLINT column, std::string& name, SQLSMALLINT* type, SQLULEN* size) {
    if (IsKept()) {
        if (column < 1 || column > rows_->Columns().size()) return Fail("07009", "Invalid descriptor index");
        const ColumnInfo& info = rows_->Columns()[column - 1];
        name = info.Name;
        *type = info.Type;
        *size = info.Size;
        return Pass(SQL_SUCCESS);
    }
    SQLCHAR text[1024] = {};
    SQLSMALLINT length = 0, digits = 0, nullable = 0;
    const SQLRETURN result =
        SQLDescribeCol(statement_, column, text, sizeof text, &length, type, size, &digits, &nullable);
    // The driver reports the full length of the name even when it did not fit, so the length is
    // held to the 1023 characters that the buffer can contain.
    name.assign(reinterpret_cast<const char*>(text), std::clamp<SQLSMALLINT>(length, 0, sizeof text - 1));
    return Pass(result);
}

SQLRETURN StatementCursor::ColAttribute(SQLUSMALLINT column, SQLUSMALLINT field, SQLLEN* number) {
    *number = 0;
    if (!IsKept()) return Pass(SQLColAttribute(statement_, column, field, nullptr, 0, nullptr, number));
    if (column < 1 || column > attributes_.size()) return Fail("07009", "Invalid descriptor index");
    const Attributes& attributes = attributes_[column - 1];
    switch (field) {
        case SQL_DESC_UNSIGNED: *number = attributes.isUnsigned; break;
        case SQL_DESC_UPDATABLE:
            *number = rows_->IsWritable(column - 1) ? attributes.updatable : SQL_ATTR_READONLY;
            break;
        case SQL_DESC_AUTO_UNIQUE_VALUE: *number = attributes.autoUnique; break;
        case SQL_DESC_OCTET_LENGTH: *number = attributes.octetLength; break;
        case SQL_DESC_NULLABLE: *number = attributes.nullable; break;
        default: return Fail("HY091", "Invalid descriptor field identifier");
    }
    return Pass(SQL_SUCCESS);
}

SQLRETURN StatementCursor::SetStmtAttr(SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) {
    // Noted here for kept rows and passed on as well, because the driver fills it for results that
    // are not kept.
    if (attribute == SQL_ATTR_ROW_STATUS_PTR) row_status_ = static_cast<SQLUSMALLINT*>(value);
    return Pass(SQLSetStmtAttr(statement_, attribute, value, length));
}

SQLRETURN StatementCursor::BindCol(SQLUSMALLINT column, SQLSMALLINT cType, SQLPOINTER data, SQLLEN length,
                                   SQLLEN* indicator) {
    if (!IsKept()) return Pass(SQLBindCol(statement_, column, cType, data, length, indicator));
    // Kept for FillBound and for writes. A binding made before the result was kept went to the
    // driver and is not known here.
    bound_[column] = {cType, data, length, indicator};
    return Pass(SQL_SUCCESS);
}

SQLRETURN StatementCursor::Fetch() { return IsKept() ? FetchScroll(SQL_FETCH_NEXT, 0) : Pass(SQLFetch(statement_)); }

SQLRETURN StatementCursor::FetchScroll(SQLSMALLINT orientation, SQLLEN offset) {
    if (!IsKept()) return Pass(SQLFetchScroll(statement_, orientation, offset));
    // What the driver recorded for an earlier call is no diagnostic of this one.
    Post({});
    const int count = rows_->Count();
    switch (orientation) {
        // After a delete the following row has moved up into the same position, so the cursor
        // stays where it is. With row 3 of 5 deleted, the former row 4 is now row 3.
        case SQL_FETCH_NEXT: return MoveTo(std::min(on_deleted_ ? position_ : position_ + 1, count + 1));
        case SQL_FETCH_PRIOR: return MoveTo(std::max(position_ - 1, 0));
        case SQL_FETCH_FIRST: return MoveTo(count > 0 ? 1 : 0);
        case SQL_FETCH_LAST: return MoveTo(count);
        case SQL_FETCH_ABSOLUTE:
            // Negative offsets count from the end: with 5 rows, -1 gives row 5 and -7 stops at 0,
            // before the first. An offset of 9 stops at 6, after the last.
            return MoveTo(offset < 0 ? std::max<SQLLEN>(count + 1 + offset, 0) : std::min<SQLLEN>(offset, count + 1));
        default: return Fail("HY106", "Fetch type out of range");
    }
}

bool StatementCursor::OnRow() const {
    return IsKept() && !on_deleted_ && position_ >= 1 && position_ <= rows_->Count();
}

// Reads the row once and reuses the result until ForgetRead. The cursor must be on a row, and the
// views inside last no longer than the row stays unchanged.
const std::vector<StoredValue>& StatementCursor::CurrentValues() {
    if (!current_known_) rows_->RowAt(rows_->SlotAt(position_ - 1)).Stored(current_);
    current_known_ = true;
    return current_;
}

// The place is set first, as OnRow and FillBound depend on it. Off the rows, the buffers keep
// their contents and the caller gets SQL_NO_DATA.
SQLRETURN StatementCursor::MoveTo(int position) {
    position_ = position;
    on_deleted_ = false;
    ForgetRead();
    if (row_status_) *row_status_ = OnRow() ? SQL_ROW_SUCCESS : SQL_ROW_NOROW;
    if (!OnRow()) return SQL_NO_DATA;
    FillBound();
    return SQL_SUCCESS;
}

// Needed whenever the cursor moves or its row may change: read_bytes_ and current_ can view the
// bytes of that row. Column 0 stands for no column, so the next GetData starts from the beginning.
void StatementCursor::ForgetRead() {
    read_column_ = 0;
    read_offset_ = 0;
    read_bytes_.reset();
    current_known_ = false;
}

void StatementCursor::FillBound() {
    // A refresh or an update leaves the position alone but may replace the row, so the values are
    // read anew.
    ForgetRead();
    const std::vector<StoredValue>& row = CurrentValues();
    for (const auto& [column, binding] : bound_) {
        if (column == 0 && binding.indicator) {
            // The bookmark of a kept row is its slot, which it keeps for good.
            const std::string bookmark = BytesOf(static_cast<SQLLEN>(rows_->SlotAt(position_ - 1) + 1));
            *binding.indicator = static_cast<SQLLEN>(bookmark.size());
            if (binding.data && binding.length >= static_cast<SQLLEN>(bookmark.size()))
                std::memcpy(binding.data, bookmark.data(), bookmark.size());
            continue;
        }
        if (column < 1 || column > static_cast<int>(row.size()) || !binding.indicator) continue;
        const StoredValue& value = row[column - 1];
        if (value.IsNullOrEmpty()) {
            *binding.indicator = SQL_NULL_DATA;
            continue;
        }
        const CBytes bytes(value, binding.cType);
        *binding.indicator = static_cast<SQLLEN>(bytes.View().size());
        if (binding.data) CopyOut(bytes.View(), binding.cType, binding.data, binding.length);
    }
}

// Repeated calls for the same column and C type continue where the last one stopped. "abcdefgh"
// into 5 bytes gives "abcd" with an indicator of 8, then "efgh" with 4, then SQL_NO_DATA. Another
// column or type starts over.
SQLRETURN StatementCursor::GetData(SQLUSMALLINT column, SQLSMALLINT cType, SQLPOINTER data, SQLLEN length,
                                   SQLLEN* indicator) {
    if (!IsKept()) return Pass(SQLGetData(statement_, column, cType, data, length, indicator));
    Pass(SQL_SUCCESS);
    if (!OnRow()) return Fail("24000", "Invalid cursor state");
    const std::vector<StoredValue>& row = CurrentValues();
    if (column < 1 || column > row.size()) return Fail("07009", "Invalid descriptor index");
    const StoredValue& value = row[column - 1];
    if (column != read_column_ || !read_bytes_ || cType != read_type_) {
        read_column_ = column;
        read_offset_ = 0;
        read_type_ = cType;
        read_bytes_ = std::make_unique<CBytes>(value, cType);
    }
    if (value.IsNullOrEmpty()) {
        if (indicator) *indicator = SQL_NULL_DATA;
        // A null is reported once; the offset serves as the mark that it has been read.
        return read_offset_++ == 0 ? SQL_SUCCESS : SQL_NO_DATA;
    }
    const std::string_view bytes = read_bytes_->View();
    if (read_offset_ > 0 && read_offset_ >= bytes.size()) return SQL_NO_DATA;
    const std::string_view rest = bytes.substr(std::min(read_offset_, bytes.size()));
    // The indicator tells what was left before this call. A call with a length of 0 therefore asks
    // for the size without using up anything.
    if (indicator) *indicator = static_cast<SQLLEN>(rest.size());
    if (IsFixedCType(cType)) {
        CopyOut(rest, cType, data, length);
        // Values of fixed size are read in one go, so a second call finds nothing left.
        read_offset_ = bytes.size();
        return SQL_SUCCESS;
    }
    const std::size_t terminator = TerminatorSize(cType);
    std::size_t count =
        length > static_cast<SQLLEN>(terminator) ? std::min<std::size_t>(length - terminator, rest.size()) : 0;
    if (terminator == 2) count -= count % 2;
    CopyOut(rest.substr(0, count), cType, data, length);
    // An empty text moves the offset by 1, although nothing was copied. Without this, a caller
    // that reads until SQL_NO_DATA would never finish.
    read_offset_ += std::max<std::size_t>(count, rest.empty() ? 1 : 0);
    if (count == rest.size()) return SQL_SUCCESS;
    Post({{"01004", 0, "String data, right truncated"}});
    return SQL_SUCCESS_WITH_INFO;
}

SQLRETURN StatementCursor::SetPos(SQLSETPOSIROW row, SQLUSMALLINT operation, SQLUSMALLINT lock) {
    if (!IsKept()) return Pass(SQLSetPos(statement_, row, operation, lock));
    ForgetRead();
    return Guarded([&]() -> SQLRETURN {
        // The rowset has a single row, so 1 is the one number that makes sense.
        if (row != 1) return Fail("HY107", "Row value out of range");
        // Adding needs no current row, and works on an empty result or past the end.
        if (operation != SQL_ADD && !OnRow()) return Fail("24000", "Invalid cursor state");
        switch (operation) {
            case SQL_POSITION: return SQL_SUCCESS;
            case SQL_REFRESH:
                if (!rows_->Refresh(rows_->SlotAt(position_ - 1)))
                    return Fail(kConflictState, "The row has been deleted by another user.");
                FillBound();
                return SQL_SUCCESS;
            case SQL_DELETE:
                rows_->Delete(rows_->SlotAt(position_ - 1));
                // The position stays, but from here on it belongs to the next row. The flag keeps
                // that row from being read or changed until a fetch has moved to it.
                on_deleted_ = true;
                if (row_status_) *row_status_ = SQL_ROW_DELETED;
                return SQL_SUCCESS;
            case SQL_UPDATE:
            case SQL_ADD: return StartWrite(operation);
            default: return Fail("HY092", "Invalid attribute/option identifier");
        }
    });
}

// Collects the bound columns into a PendingWrite. Columns with a ready value go straight into the
// changes; those announced as data at execution are listed, and the caller must then supply them
// through ParamData. Bindings count columns from 1, the changes from 0.
SQLRETURN StatementCursor::StartWrite(SQLUSMALLINT operation) {
    rows_->PrepareWriting();
    auto write = std::make_unique<PendingWrite>();
    write->operation = operation;
    for (const auto& [column, binding] : bound_) {
        if (column < 1 || column > static_cast<int>(rows_->Columns().size()) || !binding.indicator) continue;
        const SQLLEN length = *binding.indicator;
        // The caller marks a column this way to leave it out of the write.
        if (length == SQL_COLUMN_IGNORE) continue;
        if (length == SQL_NULL_DATA) {
            write->changes.emplace_back(column - 1, Null);
        } else if (length == SQL_DATA_AT_EXEC || length <= SQL_LEN_DATA_AT_EXEC_OFFSET) {
            write->needed.push_back(column - 1);
            // An announced length n arrives as the offset minus n. With the offset of -100, -5100
            // stands for 5000 bytes.
            write->announced.push_back(length == SQL_DATA_AT_EXEC ? 0 : SQL_LEN_DATA_AT_EXEC_OFFSET - length);
        } else if (binding.data) {
            std::size_t size = length == SQL_NTS             ? std::strlen(static_cast<const char*>(binding.data))
                               : IsFixedCType(binding.cType) ? ConvertedBytes(Variant(0), binding.cType).size()
                                                             : static_cast<std::size_t>(length);
            write->changes.emplace_back(column - 1,
                                        ValueOf(static_cast<const char*>(binding.data), size, binding.cType));
        }
    }
    // Stored before finishing, because FinishWrite takes the write from here in both cases.
    pending_ = std::move(write);
    if (!pending_->needed.empty()) return SQL_NEED_DATA;
    return FinishWrite();
}

SQLRETURN StatementCursor::FinishWrite() {
    // Moved out first, so that nothing stays pending when the update or insert throws; a further
    // ParamData then gets a sequence error.
    const std::unique_ptr<PendingWrite> write = std::move(pending_);
    if (write->operation == SQL_UPDATE) {
        rows_->Update(rows_->SlotAt(position_ - 1), std::move(write->changes));
        // The bound buffers then show the row as it is held after the update.
        FillBound();
    } else {
        // Asked before the insert, which raises the count and would make the old end look like a
        // row.
        const bool afterLast = !on_deleted_ && position_ > rows_->Count();
        rows_->Insert(std::move(write->changes));
        // A cursor past the end stays there: the new row comes last, and it has passed the last row.
        if (afterLast) position_ = rows_->Count() + 1;
    }
    if (row_status_) *row_status_ = write->operation == SQL_UPDATE ? SQL_ROW_UPDATED : SQL_ROW_ADDED;
    return SQL_SUCCESS;
}

// Leads the caller through the columns that still need data. With two of them, the first call
// names the first; the second stores its data and names the other; the third stores that and
// finishes the write.
SQLRETURN StatementCursor::ParamData(SQLPOINTER* token) {
    if (!IsKept()) return Pass(SQLParamData(statement_, token));
    if (!pending_) return Fail("HY010", "Function sequence error");
    return Guarded([&]() -> SQLRETURN {
        PendingWrite& write = *pending_;
        if (write.started) {
            const int column = write.needed[write.next++];
            const SQLSMALLINT cType = bound_[column + 1].cType;
            // Text and bytes as they came are the value: a long one is not copied again.
            write.changes.emplace_back(column, cType == SQL_C_BINARY ? Variant::Bytes(std::move(write.data))
                                               : cType == SQL_C_CHAR || write.data.empty()
                                                   ? Variant(std::move(write.data))
                                                   : ValueOf(write.data.data(), write.data.size(), cType));
            // The string may have been moved from, so the next column starts with a fresh one.
            write.data = std::string();
        }
        write.started = true;
        if (write.next < write.needed.size()) {
            // The pieces go into room for all of them, where the caller has said how much they are.
            write.data.reserve(write.announced[write.next]);
            *token = bound_[write.needed[write.next] + 1].data;
            return SQL_NEED_DATA;
        }
        return FinishWrite();
    });
}

SQLRETURN StatementCursor::PutData(SQLPOINTER data, SQLLEN length) {
    if (!IsKept()) return Pass(SQLPutData(statement_, data, length));
    // ParamData must have named a column first, or the piece would belong to none.
    if (!pending_ || !pending_->started) return Fail("HY010", "Function sequence error");
    if (length == SQL_NULL_DATA) return Pass(SQL_SUCCESS);
    // Pieces are added one after another; their conversion waits for ParamData, when the value is
    // complete.
    pending_->data.append(static_cast<const char*>(data),
                          length == SQL_NTS ? std::strlen(static_cast<const char*>(data)) : length);
    return Pass(SQL_SUCCESS);
}

SQLRETURN StatementCursor::Cancel() {
    // The collected data is dropped, and no row has been touched yet, since changes are made in
    // FinishWrite.
    pending_.reset();
    return Pass(SQLCancel(statement_));
}

SQLRETURN StatementCursor::RowNumber(SQLULEN* number) {
    if (!IsKept()) return Pass(SQLGetStmtAttr(statement_, SQL_ATTR_ROW_NUMBER, number, 0, nullptr));
    *number = OnRow() ? static_cast<SQLULEN>(position_) : 0;
    return Pass(SQL_SUCCESS);
}

bool StatementCursor::InsertsAtPosition() {
    // Kept rows take a new row at the end, so the answer needs no driver.
    if (IsKept()) return false;
    SQLLEN value = 0;
    // A driver that does not know the attribute fails the call, which counts as no.
    return SQL_SUCCEEDED(SQLGetStmtAttr(statement_, 11000, &value, 0, nullptr)) && value == 1;
}

// For kept rows the count is exact and follows inserts and deletes. Otherwise the driver is asked
// through the diagnostic header, and -1 means that it could not tell.
SQLLEN StatementCursor::CursorRowCount() {
    if (IsKept()) return rows_->Count();
    SQLLEN count = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagField(SQL_HANDLE_STMT, statement_, 0, SQL_DIAG_CURSOR_ROW_COUNT, &count, 0, nullptr)))
        return -1;
    return count;
}

}  // namespace qx::odbc
