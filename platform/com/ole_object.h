#pragma once

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace qx {

/// An object that lives inside a container.
struct IOleObject : virtual IUnknown {
    static constexpr TGUID IID = "{00000112-0000-0000-C000-000000000046}"_guid;

    /// The object asks the site for the interfaces that it needs. Null takes it out of its container.
    virtual HRESULT SetClientSite(IUnknown* site) = 0;
};

struct IOleWindow : virtual IUnknown {
    static constexpr TGUID IID = "{00000114-0000-0000-C000-000000000046}"_guid;

    /// The handle of the window in which the object shows itself.
    virtual HRESULT GetWindow(THandle& window) = 0;
};

}  // namespace qx
