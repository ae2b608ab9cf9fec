#pragma once

// Drives real windows with input from the X server, and reads their pixels back from the screen. Each step returns
// when the program has dealt with it. Points are in the control's client area.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/controls/form.h"
#include "tests/support/testing.h"

namespace qx {

inline std::ostream& operator<<(std::ostream& out, TPoint point) {
    return out << '(' << point.X << ", " << point.Y << ')';
}
inline std::ostream& operator<<(std::ostream& out, const TRect& rect) {
    return out << rect.TopLeft() << '-' << rect.BottomRight();
}

}  // namespace qx

namespace qx::test {

/// Makes a control that `parent` owns and shows.
template <class Control>
Control& Put(TWinControl& parent, std::optional<TRect> bounds = {}) {
    Control& control = *New<Control>(&parent).release();
    control.SetParent(&parent);
    if (bounds) control.SetBoundsRect(*bounds);
    return control;
}

/// Shows the form, with the mouse out of its way, and waits until it has the keyboard.
void ShowForm(TForm& form);
/// Lets all input arrive, and all painting happen.
void Settle();
/// Dispatches messages until the condition holds. False after a long time.
[[nodiscard]] bool WaitFor(const std::function<bool()>& condition);
/// Dispatches messages for that long: to see that something does not happen.
void Idle(int milliseconds);

// The mouse. Without a point, the middle of the control. Only `DoubleClick` ever makes a double click.
void MoveMouse(const TControl& control, std::optional<TPoint> point = {});
void PressMouse(TMouseButton button = mbLeft);
void ReleaseMouse(TMouseButton button = mbLeft);
void Click(const TControl& control, std::optional<TPoint> point = {}, TMouseButton button = mbLeft,
           TShiftState shift = {});
void DoubleClick(const TControl& control, std::optional<TPoint> point = {});
void Drag(const TControl& control, TPoint from, TPoint distance);
/// Downwards above 0.
void TurnWheel(const TControl& control, int notches);

void PressKey(Word key, TShiftState shift = {});
void Type(const std::string& text);
/// Whether the window accepted them.
bool DropFiles(const TWinControl& control, const std::vector<std::string>& fileNames);

/// What the screen shows of the whole control, frame included. `GetCanvas().GetPixel` reads it.
Owned<TBitmap> Grab(const TControl& control);
/// One pixel of that.
TColor PixelAt(const TControl& control, int x, int y);
/// How many pixels of the control, or of that part of it, have the colour.
int CountPixels(const TControl& control, TColor color, std::optional<TRect> part = {});
/// Saves NAME.png, of the control or else the screen, in the folder that QX_SCREENSHOTS names. Nothing without it.
void Screenshot(const std::string& name, const TControl* control = nullptr);

/// Call this before something that blocks. Runs `step` once a further modal window or menu is open, and closes that
/// should the step fail. The test fails if none has opened when the guard goes.
class [[nodiscard]] WhenBlocked {
public:
    explicit WhenBlocked(std::function<void()> step);
    WhenBlocked(const WhenBlocked&) = delete;
    WhenBlocked& operator=(const WhenBlocked&) = delete;
    ~WhenBlocked();

private:
    LongWord timer_ = 0;
    bool ran_ = false;
};

// For such a step.
/// Null when the modal window is not a form.
TForm* ModalForm();
std::string DialogCaption();
std::string MessageBoxText();
/// Clicks a button of a message box or common dialog; the caption is given without "&".
void ClickDialogButton(const std::string& caption);
/// Types the name into the file dialog, and presses Enter.
void ChooseFile(const std::string& fileName);
/// The entries of the open menu, without "&".
std::vector<std::string> MenuCaptions();
void ClickMenuItem(const std::string& caption);

/// The hint that is showing, as rich text; empty when there is none.
std::string ShownHint();

/// A value for DISPLAY that names an X server nobody runs.
std::string UnusedDisplay();

}  // namespace qx::test
