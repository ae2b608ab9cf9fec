/*
 * Plays a user at the screen: it sends pointer and key input through the X server, waits until Qt
 * has handled it, and reads the result back as pixels, captions and texts. Actions such as Click
 * and PressKey end in Settle, so a test can check right after the call. A call that blocks in a
 * modal loop needs a WhenBlocked made before it, whose timer runs the test's step inside that
 * loop; there the dialog and menu functions find the open window. The double-click interval is
 * shared by the whole application and stays at 0 outside DoubleClick.
 */
#include "tests/support/gui/gui_testing.h"

#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <filesystem>

#include "platform/gui/internal/peer.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/text/unicode.h"
#include "platform/system/message_loop.h"
#include "tests/support/gui/x_input.h"

namespace qx::test {
namespace {

// Milliseconds to wait for a condition; DoubleClick also uses it as its interval.
constexpr int kPatience = 20000;
// X numbers the middle button 2 and the right one 3, while the enumeration has the right one
// second.
constexpr EnumArray<mbMiddle, int> kButtons{1, 3, 2};

/// The whole control on the screen.
TRect ScreenRect(const TControl& control) {
    const auto* window = As<TWinControl>(&control);
    // Width and height are those of the whole control, so the corner is taken from the parent of
    // its widget. A control without a window of its own has only its client origin.
    const TPoint corner =
        window ? FromQt(window->GetWidget().parentWidget()->mapToGlobal(QPoint())) : control.GetClientOrigin();
    return TRect::FromSize(corner.X, corner.Y, control.GetWidth(), control.GetHeight());
}

TPoint Middle(const TRect& rect) { return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}; }

void MoveTo(TPoint position) {
    x::MovePointer(position);
    Settle();
}

/// Both halves are sent before either is handled, since the press may open a menu.
void ClickHere(int button = kButtons[mbLeft]) {
    x::SetButton(button, true);
    x::SetButton(button, false);
}

QImage GrabScreen(const TRect& rect) {
    // Window 0 is the whole screen, so whatever covers the control is in the picture too.
    return QApplication::primaryScreen()->grabWindow(0, rect.Left, rect.Top, rect.Width(), rect.Height()).toImage();
}

QWidget* BlockingWidget() {
    // The popup comes first: a menu opened from a modal dialog takes the input before the dialog
    // does.
    return QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
}

bool IsReady(const QWidget& window) {
    return window.windowHandle() && window.windowHandle()->isExposed() &&
           (window.windowType() == Qt::Popup || QApplication::activeWindow() == &window);
}

// Drops the shortcut after the tab and then the hotkey mark: "&Open\tCtrl+O" becomes "Open".
std::string Plain(const QString& caption) { return StripHotkey(FromQt(caption.section('\t', 0, 0))); }

/// Marks that Qt's own connection sends to a window of its own. The X server hands on events in the order it makes
/// them, so once a mark comes back, Qt has received and dispatched all input that the server had handled before it:
/// the round trips alone prove only that the events were read, not that Qt's reading thread has passed them on.
class InputMarks : public QAbstractNativeEventFilter {
public:
    InputMarks()
        : connection_(qApp->nativeInterface<QNativeInterface::QX11Application>()->connection()),
          window_(xcb_generate_id(connection_)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        // The window is never shown and takes no part in the tests; it only gives the marks an
        // address.
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    /// Returns once Qt has dispatched all input sent so far.
    void WaitForInput() {
        // The input travels on another connection than the mark. It has to reach the server first,
        // or the mark could overtake it.
        x::Flush();
        xcb_client_message_event_t mark{
            .response_type = XCB_CLIENT_MESSAGE, .format = 32, .window = window_, .type = XCB_ATOM_STRING};
        // The growing number tells this mark from a late one left by a wait that timed out.
        mark.data.data32[0] = ++sent_;
        // With an empty event mask the server delivers to the client that created the window,
        // which is Qt's connection.
        xcb_send_event(connection_, false, window_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&mark));
        xcb_flush(connection_);
        if (!WaitFor([this] { return received_ == sent_; })) ADD_FAILURE() << "the input did not arrive";
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_client_message_event_t*>(message);
        // The top bit is set on events made by xcb_send_event, so it is masked out before the
        // comparison.
        if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE || event->window != window_) return false;
        received_ = event->data.data32[0];
        // True ends the handling here, so Qt does not look for a widget behind the mark.
        return true;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t window_;
    std::uint32_t sent_ = 0;
    std::uint32_t received_ = 0;
};

template <class Widget>
Widget& Blocking() {
    // The cast also fails when a window of another kind is in front, so a menu over a dialog is
    // not taken for the dialog.
    auto* widget = qobject_cast<Widget*>(BlockingWidget());
    if (!widget) throw Exception(std::string("no open ") + Widget::staticMetaObject.className());
    return *widget;
}

}  // namespace

void Settle() {
    RequireGui();
    static InputMarks* const marks = new InputMarks;  // Kept to the end, as Qt keeps its connection.
    marks->WaitForInput();
    // Then what the input has posted, and what that has posted or painted.
    for (int round = 0; round < 3; ++round) {
        x::Flush();
        QGuiApplication::sync();
    }
}

void ShowForm(TForm& form) {
    RequireGui();
    // At 0 two clicks in a row stay two single clicks, however fast the test sends them.
    QApplication::setDoubleClickInterval(0);
    // Parks the pointer in the corner, so that the form is less likely to open under it and show
    // hover effects.
    MoveTo(FromQt(QApplication::primaryScreen()->geometry().bottomRight()));
    form.Show();
    EXPECT_TRUE(WaitFor([&] { return IsReady(*form.GetWidget().window()); }));
    Settle();
}

bool WaitFor(const std::function<bool()>& condition) {
    // The loop may sleep while no message arrives. This empty timer wakes it every 5 ms, so a
    // condition that changes without a message is noticed as well.
    const ScopeExit stop([poll = SetTimer(5, [](LongWord) {})] { KillTimer(poll); });
    return ProcessMessagesUntil(condition, kPatience);
}

void Idle(int milliseconds) {
    ProcessMessagesUntil([] { return false; }, milliseconds);
}

void MoveMouse(const TControl& control, std::optional<TPoint> point) {
    // Pending input may still move or resize the control, so its place is worked out only
    // afterwards.
    Settle();
    MoveTo(point ? control.ClientToScreen(*point) : Middle(ScreenRect(control)));
}

void PressMouse(TMouseButton button) {
    QApplication::setDoubleClickInterval(0);
    x::SetButton(kButtons[button], true);
    Settle();
}

void ReleaseMouse(TMouseButton button) {
    x::SetButton(kButtons[button], false);
    Settle();
}

void Click(const TControl& control, std::optional<TPoint> point, TMouseButton button, TShiftState shift) {
    MoveMouse(control, point);
    QApplication::setDoubleClickInterval(0);
    // The modifiers go down before the click and up after it without a wait between, as the press
    // may open a menu.
    x::SetModifiers(shift, true);
    ClickHere(kButtons[button]);
    x::SetModifiers(shift, false);
    Settle();
}

void DoubleClick(const TControl& control, std::optional<TPoint> point) {
    Click(control, point);
    // The first click has been handled with an interval of 0. The second now falls within 20
    // seconds of it and counts as a double click even on a slow machine.
    QApplication::setDoubleClickInterval(kPatience);
    ClickHere();
    Settle();
    QApplication::setDoubleClickInterval(0);
}

void Drag(const TControl& control, TPoint from, TPoint distance) {
    MoveMouse(control, from);
    // Worked out before the press, since the control may itself move with the drag.
    const TPoint start = control.ClientToScreen(from);
    PressMouse();
    // The stop halfway gives a drag two movements, one that can start it and one that carries it
    // to the end.
    MoveTo(start + TPoint{distance.X / 2, distance.Y / 2});
    MoveTo(start + distance);
    ReleaseMouse();
}

void TurnWheel(const TControl& control, int notches) {
    MoveMouse(control);
    // X reports the wheel as buttons, 4 for up and 5 for down, with one press and release per
    // notch. So -2 turns up twice, and 0 sends nothing.
    for (int i = 0; i < std::abs(notches); ++i) ClickHere(notches < 0 ? 4 : 5);
    Settle();
}

void PressKey(Word key, TShiftState shift) {
    Settle();
    x::SetModifiers(shift, true);
    x::TapKey(key);
    x::SetModifiers(shift, false);
    Settle();
}

void Type(const std::string& text) {
    Settle();
    for (std::size_t offset = 0; offset < text.size();) {
        // NextCodePoint moves the offset past the bytes it has read, so a character such as é is
        // tapped once, not once per byte.
        x::TapCharacter(NextCodePoint(text, offset));
        Settle();
    }
}

bool DropFiles(const TWinControl& control, const std::vector<std::string>& fileNames) {
    QList<QUrl> urls;
    for (const std::string& name : fileNames) urls << QUrl::fromLocalFile(ToQt(name));
    QMimeData data;
    data.setUrls(urls);
    // To the top-level window, from where Qt finds the widget as it does for a real drag.
    QWindow* window = control.GetWidget().window()->windowHandle();
    const QPoint point = window->mapFromGlobal(ToQt(Middle(ScreenRect(control))));
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(window, &enter);
    // As in a real drag, the drop follows only if the enter was accepted; otherwise the drag
    // leaves. A drop that was not sent stays ignored, so the result is then false.
    QCoreApplication::sendEvent(window, enter.isAccepted() ? static_cast<QEvent*>(&drop) : &leave);
    Settle();
    return drop.isAccepted();
}

Owned<TBitmap> Grab(const TControl& control) {
    Settle();
    auto bitmap = New<TBitmap>();
    bitmap->SetImage(GrabScreen(ScreenRect(control)));
    return bitmap;
}

// Takes a new picture for each call; to look at many pixels, call Grab once.
TColor PixelAt(const TControl& control, int x, int y) { return Grab(control)->GetCanvas().GetPixel(x, y); }

int CountPixels(const TControl& control, TColor color, std::optional<TRect> part) {
    const auto bitmap = Grab(control);
    const TRect area = part.value_or(bitmap->GetCanvas().GetClipRect());
    int count = 0;
    for (int y = area.Top; y < area.Bottom; ++y) {
        // The right and bottom edges are outside the area. The colour is converted first because
        // it may be a system colour, while a pixel is always plain RGB.
        for (int x = area.Left; x < area.Right; ++x) count += bitmap->GetCanvas().GetPixel(x, y) == ColorToRGB(color);
    }
    return count;
}

void Screenshot(const std::string& name, const TControl* control) {
    const QString folder = qEnvironmentVariable("QX_SCREENSHOTS");
    // Without the environment variable nothing is saved, so calls can stay in the tests.
    if (folder.isEmpty()) return;
    Settle();
    const TRect area = control ? ScreenRect(*control) : FromQt(QApplication::primaryScreen()->geometry());
    EXPECT_TRUE(GrabScreen(area).save(folder + '/' + ToQt(name) + ".png"));
}

WhenBlocked::WhenBlocked(std::function<void()> step) {
    RequireGui();
    // Remembers what blocks already, so that a step inside a dialog can wait for the next window
    // to open over it. The object has to outlive the blocking call, as the timer uses it.
    timer_ = SetTimer(5, [this, step, before = QPointer(BlockingWidget())](LongWord id) {
        const QPointer<QWidget> blocking = BlockingWidget();
        if (!blocking || blocking == before || !IsReady(*blocking)) return;
        // Has to come before the step: Settle and the step run the message loop, where the timer
        // would fire again and start the step twice.
        KillTimer(id);
        ran_ = true;
        const bool failedBefore = testing::Test::HasFailure();
        try {
            Settle();
            step();
        } catch (const std::exception& error) {
            // Turned into a test failure here, because an exception must not pass through Qt's
            // event loop.
            ADD_FAILURE() << error.what();
        }
        // A step that failed may not have closed the window, and the blocked call would then never
        // return. An earlier failure does not count, and the pointer is null if the window is
        // already gone.
        if (blocking && !failedBefore && testing::Test::HasFailure()) blocking->close();
    });
}

WhenBlocked::~WhenBlocked() {
    KillTimer(timer_);
    // Catches a test whose step never ran and whose checks would otherwise be skipped in silence.
    if (!ran_) ADD_FAILURE() << "no modal window or menu opened";
}

TForm* ModalForm() {
    // Gives null also when the modal window is one of Qt's own, such as a message box.
    const auto* peer = dynamic_cast<Peer*>(QApplication::activeModalWidget());
    return peer ? As<TForm>(peer->Control()) : nullptr;
}

std::string DialogCaption() { return FromQt(Blocking<QWidget>().windowTitle()); }

std::string MessageBoxText() { return FromQt(Blocking<QMessageBox>().text()); }

void ClickDialogButton(const std::string& caption) {
    for (const auto* button : Blocking<QWidget>().findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || Plain(button->text()) != caption) continue;
        MoveTo(FromQt(button->mapToGlobal(button->rect().center())));
        ClickHere();
        return Settle();
    }
    throw Exception("the dialog has no button " + caption);
}

void ChooseFile(const std::string& fileName) {
    // Pasted, not typed: the list of completions would take the keys.
    QWidget* edit = Blocking<QDialog>().findChild<QWidget*>("fileNameEdit");
    if (!edit) throw Exception("no file dialog is open");
    edit->setProperty("text", ToQt(fileName));
    PressKey(VK_RETURN);
}

std::vector<std::string> MenuCaptions() {
    std::vector<std::string> captions;
    // Separators are actions too, so they appear in the list, usually as empty captions.
    for (const QAction* action : Blocking<QMenu>().actions()) captions.push_back(Plain(action->text()));
    return captions;
}

void ClickMenuItem(const std::string& caption) {
    const QMenu& menu = Blocking<QMenu>();
    for (QAction* action : menu.actions()) {
        if (Plain(action->text()) != caption) continue;
        const TPoint middle = FromQt(menu.mapToGlobal(menu.actionGeometry(action).center()));
        // Comes in from three pixels to the left, so that the menu sees a movement over the item
        // even if the pointer already rested on its middle.
        MoveTo(middle - TPoint{3, 0});
        MoveTo(middle);
        ClickHere();
        return Settle();
    }
    throw Exception("the menu has no item " + caption);
}

std::string ShownHint() { return QToolTip::isVisible() ? FromQt(QToolTip::text()) : std::string(); }

std::string UnusedDisplay() {
    for (int number = 700;; ++number) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        // A display in use leaves a socket or a lock file, so both must be absent. Nothing is
        // reserved: the number is free only until some server takes it.
        if (!std::filesystem::exists(socket) && !std::filesystem::exists(lock)) return ":" + std::to_string(number);
    }
}

}  // namespace qx::test
