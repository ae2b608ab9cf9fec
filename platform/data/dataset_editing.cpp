// Editing, inserting, posting, cancelling and deleting.

#include "platform/data/dataset.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

// Takes a dataset from browsing into an edit or a new record and back again. Edit and
// BeginNewRecord end a pending edit through CheckBrowseMode before they start; posting, cancelling
// and deleting finish in ReturnToBrowse, which refills the window and then tells the data sources.
// RunChange wraps the descendant's edit, write and delete operations, placing the cursor and
// offering errors to a handler. Handlers may end the edit themselves, so the state is tested again
// after them.
constexpr ResourceString kReadOnly = "Cannot modify a read-only dataset";
constexpr ResourceString kNotEditing = "Dataset not in edit or insert mode";
constexpr ResourceString kEmpty = "Cannot perform this operation on an empty dataset";
constexpr ResourceString kValueRequired = "Field '%s' must have a value";

}  // namespace

void TDataSet::CheckCanModify() {
    if (!GetCanModify()) throw EDatabaseError(kReadOnly);
}

void TDataSet::CheckRequiredFields() {
    for (const TField* field : fields_) {
        if (field->GetRequired() && !field->GetReadOnly() && field->GetFieldKind() == fkData && field->GetIsNull()) {
            throw EDatabaseError(Format(kValueRequired, field->GetDisplayName()));
        }
    }
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (state_ == dsSetKey) return Post();
    if (!IsEditing()) return;
    // Text still in a control reaches its field here and may set modified_, so this must precede
    // the choice between posting and cancelling.
    UpdateRecord();
    modified_ ? Post() : Cancel();
}

void TDataSet::UpdateRecord() {
    if (!dsEditModes.Contains(state_)) throw EDatabaseError(kNotEditing);
    DataEvent(deUpdateRecord);
}

/// Runs a change of the active record for as long as the error handler asks for another try.
void TDataSet::RunChange(const std::function<void()>& change, const TDataSetErrorEvent& onError) {
    for (;;) {
        try {
            // Repeated for each try, because the failed one or the handler may have moved the
            // cursor.
            UpdateCursorPos();
            return change();
        } catch (EDatabaseError& error) {
            // Without a handler the action stays daFail and the error goes on to the caller.
            // Exceptions other than EDatabaseError never reach the handler.
            TDataAction action = daFail;
            onError(*this, error, action);
            if (action == daFail) throw;
            if (action == daAbort) Abort();
        }
    }
}

/// The window is refilled before anyone hears of the new state: a control that paints may move the cursor.
void TDataSet::ReturnToBrowse() {
    // Assigned directly, since SetState would broadcast at once. Both events follow even if the
    // refill throws.
    state_ = dsBrowse;
    modified_ = false;
    TryFinally([this] { Refill({}); },
               [this] {
                   DataEvent(deUpdateState);
                   DataEvent(deDataSetChange);
               });
}

void TDataSet::Edit() {
    if (IsEditing()) return;
    if (IsEmpty()) return Insert();
    CheckBrowseMode();
    CheckCanModify();
    BeforeEdit(*this);
    RunChange([this] { InternalEdit(); }, OnEditError);
    // InternalEdit has succeeded by now, so dsEdit is entered even if a calculation throws.
    TryFinally([this] { GetCalcFields(ActiveBuffer()); }, [this] { SetState(dsEdit); });
    DataEvent(deRecordChange);
    AfterEdit(*this);
}

void TDataSet::Insert() { BeginNewRecord(false); }

void TDataSet::Append() { BeginNewRecord(true); }

void TDataSet::BeginNewRecord(bool append) {
    CheckBrowseMode();
    CheckCanModify();
    BeforeInsert(*this);
    DoBeforeScroll();
    try {
        PlaceNewRecord(append);
        InternalInsert();
        SetState(dsInsert);
        DoOnNewRecord();
    } catch (...) {
        // If a handler has closed the dataset, there is no window left to restore.
        if (state_ == dsInactive) throw;
        SeekActiveIfPossible();
        ReturnToBrowse();
        throw;
    }
    // CheckBrowseMode will therefore cancel a new record that nobody has touched.
    modified_ = false;
    DataEvent(deDataSetChange);
    AfterInsert(*this);
    DoAfterScroll();
}

/// Makes an empty buffer the active one: before the active record, or behind the last.
void TDataSet::PlaceNewRecord(bool append) {
    const TRecordBuffer buffer = buffers_.back();
    InternalInitRecord(buffer);
    if (append) {
        ClearWindow();
        SetBookmarkFlag(buffer, bfEOF);
        bof_ = false;
    } else if (IsEmpty()) {
        SetBookmarkFlag(buffer, bfBOF);
    } else {
        // The new record borrows the bookmark of the active one, which keeps the place of
        // insertion.
        SetBookmarkData(buffer, GetBookmarkData(ActiveBuffer()));
        SetBookmarkFlag(buffer, bfInserted);
    }
    MoveBuffer(WindowSize(), active_record_);
    // With 5 window buffers and 3 in use the count becomes 4; with all 5 in use it stays 5, and
    // one record loses its place.
    if (record_count_ < WindowSize()) ++record_count_;
    CursorPosChanged();
    // The window was cleared above, so the records around the new one are fetched again.
    if (append) FillWindow();
}

void TDataSet::Post() {
    PostWith([this] { InternalPost(); });
}

void TDataSet::PostWith(const std::function<void()>& write) {
    UpdateRecord();
    if (state_ == dsSetKey) {
        SetState(dsBrowse);
        return DataEvent(deDataSetChange);
    }
    DataEvent(deCheckBrowseMode);
    BeforePost(*this);
    if (!IsEditing()) return;
    RunChange(
        [&] {
            // Checked inside the retry loop, so a missing value goes to OnPostError too. If the
            // post fails, ReturnToBrowse is not reached and the edit stays pending.
            CheckRequiredFields();
            write();
        },
        OnPostError);
    ReturnToBrowse();
    AfterPost(*this);
}

void TDataSet::AddRecord(const std::vector<Variant>& values, bool append) {
    BeginNewRecord(append);
    try {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!values[i].IsEmpty()) GetField(static_cast<int>(i)).SetValue(values[i]);
        }
        PostWith([&] { InternalAddRecord(ActiveBuffer(), append); });
    } catch (...) {
        // Unlike a plain Post, a failure here drops the record, also when there are more values
        // than fields.
        Cancel();
        throw;
    }
}

void TDataSet::Cancel() {
    if (state_ == dsSetKey) {
        SetState(dsBrowse);
        return DataEvent(deDataSetChange);
    }
    if (!IsEditing()) return;
    // Noted now because ReturnToBrowse changes the state; dropping a new record makes another one
    // active.
    const bool scrolls = state_ == dsInsert;
    DataEvent(deCheckBrowseMode);
    if (scrolls) DoBeforeScroll();
    DoBeforeCancel();
    if (!IsEditing()) return;
    SeekActiveIfPossible();
    TryFinally([this] { InternalCancel(); }, [this] { ReturnToBrowse(); });
    AfterCancel(*this);
    if (scrolls) DoAfterScroll();
}

void TDataSet::Delete() {
    CheckActive();
    // A new record has not been posted, so dropping it is enough. In dsEdit the deletion goes
    // ahead, and ReturnToBrowse ends the edit.
    if (state_ == dsInsert || state_ == dsSetKey) return Cancel();
    if (IsEmpty()) throw EDatabaseError(kEmpty);
    CheckCanModify();
    DataEvent(deCheckBrowseMode);
    BeforeDelete(*this);
    DoBeforeScroll();
    RunChange([this] { InternalDelete(); }, OnDeleteError);
    ReturnToBrowse();
    AfterDelete(*this);
    DoAfterScroll();
}

}  // namespace qx
