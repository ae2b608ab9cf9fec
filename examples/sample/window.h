#pragma once

#include "examples/sample/shop.h"
#include "platform/gui/controls/form.h"

namespace shop {

/// The shop's window, read from window.form; its controls show the shop's datasets.
qx::Owned<qx::TForm> MakeWindow(Shop& shop);
/// Shows the window until it is closed.
void RunWindow(Shop& shop);

}  // namespace shop
