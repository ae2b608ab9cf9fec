#pragma once

#include "platform/gui/controls/win_control.h"

// What the DAO dialogs share in building their controls.

namespace qx {

/// The dialogs' spacing: between controls, and between a control and the edge of its bevel.
inline constexpr int kDaoDlgSpace = 10;

/// A control on `parent`, which owns it.
template <class Control>
Control& MakeDaoDlgControl(TWinControl& parent) {
    Control& control = *New<Control>(&parent).release();
    control.SetParent(&parent);
    return control;
}

}  // namespace qx
