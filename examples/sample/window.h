#pragma once

#include "examples/sample/shop.h"

namespace shop {

/// Shows the shop in a window, read from window.form, until it is closed.
void RunWindow(Shop& shop);

}  // namespace shop
