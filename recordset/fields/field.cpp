#include "recordset/fields/field.h"

#include <utility>

#include "foundation/collections/lists.h"
#include "foundation/errors/checks.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/messages.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/numbers.h"
#include "recordset/record_operations.h"

namespace qx {

namespace {

template <class Sink, class Call>
void NotifyFields(TQXObjectList* fields, Call call) {
    for (int index = 0; fields && index < fields->GetCount(); ++index) {
        if (const auto sink = Query<Sink>(fields->GetItem(index))) call(*sink);
    }
}

template <class Sink, class Call>
void NotifyFieldsQuietly(TQXObjectList* fields, Call call) {
    NotifyFields<Sink>(fields, [&](Sink& sink) { TryIgnore([&] { call(sink); }); });
}

}  // namespace

void TQXDBField::Create(TObject* owner, const TQXFieldCreateData& createData) {
    inherited::Create(false);
    owner_ = owner;
    create_data_ = createData;
}

void TQXDBField::Destroy() {
    FreeValueBuffers();
    inherited::Destroy();
}

bool TQXDBField::GetUpdatable() const { return create_data_.Updatable && QXAskBoolean(owner_, bvCanModify, false); }

void TQXDBField::SetValue(const OleVariant& value) {
    EditRecordset();
    CheckupdatableState("SetValue");
    KeepOldValue();
    ValueBuffer(vbiValue).SetValue(value);
    NotifyDataChange();
}

void TQXDBField::SetAsString(const std::string& value) {
    const TQXFieldDataType type = GetDataType();
    if (value.empty()) return SetValue(Null);
    if (type == fdtUInt64 && value.find_first_not_of("0123456789") == value.npos) return SetValue(value);
    if (IsIntegerFieldDataType(type)) return SetValue(QXIntegerVariant(StrToInt64(value)));
    if (type == fdtDate) return SetValue(StrToDate(value));
    if (type == fdtTime) return SetValue(StrToTime(value));
    if (IsMemoFieldDataType(type)) return SetValue(value);
    if (type == fdtBinary || type > fdtGUID)
        throw EQXException(MsgUnsupportedFieldDataType(Ord(type)), owner_, "SetAsString");
    SetValue(ConvertStringToFieldType(value, type));
}

bool TQXDBField::GetModified() const { return buffers_[Ord(vbiValue)] && buffers_[Ord(vbiValue)]->GetModified(); }

void TQXDBField::SetModified(bool value) {
    KeepOldValue();
    ValueBuffer(vbiValue).SetModified(value);
}

TQXValueBuffer& TQXDBField::ValueBuffer(TQXValueBufferInstance instance) {
    if (instance == vbiOldValue) KeepOldValue();
    return Buffer(instance);
}

TQXValueBuffer& TQXDBField::MakeBuffer(TQXValueBufferInstance instance) {
    Owned<TQXValueBuffer>& buffer = buffers_.at(Ord(instance));
    const THandle handle = QXHandleFromIntf(owner_, "TQXDBField.ValueBuffer");
    buffer = ValueBufferCreateClass().New(owner_.get(), GetDataType(), GetPosition(), GetName(), SizeInBytes(), handle);
    return *buffer;
}

HRESULT TQXDBField::GetValueBufferIntf(int instance, const IntfOut& intf) {
    QXCheckIntRange("TQXValueBufferInstance", instance, Ord(vbiValue), Ord(vbiOldValue), owner_, "GetValueBufferIntf");
    KeepOldValue();
    return buffers_[instance] ? buffers_[instance]->QueryInterface(intf) : E_FAIL;
}

int TQXDBField::AskBoolean(int valueId) {
    switch (static_cast<TQXAskBoolValueId>(valueId)) {
        case bvDataFetched:
        case bvDisplayText:
        case bvIsNULL: return ValueBuffer(vbiValue).AskBoolean(valueId);
        case bvIsSigned: return Ord(QXBoolAskResult(IsSigned()));
        case bvIsAutoIncrementing: return Ord(QXBoolAskResult(IsAutoIncrementing()));
        default: return Ord(barUnknown);
    }
}

int TQXDBField::AskInteger(int valueId) {
    switch (static_cast<TQXAskIntValueId>(valueId)) {
        case ivDataSize: return SizeInBytes();
        case ivMaxEditLength: return EditLength();
        case ivDisplayWidth: return DisplayWidth();
        default: return CUnknownInteger;
    }
}

void TQXDBField::AfterActiveChange(bool newActive) {
    if (!newActive) FreeValueBuffers();
}

void TQXDBField::AfterOperation(int operation, IUnknown*) {
    switch (static_cast<TQXOperation>(operation)) {
        case roEdit:
            // The old buffer is there from the start, as a copy would have made it.
            Buffer(vbiOldValue);
            old_value_pending_ = true;
            break;
        case roInsert:
            // A new row starts from NULL: the row's values become the old ones.
            old_value_pending_ = false;
            Buffer(vbiValue).FetchData(false);
            MoveValueToOld();
            Buffer(vbiValue).SetValue(Null);
            Buffer(vbiValue).SetModified(false);
            break;
        case roCancelChanges:
            // A field that has not changed still shows the value that the edit began with.
            if (std::exchange(old_value_pending_, false)) break;
            SwapBufferMap();
            Buffer(vbiOldValue).Invalidate(true);
            break;
        case roApplyChanges:
            old_value_pending_ = false;
            Buffer(vbiOldValue).Invalidate(true);
            SetModified(false);
            break;
        case roDelete:
        case roRefreshCurrent:
            old_value_pending_ = false;
            Buffer(vbiValue).Invalidate(true);
            break;
        default: break;
    }
}

void TQXDBField::CopyValueToOld() {
    TQXValueBuffer& current = Buffer(vbiValue);
    current.FetchData(false);
    Buffer(vbiOldValue).AssignFromIntf(&current);
}

void TQXDBField::FreeValueBuffers() {
    buffers_ = {};
    old_value_pending_ = false;
}

bool TQXDBField::EditRecordset() { return RecordsetAttributes().Contains(raAutoEdit) && QXEditObject(owner_); }

void TQXDBField::NotifyDataChange() {
    CheckedQuery<IQXNamedValueChange>(owner_, "TQXDBField.NotifyDataChange")->AfterValueChange(GetName());
}

int TQXDBField::RecordsetState() const {
    return CheckedQuery<IQXGetState>(owner_, "TQXDBField.RecordsetState")->GetState();
}

TQXRecordsetAttributes TQXDBField::RecordsetAttributes() const { return QXRecordsetAttributes(owner_); }

void TQXDBField::CheckupdatableState(std::string_view routineName) const {
    if (!IsUpdatableState(RecordsetState()))
        throw EQXException(RStrNotInUpdatableState, owner_, BuildCallingName(routineName, "CheckupdatableState"));
}

void QXNotifyFieldsBeforePositionChange(TQXObjectList* fields) {
    NotifyFields<IQXPositionChangeNotifications>(fields, [](auto& field) { field.BeforePositionChange(); });
}

void QXNotifyFieldsAfterPositionChange(TQXObjectList* fields) {
    NotifyFieldsQuietly<IQXPositionChangeNotifications>(fields, [](auto& field) { field.AfterPositionChange(); });
}

void QXNotifyFieldsBeforeOperation(TQXObjectList* fields, int operation, IUnknown* parameter) {
    NotifyFields<IQXOperationNotifications>(fields, [&](auto& field) { field.BeforeOperation(operation, parameter); });
}

void QXNotifyFieldsAfterOperation(TQXObjectList* fields, int operation, IUnknown* parameter) {
    NotifyFieldsQuietly<IQXOperationNotifications>(fields,
                                                   [&](auto& field) { field.AfterOperation(operation, parameter); });
}

void QXNotifyFieldsBeforeActiveChange(TQXObjectList* fields, bool newActive) {
    NotifyFields<IQXActiveChangeNotifications>(fields, [&](auto& field) { field.BeforeActiveChange(newActive); });
}

void QXNotifyFieldsAfterActiveChange(TQXObjectList* fields, bool newActive) {
    NotifyFieldsQuietly<IQXActiveChangeNotifications>(fields, [&](auto& field) { field.AfterActiveChange(newActive); });
}

}  // namespace qx
