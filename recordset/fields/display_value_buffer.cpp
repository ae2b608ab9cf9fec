#include "recordset/fields/display_value_buffer.h"

#include "foundation/errors/checks.h"
#include "foundation/errors/messages.h"
#include "foundation/interfaces.h"
#include "foundation/operations.h"
#include "foundation/queries.h"

namespace qx {

template <class I>
Ref<I> TQXDisplayValueBuffer::Field() {
    Ref<I> field;
    CheckGetFieldIntf(field);
    return field;
}

void TQXDisplayValueBuffer::Create(TObject* owner, int position, TQXDisplayValues values, bool freeMemoryOnDestroy,
                                   bool refLifeTime) {
    owner_ = owner;
    field_name_ = CheckedQuery<IQXGetName>(owner, "Create")->GetName();
    inherited::Create(owner, Field<IQXGetValueDefinition>()->GetDataType(), false, freeMemoryOnDestroy, refLifeTime);
    position_ = position;
    values_ = values;
}

std::string TQXDisplayValueBuffer::GetDisplayText() {
    if (!display_text_valid_) {
        SynchronizePosition();
        display_text_ = Field<IQXGetDisplayText>()->GetDisplayText();
        display_text_valid_ = true;
    }
    return display_text_;
}

bool TQXDisplayValueBuffer::DataFetchNeeded() const {
    return (values_.Contains(bvDisplayText) && !display_text_valid_) || (values_.Contains(bvValue) && !data_fetched_);
}

int TQXDisplayValueBuffer::AskBoolean(int valueId) {
    return valueId == Ord(bvDataFetchNeeded) ? Ord(QXBoolAskResult(DataFetchNeeded())) : inherited::AskBoolean(valueId);
}

// Taking a value drops the display text, so in the next two the value comes first.

bool TQXDisplayValueBuffer::ExecuteOperation(int operation, IUnknown* parameter) {
    if (operation != Ord(opFetchData)) return inherited::ExecuteOperation(operation, parameter);
    if (values_.Contains(bvValue)) FetchData(false);
    if (values_.Contains(bvDisplayText)) GetDisplayText();
    return true;
}

void TQXDisplayValueBuffer::AssignFromIntf(IUnknown* source) {
    if (values_.Contains(bvValue)) inherited::AssignFromIntf(source);
    if (!values_.Contains(bvDisplayText)) return;
    display_text_valid_ = QXCheckAskBoolean(source, bvDisplayText, "AssignFromIntf");
    if (display_text_valid_)
        display_text_ = CheckedQuery<IQXGetDisplayText>(source, "AssignFromIntf")->GetDisplayText();
}

void TQXDisplayValueBuffer::InternalFetchData(bool) {
    SynchronizePosition();
    if (data_type_ != fdtBinary) return SetValue(Field<IQXGetValue>()->GetValue());
    Ref<IUnknown> buffer;
    HRCheckObj(Field<IQXAccessValueBuffer>()->AccessValueBuffer(Ord(baRead), buffer, Ord(vbiValue)), owner_,
               "InternalFetchData");
    inherited::AssignFromIntf(buffer);
}

void TQXDisplayValueBuffer::CheckGetFieldIntf(const IntfOut& intf) {
    const HRESULT result =
        CheckedQuery<IQXGetIntfByName>(owner_, "CheckGetFieldIntf")->GetIntfByName(field_name_, intf);
    if (Failed(result)) HRCheckObj(result, owner_, "CheckGetFieldIntf", MsgNoItemIntfPrefix(field_name_, intf.IID()));
}

void TQXDisplayValueBuffer::SynchronizePosition() {
    const auto cursor = CheckedQuery<IQXGetSetPosition>(owner_, "SynchronizePosition");
    cursor->SetPosition(CheckedQuery<IQXGetOffset>(owner_, "SynchronizePosition")->GetOffset() + GetPosition());
}

}  // namespace qx
