#pragma once

#include "platform/rtl/guid.h"
#include "platform/rtl/hresult.h"

namespace qx {

class IntfOut;
class TObject;

/// The root of all interfaces. Derive from it, and from other interfaces, virtually, so that an object has one
/// `IUnknown` whose address is its identity:
///
///     struct IQXGetName : virtual IUnknown {
///         static constexpr TGUID IID = "{D7242466-1DD0-494E-97CF-7944331A9116}"_guid;
///         virtual std::string GetName() const = 0;
///     };
///
/// Every `TObject` is an `IUnknown`, so a parameter of type `IUnknown*` takes objects and interfaces alike.
struct IUnknown {
    static constexpr TGUID IID = "{00000000-0000-0000-C000-000000000046}"_guid;

    /// S_OK with the interface in `intf`, or E_NOINTERFACE. `Query<I>(object)` is the short way to ask.
    virtual HRESULT QueryInterface(const IntfOut& intf) = 0;

    /// The object behind this interface.
    virtual TObject& Implementor() const = 0;

protected:
    IUnknown() = default;
    IUnknown(const IUnknown&) = default;
    IUnknown& operator=(const IUnknown&) = default;
    ~IUnknown() = default;
};

}  // namespace qx
