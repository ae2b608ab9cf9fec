#include "foundation/collections/value_objects.h"

#include <algorithm>

#include "foundation/queries.h"
#include "platform/rtl/text/format_settings.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

constexpr auto kAsText = [](const std::string& a, const std::string& b) { return CompareText(a, b) <=> 0; };

template <class I, class Getter, class Order = std::compare_three_way>
TCompareResult CompareBy(IUnknown* a, IUnknown* b, Getter I::*get, const char* routineName, Order order = {}) {
    const auto first = CheckedQuery<I>(a, routineName);
    const auto second = CheckedQuery<I>(b, routineName);
    return ToCompareResult(order(std::invoke(get, *first), std::invoke(get, *second)));
}

}  // namespace

void TQXNameAndValueObj::Create(const std::string& name, const Variant& value, bool refLifeTime) {
    inherited::Create(refLifeTime);
    name_ = name;
    value_ = value;
}

void TQXNameAndValueObj::SetAsString(const std::string& text) {
    std::string local = text;
    if (value_.IsNumber() && !value_.IsInteger()) {
        std::replace(local.begin(), local.end(), '.', FormatSettings().DecimalSeparator);
    }
    value_ = Variant(local).AsType(value_.Type());
}

void TQXNameAndValueObj::LoadData(IQXValueStorage* storage) {
    if (storage) value_ = storage->ReadVariant(name_, value_);
}

void TQXNameAndValueObj::StoreData(IQXValueStorage* storage) {
    if (storage) storage->WriteVariant(name_, value_);
}

void TQXUserAccountObj::Create(const std::string& username, const std::string& password, bool saveUserData,
                               bool refLifeTime) {
    inherited::Create(refLifeTime);
    username_ = username;
    password_ = password;
    save_user_data_ = saveUserData;
}

TCompareResult QXCompareByObject(IUnknown* a, IUnknown* b) { return ToCompareResult(std::compare_three_way()(a, b)); }

TCompareResult QXCompareByLeft(IUnknown* a, IUnknown* b) {
    return CompareBy(a, b, &IQXGetLeft::GetLeft, "QXCompareByLeft");
}

TCompareResult QXCompareByName(IUnknown* a, IUnknown* b) {
    return CompareBy(a, b, &IQXGetName::GetName, "QXCompareByName", kAsText);
}

TCompareResult QXCompareByPosition(IUnknown* a, IUnknown* b) {
    return CompareBy(a, b, &IQXGetPosition::GetPosition, "QXCompareByPosition");
}

TCompareResult QXCompareByKeyValue(IUnknown* a, IUnknown* b) {
    return CompareBy(a, b, &IQXGetKeyValue::GetKeyValue, "QXCompareByKeyValue");
}

TCompareResult QXCompareByGuid(IUnknown* a, IUnknown* b) {
    return CompareBy(a, b, &IQXGetGUID::GetGUID, "QXCompareByGuid");
}

TCompareResult QXCompareByHandle(IUnknown* a, IUnknown* b) {
    return CompareBy(a, b, &IQXGetHandle::GetHandle, "QXCompareByHandle");
}

TCompareResult QXCompareFileEntryByName(IUnknown* a, IUnknown* b) {
    return CompareBy(a, b, &IQXFileEntry::GetFileName, "QXCompareFileEntryByName", kAsText);
}

TCompareResult QXCompareFileEntryBySize(IUnknown* a, IUnknown* b) {
    return CompareBy(a, b, &IQXFileEntry::GetSizeInBytes, "QXCompareFileEntryBySize");
}

TCompareResult QXCompareFileEntryByLastMod(IUnknown* a, IUnknown* b) {
    return CompareBy(a, b, &IQXFileEntry::GetLastWriteTime, "QXCompareFileEntryByLastMod",
                     [](double first, double second) { return first <=> second; });
}

}  // namespace qx
