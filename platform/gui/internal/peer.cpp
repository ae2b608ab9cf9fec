/*
 * Connects a control with the Qt widgets that show it. A `Peer` is the outer widget with the frame
 * and scroll bars; inside lies the client, either a widget that the control supplies or a plain
 * one on which it paints itself. The peer filters the events of the client and its surface and
 * turns them into calls on the control, while the Apply methods carry the control's state back to
 * Qt. Handlers may delete the control, which clears `control_`, so it is tested again after calls
 * that can run them.
 */
#include "platform/gui/internal/peer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>
#include <QtEvents>

#include "platform/gui/controls/form.h"
#include "platform/gui/desktop/desktop.h"
#include "platform/gui/internal/desktop.h"
#include "platform/gui/internal/mouse.h"
#include "platform/system/message_loop.h"

namespace qx {
namespace {

constexpr int kWheelNotch = 120;
constexpr char32_t kDeleteCharacter = 127;

// Searched both ways, and the first match wins. Tab must therefore stand before Backtab and Return
// before Enter, or a shortcut's text would name the wrong key.
constexpr std::pair<int, Word> kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},     {Qt::Key_Backtab, VK_TAB},     {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},   {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},   {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
};
constexpr int kFunctionKeys = 24;
/// Stands for every key without a code of its own.
constexpr Word kOtherKey = 255;

/// While this is set, no nested painting and no dialog may start.
constinit bool painting = false;

// Qt's codes for letters and digits equal their characters, so these pass unchanged. F2 is one
// above `Qt::Key_F1` and becomes 112 + 1 = 113. The result is never 0, which leaves 0 free for
// handlers to say that they have used up the key.
Word KeyCode(int key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return static_cast<Word>(key);
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys) return static_cast<Word>(VK_F1 + key - Qt::Key_F1);
    const auto* found = std::ranges::find(kKeys, key, &std::pair<int, Word>::first);
    return found == std::end(kKeys) ? kOtherKey : found->second;
}

// Key and wheel events leave `buttons` empty. On a release, Qt no longer counts the released
// button among them.
TShiftState ShiftOf(const QInputEvent& event, Qt::MouseButtons buttons = {}) {
    TShiftState shift;
    shift.Put(ssShift, event.modifiers().testFlag(Qt::ShiftModifier));
    shift.Put(ssAlt, event.modifiers().testFlag(Qt::AltModifier));
    shift.Put(ssCtrl, event.modifiers().testFlag(Qt::ControlModifier));
    shift.Put(ssLeft, buttons.testFlag(Qt::LeftButton));
    shift.Put(ssRight, buttons.testFlag(Qt::RightButton));
    shift.Put(ssMiddle, buttons.testFlag(Qt::MiddleButton));
    shift.Put(ssDouble, event.type() == QEvent::MouseButtonDblClick);
    return shift;
}

TMouseButton ButtonOf(const QMouseEvent& event) {
    // Extra buttons, such as those for back and forward, count as the middle one.
    return event.button() == Qt::LeftButton ? mbLeft : event.button() == Qt::RightButton ? mbRight : mbMiddle;
}

TPoint PositionOf(const QSinglePointEvent& event) { return FromQt(event.globalPosition().toPoint()); }

std::vector<std::string> LocalFiles(const QMimeData& data) {
    std::vector<std::string> files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) files.push_back(FromQt(url.toLocalFile()));
    }
    return files;
}

void PaintOn(QWidget& widget, const QRect& area, const std::function<void(HDC)>& paint) {
    // The painter is made inside the guard, so it is gone before a failure is dealt with.
    GuardPainting(widget, [&] {
        QPainter painter(&widget);
        paint(Painting::CanvasOn(painter, FromQt(area)).get());
    });
}

Peer* PeerAround(QWidget* widget) {
    while (widget && !dynamic_cast<Peer*>(widget)) widget = widget->parentWidget();
    return static_cast<Peer*>(widget);
}

}  // namespace

// Runs `paint` and keeps its exceptions from reaching Qt, which cannot pass them through its event
// handling. The first failure is posted to be thrown later, outside the painting. A property on
// the widget remembers it, so that further failures stay silent until a painting succeeds;
// otherwise an error message that uncovers the widget could bring on the next one without end.
void GuardPainting(QWidget& widget, const std::function<void()>& paint) {
    constexpr char kFailed[] = "qxPaintFailed";
    const ScopedValue busy(painting, true);
    // Counts as a dispatch, so that `Dispose` puts off deleting a peer that is being painted.
    const ScopedValue deeper(dispatchDepth, dispatchDepth + 1);
    const bool failedBefore = widget.property(kFailed).toBool();
    try {
        paint();
        if (failedBefore) widget.setProperty(kFailed, false);
    } catch (...) {
        widget.setProperty(kFailed, true);
        if (!failedBefore) PostToMainThread([error = std::current_exception()] { std::rethrow_exception(error); });
    }
}

// Ctrl+S is 83 + $4000 = $4053: the low byte 83 is not in the table and lies below `VK_F1`, so it
// is Qt's key as it stands, and Qt::CTRL is added. Code 113 gives `Qt::Key_F1` + 1, which is F2. A
// shortcut without a key gives an empty text.
QString ShortCutText(TShortCut shortCut) {
    const Word code = shortCut & 0xFF;
    if (code == 0) return {};
    const auto* named = std::ranges::find(kKeys, code, &std::pair<int, Word>::second);
    int key = named != std::end(kKeys) ? named->first : code >= VK_F1 ? Qt::Key_F1 + code - VK_F1 : code;
    if (shortCut & ShortCut(0, {ssShift})) key |= Qt::SHIFT;
    if (shortCut & ShortCut(0, {ssCtrl})) key |= Qt::CTRL;
    if (shortCut & ShortCut(0, {ssAlt})) key |= Qt::ALT;
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

TWinControl* WindowAt(TPoint position) {
    const Peer* peer = PeerAround(QApplication::widgetAt(ToQt(position)));
    return peer ? peer->Control() : nullptr;
}

void CancelMouseCapture() {
    TryReport(Mouse::CancelCapture);
    // The focused control need not be the one that held the capture, so it is told as well.
    if (const Peer* peer = PeerAround(QApplication::focusWidget())) TryReport([peer] { peer->CancelMode(); });
}

void Peer::CancelMode() const {
    if (control_) control_->CancelMode(nullptr);
}

// The new peer is hidden and has no parent. The caller gets it as a bare pointer and gives it up
// through `Dispose`. Until `Attach` has succeeded, the smart pointer frees it on an exception.
Peer* Peer::Make(TWinControl& control) {
    if (!IsMainThread()) throw EInvalidOperation("Windows can be made by the main thread only");
    RequireGui();
    auto peer = std::make_unique<Peer>();
    // Qt would otherwise offer unused mouse events to the parent widget, whose control would take
    // them for its own.
    peer->setAttribute(Qt::WA_NoMousePropagation);
    peer->hide();
    peer->Attach(control);
    return peer.release();
}

// Also used by `ReplaceClient`, so it must set everything that depends on the client anew.
void Peer::Attach(TWinControl& control) {
    client_ = control.CreateWidget(this);
    paints_itself_ = !client_;
    if (paints_itself_) client_ = MakeChild<QWidget>(this);
    const auto* area = qobject_cast<QAbstractScrollArea*>(client_);
    // A scroll area gets its painting and mouse events on the viewport, but its keys on the area
    // itself. This is why there are two pointers, which are equal for other widgets.
    surface_ = area ? area->viewport() : client_;
    // The form moves the focus, not Qt: a control may refuse to give it up.
    focus_on_click_ = client_->focusPolicy() & Qt::ClickFocus;
    client_->setFocusPolicy(Qt::NoFocus);
    surface_->setFocusPolicy(Qt::NoFocus);
    surface_->setMouseTracking(true);
    client_->installEventFilter(this);
    // When both are the same widget, Qt keeps one filter only, so events do not come twice.
    surface_->installEventFilter(this);
    // Set last: while a new peer is being put together, the filter lets events pass.
    control_ = &control;
}

void Peer::ReplaceClient() {
    client_->hide();
    // Not deleted at once, as the call may come from one of its own events. Until it goes, its
    // events match neither pointer and pass through.
    client_->deleteLater();
    // The saved cursor belonged to the old surface.
    own_cursor_.reset();
    Attach(*control_);
    ApplyLook();
    ApplyBounds();
    client_->show();
}

void Peer::Detach() {
    control_ = nullptr;
    if (!IsGuiShutDown()) hide();
}

// Takes the peer out of its parent first, so that the parent's end does not delete it too. Inside
// a dispatch, Qt may still be working on an event of this widget, so deletion waits for the event
// loop; otherwise it happens here.
void Peer::Dispose() {
    if (IsGuiShutDown()) return;
    setParent(nullptr);
    if (dispatchDepth > 0) return deleteLater();
    const std::unique_ptr<Peer> self(this);
}

void Peer::ApplyParent() {
    if (!control_) return;
    if (auto* form = As<TForm>(control_); form && !form->GetParent()) return form->ApplyWindowStyle();
    QWidget* parent = control_->GetParent() ? &control_->GetParent()->GetWidget() : nullptr;
    const bool popup = control_->GetCreateParams().Popup;
    // Nothing to do when parent and kind are unchanged; `setParent` would hide the widget and
    // could cost it the focus.
    if (parent == parentWidget() && popup == (windowType() == Qt::ToolTip)) return;
    setParent(parent, popup ? Qt::ToolTip | Qt::WindowDoesNotAcceptFocus : Qt::WindowFlags());
    // `setParent` has hidden the widget, so it must be shown again if the control and its parent
    // are showing.
    setVisible(parent && control_->GetParent()->GetShowing() && control_->GetShowing());
}

void Peer::ApplyBounds() {
    if (!control_) return;
    // `setGeometry` sends move and resize events, and `TakeBoundsFromWindow` would hand these
    // bounds back to the control half-way through.
    const ScopedValue busy(applying_bounds_, true);
    const QRect bounds = ToQt(control_->GetBoundsRect());
    if (isWindow()) {
        if (auto* form = As<TForm>(control_)) form->ApplySizeLimits();
    }
    if (bounds != geometry()) setGeometry(bounds);
    const TRect area = control_->GetClientArea();
    client_->setGeometry(ToQt(area));
    // The bars lie just outside the client area: if it spans 0 to 200 across, the vertical bar
    // starts at 200.
    if (bars_[sbVertical]) bars_[sbVertical]->setGeometry(area.Right, area.Top, kScrollBarSize, area.Height());
    if (bars_[sbHorizontal]) bars_[sbHorizontal]->setGeometry(area.Left, area.Bottom, area.Width(), kScrollBarSize);
}

// Takes over what the user or the window manager did to a top-level window. For a child or a
// hidden window the control's own bounds hold. The caller must have checked `control_`.
void Peer::TakeBoundsFromWindow() {
    if (!isWindow() || !isVisible() || applying_bounds_) return;
    control_->SetBoundsRect(FromQt(geometry()));
}

void Peer::ApplyLook() {
    if (!control_ || paints_itself_) return;
    QPalette palette = QApplication::palette();
    for (const auto role : {QPalette::Window, QPalette::Base}) palette.setColor(role, ToQColor(control_->GetColor()));
    // The disabled group is left out, so that a disabled widget keeps the usual grey text.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto role : {QPalette::WindowText, QPalette::Text}) {
            palette.setColor(group, role, ToQColor(control_->GetFont().GetColor()));
        }
    }
    client_->setPalette(palette);
    client_->setFont(ToQt(control_->GetFont()));
    // Child widgets inherit the client's palette, which would colour its scroll bars too.
    for (auto* bar : client_->findChildren<QScrollBar*>()) bar->setPalette(QApplication::palette());
}

void Peer::MakeScrollBar(TScrollBarKind kind) {
    // Indexed by Qt's slider actions, in their order from 0 to 7. Action 3, a page forward, gives
    // `scPageDown`.
    constexpr TScrollCode kCodes[] = {scPosition, scLineDown, scLineUp, scPageDown,
                                      scPageUp,   scTop,      scBottom, scPosition};
    QScrollBar* bar = bars_[kind] = MakeChild<QScrollBar>(this);
    bar->setOrientation(kind == sbVertical ? Qt::Vertical : Qt::Horizontal);
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    // Qt sends this after moving the slider position but before changing the value, which is why
    // `Scrolled` reads `sliderPosition`.
    connect(bar, &QScrollBar::actionTriggered,
            [=, this](int action) { Scrolled(kind, bar->isSliderDown() ? scTrack : kCodes[action]); });
    connect(bar, &QScrollBar::sliderReleased, [=, this] { Scrolled(kind, scPosition); });
    ApplyBounds();
}

void Peer::Scrolled(TScrollBarKind kind, TScrollCode code) {
    Dispatch([&] {
        if (control_) control_->Scroll(kind, code, bars_[kind]->sliderPosition());
    });
    // The control has the last word: if it did not scroll, or went elsewhere, the bar returns to
    // the control's position.
    ApplyScrollInfo(kind);
}

// Makes a bar when it is first needed; after that it is only shown or hidden.
void Peer::ApplyScrollInfo(TScrollBarKind kind) {
    if (!control_) return;
    const TScrollInfo info = control_->GetScrollInfo(kind);
    if (!bars_[kind] && !info.IsShown()) return;
    if (!bars_[kind]) MakeScrollBar(kind);
    QScrollBar& bar = *bars_[kind];
    bar.setRange(info.Min, info.LastPos());
    bar.setPageStep(std::max(info.Page, 1));
    // During a drag the slider stays under the mouse. The release reports `scPosition` and comes
    // back here to set the value.
    if (!bar.isSliderDown()) bar.setValue(info.Pos);
    bar.setVisible(info.IsShown());
}

// Qt does not allow `repaint` within a painting, so there the request is queued.
void Peer::RepaintNow() { painting ? update() : repaint(); }

bool Peer::IsInActiveWindow() const {
    // Until the window manager has activated a window, the one that asked counts as active.
    return !QApplication::activeWindow() || QApplication::activeWindow() == window();
}

// A handler that fails leaves `used` false, so the event still goes to QWidget, unlike in
// `eventFilter`.
bool Peer::event(QEvent* event) {
    bool used = false;
    if (control_) Dispatch([&] { used = HandleOwnEvent(*event); });
    return used || QWidget::event(event);
}

bool Peer::HandleOwnEvent(QEvent& event) {
    auto* form = As<TForm>(control_);
    switch (event.type()) {
        case QEvent::Paint: PaintOn(*this, rect(), [this](HDC dc) { control_->PaintFrame(dc); }); return true;
        case QEvent::Move:
        case QEvent::Resize: TakeBoundsFromWindow(); return false;
        case QEvent::Close:
            // Qt must not close the window itself. The form gets a message and decides later,
            // outside this event.
            event.ignore();
            if (form) PostMessage(form->GetHandle(), WM_CLOSE);
            return true;
        case QEvent::WindowActivate:
            if (form) form->Activate();
            return false;
        // The client has had these, and the parent's control must not get them as its own.
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu: event.accept(); return true;
        default: return false;
    }
}

bool Peer::eventFilter(QObject* watched, QEvent* event) {
    if (!control_) return false;
    bool used = true;  // An event whose handler fails goes no further.
    Dispatch([&] {
        // When client and surface are one widget, an event that the first handler leaves goes on
        // to the second, unless the control has gone meanwhile.
        used = (watched == surface_ && HandleSurfaceEvent(*event)) ||
               (control_ && watched == client_ && HandleKeyboardEvent(*event));
    });
    return used;
}

bool Peer::HandleSurfaceEvent(QEvent& event) {
    switch (event.type()) {
        case QEvent::Paint: return HandlePaint(static_cast<QPaintEvent&>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return HandlePress(static_cast<QMouseEvent&>(event));
        case QEvent::MouseMove: return HandleMove(static_cast<QMouseEvent&>(event));
        case QEvent::MouseButtonRelease: {
            const auto& release = static_cast<QMouseEvent&>(event);
            // Reported here, so that a failing handler does not keep the release from Qt's widget,
            // which would stay pressed.
            TryReport([&] {
                Mouse::Release(*control_, ButtonOf(release), ShiftOf(release, release.buttons()), PositionOf(release));
            });
            return paints_itself_;
        }
        case QEvent::Leave: Mouse::Leave(*control_); return false;
        case QEvent::Wheel: return paints_itself_ && HandleWheel(static_cast<QWheelEvent&>(event));
        case QEvent::ToolTip: return ShowHint(static_cast<QHelpEvent&>(event).globalPos());
        case QEvent::ContextMenu:
            return Mouse::ContextMenu(*control_, FromQt(static_cast<QContextMenuEvent&>(event).globalPos()),
                                      paints_itself_);
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: return HandleDrop(static_cast<QDropEvent&>(event));
        default: return false;
    }
}

bool Peer::HandleKeyboardEvent(QEvent& event) {
    switch (event.type()) {
        case QEvent::KeyPress: return !passing_key_ && HandleKeyPress(static_cast<QKeyEvent&>(event));
        case QEvent::KeyRelease: return HandleKeyRelease(static_cast<QKeyEvent&>(event));
        case QEvent::FocusIn: TryReport([&] { GotFocus(static_cast<QFocusEvent&>(event)); }); return false;
        case QEvent::FocusOut: TryReport([this] { control_->LostFocus(); }); return false;
        default: return false;
    }
}

void Peer::GotFocus(const QFocusEvent& event) {
    // A widget made of several may have taken the focus by itself.
    if (event.reason() == Qt::MouseFocusReason && control_->CanFocus())
        control_->GetParentForm()->FocusControl(control_, true);
    if (control_) control_->GotFocus();
}

bool Peer::HandlePaint(QPaintEvent& event) {
    if (!paints_itself_ && !control_->ControlState.Contains(csCustomPaint)) return false;
    // Lets the widget draw itself first, and the control then paints over it. The direct call goes
    // round the event filter, so it does not come back here; the cast reaches `event`, which is
    // public in QObject only.
    if (!paints_itself_) static_cast<QObject*>(surface_)->event(&event);
    PaintOn(*surface_, event.rect(), [this](HDC dc) {
        if (paints_itself_) control_->EraseBackground(dc);
        if (control_) control_->PaintWindow(dc);
        if (control_) control_->PaintGraphicControls(dc);
    });
    return true;
}

bool Peer::HandlePress(QMouseEvent& event) {
    if (focus_on_click_ && control_->CanFocus()) {
        TForm& form = *control_->GetParentForm();
        // If the form refuses to move the focus, or a handler deletes the control on the way, the
        // press is dropped.
        if (!form.FocusControl(control_, true) || !control_) return true;
    }
    return !Mouse::Press(*control_, ButtonOf(event), ShiftOf(event, event.buttons()), PositionOf(event)) ||
           paints_itself_;
}

bool Peer::HandleMove(QMouseEvent& event) {
    const bool passOn = Mouse::Move(*control_, ShiftOf(event, event.buttons()), PositionOf(event));
    if (!control_) return true;
    const TCursor cursor =
        (Mouse::Capture() ? *Mouse::Capture() : Mouse::ControlAt(*control_, PositionOf(event))).GetCursor();
    if (cursor != crDefault || paints_itself_) {
        // Keeps the widget's own cursor, such as the beam of a text field, for when the control no
        // longer asks for another. Emptying it on return makes the next change save it afresh.
        if (!own_cursor_) own_cursor_ = surface_->cursor();
        if (surface_->cursor().shape() != CursorShape(cursor)) surface_->setCursor(CursorShape(cursor));
    } else if (own_cursor_) {
        surface_->setCursor(*std::exchange(own_cursor_, std::nullopt));
    }
    return !passOn || paints_itself_;
}

bool Peer::HandleWheel(QWheelEvent& event) {
    // Adds up small turns until they make a line. With 3 lines a notch, a full notch away from the
    // user gives -360, so -3 lines and no rest. A touchpad step of 20 gives -60, so no line yet;
    // the next one makes -120, which is -1 line.
    wheel_rest_ -= event.angleDelta().y() * QApplication::wheelScrollLines();
    const int lines = wheel_rest_ / kWheelNotch;
    wheel_rest_ %= kWheelNotch;
    // Climbs through the parents until one takes the lines. The pointer is weak, as a handler may
    // delete its control.
    for (Weak<TWinControl> control = control_; lines != 0 && control;
         control = control ? control->GetParent() : nullptr) {
        if (control->MouseWheel(ShiftOf(event), lines)) break;
    }
    return true;
}

// The form comes first, for keys of its own, then its preview, then the control, then the
// characters, and at last the control's default action. A handler that sets `key` to 0 ends the
// chain, and Qt's widget does not get the key. True means that the event stops here.
bool Peer::HandleKeyPress(QKeyEvent& event) {
    const Weak<TForm> form = control_->GetParentForm();
    const TShiftState shift = ShiftOf(event);
    Word key = KeyCode(event.key());
    if (form && form->HandleFormKey(*control_, key, shift)) return true;
    if (control_ && form && form != control_ && form->GetKeyPreview()) form->KeyDown(key, shift);
    if (control_ && key != 0) control_->KeyDown(key, shift);
    if (!control_ || key == 0 || HandleCharacters(event)) return true;
    return !control_ || control_->DefaultKeyDown(key, shift) || paints_itself_;
}

// Offers each typed character to the accelerators, the form's preview and the control, which may
// change it or drop it by setting 0. If "a" has become "A", `kept` differs from `typed` and the
// widget gets a new event with "A". An unchanged text returns false, and the original event goes
// on.
bool Peer::HandleCharacters(QKeyEvent& event) {
    const Weak<TForm> form = control_->GetParentForm();
    // Alt together with Ctrl is no accelerator, since AltGr can arrive as both and types
    // characters.
    const bool alt = (event.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == Qt::AltModifier;
    const std::u32string typed = event.text().toStdU32String();
    std::u32string kept;
    for (char32_t character : typed) {
        if (!control_) return true;
        if (form && character > ' ' && (alt || !control_->WantsChars()) && form->HandleAccelerator(character))
            return true;
        // A printable character with Alt that no accelerator took is swallowed. A control
        // character goes on to the default action.
        if (alt) return character >= ' ';
        if (character != kDeleteCharacter) {
            if (form && form != control_ && form->GetKeyPreview()) form->KeyPress(character);
            if (control_ && character != 0) control_->KeyPress(character);
        }
        if (character != 0) kept += character;
    }
    if (kept == typed) return false;
    if (kept.empty() || paints_itself_) return true;
    QKeyEvent changed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromStdU32String(kept));
    // Lets the new event through `HandleKeyboardEvent`, which would otherwise offer the same
    // characters again.
    const ScopedValue passing(passing_key_, true);
    QCoreApplication::sendEvent(client_, &changed);
    return true;
}

bool Peer::HandleKeyRelease(QKeyEvent& event) {
    // A key held down repeats its presses, and the control gets one KeyUp at the real release.
    if (event.isAutoRepeat()) return false;
    TForm* form = control_->GetParentForm();
    Word key = KeyCode(event.key());
    if (form && form != control_ && form->GetKeyPreview()) form->KeyUp(key, ShiftOf(event));
    if (control_ && key != 0) control_->KeyUp(key, ShiftOf(event));
    return key == 0 || paints_itself_;
}

// Serves entering, moving and dropping alike, but only a drop that was accepted delivers the
// files. Drags without local files are left to Qt's widget.
bool Peer::HandleDrop(QDropEvent& event) {
    const std::vector<std::string> files = LocalFiles(*event.mimeData());
    if (files.empty()) return false;
    event.setDropAction(Qt::CopyAction);  // After a move, the source would delete the files.
    event.setAccepted(control_->GetAcceptsFiles());
    if (event.type() == QEvent::Drop && event.isAccepted()) {
        // Later, so that the program that dragged them does not wait for a dialog of ours.
        PostToMainThread([control = Weak<TWinControl>(control_), files] {
            if (control) control->FilesDropped(files);
        });
    }
    return true;
}

bool Peer::ShowHint(QPoint position) {
    // The nearest control with a hint supplies the text, and its own `GetShowHint` decides.
    const TControl* control = &Mouse::ControlAt(*control_, FromQt(position));
    while (control && control->GetHint().empty()) control = control->GetParent();
    if (!control || !control->GetShowHint()) return false;
    // In the surface's coordinates; Qt hides the tip when the mouse leaves this area.
    const QRect area(surface_->mapFromGlobal(ToQt(control->GetClientOrigin())),
                     QSize(control->GetWidth(), control->GetHeight()));
    // The tags make Qt read the text as rich text and keep it from wrapping, so the hint itself
    // must be escaped.
    QToolTip::showText(position, "<nobr>" + ToQt(control->GetHint()).toHtmlEscaped() + "</nobr>", surface_, area);
    return true;
}

}  // namespace qx
