/*
 * Asks `ScreenSize` anew each time, so a changed resolution shows at once.
 */
#include "platform/gui/desktop/screen.h"

#include "platform/gui/desktop/desktop.h"

namespace qx {

int TScreen::GetWidth() const { return ScreenSize().cx; }

int TScreen::GetHeight() const { return ScreenSize().cy; }

}  // namespace qx
