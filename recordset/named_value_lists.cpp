#include "recordset/named_value_lists.h"

#include "foundation/operations.h"
#include "recordset/fields/data_types.h"

namespace qx {

int TQXNameAndValueMatchObj::AskBoolean(int valueId) {
    return Ord(valueId == Ord(bvMatchCase) ? QXBoolAskResult(value_.MatchCase) : barUnknown);
}

int TQXNameAndValueMatchObj::AskInteger(int valueId) {
    return valueId == Ord(ivMatchKind) ? Ord(value_.MatchKind) : CUnknownInteger;
}

void TQXNameAndValueMatchList::Create(const std::vector<TNameAndValueMatch>& matches, bool refLifeTime) {
    inherited::Create(true, false, false, nullptr, refLifeTime);
    for (const TNameAndValueMatch& match : matches) Add(New<TQXNameAndValueMatchObj>(match).release());
}

void TQXFieldNameAndValue::Create(TObject* owner, const std::string& name, const Variant& value, bool readOnly,
                                  bool refLifeTime) {
    inherited::Create(name, value, refLifeTime);
    owner_ = owner;
    read_only_ = readOnly;
}

void TQXFieldNameAndValue::SetValue(const OleVariant& value) {
    inherited::SetValue(value);
    NotifyValueChange();
}

void TQXFieldNameAndValue::NotifyValueChange() {
    if (const auto owner = Query<IQXNamedValueChange>(owner_)) owner->AfterValueChange(GetName());
}

void TQXFieldNameAndValue::RestoreValue() {
    if (old_value_) inherited::SetValue(*old_value_);
    ClearOldValue();
}

TQXFieldDataType TQXFieldNameAndValue::GetDataType() const { return QXDataTypeOfVarType(value_.Type(), "GetDataType"); }

void TQXNameAndValueList::Create(const TStringArray& names, bool refLifeTime) {
    inherited::Create(true, false, false, QXCompareByName, refLifeTime);
    for (const std::string& name : names) Add(New<TQXNameAndValueObj>(name, Null).release());
}

TQXNameAndValueObj* TQXNameAndValueList::FindValueByName(const std::string& name) const {
    return As<TQXNameAndValueObj>(SearchForItem(New<TQXNameObj>(name).get()));
}

HRESULT TQXNameAndValueList::GetIntfByName(const std::string& name, const IntfOut& intf) {
    TQXNameAndValueObj* item = FindValueByName(name);
    return item ? item->QueryInterface(intf) : E_FAIL;
}

void TQXNameAndValueList::ForEachField(void (TQXFieldNameAndValue::*step)()) {
    for (int index = 0; index < GetCount(); ++index) {
        if (auto* field = As<TQXFieldNameAndValue>(GetItem(index))) (field->*step)();
    }
}

}  // namespace qx
