// Record operations and the notifications around them.

#include "foundation/conversions.h"
#include "foundation/operations.h"
#include "msi/msi_recordset.h"
#include "recordset/fields/state_holders.h"
#include "recordset/recordset_publishing.h"

namespace qx {

bool TQXMsiRecordset::CanExecuteOperation(int operation, IUnknown* parameter) {
    switch (static_cast<TQXOperation>(operation)) {
        case roEdit:
        case roDelete: return state_ == rsBrowsing && CanModify() && !GetIsEmpty();
        case roInsert: return state_ == rsBrowsing && CanModify();
        case roCancelChanges:
        case roApplyChanges:
        case roLeaveModifyingState: return IsUpdatableState(state_);
        case roRefreshCurrent: return state_ == rsBrowsing && !GetIsEmpty();
        case roSetSimplestConfiguration: return !GetActive();
        default: return inherited::CanExecuteOperation(operation, parameter);
    }
}

bool TQXMsiRecordset::ExecuteOperation(int ordinal, IUnknown* parameter) {
    switch (const auto operation = static_cast<TQXOperation>(ordinal)) {
        case roEdit:
        case roInsert:
        case roCancelChanges: DoStateChange(operation, nullptr, nullptr); break;
        case roDelete:
            DoStateChange(
                operation, [this] { DeleteRecord(); }, nullptr);
            break;
        case roRefreshCurrent:
            DoStateChange(
                operation, [this] { modifier_->Refresh(); }, nullptr);
            break;
        case roApplyChanges: ApplyChanges(); break;
        case roLeaveModifyingState: LeaveModifyingState(); break;
        default: return inherited::ExecuteOperation(ordinal, parameter);
    }
    return true;
}

void TQXMsiRecordset::ApplyChanges() {
    NotifyValidateFieldValues();
    DoStateChange(
        roApplyChanges, [this] { WriteRecord(); }, nullptr);
}

void TQXMsiRecordset::LeaveModifyingState() {
    if (!IsUpdatableState(state_)) return;
    const auto cancelWhatIsLeft = [this] {
        if (IsUpdatableState(state_)) ExecuteOperation(Ord(roCancelChanges), nullptr);
    };
    TryFinally(
        [this] { return attributes_.Contains(raAutoSaveChanges) && ExecuteOperation(Ord(roApplyChanges), nullptr); },
        cancelWhatIsLeft);
}

// The fields put their values into the row when they hear of the operation.
void TQXMsiRecordset::WriteRecord() {
    if (state_ == rsEditing) modifier_->Update(GetConnectionIntf());
    if (state_ != rsInserting) return;
    modifier_->Insert(GetConnectionIntf());
    records_.emplace(records_.begin() + (position_ - 1), column_count_ + 1, Null);
}

void TQXMsiRecordset::DeleteRecord() {
    CheckListIndex(position_ - 1, records_.size());
    modifier_->Delete(GetConnectionIntf());
    records_.erase(records_.begin() + (position_ - 1));
    position_ = QXBoundedInt(position_, 1, GetCount());
}

Ref<IUnknown> TQXMsiRecordset::CaptureState() { return NewRef<TQXRecordsetStateHolder>(this); }

void TQXMsiRecordset::RestoreState(IUnknown* state) {
    if (const auto snapshot = Query<IQXAssignToIntf>(state)) snapshot->AssignToIntf(this);
}

// Notifications: before a change the event, the sinks, the fields; after it the other way round.

// A move is the common case: the fields are told directly, and the sinks only when there are any.

void TQXMsiRecordset::NotifyBeforePositionChange() {
    NotifyConnectedObjectsBeforePositionChange();
    for (TQXMsiDBField* field : fields_) field->BeforePositionChange();
    LeaveModifyingState();
}

void TQXMsiRecordset::NotifyAfterPositionChange() {
    for (TQXMsiDBField* field : fields_) TryIgnore([field] { field->AfterPositionChange(); });
    NotifyConnectedObjectsAfterPositionChange();
}

void TQXMsiRecordset::NotifyConnectedObjectsBeforePositionChange() {
    if (DoCallEvents()) OnBeforePositionChange(*this);
    moving_listened_ = position_point_->HasConnections();
    if (*moving_listened_) NotifySinks(IQXPositionChangeNotifications::IID, QXCallSinkBeforePositionChange);
}

void TQXMsiRecordset::NotifyConnectedObjectsAfterPositionChange() {
    // The sinks that heard of the move before it hear of its end.
    const bool listened = moving_listened_.value_or(position_point_->HasConnections());
    moving_listened_.reset();
    if (listened) NotifySinks(IQXPositionChangeNotifications::IID, QXCallSinkAfterPositionChange);
    if (DoCallEvents()) OnAfterPositionChange(*this);
}

void TQXMsiRecordset::NotifyBeforeOperation(int operation, IUnknown* parameter) {
    if (DoCallEvents()) OnBeforeOperation(*this, static_cast<TQXOperation>(operation));
    NotifySinks(IQXOperationNotifications::IID, QXCallSinkBeforeOperation, {operation, Variant(parameter)});
    QXNotifyFieldsBeforeOperation(fields_by_position_, operation, parameter);
}

void TQXMsiRecordset::NotifyAfterOperation(int operation, IUnknown* parameter) {
    QXNotifyFieldsAfterOperation(fields_by_position_, operation, parameter);
    NotifySinks(IQXOperationNotifications::IID, QXCallSinkAfterOperation, {operation, Variant(parameter)});
    if (DoCallEvents()) OnAfterOperation(*this, static_cast<TQXOperation>(operation));
}

void TQXMsiRecordset::NotifyValidateFieldValues() {
    NotifySinks(IQXValidateValues::IID, QXCallSinkValidateValue);
    if (DoCallEvents()) OnValidateFieldValues(*this);
}

void TQXMsiRecordset::AfterValueChange(const std::string& name) {
    NotifySinks(IQXNamedValueChange::IID, QXCallSinkAfterFieldValueChange, {name});
    if (DoCallEvents()) OnAfterFieldValueChange(*this, name);
}

void TQXMsiRecordset::NotifyBeforeActiveChange(bool newActive) try {
    if (!newActive) LeaveModifyingState();
    inherited::NotifyBeforeActiveChange(newActive);
    QXNotifyFieldsBeforeActiveChange(fields_by_position_, newActive);
} catch (...) {
    if (!IsDestroying()) throw;
}

void TQXMsiRecordset::NotifyAfterActiveChange(bool newActive) {
    if (newActive) position_ = 1;
    QXNotifyFieldsAfterActiveChange(fields_by_position_, newActive);
    inherited::NotifyAfterActiveChange(newActive);
}

}  // namespace qx
