#pragma once

#include "platform/gui/desktop/cursors.h"

namespace qx {

/// The desktop's size, and the cursor over all windows.
struct TScreen {
    int GetWidth() const;
    int GetHeight() const;
    /// The cursor over all windows; `crDefault` while each control shows its own.
    TCursor GetCursor() const { return GetOverrideCursor(); }
    void SetCursor(TCursor value) const { SetOverrideCursor(value); }
};

inline constexpr TScreen Screen() { return {}; }

}  // namespace qx
