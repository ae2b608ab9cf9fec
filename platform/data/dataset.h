#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/definitions.h"
#include "platform/data/field.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/stream.h"

namespace qx {

class TDataLink;
class TDataSource;

using TDataSetNotifyEvent = Event<void(TDataSet& dataset)>;
using TDataSetErrorEvent = Event<void(TDataSet& dataset, EDatabaseError& error, TDataAction& action)>;

/// Records behind a cursor, seen through a window of record buffers as large as the largest data link asks for.
///
/// A descendant supplies the cursor: `GetRecord` and the `Internal...` operations. The cursor and the active record are
/// two things. Whoever moves the cursor outside those operations calls `CursorPosChanged`; the dataset puts it back
/// before it fetches, edits, posts, cancels or deletes, and calls no handler between placing the cursor and using it.
class TDataSet : public TComponent {
    QX_CLASS(TDataSet, TComponent);

public:
    // Opening and state.
    virtual bool GetActive() const { return state_ != dsInactive; }
    /// Closing drops a pending edit. A value from a form file takes effect when the form has been read.
    virtual void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState GetState() const { return temp_state_.value_or(state_); }
    /// Whether a record is being edited or inserted, whatever temporary state hides that.
    bool IsEditing() const { return state_ == dsEdit || state_ == dsInsert; }
    // These throw EDatabaseError.
    virtual void CheckActive();
    virtual void CheckInactive();

    // Fields. A dataset that has none when it opens makes one for each column, and frees these when it closes.
    const std::vector<TField*>& GetFields() const { return fields_; }
    /// Changes whenever a field joins the dataset, leaves it or takes another place among its fields.
    unsigned GetFieldsVersion() const { return fields_version_; }
    int GetFieldCount() const { return static_cast<int>(fields_.size()); }
    TField& GetField(int index) const;
    /// Ignores letter case; null when there is none.
    TField* FindField(std::string_view name) const;
    /// Throws EDatabaseError when there is none.
    TField& FieldByName(std::string_view name) const;
    /// The fields of a list of names with ";" between them.
    std::vector<TField*> GetFieldList(std::string_view names) const;
    /// The value of one field, or for a list of names an array of values.
    Variant GetFieldValue(std::string_view names) const;
    void SetFieldValue(std::string_view names, const Variant& value);
    TFieldDefs& GetFieldDefs() const { return *field_defs_; }
    bool GetDefaultFields() const { return default_fields_; }
    /// Makes a field for each definition. Called while the dataset is closed, it gives fields that stay.
    void CreateFields();
    /// Whether calculated fields follow each change of a data field during an edit.
    bool GetAutoCalcFields() const { return auto_calc_fields_; }
    void SetAutoCalcFields(bool value) { auto_calc_fields_ = value; }
    /// The contents of a BLOB field, emptied first for bmWrite; null when the dataset has none. Drop it, never free it.
    virtual Ref<TStream> CreateBlobStream(TField& /*field*/, TBlobStreamMode /*mode*/) { return nullptr; }

    // Moving. Each move first ends a pending edit, as `CheckBrowseMode` does.
    /// True once a move has run against the start, or the end; both are true when there are no records.
    bool GetBOF() const { return bof_; }
    bool GetEOF() const { return eof_; }
    bool IsEmpty() const { return active_record_ >= record_count_; }
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    /// Answers how far it got.
    int MoveBy(int distance);
    /// Whether `RecNo` counts the records from 1.
    virtual bool IsSequenced() { return false; }
    /// These answer -1 when the dataset cannot tell.
    virtual int GetRecordCount() { return -1; }
    virtual int GetRecNo() { return -1; }
    virtual void SetRecNo(int /*value*/) {}
    /// Moves to the first record with these values: one value, or an array for a list of fields.
    virtual bool Locate(const std::string& keyFields, const Variant& keyValues, TLocateOptions options = {});
    /// The values of that record's `resultFields`, or Null, without moving.
    virtual Variant Lookup(const std::string& keyFields, const Variant& keyValues, const std::string& resultFields);

    /// Empty when there is no record, and for a new one.
    TBookmark GetBookmark();
    /// Does nothing for an empty bookmark.
    void GotoBookmark(const TBookmark& bookmark);
    virtual bool BookmarkValid(const TBookmark& /*bookmark*/) { return false; }
    /// Below, at or above 0.
    virtual int CompareBookmarks(const TBookmark& a, const TBookmark& b) { return a.compare(b); }

    /// Reads the records anew.
    void Refresh();
    /// Fills the window anew around the record on which the cursor stands, or around the one being edited.
    void Resync(TResyncMode mode = {});
    /// Says that the cursor no longer stands where the dataset left it.
    void CursorPosChanged() { cursor_record_ = kCursorLost; }
    /// Puts the cursor on the active record.
    void UpdateCursorPos();

    // Editing.
    virtual bool GetCanModify() { return true; }
    /// Inserts when there is no record.
    void Edit();
    void Insert();
    void Append();
    /// When it fails, the edit is still pending.
    virtual void Post();
    virtual void Cancel();
    void Delete();
    /// Add and post a record with values for the first fields; an Empty value leaves its field alone.
    void InsertRecord(const std::vector<Variant>& values) { AddRecord(values, false); }
    void AppendRecord(const std::vector<Variant>& values) { AddRecord(values, true); }
    /// Posts a pending edit if a field has changed, and cancels it otherwise.
    void CheckBrowseMode();
    /// Has the controls write what the user has typed into their fields.
    void UpdateRecord();
    bool GetModified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }

    // Data sources.
    /// Between these two, which nest, data sources hear nothing; afterwards they catch up.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disable_count_ > 0; }
    /// Runs `changes` between `DisableControls` and `EnableControls`.
    void WithControlsDisabled(const std::function<void()>& changes);
    virtual void DataEvent(TDataEvent event, TDataEventInfo info = {});
    /// The source of this dataset's master.
    virtual TDataSource* GetDataSource() const { return nullptr; }
    /// Whether `source` shows this dataset, or a detail of it at any depth.
    bool IsLinkedTo(const TDataSource* source) const;

    // For field classes.
    /// Whether the fields can reach records, which they can a little before and after the dataset is active.
    bool IsBound() const { return !buffers_.empty(); }
    /// Copies the raw value of a field, unless `dest` is null. False for Null.
    virtual bool GetFieldData(const TField& field, void* dest) = 0;
    /// Null stores Null.
    virtual void SetFieldData(TField& field, const void* source) = 0;
    virtual bool GetIsIndexField(const TField* /*field*/) { return false; }
    /// Until the result is dropped, `GetState` answers another state. Data sources do not hear of it.
    ScopedValue<std::optional<TDataSetState>> SetTempState(TDataSetState state) { return {temp_state_, state}; }

    std::vector<TComponent*> GetChildren() const override { return {fields_.begin(), fields_.end()}; }

    TDataSetNotifyEvent BeforeOpen, AfterOpen;
    TDataSetNotifyEvent BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert;
    TDataSetNotifyEvent BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost;
    TDataSetNotifyEvent BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnCalcFields;
    /// Values set here do not count as a modification.
    TDataSetNotifyEvent OnNewRecord;
    TDataSetErrorEvent OnDeleteError, OnEditError, OnPostError;

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void Loaded() override;

    // The cursor. Once open it stands before the first record.
    /// Opens the cursor, then calls `InternalInitFieldDefs`, `CreateFields` (for default fields) and `BindFields`.
    virtual void InternalOpen() = 0;
    /// Also runs after a failed open. The record buffers are gone by then.
    virtual void InternalClose() = 0;
    virtual bool IsCursorOpen() const = 0;
    /// For a closed dataset it opens what it needs, and `InternalClose` follows.
    virtual void InternalInitFieldDefs() = 0;
    virtual void UpdateIndexDefs() {}
    /// Shows the exception with which opening failed while a designer read the form.
    virtual void InternalHandleException() { ReportException(); }
    /// Moves the cursor as `mode` says and reads that record, with its calculated fields, into the buffer.
    virtual TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) = 0;
    virtual bool GetCurrentRecord(TRecordBuffer /*buffer*/) { return false; }
    /// Go before the first, and behind the last record.
    virtual void InternalFirst() {}
    virtual void InternalLast() {}
    virtual void InternalGotoBookmark(const TBookmark& /*bookmark*/) {}
    virtual void InternalSetToRecord(TRecordBuffer /*buffer*/) {}
    virtual void InternalRefresh() {}

    // Changes. The cursor stands on the active record, and is left on the one that is to be active afterwards.
    virtual void InternalEdit() {}
    virtual void InternalInsert() {}
    virtual void InternalPost() = 0;
    /// Takes the place of `InternalPost` for `InsertRecord` and `AppendRecord`.
    virtual void InternalAddRecord(TRecordBuffer /*buffer*/, bool /*append*/) { InternalPost(); }
    virtual void InternalCancel() {}
    virtual void InternalDelete() {}

    // Record buffers.
    virtual TRecordBuffer AllocRecordBuffer() = 0;
    virtual void FreeRecordBuffer(TRecordBuffer& buffer) = 0;
    virtual int GetRecordSize() const { return 0; }
    /// Empties a buffer for a new record.
    virtual void InternalInitRecord(TRecordBuffer buffer) = 0;
    virtual void ClearCalcFields(TRecordBuffer /*buffer*/) {}
    virtual TBookmark GetBookmarkData(TRecordBuffer /*buffer*/) { return {}; }
    virtual void SetBookmarkData(TRecordBuffer /*buffer*/, const TBookmark& /*bookmark*/) {}
    virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer /*buffer*/) { return bfCurrent; }
    virtual void SetBookmarkFlag(TRecordBuffer /*buffer*/, TBookmarkFlag /*value*/) {}
    int GetBookmarkSize() const { return bookmark_size_; }
    void SetBookmarkSize(int value) { bookmark_size_ = value; }
    /// Null while the dataset is closed.
    TRecordBuffer ActiveBuffer() const { return IsBound() ? BufferAt(active_record_) : nullptr; }
    /// The buffer that fields use in dsCalcFields.
    TRecordBuffer CalcBuffer() const { return calc_buffer_ ? calc_buffer_ : ActiveBuffer(); }
    /// Until the result is dropped, this is the calculation buffer.
    ScopedValue<TRecordBuffer> SetCalcBuffer(TRecordBuffer buffer) { return {calc_buffer_, buffer}; }
    /// Computes the lookup fields and the calculated fields of a buffer.
    void GetCalcFields(TRecordBuffer buffer);

    // Fields.
    virtual TFieldClass GetFieldClass(TFieldType type) const;
    /// Gives each data field the number of its definition, or takes the numbers away.
    void BindFields(bool binding);
    void DestroyFields();

    void SetState(TDataSetState value);
    /// Whether a temporary state is in force, so that fields do not show the active record.
    bool InTempState() const { return temp_state_.has_value(); }
    /// Runs `body` in a temporary state. Should that change the window, data sources hear of it afterwards.
    void RunInState(TDataSetState state, const std::function<void()>& body);

    virtual void DoBeforeOpen() { BeforeOpen(*this); }
    virtual void DoAfterOpen() { AfterOpen(*this); }
    virtual void DoBeforeClose() { BeforeClose(*this); }
    virtual void DoAfterClose() { AfterClose(*this); }
    virtual void DoBeforeCancel() { BeforeCancel(*this); }
    virtual void DoBeforeScroll() { BeforeScroll(*this); }
    virtual void DoAfterScroll() { AfterScroll(*this); }
    virtual void DoOnCalcFields() { OnCalcFields(*this); }
    virtual void DoOnNewRecord() { OnNewRecord(*this); }

private:
    friend class TDataLink;
    friend class TDataSource;
    friend class TField;
    friend class TFieldDefs;
    friend class TIndexDefs;

    static constexpr int kCursorLost = -1;

    void OpenCursor();
    void CloseCursor();
    void InitFieldDefs();
    void AddField(TField& field);
    void RemoveField(TField& field);
    void BindField(TField& field);
    void FieldChanged(TField& field);
    void Broadcast(TDataEvent event, TDataEventInfo info = {});

    TRecordBuffer BufferAt(int index) const { return buffers_[static_cast<std::size_t>(index)]; }
    int WindowSize() const { return static_cast<int>(buffers_.size()) - 1; }
    void MoveBuffer(int from, int to);
    void ClearWindow();
    void ResizeWindow();
    void SeekRecord(int index);
    bool FetchIntoSpare(TGetMode mode, bool doCheck);
    bool FetchNext();
    bool FetchPrior();
    void FillWindow();
    bool RestartWindowAtCursor(bool exact);
    void Refill(TResyncMode mode);
    bool Step(int direction, int& scrolled);
    void MoveToEnd(bool last);

    void CheckCanModify();
    void CheckRequiredFields();
    void RunChange(const std::function<void()>& change, const TDataSetErrorEvent& onError);
    void BeginNewRecord(bool append);
    void PlaceNewRecord(bool append);
    void PostWith(const std::function<void()>& write);
    void AddRecord(const std::vector<Variant>& values, bool append);
    void SeekActiveIfPossible();
    void ReturnToBrowse();

    TDataSetState state_ = dsInactive;
    std::optional<TDataSetState> temp_state_;
    bool streamed_active_ = false;
    bool modified_ = false;

    std::vector<TField*> fields_;
    unsigned fields_version_ = 0;
    Owned<TFieldDefs> field_defs_;
    bool default_fields_ = false;
    bool has_calc_fields_ = false;
    bool auto_calc_fields_ = true;

    std::vector<TRecordBuffer> buffers_;  // The window, and behind it a spare one into which records are fetched.
    TRecordBuffer calc_buffer_ = nullptr;
    int record_count_ = 0;  // The buffers in use.
    int active_record_ = 0;
    int cursor_record_ = kCursorLost;  // The buffer on whose record the cursor is known to stand.
    int bookmark_size_ = 0;
    bool bof_ = true;
    bool eof_ = true;

    std::vector<TDataSource*> sources_;
    int disable_count_ = 0;
    TDataSetState state_when_disabled_ = dsInactive;
    bool missed_layout_change_ = false;
    bool missed_window_change_ = false;
};

}  // namespace qx
