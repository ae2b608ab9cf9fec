/*
 * Wraps a pair of callbacks as a property object. MakeProperty takes callbacks that reach into
 * some owner, while MakeDetachedProperty supplies callbacks over a value of its own.
 */
#include "platform/jet/internal/objects/properties.h"

namespace qx::jet {
namespace {

class TProperty : public Implements<TObject, Property> {
    QX_CLASS(TProperty, TObject);

public:
    std::string GetName() override { return info_.name; }
    std::int16_t GetType() override { return static_cast<std::int16_t>(info_.type); }
    Variant GetValue() override { return info_.get(); }
    void SetValue(const Variant& value) override {
        // An empty setter is what marks a property as read-only.
        if (!info_.set) Fail("The property '%s' is read-only.", info_.name);
        info_.set(value);
    }

protected:
    void Create(PropertyInfo info) { info_ = std::move(info); }

private:
    PropertyInfo info_;
};

}  // namespace

Ref<Property> MakeProperty(PropertyInfo info) { return NewRef<TProperty>(std::move(info)); }

Ref<Property> MakeDetachedProperty(std::string name, int type, const Variant& value) {
    if (KindOf(type) == Kind::None) Fail(kInvalidArgument);
    // Both callbacks share this one Variant, so a write through one is seen by the other. A
    // missing value starts as Null, and anything else is converted to the declared type, as later
    // writes are.
    const auto held = std::make_shared<Variant>(value.IsMissing() ? Variant(Null) : ConvertValue(value, type));
    return MakeProperty({std::move(name), type, [held] { return *held; },
                         [held, type](const Variant& next) { *held = ConvertValue(next, type); }});
}

}  // namespace qx::jet
