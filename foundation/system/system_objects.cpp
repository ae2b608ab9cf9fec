#include "foundation/system/system_objects.h"

#include "foundation/errors/checks.h"
#include "foundation/errors/hooks.h"
#include "platform/gui/graphics/graphic.h"
#include "platform/gui/resources.h"
#include "platform/rtl/text/unicode.h"
#include "platform/system/last_error.h"
#include "platform/system/module.h"

namespace qx {

void TQXTempCursor::Create(int cursor, bool refLifeTime) {
    inherited::Create(refLifeTime);
    old_cursor_ = QXSetTempCursor(cursor);
}

void TQXTempCursor::Destroy() {
    if (old_cursor_) QXRestoreCursor(*old_cursor_);
    inherited::Destroy();
}

void TQXTrayIcon::Create(const std::string& iconName, HWND window, LongWord id, LongWord callbackMessage,
                         const std::string& hint, bool refLifeTime) {
    inherited::Create(refLifeTime);
    if (!HasResource(RT_ICON, iconName)) throw EOSError(ERROR_RESOURCE_NAME_NOT_FOUND);
    const auto picture = New<TIcon>();
    picture->LoadFromResourceName(iconName);
    icon_.emplace(*picture, window, id, callbackMessage);
    SetHint(hint);
}

void TQXTrayIcon::SetHint(const std::string& value) {
    constexpr int kLongestHint = 63;
    icon_->SetHint(Utf8Left(value, kLongestHint));
}

void TQXDynamicDLL::Create(const std::string& libraryName, bool refLifeTime) {
    inherited::Create(LoadLibrary(libraryName), refLifeTime);
}

void TQXDynamicDLL::Destroy() {
    if (value_ != 0) FreeLibrary(std::exchange(value_, 0));
    inherited::Destroy();
}

}  // namespace qx
