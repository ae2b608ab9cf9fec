#pragma once

// How a windowed control is made of Qt widgets.
//
// To put one of Qt's widgets into a control, override `CreateWidget`: make it with `MakeChild`, take away its own
// frame, and hand its signals to the control with `Connect`. The rest of the class reaches it through `WidgetOf`.
// Colour, font, bounds, focus, and the mouse and key events are then taken care of.

#include <QWidget>

#include "platform/gui/controls/win_control.h"
#include "platform/gui/internal/qt.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/scope.h"

class QDropEvent;
class QKeyEvent;
class QMouseEvent;
class QScrollBar;

namespace qx {

/// A Qt object that its parent deletes.
template <class Object, class Parent>
Object* MakeChild(Parent* parent) {
    return std::make_unique<Object>(parent).release();
}

template <class Widget>
Widget& WidgetOf(const TWinControl& control) {
    return static_cast<Widget&>(control.GetWidget());
}

/// How many calls from Qt into our code are under way. No widget is deleted during one.
inline constinit int dispatchDepth = 0;

/// Runs a step that Qt has called for. An exception is reported.
template <class Step>
void Dispatch(Step&& step) noexcept {
    const ScopedValue deeper(dispatchDepth, dispatchDepth + 1);
    TryReport(step);
}

/// Dispatches a signal to `slot`, which takes no arguments, for as long as the control is not being destroyed.
template <class Sender, class Signal, class Slot>
void Connect(TComponent& control, Sender* sender, Signal signal, Slot slot) {
    QObject::connect(sender, signal, sender, [control = Weak<TComponent>(&control), slot] {
        if (control && !control->IsDestroying()) Dispatch(slot);
    });
}

/// Runs a step that paints on the widget. An exception is reported afterwards, and only once in a row: its dialog would
/// bring on the next painting.
void GuardPainting(QWidget& widget, const std::function<void()>& paint);

/// "Ctrl+S"; empty for none.
QString ShortCutText(TShortCut shortCut);

/// The outer widget of a windowed control. It paints the frame, holds the client widget and the scroll bars, and hands
/// their events to the control.
class Peer : public QWidget {
public:
    /// The peer deletes itself, in `Dispose`.
    static Peer* Make(TWinControl& control);
    /// Hides the widgets, and sends the control no more events.
    void Detach();
    void Dispose();
    void ReplaceClient();

    TWinControl* Control() const { return control_; }
    QWidget& Client() const { return *client_; }
    /// Where the client takes the mouse: itself, or the viewport of a scrolling widget.
    QWidget& Surface() const { return *surface_; }

    // Each brings the widgets in line with the control.
    void ApplyParent();
    void ApplyBounds();
    void ApplyLook();
    void ApplyScrollInfo(TScrollBarKind kind);

    /// Puts off a repaint that is asked for while painting.
    void RepaintNow();
    bool IsInActiveWindow() const;
    /// Tells the control that a menu or dialog takes over.
    void CancelMode() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each answers whether the event is used up.
    bool HandleOwnEvent(QEvent& event);
    bool HandleSurfaceEvent(QEvent& event);
    bool HandleKeyboardEvent(QEvent& event);
    bool HandlePress(QMouseEvent& event);
    bool HandleMove(QMouseEvent& event);
    bool HandleWheel(QWheelEvent& event);
    bool HandleKeyPress(QKeyEvent& event);
    bool HandleCharacters(QKeyEvent& event);
    bool HandleKeyRelease(QKeyEvent& event);
    bool HandleDrop(QDropEvent& event);
    bool HandlePaint(QPaintEvent& event);
    bool ShowHint(QPoint position);

    void Attach(TWinControl& control);
    void TakeBoundsFromWindow();
    void GotFocus(const QFocusEvent& event);
    void MakeScrollBar(TScrollBarKind kind);
    void Scrolled(TScrollBarKind kind, TScrollCode code);

    TWinControl* control_ = nullptr;
    QWidget* client_ = nullptr;
    QWidget* surface_ = nullptr;
    EnumArray<sbVertical, QScrollBar*> bars_{};
    std::optional<QCursor> own_cursor_;  // While the control's cursor stands in for it.
    int wheel_rest_ = 0;
    bool paints_itself_ = false;
    bool focus_on_click_ = false;
    bool applying_bounds_ = false;
    bool passing_key_ = false;
};

}  // namespace qx
