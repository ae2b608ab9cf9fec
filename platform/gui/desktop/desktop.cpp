/*
 * Connects the program to the desktop through Qt: it sets up the application object, finds out
 * whether anyone can see windows, and runs dialogs, cursors and tray icons. Functions that need
 * the desktop mostly ask `CanReachDesktop` first, which may start the message loop, and give a
 * fixed answer when it says no. `MakeGuiApplication` must have built a `QApplication`, or the host
 * must have, before `RequireGui` succeeds. The end of the main thread sets `shutDown`, after which
 * the desktop counts as out of reach.
 */
#include "platform/gui/desktop/desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QWindow>
#include <atomic>
#include <cstdio>

#include "platform/gui/desktop/message_box.h"
#include "platform/gui/desktop/tray_icon.h"
#include "platform/gui/graphics/graphic.h"
#include "platform/gui/internal/desktop.h"
#include "platform/gui/internal/qt.h"
#include "platform/rtl/text/text.h"
#include "platform/system/internal/qt_application.h"
#include "platform/system/message_loop.h"

namespace qx {
namespace {

constexpr TSize kSizeWithoutScreen{1024, 768};

constexpr NamedValue kCursorNames[] = {
    {crDefault, "crDefault"}, {crNone, "crNone"},         {crArrow, "crArrow"},         {crCross, "crCross"},
    {crIBeam, "crIBeam"},     {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},   {crUpArrow, "crUpArrow"},   {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},   {crHSplit, "crHSplit"},     {crVSplit, "crVSplit"},       {crSQLWait, "crSQLWait"},
    {crNo, "crNo"},           {crAppStart, "crAppStart"}, {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};

// `crDefault` and `crArrow` have no entry, since `CursorShape` answers the arrow for whatever it
// does not find.
constexpr std::pair<TCursor, Qt::CursorShape> kCursorShapes[] = {
    {crNone, Qt::BlankCursor},         {crCross, Qt::CrossCursor},      {crIBeam, Qt::IBeamCursor},
    {crSizeNESW, Qt::SizeBDiagCursor}, {crSizeNS, Qt::SizeVerCursor},   {crSizeNWSE, Qt::SizeFDiagCursor},
    {crSizeWE, Qt::SizeHorCursor},     {crUpArrow, Qt::UpArrowCursor},  {crHourGlass, Qt::WaitCursor},
    {crDrag, Qt::DragMoveCursor},      {crNoDrop, Qt::ForbiddenCursor}, {crHSplit, Qt::SplitHCursor},
    {crVSplit, Qt::SplitVCursor},      {crSQLWait, Qt::WaitCursor},     {crNo, Qt::ForbiddenCursor},
    {crAppStart, Qt::BusyCursor},      {crHelp, Qt::WhatsThisCursor},   {crHandPoint, Qt::PointingHandCursor},
    {crSizeAll, Qt::SizeAllCursor},
};

/// The buttons of each type of message box, and the answer that does the least.
struct BoxType {
    // In the order shown by the default-button flags; unused places are 0 and get no button.
    int buttons[3];
    int safest;
};

// The row is the type in the low bits of the flags: `MB_YESNO`, 4, picks the fifth.
constexpr BoxType kBoxTypes[] = {
    {{IDOK}, IDOK},
    {{IDOK, IDCANCEL}, IDCANCEL},
    {{IDABORT, IDRETRY, IDIGNORE}, IDABORT},
    {{IDYES, IDNO, IDCANCEL}, IDCANCEL},
    {{IDYES, IDNO}, IDNO},
    {{IDRETRY, IDCANCEL}, IDCANCEL},
};

/// By answer.
constexpr QMessageBox::StandardButton kBoxButtons[] = {QMessageBox::NoButton, QMessageBox::Ok,    QMessageBox::Cancel,
                                                       QMessageBox::Abort,    QMessageBox::Retry, QMessageBox::Ignore,
                                                       QMessageBox::Yes,      QMessageBox::No};

// By the icon bits shifted down by four: `MB_ICONWARNING`, 0x30, picks entry 3.
constexpr QMessageBox::Icon kBoxIcons[] = {QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question,
                                           QMessageBox::Warning, QMessageBox::Information};

constinit bool shutDown = false;
// One per thread, so a worker gets back the value it set itself, although only the main thread
// changes what is shown.
constinit thread_local TCursor overrideCursor = crDefault;

// A variable that is set but empty counts as not set.
bool IsSet(const char* variable) { return !qEnvironmentVariableIsEmpty(variable); }

bool HasWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

/// Whether this thread can talk to the desktop now; starts the loop for that.
bool CanReachDesktop() {
    // `HasDisplay` comes last because it may start the message loop, which other threads and a
    // program shutting down must not do.
    if (!IsMainThread() || shutDown || !HasDisplay()) return false;
    StartMessageLoop();
    return true;
}

QPalette SystemPalette() {
    constexpr std::pair<QPalette::ColorRole, TColor> kRoles[] = {
        {QPalette::Light, clBtnHighlight},  {QPalette::Midlight, cl3DLight},
        {QPalette::Dark, clBtnShadow},      {QPalette::Shadow, cl3DDkShadow},
        {QPalette::Highlight, clHighlight}, {QPalette::HighlightedText, clHighlightText},
        {QPalette::ToolTipBase, clInfoBk},  {QPalette::ToolTipText, clInfoText},
        {QPalette::Base, clWindow}};
    // Qt derives a whole palette from the button colour; the loop then replaces the roles that
    // have a system colour of their own.
    QPalette palette(ToQColor(clBtnFace));
    for (const auto& [role, color] : kRoles) palette.setColor(role, ToQColor(color));
    return palette;
}

}  // namespace

void MakeGuiApplication(int& argc, char** argv) {
    // Qt ends the process when it can open no display, unless it is given a platform to fall back on.
    const bool choose = !IsSet("QT_QPA_PLATFORM");
    // Qt tries the platforms from left to right, so a display that cannot be opened leads to
    // "offscreen" and not to the end of the process.
    if (choose)
        qputenv("QT_QPA_PLATFORM", IsSet("DISPLAY")           ? "xcb;offscreen"
                                   : IsSet("WAYLAND_DISPLAY") ? "wayland;offscreen"
                                                              : "offscreen");
    // Qt keeps referring to `argc` and `argv`, so both must live as long as the application, which
    // is not deleted here.
    [[maybe_unused]] static auto* kept = new QApplication(argc, argv);
    // Child processes would inherit the choice, and `NoDisplayReason` would take it for the user's
    // own setting.
    if (choose) qunsetenv("QT_QPA_PLATFORM");
    // Otherwise closing the last window would end the message loop.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle("Windows");  // The bevelled one, like the frames that controls draw themselves.
    QApplication::setPalette(SystemPalette());
    QApplication::setFont(ToQt(*New<TFont>()));
}

void RequireGui() {
    static constinit std::atomic<bool> ready = false;
    // Set only after the check has passed, so a call that throws leaves the next one to try again.
    if (ready) return;
    StartMessageLoop();
    if (!HasWidgets()) throw EInvalidOperation("Windows and fonts need a QApplication, not a QCoreApplication");
    ready = true;
    // Unlike an exit handler, this runs before any of Qt's own objects are destroyed.
    thread_local const ScopeExit atExit([] {
        // The guard exists per thread, and the end of a worker that made one must not shut down
        // the desktop.
        if (!IsMainThread()) return;
        shutDown = !QCoreApplication::instance();  // A host's application object is gone by now.
        // The flag is still false here, so that components can use the desktop while they are
        // freed. If the application object is already gone, they are not freed at all.
        if (!shutDown) TryReport(FreeApplicationComponents);
        shutDown = true;
    });
}

bool IsGuiShutDown() { return shutDown; }

bool HasDisplay() {
    // Without an application object, the loop is started only if a variable gives hope of a
    // display; otherwise the answer is false at no cost.
    if (!QCoreApplication::instance()) {
        if (!IsMainThread() || !(IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM")))
            return false;
        StartMessageLoop();
    }
    // The platform's name shows whether Qt had to fall back: with `DISPLAY` set but unreachable it
    // is "offscreen".
    return HasWidgets() && QApplication::platformName() != "offscreen" && QApplication::platformName() != "minimal";
}

std::string NoDisplayReason() {
    if (HasDisplay()) return {};
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (IsSet(variable)) return "the display \"" + FromQt(qEnvironmentVariable(variable)) + "\" cannot be opened";
    }
    if (IsSet("QT_QPA_PLATFORM")) return "windows are drawn off the screen (QT_QPA_PLATFORM is set)";
    return "there is no display (DISPLAY is not set)";
}

TSize ScreenSize() {
    const QScreen* screen = CanReachDesktop() ? QApplication::primaryScreen() : nullptr;
    return screen ? TSize{screen->size().width(), screen->size().height()} : kSizeWithoutScreen;
}

TPoint GetCursorPos() { return CanReachDesktop() ? FromQt(QCursor::pos()) : TPoint{}; }

void MessageBeep() {
    if (CanReachDesktop()) QApplication::beep();
}

bool OpenUrl(const std::string& url) {
    const QUrl parsed(ToQt(url));
    // A URL without a scheme, such as "readme.txt", is relative and is refused before the desktop
    // is asked.
    return parsed.isValid() && !parsed.isRelative() && CanReachDesktop() && QDesktopServices::openUrl(parsed);
}

bool SetWindowOpacity(HWND window, Byte alpha) {
    QWidget* widget = IsMainThread() ? WidgetOfHandle(window) : nullptr;
    // The handle of a control inside a form has a widget too, but opacity applies to top-level
    // windows only.
    if (!widget || !widget->isWindow()) return false;
    widget->setWindowOpacity(alpha / 255.0);
    return true;
}

Qt::CursorShape CursorShape(TCursor cursor) {
    for (const auto& [ours, shape] : kCursorShapes) {
        if (ours == cursor) return shape;
    }
    return Qt::ArrowCursor;
}

std::span<const NamedValue> CursorNames() { return kCursorNames; }

TCursor GetOverrideCursor() { return overrideCursor; }

TCursor SetOverrideCursor(TCursor cursor) {
    // Whether Qt holds a cursor from here. Qt stacks override cursors, so the old one is taken off
    // before a new one goes on: from `crHourGlass` to `crCross` is one restore and one set, and
    // back to `crDefault` only a restore.
    static constinit bool shown = false;
    if (cursor != overrideCursor && IsMainThread() && !shutDown && HasWidgets()) {
        if (std::exchange(shown, cursor != crDefault)) QApplication::restoreOverrideCursor();
        if (shown) QApplication::setOverrideCursor(CursorShape(cursor));
    }
    // Remembered even when nothing can be shown, so callers can always put back what they got.
    return std::exchange(overrideCursor, cursor);
}

// With `MB_YESNO`, `MB_ICONWARNING` and `MB_DEFBUTTON2` the flags are 0x134: row 4 gives Yes and
// No, icon 3 the warning sign, and default 1 the No button. The remainders keep unknown bits
// within the tables.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, LongWord flags) {
    const BoxType& type = kBoxTypes[(flags & MB_TYPEMASK) % std::size(kBoxTypes)];
    // The pairs go first; otherwise each "\r\n" would become two line breaks.
    const std::string lines = ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n");
    if (!CanReachDesktop()) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), lines.c_str());
        return type.safest;
    }
    QMessageBox box(kBoxIcons[((flags & MB_ICONMASK) >> 4) % std::size(kBoxIcons)], ToQt(caption), ToQt(lines));
    box.setTextFormat(Qt::PlainText);
    for (const int answer : type.buttons) {
        if (answer != 0) box.addButton(kBoxButtons[answer]);
    }
    box.setDefaultButton(kBoxButtons[type.buttons[(flags >> 8 & 3) % 3]]);
    // Escape and closing the box thus give the same answer as having no display.
    box.setEscapeButton(kBoxButtons[type.safest]);
    // The search skips `NoButton`, and a button's place in the table is its answer: Yes is found
    // at 6, which is `IDYES`. A result that is not in the table counts as the safest answer.
    const auto chosen =
        std::ranges::find(kBoxButtons + 1, std::end(kBoxButtons), RunDialog(box, WidgetOfHandle(owner)));
    return chosen == std::end(kBoxButtons) ? type.safest : static_cast<int>(chosen - kBoxButtons);
}

int RunDialog(QDialog& dialog, QWidget* owner) {
    CancelMouseCapture();
    // An hourglass over all windows would cover the dialog too. It comes back on every way out,
    // exceptions included.
    const ScopeExit restoreCursor([before = SetOverrideCursor(crDefault)] { SetOverrideCursor(before); });
    // The window may be deleted while the dialog runs; the pointer is then null.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QWidget* above = owner && owner->isVisible() ? owner->window() : active.data();
    // The dialog gets no parent widget, which might be deleted while it runs.
    dialog.setWindowModality(Qt::ApplicationModal);
    // Creates the native window, without which `windowHandle` would be null below.
    dialog.winId();
    if (above) dialog.windowHandle()->setTransientParent(above->windowHandle());
    dialog.show();
    dialog.activateWindow();
    const int result = dialog.exec();
    if (active && active->isVisible()) active->activateWindow();
    return result;
}

TrayIcon::TrayIcon(const TIcon& icon, HWND window, LongWord id, LongWord callbackMessage) {
    // Without a tray `icon_` stays empty, and the object only remembers its hint.
    if (!CanReachDesktop() || !QSystemTrayIcon::isSystemTrayAvailable()) return;
    icon_ = MakeOpaque<QSystemTrayIcon>(QIcon(QPixmap::fromImage(icon.Image())));
    // The handler copies the window, id and message, so it does not depend on the constructor's
    // arguments staying alive.
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, [=](QSystemTrayIcon::ActivationReason reason) {
        // Any activation other than a context or double click, a middle click included, is
        // reported as a left click.
        const LongWord click = reason == QSystemTrayIcon::Context       ? WM_RBUTTONUP
                               : reason == QSystemTrayIcon::DoubleClick ? WM_LBUTTONDBLCLK
                                                                        : WM_LBUTTONUP;
        if (callbackMessage != 0) PostMessage(window, callbackMessage, id, click);
    });
    icon_->show();
}

void TrayIcon::SetHint(const std::string& value) {
    hint_ = value;
    if (icon_) icon_->setToolTip(ToQt(value));
}

}  // namespace qx
