#pragma once

#include "platform/rtl/object.h"

class QWidget;

namespace qx {

/// An object that shows itself in a window of its container.
struct IOleInPlaceWidget : virtual IUnknown {
    static constexpr TGUID IID = "{5A1F7C3E-2B8D-4E61-9C07-3D4F8E2A6B15}"_guid;

    /// Its window, made as a child of `parent`, which deletes it. The object must cope with its going.
    virtual QWidget* CreateInPlaceWidget(QWidget* parent) = 0;
};

}  // namespace qx
