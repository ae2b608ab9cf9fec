/*
 * Writes, deletes and refreshes the cursor's one bound row through SetPos, and moves the recordset
 * between browsing, editing and inserting. Edit and Insert only change the state; Applychanges
 * validates and then lets InternalApplyChanges send the fields, with long values delivered
 * piecewise on the driver's request. After a scrolling cursor inserts or deletes, it fetches again
 * so that the fields match a real row. A forward-only cursor cannot go back to a row it inserted,
 * so shows_inserted_row_ bars edits, deletes and refreshes in the meantime.
 */
#include <algorithm>
#include <span>

#include "foundation/operations.h"
#include "odbc/internal/wait_cursor.h"
#include "odbc/recordset_base.h"
#include "platform/odbc/statement_cursor.h"
#include "platform/rtl/text/format.h"
#include "recordset/record_operations.h"

namespace qx {

namespace {

constexpr ResourceString RStrNoBlobField = "Unable to send BLOB data, no Field with ordinal position: %d";

/// The column that a token of data at execution names: a long column is bound with its number as the token.
int ColumnOfToken(SQLPOINTER token) { return token ? *static_cast<const SQLINTEGER*>(token) : 0; }

}  // namespace

void TQXOdbcRecordsetBase::Edit() {
    CheckCursorOnShownRow("Edit");
    DoStateChange(roEdit, nullptr, nullptr);
}

void TQXOdbcRecordsetBase::Insert(IUnknown* parameter) { DoStateChange(roInsert, nullptr, parameter); }

void TQXOdbcRecordsetBase::CancelChanges() { DoStateChange(roCancelChanges, nullptr, nullptr); }

void TQXOdbcRecordsetBase::Applychanges() {
    const DatabaseWaitCursor cursor;
    // Remembered now, since applying the changes is what ends the inserting state tested below.
    const TQXRecordsetState before = state_;
    // Runs ahead of the state change, so an exception from here means that nothing has been
    // written.
    NotifyValidateFieldValues();
    DoStateChange(
        roApplyChanges, [this] { InternalApplyChanges(); }, nullptr);
    // Only an insert puts the recordset on another row; a saved edit stays where it is and needs
    // no move notice.
    if (before == rsInserting) {
        NotifyConnectedObjectsBeforePositionChange();
        NotifyConnectedObjectsAfterPositionChange();
    }
}

void TQXOdbcRecordsetBase::InternalApplyChanges() {
    // An edit without modified fields ends without a write, while an insert without them is an
    // error.
    const bool modified = std::ranges::any_of(fields_, [](TQXOdbcField* field) { return field->GetModified(); });
    if (state_ == rsInserting) {
        if (!modified) throw EQXException(RStrNoFieldValueSet, this, "InternalApplyChanges");
        ApplyChangesWithDataAtExec(1, SQL_ADD);
        if (IsForwardOnly()) {
            // The cursor cannot come back to the new row: it is shown, but a write would reach the row the cursor
            // stands on.
            shows_inserted_row_ = true;
            return;
        }
        // An unknown count must stay -1: adding one would make it 0, which GetCount would return
        // as a real count.
        if (record_count_ >= 0) ++record_count_;
        if (PositionalInsert()) {
            DoCursorFetch(SQL_FETCH_ABSOLUTE, position_, false, "InternalApplyChanges");
        } else {
            DoCursorFetch(SQL_FETCH_LAST, 0, false, "InternalApplyChanges");
        }
        // The fetches above pass false for notify, so the fields are told about the new row here.
        NotifyFieldsBeforePositionChange();
        NotifyFieldsAfterPositionChange();
    } else if (state_ == rsEditing && modified) {
        ApplyChangesWithDataAtExec(1, SQL_UPDATE);
    }
}

void TQXOdbcRecordsetBase::CheckRowWritten(const std::string& methodName) {
    // A conflict reports success with information, and writes nothing.
    SQLCHAR state[6] = {};
    // Reads the first diagnostic record of the statement, so it must run before another ODBC call
    // on that handle replaces the diagnostics. The buffer holds the five characters of an SQLSTATE
    // and the terminator.
    const bool conflict = SQL_SUCCEEDED(odbc::GetDiagField(SQL_HANDLE_STMT, OdbcHandleValue(), 1, SQL_DIAG_SQLSTATE,
                                                           state, sizeof state, nullptr)) &&
                          std::string_view(reinterpret_cast<const char*>(state)) == odbc::kConflictState;
    if (conflict || row_status_ == SQL_ROW_ERROR) throw EODBCError(SQL_ERROR, this, methodName);
}

TQXOdbcField* TQXOdbcRecordsetBase::FieldOfDataAtExecToken(SQLPOINTER token) const {
    const auto found = std::ranges::find_if(fields_, [&](TQXOdbcField* field) {
        return IsBlobFieldDataType(field->GetDataType()) && field->IsDataAtExecToken(token);
    });
    return found == fields_.end() ? nullptr : *found;
}

void TQXOdbcRecordsetBase::ApplyChangesWithDataAtExec(SQLSETPOSIROW rowNumber, SQLUSMALLINT operation) {
    constexpr char kRoutine[] = "InternalApplyChanges";
    // Only the fields that were prepared, the first ones, get their lengths back.
    std::size_t prepared = 0;
    const auto restore = [&] {
        // A failure to restore one field neither stops the others nor hides the exception already
        // on its way.
        for (TQXOdbcField* field : std::span(fields_).first(prepared)) TryIgnore([&] { field->RestoreDataLength(); });
    };
    for (TQXOdbcField* field : fields_) {
        // Counted before the attempt, so a field whose preparation fails halfway is restored as
        // well.
        ++prepared;
        try {
            field->SetupDataLengthForUpdate();
        } catch (...) {
            if (!field->GetModified()) continue;
            // A value that cannot be prepared must not be left out of a write that reports success.
            restore();
            throw;
        }
    }
    // From here on the lengths are restored whether the write succeeds or throws.
    TryFinally(
        [&] {
            SQLRETURN result = Cursor().SetPos(rowNumber, operation, SQL_LOCK_NO_CHANGE);
            if (result != SQL_NEED_DATA) {
                ODBCCheck(result, this, kRoutine);
                if (result == SQL_SUCCESS_WITH_INFO) CheckRowWritten(kRoutine);
                return;
            }
            try {
                for (;;) {
                    SQLPOINTER token = nullptr;
                    // Each call closes the previous column and names the next one. With two long
                    // columns it returns SQL_NEED_DATA twice, and the third call carries out the
                    // write and returns its result.
                    result = Cursor().ParamData(&token);
                    if (result != SQL_NEED_DATA) break;
                    TQXOdbcField* field = FieldOfDataAtExecToken(token);
                    if (!field) throw EQXException(Format(RStrNoBlobField, ColumnOfToken(token)), this, kRoutine);
                    field->PutBlobData();
                }
            } catch (...) {
                // While the statement waits for data it refuses most other calls, so the
                // unfinished write must be cancelled before the exception leaves.
                if (result == SQL_NEED_DATA) Cursor().Cancel();
                throw;
            }
            ODBCCheck(result, this, kRoutine);
            if (result == SQL_SUCCESS_WITH_INFO) CheckRowWritten(kRoutine);
        },
        restore);
}

void TQXOdbcRecordsetBase::CheckCursorOnShownRow(const char* methodName) {
    if (shows_inserted_row_) throw EQXException(RStrInsertedRecordNotCurrent, this, methodName);
}

void TQXOdbcRecordsetBase::Delete() {
    CheckCursorOnShownRow("Delete");
    const DatabaseWaitCursor cursor;
    NotifyBeforeOperation(Ord(roDelete), nullptr);
    const SQLRETURN result = Cursor().SetPos(1, SQL_DELETE, SQL_LOCK_NO_CHANGE);
    ODBCCheck(result, this, "Delete");
    if (result == SQL_SUCCESS_WITH_INFO) CheckRowWritten("Delete");
    if (!IsForwardOnly() && record_count_ >= 0) record_count_ = std::max(record_count_ - 1, 0);
    NotifyAfterOperation(Ord(roDelete), nullptr);
    // A scrolling cursor fetches the same position again, whereas a forward-only one can only go
    // on to the next row.
    IsForwardOnly() ? DoCursorFetch(SQL_FETCH_NEXT, 0, true, "Delete")
                    : DoCursorFetch(SQL_FETCH_ABSOLUTE, position_, true, "Delete");
}

void TQXOdbcRecordsetBase::RefreshRecord() {
    CheckCursorOnShownRow("RefreshRecord");
    if (!CanRefresh()) throw EQXException(RStrCannotRefresh, this, "RefreshRecord");
    const DatabaseWaitCursor cursor;
    NotifyBeforeOperation(Ord(roRefreshCurrent), nullptr);
    ODBCCheck(Cursor().SetPos(1, SQL_REFRESH, SQL_LOCK_NO_CHANGE), this, "RefreshRecord");
    NotifyAfterOperation(Ord(roRefreshCurrent), nullptr);
}

bool TQXOdbcRecordsetBase::CanRefresh() { return GetActive() && Cursor().CanRefresh(); }

// Ends a pending edit or insert by saving it if raAutoSaveChanges is set, and by dropping it
// otherwise. A failed save is dropped too, and its exception still reaches the caller.
void TQXOdbcRecordsetBase::LeaveModifyingState() {
    if (!IsUpdatableState(state_)) return;
    if (!attributes_.Contains(raAutoSaveChanges)) return CancelChanges();
    try {
        Applychanges();
    } catch (...) {
        // The exception may also come from the notices sent after the state has changed, when
        // there is nothing left to cancel.
        if (IsUpdatableState(state_)) CancelChanges();
        throw;
    }
}

void TQXOdbcRecordsetBase::SetSimplestConfiguration() {
    SetCursorType(ctUnidirectional);
    SetUpdateStrategy(usReadOnly);
}

bool TQXOdbcRecordsetBase::PositionalInsert() { return handle_ != 0 && Cursor().InsertsAtPosition(); }

bool TQXOdbcRecordsetBase::CanExecuteOperation(int operation, IUnknown* parameter) {
    switch (static_cast<TQXOperation>(operation)) {
        case roEdit:
        // Mirrors the check that Edit and Delete make themselves, so a caller can learn of the
        // refusal without an exception.
        case roDelete: return CanModify() && state_ == rsBrowsing && !IsEmpty() && !shows_inserted_row_;
        // No row is needed here: an empty recordset can take its first record.
        case roInsert: return CanModify() && state_ == rsBrowsing;
        case roCancelChanges:
        case roApplyChanges:
        case roLeaveModifyingState: return GetActive() && IsUpdatableState(state_);
        case roRefreshCurrent: return state_ == rsBrowsing && !IsEmpty() && !shows_inserted_row_ && CanRefresh();
        case roReExecuteStatement:
        case roScheduleReExecution: return inherited::CanExecuteOperation(operation, parameter);
        case roSetSimplestConfiguration: return !GetActive();
        default: return false;
    }
}

// Does not ask CanExecuteOperation first. False means that the operation is not handled, while a
// failure in the operations called here arrives as an exception.
bool TQXOdbcRecordsetBase::ExecuteOperation(int operation, IUnknown* parameter) {
    switch (static_cast<TQXOperation>(operation)) {
        case roEdit: Edit(); break;
        case roInsert: Insert(parameter); break;
        case roDelete: Delete(); break;
        case roCancelChanges: CancelChanges(); break;
        case roApplyChanges: Applychanges(); break;
        case roLeaveModifyingState: LeaveModifyingState(); break;
        case roRefreshCurrent: RefreshRecord(); break;
        case roReExecuteStatement:
        case roScheduleReExecution: return inherited::ExecuteOperation(operation, parameter);
        case roSetSimplestConfiguration: SetSimplestConfiguration(); break;
        default: return false;
    }
    return true;
}

Ref<IUnknown> TQXOdbcRecordsetBase::CaptureState() { return NewRef<TQXOdbcRecordsetState>(this); }

void TQXOdbcRecordsetBase::RestoreState(IUnknown* state) {
    // A state object that lacks this interface is ignored, and the recordset stays as it is.
    if (const auto snapshot = Query<IQXAssignToIntf>(state)) snapshot->AssignToIntf(this);
}

}  // namespace qx
