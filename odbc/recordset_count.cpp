/*
 * Finds how many rows an open scrolling cursor holds and keeps the answer in record_count_, where
 * -1 means not known yet. GetCount starts the work on demand, and ComputeRecordCount tries the
 * enabled strategies in a fixed order until one gives a number. Counting by SQL runs on a separate
 * statement, so the cursor stays on its row. Counting by position moves this very cursor and must
 * bring it back to position_ afterwards.
 */
#include <algorithm>

#include "foundation/conversions.h"
#include "foundation/errors/checks.h"
#include "foundation/queries.h"
#include "odbc/internal/recordset_searching.h"
#include "odbc/recordset_base.h"
#include "platform/odbc/statement_cursor.h"
#include "platform/rtl/text/text.h"
#include "recordset/record_operations.h"
#include "recordset/sql/sql_text.h"

namespace qx {

namespace {

constexpr int kFirstProbe = 256;

}  // namespace

int TQXOdbcRecordsetBase::GetCount() {
    if (!GetActive()) return -1;
    // A forward-only cursor knows only whether it stands on a row.
    if (IsForwardOnly()) return ODBCFetchSucess() ? 1 : 0;
    // If every strategy fails the value stays -1, so the next call tries again.
    if (record_count_ == -1) ComputeRecordCount();
    return record_count_;
}

int TQXOdbcRecordsetBase::ODBCRecordCount() {
    if (!GetActive()) return -1;
    const SQLLEN count = Cursor().CursorRowCount();
    // Zero counts as unknown too, so an empty result goes on to the next strategy.
    return count <= 0 ? -1 : static_cast<int>(count);
}

void TQXOdbcRecordsetBase::ComputeRecordCount() {
    if (!GetActive() || IsForwardOnly()) return;
    if (record_count_ == -1 && count_strategies_.Contains(csUseCountFromODBCDriver)) record_count_ = ODBCRecordCount();
    if (record_count_ == -1 && count_strategies_.Contains(csUseSelectCountStatement))
        record_count_ = CountRecordsBySelectCount();
    if (record_count_ == -1 && count_strategies_.Contains(csCountByLogarithmicPositioning))
        record_count_ = CountRecordsByPositioning();
}

int TQXOdbcRecordsetBase::CountRecordsBySelectCount() {
    // A list of the catalogue has no text to count with.
    if (!CountsWithSQL() || Trim(GetSQL().GetSQLText().GetText()).empty()) return CountRecordsByPositioning();
    const std::string selected = GetSQL().IDEGetSQLSelectedFields();
    const bool grouped = !GetSQL().IDEGetSQLGroupBy().empty();
    const bool distinct = StartsText("DISTINCT", Trim(selected));
    // An aggregate list without grouping gives one row, so no query is sent, and a limit of 1 or
    // more could not lower it.
    if (IsAggregatSelectList(selected) && !grouped && !distinct) return 1;
    int count = 0;
    if (grouped || distinct) {
        // The rows of the statement itself: dropping the clause would count others.
        const TQXOdbcConnection* connection = GetODBCConnection();
        Assert(connection != nullptr);
        const odbc::OwnedHandle statement(SQL_HANDLE_STMT, connection->OdbcHandleValue());
        // With three cities in the table, a statement grouped by city counts 3 here; Count(*) put
        // into its own select list would return one figure per city instead.
        const std::string sql = "SELECT COUNT(*) FROM (" + GetPreparedSQLStatement() + ") qx_counted";
        ODBCCheck(SQLExecDirect(statement, odbc::AsSqlText(sql), SQL_NTS), this, "ComputeRecordCount", SQL_HANDLE_STMT,
                  statement);
        const auto row = odbc::FetchRow(statement, odbc::DescribeColumns(statement));
        count = row ? static_cast<int>(QXVarToNum(row->at(0), 0).AsInt64()) : 0;
    } else {
        Ref<IQXUnidirectionalCursor> copy;
        HRCheckObj(CreateCopyQI(copy), this, "ComputeRecordCount");
        auto& counter = Cast<TQXOdbcRecordsetBase>(copy.get());
        QXCheckExecRSOperation(copy, roSetSimplestConfiguration, "ComputeRecordCount");
        TQXSqlProperty& sql = counter.GetSQL();
        sql.IDESetSQLSelectedFields("Count(*)");
        sql.IDESetSQLGroupBy("");
        sql.IDESetSQLOrderBy("");
        sql.IDESetSQLForUpdateOf("");
        // The limit is lifted from the copy and applied to the resulting figure below.
        counter.SetMaxRecordsReturned(0);
        QXSetIntfActive(copy, true, "ComputeRecordCount");
        count = static_cast<int>(QXVarToNum(QXGetItemValue(copy, 1, false, "ComputeRecordCount"), 0).AsInt64());
    }
    return max_records_returned_ != 0 ? std::min<int>(count, static_cast<int>(max_records_returned_)) : count;
}

// Every position below low has been fetched, and high is taken as unfetchable without being tried,
// so the caller must ensure that. With 5 rows and the range 1 to 8, it tries 4, 6 and 5 and
// returns 6.
int TQXOdbcRecordsetBase::BisectLastRowPosition(int low, int high) {
    // The first position that cannot be fetched.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        ODBCSucceeded(Cursor().FetchScroll(SQL_FETCH_ABSOLUTE, middle)) ? low = middle + 1 : high = middle;
    }
    return low;
}

int TQXOdbcRecordsetBase::CountRecordsByPositioning() {
    fetch_result_.ErrorText.clear();
    return Searching(CNotifyNothing, [this](auto& restore) {
        int count = 0;
        TryFinally(
            [&] {
                // A pending change is saved or cancelled first, because the probes below move the
                // cursor off its row.
                LeaveModifyingState();
                NotifyFieldsBeforePositionChange();
                const auto fetches = [this](int row) {
                    return ODBCSucceeded(Cursor().FetchScroll(SQL_FETCH_ABSOLUTE, row));
                };
                // With 600 rows, 256 and 512 succeed and 1024 fails; halving then returns 601,
                // hence 600 rows. With no rows, halving ends at 1 and the count is 0.
                int high = kFirstProbe;
                while (fetches(high)) high *= 2;
                count = BisectLastRowPosition(1, high) - 1;
                // Position 0 is no row to fetch, so row 1 is the lowest target.
                fetch_result_.ReturnCode = Cursor().FetchScroll(SQL_FETCH_ABSOLUTE, std::max(position_, 1));
            },
            [&] {
                NotifyFieldsAfterPositionChange();
                record_count_ = count;
                restore();
            });
        return count;
    });
}

}  // namespace qx
