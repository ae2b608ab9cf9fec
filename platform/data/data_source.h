#pragma once

#include <vector>

#include "platform/data/dataset.h"

namespace qx {

/// Stands between a dataset and the data links of controls and detail datasets.
class TDataSource : public TComponent {
    QX_CLASS(TDataSource, TComponent);

public:
    TDataSet* GetDataSet() const { return dataset_; }
    /// Throws EDatabaseError when that would make a dataset its own master.
    void SetDataSet(TDataSet* value);
    /// The links of a disabled source see a closed dataset.
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool value);
    /// Whether a control may start an edit.
    bool GetAutoEdit() const { return auto_edit_; }
    void SetAutoEdit(bool value) { auto_edit_ = value; }
    /// The dataset's state, as the links last heard it.
    TDataSetState GetState() const { return state_; }
    /// Starts an edit, if `AutoEdit` allows it.
    void Edit();

    TNotifyEvent OnStateChange;
    /// `field` is null when more than one may have changed.
    Event<void(TObject& sender, TField* field)> OnDataChange;
    TNotifyEvent OnUpdateData;

    static void Publish(Publisher<TDataSource> published);

protected:
    void Destroy() override;

private:
    friend class TDataLink;
    friend class TDataSet;

    void DataEvent(TDataEvent event, TDataEventInfo info);
    void NotifyLinks(TDataEvent event, TDataEventInfo info = {});
    void UpdateState();
    void ResizeWindow() const;

    TDataSet* dataset_ = nullptr;
    std::vector<TDataLink*> links_;
    TDataSetState state_ = dsInactive;
    bool enabled_ = true;
    bool auto_edit_ = true;
};

/// Hears what happens to the dataset of a data source, and sees `BufferCount` of its records at once.
class TDataLink : public TPersistent {
    QX_CLASS(TDataLink, TPersistent);

public:
    /// Null again once the source has been freed.
    TDataSource* GetDataSource() const { return source_; }
    /// Throws EDatabaseError while the source is fixed.
    void SetDataSource(TDataSource* value);
    bool GetDataSourceFixed() const { return source_fixed_; }
    void SetDataSourceFixed(bool value) { source_fixed_ = value; }
    TDataSet* GetDataSet() const { return source_ ? source_->GetDataSet() : nullptr; }

    bool GetActive() const { return active_; }
    /// The dataset takes values, and the link is not read-only.
    bool GetEditing() const { return editing_; }
    bool GetReadOnly() const { return read_only_; }
    void SetReadOnly(bool value);
    /// Tries to start an edit, and answers `Editing`.
    virtual bool Edit();
    /// Calls `UpdateData`, during which the link does not hear of field changes.
    void UpdateRecord();

    /// The number of rows that the link wants to see; at least 1.
    int GetBufferCount() const { return buffer_count_; }
    void SetBufferCount(int value);
    /// The number of rows that it does see.
    int GetRecordCount() const;
    /// The row, counted from 0, that the dataset's fields show.
    int GetActiveRecord() const;
    /// Lets the fields show another row, with no event and no post. Set it back before anything else uses the
    /// dataset; `ShowRecord` does.
    void SetActiveRecord(int row);
    /// Sets `ActiveRecord` until the result is dropped. Throws EListError for a row that the link does not see.
    ScopedValue<int> ShowRecord(int row);

protected:
    void Destroy() override;

    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    /// The dataset is about to leave its record.
    virtual void CheckBrowseMode() {}
    /// One field of the active record has changed, or for null any of them.
    virtual void RecordChanged(TField* /*field*/) {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    /// Another record is active, and the link's rows have moved by `distance` records towards the end.
    virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    /// Write what the user has entered into the fields.
    virtual void UpdateData() {}
    virtual void DataEvent(TDataEvent event, TDataEventInfo info);

private:
    friend class TDataSource;

    void Attach(TDataSource* source);
    void UpdateState();
    int FirstRecord() const;
    int FollowActiveRecord();
    int WindowIndex(int row) const;

    TDataSource* source_ = nullptr;
    int buffer_count_ = 1;
    int first_record_ = 0;  // The buffer of the dataset's window that is row 0.
    bool active_ = false;
    bool editing_ = false;
    bool read_only_ = false;
    bool source_fixed_ = false;
    bool updating_ = false;
};

}  // namespace qx
