#pragma once

#include <string>
#include <string_view>

#include "platform/data/definitions.h"
#include "platform/rtl/variant.h"

namespace qx {

enum class TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };
using enum TParamType;

/// A named value for a query or a stored procedure.
class TParam : public TCollectionItem {
    QX_CLASS(TParam, TCollectionItem);

public:
    /// Empty until one is set.
    const Variant& GetValue() const { return value_; }
    /// Binds the parameter, unless the value is Empty. An unknown `DataType` is taken from the value.
    void SetValue(const Variant& value);
    /// Copies another parameter, but keeps a `ParamType` that is known.
    void Assign(TPersistent* source) override;

    std::string Name;
    TFieldType DataType = ftUnknown;
    TParamType ParamType = ptUnknown;
    /// The application has given the value. A detail dataset takes the others from its master.
    bool Bound = false;

    static void Publish(Publisher<TParam> published);

private:
    Variant value_;
};

class TParams : public NamedItems<TParam> {
    QX_CLASS(TParams, NamedItems<TParam>);

public:
    TParam& CreateParam(TFieldType dataType, const std::string& name, TParamType paramType);
    /// Throws EDatabaseError when there is none.
    TParam& ParamByName(std::string_view name) const;
    /// Each parameter is assigned the one of its name in `source`, if there is one.
    void AssignValues(const TParams& source);

protected:
    void Create(TPersistent* owner = nullptr) { inherited::Create(owner); }
};

}  // namespace qx
