/*
 * Turns presses, moves and releases over a window into calls on one control: the holder of the
 * capture, or else the windowless child under the mouse, or else the window. A press may set the
 * capture and mark the control as clicked; the release clears both and makes the click. While a
 * drag is under way, moves and releases go to the drag instead. Handlers can delete controls or
 * open dialogs, so targets are weak and are checked again after calls.
 */
#include "platform/gui/internal/mouse.h"

#include "platform/gui/controls/form.h"
#include "platform/rtl/library.h"

namespace qx {
namespace {

// There is one mouse, so one state serves all windows. `cancellations` only grows: a press that is
// being handled compares it with its earlier value to learn that a handler has cancelled the
// input.
struct MouseState {
    Weak<TControl> capture;
    Weak<TControl> hovered;
    Weak<TControl> dragged;
    int cancellations = 0;
};

constinit Global<MouseState> mouse;

bool IsOver(const TControl& control, TPoint position) {
    // Not the client rectangle, which a windowless control narrows by its frame.
    const TRect area =
        As<TWinControl>(&control) ? control.GetClientRect() : TRect{0, 0, control.GetWidth(), control.GetHeight()};
    return area.Contains(control.ScreenToClient(position));
}

}  // namespace

TControl* Mouse::Capture() { return mouse->capture; }

void Mouse::SetCapture(TControl* control) { mouse->capture = control; }

void Mouse::CancelCapture() {
    // Counted even when nothing is captured, since a press may not have set the capture yet.
    ++mouse->cancellations;
    if (mouse->dragged) EndDrag(nullptr, {});
    if (const Weak<TControl> holder = std::exchange(mouse->capture, nullptr)) {
        holder->ControlState.Exclude(csClicked);
        holder->CaptureLost();
    }
}

TControl& Mouse::ControlAt(TWinControl& window, TPoint position) {
    const TPoint inside = window.ScreenToClient(position);
    // Backwards, so that the last of several overlapping children wins. A disabled or hidden child
    // lets the mouse through to what lies behind it.
    for (auto child = window.controls_.rbegin(); child != window.controls_.rend(); ++child) {
        TControl& control = **child;
        if (!As<TWinControl>(&control) && control.visible_ && control.enabled_ && control.bounds_.Contains(inside))
            return control;
    }
    return window;
}

TControl& Mouse::Target(TWinControl& window, TPoint position) {
    return mouse->capture ? *mouse->capture : ControlAt(window, position);
}

void Mouse::Hover(TControl* control) {
    if (mouse->hovered == control) return;
    // `hovered` changes before the handler runs, so a nested call sees the new state. It is read
    // again afterwards, as `MouseLeave` may have deleted the new control.
    if (const Weak<TControl> left = std::exchange(mouse->hovered, control)) left->MouseLeave();
    if (mouse->hovered) mouse->hovered->MouseEnter();
}

void Mouse::Leave(TWinControl& window) {
    const TControl* hovered = mouse->hovered;
    // A windowless child goes with its window, but a windowed one has a leave event of its own.
    if (hovered && (hovered == &window || (hovered->parent_ == &window && !As<TWinControl>(hovered)))) Hover(nullptr);
}

bool Mouse::Press(TWinControl& window, TMouseButton button, TShiftState shift, TPoint position) {
    // A release that went elsewhere has left the capture behind.
    if (button == mbLeft && mouse->capture) CancelCapture();
    const Weak<TControl> target = &Target(window, position);
    const int cancellations = mouse->cancellations;
    const auto goesOn = [&] { return target && cancellations == mouse->cancellations; };
    Hover(target);
    if (const TForm* form = window.GetParentForm(); form && form->GetActiveControl())
        form->GetActiveControl()->CancelMode(target);
    if (!goesOn()) return false;
    if (!target->ControlStyle.Contains(csDoubleClicks)) shift.Exclude(ssDouble);
    if (button == mbLeft) {
        if (target->drag_mode_ == dmAutomatic) {
            BeginDrag(*target);
            return false;
        }
        if (target->ControlStyle.Contains(csCaptureMouse)) SetCapture(target);
        if (target->ControlStyle.Contains(csClickEvents)) {
            // A double click thus gives Click on the first release and DblClick on the second
            // press. The second release finds no `csClicked` and makes no further Click.
            shift.Contains(ssDouble) ? target->DblClick() : target->ControlState.Include(csClicked);
        }
    }
    if (!goesOn()) return false;
    const TPoint inside = target->ScreenToClient(position);
    target->MouseDown(button, shift, inside.X, inside.Y);
    return goesOn();
}

bool Mouse::Move(TWinControl& window, TShiftState shift, TPoint position) {
    if (mouse->dragged) {
        const TControl* target = DragTarget(position);
        // Asked again, because the `OnDragOver` handler may have ended the drag.
        if (mouse->dragged) SetOverrideCursor(target ? mouse->dragged->drag_cursor_ : crNoDrop);
        return false;
    }
    const Weak<TControl> target = &Target(window, position);
    // With a capture, the target may be away from the mouse, and then nothing is hovered.
    Hover(IsOver(*target, position) ? target.get() : nullptr);
    if (!target) return false;
    const TPoint inside = target->ScreenToClient(position);
    target->MouseMove(shift, inside.X, inside.Y);
    return true;
}

bool Mouse::Release(TWinControl& window, TMouseButton button, TShiftState shift, TPoint position) {
    if (mouse->dragged) {
        EndDrag(DragTarget(position), position);
        return true;
    }
    const Weak<TControl> target = &Target(window, position);
    // Taken before the click, whose handler may move or delete the control.
    const TPoint inside = target->ScreenToClient(position);
    const auto click = [&] {
        if (button != mbLeft) return;
        SetCapture(nullptr);
        const bool clicked = target->ControlState.Contains(csClicked);
        target->ControlState.Exclude(csClicked);
        if (clicked && IsOver(*target, position)) target->Click();
    };
    // Even after a failed click: a button would stay pressed otherwise.
    TryFinally(click, [&] {
        if (target) target->MouseUp(button, shift, inside.X, inside.Y);
    });
    return true;
}

bool Mouse::ContextMenu(TWinControl& window, TPoint position, bool climb) {
    for (TControl* control = &ControlAt(window, position); control; control = climb ? control->parent_ : nullptr) {
        if (control->DoContextPopup(control->ScreenToClient(position))) return true;
    }
    return false;
}

void Mouse::BeginDrag(TControl& control) {
    CancelCapture();
    mouse->dragged = &control;
    control.OnStartDrag(control);
}

TControl* Mouse::DragTarget(TPoint position) {
    TWinControl* window = WindowAt(position);
    if (!window) return nullptr;
    const Weak<TControl> target = &ControlAt(*window, position);
    const TPoint inside = target->ScreenToClient(position);
    // Without a handler the control refuses; with one it accepts unless the handler says no.
    bool accept = static_cast<bool>(target->OnDragOver);
    target->OnDragOver(*target, *mouse->dragged, inside.X, inside.Y, accept);
    return accept ? target.get() : nullptr;
}

void Mouse::EndDrag(TControl* control, TPoint position) {
    // Cleared first, so that a handler that cancels the capture does not end the same drag twice.
    const Weak<TControl> source = std::exchange(mouse->dragged, nullptr);
    const Weak<TControl> target = control;
    const TPoint inside = target ? target->ScreenToClient(position) : TPoint{};
    SetOverrideCursor(crDefault);
    if (source && target) target->OnDragDrop(*target, *source, inside.X, inside.Y);
    if (source) source->OnEndDrag(*source, target, inside.X, inside.Y);
}

}  // namespace qx
