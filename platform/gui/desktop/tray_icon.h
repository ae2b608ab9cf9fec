#pragma once

#include <string>

#include "platform/gui/messages.h"
#include "platform/rtl/scope.h"

class QSystemTrayIcon;

namespace qx {

class TIcon;

/// An icon in the notification area for as long as the object lives. On a desktop without one, it only keeps its hint.
class TrayIcon {
public:
    /// Unless `callbackMessage` is 0, clicks are posted to `window` as that message, with `id` as WParam, and as LParam
    /// WM_LBUTTONUP, WM_LBUTTONDBLCLK or WM_RBUTTONUP.
    TrayIcon(const TIcon& icon, HWND window, LongWord id, LongWord callbackMessage);

    const std::string& GetHint() const { return hint_; }
    void SetHint(const std::string& value);

private:
    Opaque<QSystemTrayIcon> icon_;
    std::string hint_;
};

}  // namespace qx
