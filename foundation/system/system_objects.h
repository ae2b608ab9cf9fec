#pragma once

#include <optional>
#include <string>

#include "foundation/collections/value_objects.h"
#include "platform/gui/desktop/cursors.h"
#include "platform/gui/desktop/tray_icon.h"

// Objects that hold a resource of the system for as long as they live.

namespace qx {

/// Shows a cursor, through the hooks: `const auto busy = New<TQXTempCursor>(QXWaitCursor);`
class TQXTempCursor : public TQXInterfacedObject {
    QX_CLASS(TQXTempCursor, TQXInterfacedObject);

protected:
    void Create(int cursor, bool refLifeTime = false);
    void Destroy() override;

private:
    std::optional<int> old_cursor_;
};

/// An icon in the notification area.
class TQXTrayIcon : public Implements<TQXInterfacedObject, IQXGetHint, IQXGetSetHint> {
    QX_CLASS(TQXTrayIcon, TQXInterfacedObject);

public:
    std::string GetHint() const override { return icon_->GetHint(); }
    /// Keeps the first 63 characters.
    void SetHint(const std::string& value) override;

protected:
    /// Throws EOSError when there is no icon resource of that name. Unless `callbackMessage` is 0, clicks are posted
    /// to the window as that message.
    void Create(const std::string& iconName, HWND window, LongWord id, LongWord callbackMessage,
                const std::string& hint, bool refLifeTime = false);

private:
    std::optional<TrayIcon> icon_;
};

/// A loaded shared library. Its handle is 0 when loading failed.
class TQXDynamicDLL : public TQXHandleObj {
    QX_CLASS(TQXDynamicDLL, TQXHandleObj);

protected:
    void Create(const std::string& libraryName, bool refLifeTime = false);
    void Destroy() override;
};

}  // namespace qx
