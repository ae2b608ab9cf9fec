#include "recordset/fields/state_holders.h"

#include "foundation/errors/checks.h"
#include "foundation/errors/messages.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "platform/rtl/scope.h"
#include "recordset/internal/items.h"
#include "recordset/record_operations.h"

namespace qx {

namespace {

constexpr char kRestoreRoutine[] = "TQXRecordsetStateHolder.AssignToIntf";

int StateOf(const IUnknown* recordset) { return CheckedQuery<IQXGetState>(recordset, kRestoreRoutine)->GetState(); }

}  // namespace

void TQXFieldStateHolder::Create(IUnknown* source) {
    inherited::Create(false);
    if (source) AssignFromIntf(source);
}

TQXValueBuffer& TQXFieldStateHolder::ValueBuffer(TQXValueBufferInstance instance) {
    Owned<TQXValueBuffer>& buffer = buffers_.at(Ord(instance));
    if (!buffer) buffer = ValueBufferCreateClass().New(this, data_type_, false, true, false);
    return *buffer;
}

HRESULT TQXFieldStateHolder::GetValueBufferIntf(int instance, const IntfOut& intf) {
    QXCheckIntRange("TQXValueBufferInstance", instance, Ord(vbiValue), Ord(vbiOldValue), this, "GetValueBufferIntf");
    return ValueBuffer(static_cast<TQXValueBufferInstance>(instance)).QueryInterface(intf);
}

void TQXFieldStateHolder::AssignFromIntf(IUnknown* source) {
    ResetContents();
    name_ = CheckedQuery<IQXGetName>(source, "AssignFromIntf")->GetName();
    const TQXFieldDataType type = CheckedQuery<IQXGetValueDefinition>(source, "AssignFromIntf")->GetDataType();
    // A buffer takes its size and alignment from its type when it is made: one of another type is made again.
    if (type != data_type_) buffers_ = {};
    data_type_ = type;
    const auto field = Query<IQXGetValueBufferIntf>(source);
    for (const auto instance : {vbiValue, vbiOldValue}) {
        Ref<IUnknown> buffer;
        if (field && field->GetValueBufferIntf(Ord(instance), buffer) == S_OK) {
            ValueBuffer(instance).AssignFromIntf(buffer);
        } else {
            buffers_.at(Ord(instance)).reset();  // A value that the field did not have is not written back.
        }
    }
}

void TQXFieldStateHolder::AssignToIntf(IUnknown* dest) {
    const auto field = Query<IQXGetValueBufferIntf>(dest);
    for (const auto instance : {vbiValue, vbiOldValue}) {
        TQXValueBuffer* own = buffers_.at(Ord(instance)).get();
        Ref<IQXAssignFromIntf> buffer;
        if (own && field && field->GetValueBufferIntf(Ord(instance), buffer) == S_OK) buffer->AssignFromIntf(own);
    }
}

void TQXFieldStateHolder::AssignFromObj(TObject* source) {
    if (source) AssignFromIntf(source);
}

void TQXFieldStateHolder::ResetContents() {
    for (const auto& buffer : buffers_) {
        if (buffer) buffer->Invalidate(true);
    }
    name_.clear();
}

void TQXRecordsetStateHolder::Create(IUnknown* source) {
    inherited::Create(true);
    AssignFromIntf(source);
}

void TQXRecordsetStateHolder::AssignFromIntf(IUnknown* source) {
    if (!source) return;
    ResetContents();
    position_ = QXGetPositionOfIntf(source, kNone);
    if (const auto state = Query<IQXGetState>(source)) state_ = state->GetState();
    if (!IsUpdatableState(state_)) return;
    const ScopedValue enumerating(source_, source);
    EnumerateValuesOf(source, Ord(eidFieldNames), this);
}

void TQXRecordsetStateHolder::TellEnumString(IUnknown*, int enumId, const std::string& value) {
    if (enumId != Ord(eidFieldNames)) return;
    if (const auto field = ItemByName<IUnknown>(source_, value))
        field_states_.push_back(FieldStateCreateClass().New(field.get()));
}

void TQXRecordsetStateHolder::AssignToIntf(IUnknown* dest) {
    if (!dest) return;
    // A closed recordset would forget the position.
    if (state_ == Ord(rsBrowsing) && StateOf(dest) == Ord(rsInactive)) QXSetIntfActive(dest, true, kRestoreRoutine);
    if (position_ != kNone) RestorePosition(dest);
    if (state_ != kNone) RestoreState(dest);
    if (IsUpdatableState(state_)) AssignFields(dest);
}

void TQXRecordsetStateHolder::RestorePosition(IUnknown* dest) const {
    const auto cursor = CheckedQuery<IQXGetSetPosition>(dest, kRestoreRoutine);
    if (cursor->GetPosition() == position_) return;
    QXCheckExecRSOperation(dest, roLeaveModifyingState, kRestoreRoutine);
    cursor->SetPosition(position_);
}

void TQXRecordsetStateHolder::RestoreState(IUnknown* dest) const {
    const int current = StateOf(dest);
    if (current == state_) return;
    if (state_ == Ord(rsInactive)) {
        QXSetIntfActive(dest, false, kRestoreRoutine);
    } else if (IsUpdatableState(state_) && current == Ord(rsBrowsing)) {
        QXCheckExecRSOperation(dest, state_ == Ord(rsInserting) ? roInsert : roEdit, kRestoreRoutine);
    } else if (state_ != Ord(rsBrowsing) || !IsUpdatableState(current) ||
               !QXExecuteOperation(dest, roLeaveModifyingState)) {
        throw EQXException(MsgInvalidStateTransition(current, state_), this, kRestoreRoutine);
    }
}

void TQXRecordsetStateHolder::AssignFields(IUnknown* dest) {
    for (const auto& fieldState : field_states_)
        fieldState->AssignToIntf(ItemByName<IUnknown>(dest, fieldState->GetName()));
}

void TQXRecordsetStateHolder::AssignFromObj(TObject* source) {
    AssignFromIntf(CheckedQuery<IUnknown>(source, "AssignFromObj"));
}

void TQXRecordsetStateHolder::AssignToObj(TObject* dest) { AssignToIntf(CheckedQuery<IUnknown>(dest, "AssignToObj")); }

void TQXRecordsetStateHolder::ResetContents() {
    field_states_.clear();
    state_ = position_ = kNone;
}

}  // namespace qx
