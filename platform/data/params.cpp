/*
 * Holds named, typed values for queries and stored procedures. A parameter takes its type from its
 * first typed value unless one was declared, and Bound records whether a value was given. TParams
 * finds parameters by name and copies matching ones from another list.
 */
#include "platform/data/params.h"

#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr ResourceString kParameterNotFound = "Parameter '%s' not found";

TFieldType FieldTypeOfValue(const Variant& value) {
    switch (value.Type()) {
        case varByte:
        case varSmallint: return ftSmallint;
        case varInteger: return ftInteger;
        case varInt64: return ftLargeint;
        case varSingle:
        case varDouble: return ftFloat;
        case varCurrency: return ftBCD;
        case varDate: return ftDateTime;
        case varBoolean: return ftBoolean;
        case varOleStr:
        case varString: return ftString;
        default: return value.IsBytes() ? ftBlob : ftUnknown;
    }
}

}  // namespace

void TParam::Publish(Publisher<TParam> published) {
    published.Property("DataType", &TParam::DataType);
    published.Property("Name", &TParam::Name);
    published.Property("ParamType", &TParam::ParamType);
    published.Property("Value", &TParam::GetValue, &TParam::SetValue).Stored(&TParam::Bound);
}

void TParam::SetValue(const Variant& value) {
    value_ = value;
    Bound = !value.IsEmpty();
    // Only an unknown type is derived. An integer 5 makes it ftInteger, and a later 2.5 leaves it
    // so, although value_ then holds the 2.5.
    if (DataType == ftUnknown) DataType = FieldTypeOfValue(value);
}

void TParam::Assign(TPersistent* source) {
    const auto* other = As<TParam>(source);
    if (!other) return inherited::Assign(source);
    Name = other->Name;
    DataType = other->DataType;
    if (ParamType == ptUnknown) ParamType = other->ParamType;
    Bound = other->Bound;
    // Copied directly rather than through SetValue, which would recompute Bound and might derive a
    // type.
    value_ = other->value_;
}

TParam& TParams::CreateParam(TFieldType dataType, const std::string& name, TParamType paramType) {
    TParam& param = Add();
    param.DataType = dataType;
    param.Name = name;
    param.ParamType = paramType;
    return param;
}

TParam& TParams::ParamByName(std::string_view name) const {
    TParam* param = Find(name);
    if (!param) throw EDatabaseError(Format(kParameterNotFound, name));
    return *param;
}

void TParams::AssignValues(const TParams& source) {
    // Parameters without a namesake in the source keep their value; those with one take over its
    // type and Bound as well.
    for (int i = 0; i < GetCount(); ++i) {
        if (TParam* other = source.Find(GetItem(i).Name)) GetItem(i).Assign(other);
    }
}

}  // namespace qx
