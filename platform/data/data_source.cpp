/*
 * Carries state and record events from a dataset through a data source to its links, and edit
 * requests back the other way. A source caches the dataset's state and passes on changes; each
 * link derives its active and editing flags from that cache and calls its virtual methods when
 * they flip. Links also share the dataset's window of record buffers, each seeing a run of rows
 * that must contain the active record. Both sides of a connection hold plain pointers, so
 * attaching, detaching and destroying must update both.
 */
#include "platform/data/data_source.h"

#include <algorithm>

#include "platform/rtl/properties.h"

namespace qx {
namespace {

constexpr ResourceString kCircularLink = "Circular data links are not allowed";
constexpr ResourceString kSourceFixed = "The data source cannot be changed";

}  // namespace

void TDataSource::Publish(Publisher<TDataSource> published) {
    published.Property("AutoEdit", &TDataSource::GetAutoEdit, &TDataSource::SetAutoEdit).Default(true);
    published.Property("DataSet", &TDataSource::GetDataSet, &TDataSource::SetDataSet);
    published.Property("Enabled", &TDataSource::GetEnabled, &TDataSource::SetEnabled).Default(true);
    published.Event("OnStateChange", &TDataSource::OnStateChange);
    published.Event("OnDataChange", &TDataSource::OnDataChange);
    published.Event("OnUpdateData", &TDataSource::OnUpdateData);
}

void TDataSource::Destroy() {
    OnStateChange = nullptr;
    // Detaching the dataset first lets the links hear that it is inactive. The loop after it ends
    // even if a link's callback throws, because Attach removes the link from links_ before calling
    // it.
    TryReport([this] { SetDataSet(nullptr); });
    while (!links_.empty()) TryReport([this] { links_.back()->Attach(nullptr); });
    inherited::Destroy();
}

void TDataSource::SetDataSet(TDataSet* value) {
    if (value == dataset_) return;
    // Walks from the new dataset up through its masters; meeting this source means a cycle. This
    // comes before any change, so a refused dataset leaves the old one attached.
    for (const TDataSet* detail = value; detail && detail->GetDataSource();
         detail = detail->GetDataSource()->GetDataSet()) {
        if (detail->GetDataSource() == this) throw EDatabaseError(kCircularLink);
    }
    if (TDataSet* old = std::exchange(dataset_, nullptr)) {
        std::erase(old->sources_, this);
        // Reporting inactive in between matters when both datasets are open: going straight from
        // dsBrowse to dsBrowse would look like no change, and the links would keep the old
        // records.
        UpdateState();
    }
    if (!value) return;
    dataset_ = value;
    value->sources_.push_back(this);
    // The window is sized for the links before they hear that the dataset is active.
    ResizeWindow();
    UpdateState();
}

void TDataSource::SetEnabled(bool value) {
    enabled_ = value;
    UpdateState();
}

void TDataSource::Edit() {
    // dsBrowse implies a dataset, since UpdateState gives dsInactive without one.
    if (auto_edit_ && state_ == dsBrowse) dataset_->Edit();
}

void TDataSource::ResizeWindow() const {
    if (dataset_ && dataset_->IsBound() && dataset_->GetActive()) dataset_->ResizeWindow();
}

void TDataSource::UpdateState() {
    const TDataSetState state = enabled_ && dataset_ ? dataset_->state_ : dsInactive;
    // Stored before anyone is told, so links that ask GetState from their callbacks get the new
    // value.
    const TDataSetState old = std::exchange(state_, state);
    if (state == old) return;
    NotifyLinks(deUpdateState);
    if (IsDestroying()) return;
    OnStateChange(*this);
    // Opening fires both events; going from dsBrowse to dsEdit fires OnStateChange alone.
    if (old == dsInactive) OnDataChange(*this, nullptr);
}

void TDataSource::NotifyLinks(TDataEvent event, TDataEventInfo info) {
    // Callbacks may free, detach or add links, so the loop runs over a copy of weak references and
    // skips links that are gone or have moved to another source.
    for (const auto& link : std::vector<Weak<TDataLink>>(links_.begin(), links_.end())) {
        if (link && link->source_ == this) link->DataEvent(event, info);
    }
}

void TDataSource::DataEvent(TDataEvent event, TDataEventInfo info) {
    // Handled before the inactive test, because this event is what ends the inactive state.
    if (event == deUpdateState) return UpdateState();
    if (state_ == dsInactive) return;
    // Links go first, so on deUpdateRecord the controls have written their values into the fields
    // before OnUpdateData runs.
    NotifyLinks(event, info);
    if (event == deUpdateRecord) {
        // The comparison below relies on the order of the TDataEvent enumerators.
        OnUpdateData(*this);
    } else if (event <= deLayoutChange) {
        OnDataChange(*this, info.Field);
    }
}

void TDataLink::Destroy() {
    if (source_) std::erase(std::exchange(source_, nullptr)->links_, this);
    // The flags are cleared directly and not through UpdateState, so no virtual callback reaches a
    // descendant that is being destroyed.
    active_ = editing_ = false;
    inherited::Destroy();
}

void TDataLink::SetDataSource(TDataSource* value) {
    if (value == source_) return;
    if (source_fixed_) throw EDatabaseError(kSourceFixed);
    // The fixed test stays out of Attach, so a source being destroyed can still release a fixed
    // link.
    Attach(value);
}

void TDataLink::Attach(TDataSource* source) {
    if (TDataSource* old = std::exchange(source_, nullptr)) {
        std::erase(old->links_, this);
        UpdateState();
    }
    if (!source) return;
    source_ = source;
    source->links_.push_back(this);
    source->ResizeWindow();
    UpdateState();
}

void TDataLink::SetReadOnly(bool value) {
    read_only_ = value;
    UpdateState();
}

void TDataLink::UpdateState() {
    // Read anew for each test, because ActiveChanged may itself alter the source or its state.
    const auto state = [this] { return source_ ? source_->GetState() : dsInactive; };
    if (const bool active = state() != dsInactive; active != active_) {
        active_ = active;
        first_record_ = 0;
        FollowActiveRecord();
        ActiveChanged();
    }
    if (const bool editing = dsEditModes.Contains(state()) && !read_only_; editing != editing_) {
        editing_ = editing;
        FollowActiveRecord();
        EditingChanged();
    }
}

bool TDataLink::Edit() {
    if (!read_only_ && source_) source_->Edit();
    // The flag is not set here but by UpdateState when the dataset's new state arrives. With
    // AutoEdit off in dsBrowse the answer is therefore false.
    return editing_;
}

void TDataLink::UpdateRecord() {
    // While this is set, DataEvent drops field and record changes, so storing one value does not
    // refresh the control in the middle of it. The old value returns even if UpdateData throws.
    const ScopedValue updating(updating_, true);
    UpdateData();
}

void TDataLink::SetBufferCount(int value) {
    value = std::max(value, 1);
    if (value == buffer_count_) return;
    buffer_count_ = value;
    if (!source_) return;
    source_->ResizeWindow();
    if (const TDataSet* dataset = GetDataSet()) {
        // The window is shared, so a resize may move the active record for links of other sources
        // too.
        for (const TDataSource* source : dataset->sources_) {
            for (TDataLink* link : source->links_) link->FollowActiveRecord();
        }
    }
}

int TDataLink::GetRecordCount() const {
    const TDataSet* dataset = GetDataSet();
    if (!active_ || !dataset) return 0;
    return dataset->state_ == dsSetKey ? 1 : std::min(dataset->record_count_, buffer_count_);
}

/// `first_record_`, kept inside a window that may have shrunk since the last event.
int TDataLink::FirstRecord() const {
    // With first_record_ 5, 8 records and 4 rows, the last possible start is 4, so 4 is returned.
    return std::min(first_record_, std::max(GetDataSet()->record_count_ - buffer_count_, 0));
}

/// Moves the link's rows as little as will bring the active record among them, and answers by how much.
int TDataLink::FollowActiveRecord() {
    if (!active_ || !GetDataSet()) return 0;
    const int active = GetDataSet()->active_record_;
    // With 10 records, 5 rows, a start of 0 and active record 7, the range is 3 to 7, so the start
    // becomes 3 and the result is 3. The range is never reversed, as buffer_count_ is at least 1.
    const int first = std::clamp(FirstRecord(), active - buffer_count_ + 1, active);
    return first - std::exchange(first_record_, first);
}

int TDataLink::GetActiveRecord() const {
    if (GetRecordCount() == 0 || GetDataSet()->state_ == dsSetKey) return 0;
    return GetDataSet()->active_record_ - FirstRecord();
}

int TDataLink::WindowIndex(int row) const {
    CheckListIndex(row, static_cast<std::size_t>(GetRecordCount()));
    return GetDataSet()->state_ == dsSetKey ? GetDataSet()->active_record_ : FirstRecord() + row;
}

void TDataLink::SetActiveRecord(int row) {
    // Setting the current row does nothing, so row 0 is accepted even when there are no records or
    // no dataset.
    if (row != GetActiveRecord()) GetDataSet()->active_record_ = WindowIndex(row);
}

ScopedValue<int> TDataLink::ShowRecord(int row) {
    // Checked first, so a bad row throws before the dataset is touched. The result refers to the
    // dataset's own active_record_ and must be dropped while the dataset still exists.
    const int index = WindowIndex(row);
    return {GetDataSet()->active_record_, index};
}

void TDataLink::DataEvent(TDataEvent event, TDataEventInfo info) {
    if (event == deUpdateState) return UpdateState();
    if (!active_) return;
    switch (event) {
        case deFieldChange:
        case deRecordChange:
            if (!updating_) RecordChanged(info.Field);
            return;
        case deDataSetChange: FollowActiveRecord(); return DataSetChanged();
        // The window's movement and the link's own shift add up: a distance of 2 with a shift of
        // -1 is reported as 1.
        case deDataSetScroll: return DataSetScrolled(info.Distance + FollowActiveRecord());
        case deLayoutChange: FollowActiveRecord(); return LayoutChanged();
        case deUpdateRecord: return UpdateRecord();
        case deCheckBrowseMode: return CheckBrowseMode();
        default: return;
    }
}

}  // namespace qx
