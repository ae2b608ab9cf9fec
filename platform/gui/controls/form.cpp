/*
 * Drives a top-level window on Qt: its showing and placing, its modal loop, closing, frame, menu
 * bar, and the focus and keys of the controls on it. Closing asks first and then acts on the
 * chosen action; for a modal form the outcome goes back to the waiting loop through the modal
 * state and result. Focus moves go through one routine that runs the exit and enter handlers along
 * the parent chain. Handlers may free the form or move the focus again, so code that goes on after
 * them checks a weak reference first. Freeing is posted to the main thread, and held back while
 * the form is modal.
 */
#include "platform/gui/controls/form.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

#include "platform/gui/controls/application.h"
#include "platform/gui/controls/menu.h"
#include "platform/gui/desktop/desktop.h"
#include "platform/gui/internal/desktop.h"
#include "platform/gui/internal/menus.h"
#include "platform/gui/internal/peer.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/resource_string.h"
#include "platform/system/message_loop.h"

namespace qx {
namespace {

constexpr ResourceString kCannotShowModal = "Cannot make a visible window modal";
constexpr ResourceString kCannotFocus = "Cannot focus a disabled or invisible window";

/// All controls below `parent`, each before its children.
void ListControls(const TWinControl& parent, std::vector<Weak<TControl>>& list) {
    // The list is a snapshot of weak references, because an offer may free controls or change the
    // lists of children that are walked here.
    for (TControl* child : parent.GetControls()) {
        list.emplace_back(child);
        if (const auto* window = As<TWinControl>(child)) ListControls(*window, list);
    }
}

/// Offers something to the controls below `parent` until one takes it.
template <class Offer>
bool Broadcast(const TWinControl& parent, Offer offer) {
    std::vector<Weak<TControl>> all;
    ListControls(parent, all);
    // A control that an earlier offer freed reads as null here and is passed over.
    return std::ranges::any_of(all, [&](TControl* control) { return control && offer(*control); });
}

// Translates the border settings to Qt's flags. `bsSizeable` with only `biSystemMenu` gives a
// title bar with a close button, without minimize and maximize. Tool windows and dialogs return
// before those two are looked at.
Qt::WindowFlags WindowFlags(TFormBorderStyle style, TBorderIcons icons, bool caption) {
    const bool tool = style == bsToolWindow || style == bsSizeToolWin;
    Qt::WindowFlags flags = tool ? Qt::Tool : style == bsDialog ? Qt::Dialog : Qt::Window;
    if (style == bsNone || !caption) return flags | Qt::FramelessWindowHint;
    // `CustomizeWindowHint` switches off Qt's default decorations, so each wanted part has to be
    // named.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons.Contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (tool || style == bsDialog) return flags;
    flags.setFlag(Qt::WindowMinimizeButtonHint, icons.Contains(biMinimize));
    return flags.setFlag(Qt::WindowMaximizeButtonHint, icons.Contains(biMaximize));
}

}  // namespace

void TForm::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle.Include(csAcceptsControls);
    SetVisible(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    SetBounds(0, 0, 320, 240);
    // The chain of entered controls starts at the form itself; `ExitAndEnter` walks from here.
    entered_ = this;
}

void TForm::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // Drops a menu that is being freed, but leaves the menu bar alone when the form is going too.
    if (operation == opRemove && component == menu_ && !IsDestroying()) SetMenu(nullptr);
}

void TForm::Show() {
    SetVisible(true);
    if (!GetShowing()) return;
    // Clears only the minimized bit, so a maximized window comes back maximized.
    GetPeer().setWindowState(GetPeer().windowState() & ~Qt::WindowMinimized);
    GetPeer().raise();
    GetPeer().activateWindow();
}

// The show and hide handlers run before the window itself changes, and an exception from them is
// reported without stopping the rest. A form that lies on a parent is left to the inherited code.
void TForm::ShowingChanged() {
    const Weak<TForm> alive(this);
    if (!IsDestroying()) TryReport([this] { GetShowing() ? DoShow() : DoHide(); });
    if (!alive) return;
    if (!GetShowing() || GetParent()) return inherited::ShowingChanged();
    // Placing happens on the first showing only; later ones keep the position the window has by
    // then.
    const bool first = !std::exchange(placed_, true);
    if (first && position_ == poScreenCenter) {
        const TSize screen = ScreenSize();
        // On a 1920 by 1080 screen a 320 by 240 form lands at (800, 420). A form larger than the
        // screen stops at 0, which keeps its top left corner in sight.
        SetBounds(std::max(0, (screen.cx - GetWidth()) / 2), std::max(0, (screen.cy - GetHeight()) / 2), GetWidth(),
                  GetHeight());
    }
    Peer& peer = GetPeer();
    peer.ApplyBounds();
    // Without `WA_Moved` Qt takes the position as not asked for, and the desktop picks one. This
    // has to follow `ApplyBounds` and precede `show`.
    if (first && (position_ == poDefault || position_ == poDefaultPosOnly)) peer.setAttribute(Qt::WA_Moved, false);
    peer.setWindowIcon(QPixmap::fromImage(Application().GetIcon().Image()));
    peer.show();
    peer.activateWindow();
    TryReport([this] {
        // While the form was hidden, `FocusControl` only stored the control; its enter handlers
        // run now. Without a usable one, the first tab stop is taken.
        if (active_control_ && active_control_->CanFocus()) return void(FocusControl(active_control_));
        SelectNext(true);
    });
    if (alive) GiveKeyboard();
}

// Returns only when the form has closed, was hidden, released or freed, or the application ends.
// Throws if the form is visible, disabled or already modal.
int TForm::ShowModal() {
    if (GetVisible() || !GetEnabled() || IsModal()) throw EInvalidOperation(kCannotShowModal);
    CancelMouseCapture();
    const Weak<TForm> alive(this);
    const QPointer<QWidget> active = QApplication::activeWindow();
    // The initializer of `cursor` runs at once and resets the pointer for the dialog; the body
    // runs on every way out, exceptions included. The form may be freed by its hide handler, so
    // `alive` is tested twice.
    const ScopeExit restore([&, cursor = SetOverrideCursor(crDefault)] {
        SetOverrideCursor(cursor);
        if (alive) TryReport([this] { Hide(); });
        if (alive) {
            modal_ = Modal::No;
            GetPeer().setWindowModality(Qt::NonModal);
            // `Release` only set the flag while the form was modal. It is repeated after `modal_`
            // is back at `No`, or it would return early again.
            if (released_) Release();
        }
        if (active && active->isVisible()) active->activateWindow();
    });
    modal_ = Modal::Open;
    modal_result_ = mrNone;
    GetPeer().setWindowModality(Qt::ApplicationModal);
    // Forces the native window to exist, since `windowHandle` is null before that.
    GetPeer().winId();
    GetPeer().windowHandle()->setTransientParent(active ? active->windowHandle() : nullptr);
    Show();
    const auto ended = [&] {
        // The order matters: `alive` guards the tests after it, and `TryCloseModal` comes last
        // because it runs the close handlers.
        return !alive || !GetVisible() || released_ || Application().GetTerminated() || TryCloseModal();
    };
    if (!HasDisplay()) {
        ProcessMessages();
        // With no display nobody can answer, so after one round of messages the form counts as
        // cancelled.
        if (!ended() && alive) modal_result_ = mrCancel;
    } else {
        ProcessMessagesUntil(ended);
    }
    // A form that was hidden or freed without a result answers `mrCancel`. The value is read
    // before `restore` hides the form.
    return alive && modal_result_ != mrNone ? modal_result_ : mrCancel;
}

void TForm::SetModalResult(TModalResult value) {
    // After closing, the result stands. While the close handlers run it may still change, and
    // setting `mrNone` then keeps the form open.
    if (modal_ == Modal::Closed) return;
    modal_result_ = value;
    PostToMainThread([] {});  // Wakes the modal loop.
}

// Closes the modal form if a result is waiting, and answers whether it is closed. `Closing` keeps
// a nested call, from a handler that runs messages, from asking again.
bool TForm::TryCloseModal() {
    if (modal_ != Modal::Open || modal_result_ == mrNone) return modal_ == Modal::Closed;
    const Weak<TForm> alive(this);
    modal_ = Modal::Closing;
    // Stays `caNone` when the query refuses or a handler throws, as `asked` is copied only at the
    // end. With `mrCancel` waiting, a refusal resets the result to `mrNone` and the state to
    // `Open`, and the loop goes on.
    TCloseAction action = caNone;
    TryReport([&] {
        TCloseAction asked = caHide;
        if (!CloseQuery() || !alive) return;
        DoClose(asked);
        action = asked;
    });
    if (!alive) return true;
    if (action == caNone) modal_result_ = mrNone;
    modal_ = modal_result_ == mrNone ? Modal::Open : Modal::Closed;
    if (action == caFree && modal_ == Modal::Closed) Release();
    return modal_ == Modal::Closed;
}

void TForm::Close() {
    if (IsModal()) {
        // A `Close` from within the form's own close handlers is ignored.
        if (modal_ != Modal::Open) return;
        SetModalResult(mrCancel);
        TryCloseModal();
        return;
    }
    const Weak<TForm> alive(this);
    TCloseAction action = caHide;
    if (!CloseQuery() || !alive) return;
    DoClose(action);
    if (action == caNone || !alive) return;
    // For the main form, any action but `caNone` ends the application.
    if (Application().GetMainForm() == this) return Application().Terminate();
    if (action == caMinimize) return GetPeer().showMinimized();
    // `Release` only posts the freeing, so the form still exists for `Hide`.
    if (action == caFree) Release();
    Hide();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    OnCloseQuery(*this, canClose);
    return canClose;
}

void TForm::Release() {
    released_ = true;
    if (IsModal()) return;  // `ShowModal` has to answer first.
    // Posted so that handlers of the form still on the stack can finish. The weak reference makes
    // a second request harmless once the first has freed the form.
    PostToMainThread([form = Weak<TForm>(this)] {
        if (form) form->Free();
    });
}

void TForm::WndProc(TMessage& message) { message.Msg == WM_CLOSE ? Close() : inherited::WndProc(message); }

void TForm::SetBorderStyle(TFormBorderStyle value) {
    if (std::exchange(border_style_, value) != value) BorderChanged();
}

void TForm::SetBorderIcons(TBorderIcons value) {
    if (std::exchange(border_icons_, value) != value) BorderChanged();
}

void TForm::SetFormStyle(TFormStyle value) {
    if (std::exchange(form_style_, value) != value) BorderChanged();
}

void TForm::ApplyWindowStyle() {
    Peer& peer = GetPeer();
    Qt::WindowFlags flags = WindowFlags(border_style_, border_icons_, GetCreateParams().Caption);
    flags.setFlag(Qt::WindowStaysOnTopHint, form_style_ == fsStayOnTop);
    // A peer that still has a parent widget must be detached even when its flags already match.
    if (flags == peer.windowFlags() && !peer.parentWidget()) return;
    const bool visible = peer.isVisible();
    peer.setParent(nullptr, flags);
    // Qt hides a widget whose parent or flags are set, so a visible window has to be shown again.
    if (visible) peer.show();
}

void TForm::ApplySizeLimits() {
    if (border_style_ != bsSizeable && border_style_ != bsSizeToolWin)
        return GetPeer().setFixedSize(GetWidth(), GetHeight());
    const TSizeConstraints& limits = GetConstraints();
    // A limit of 0 becomes Qt's largest size, and a maximum below the minimum is raised to it: 100
    // with a minimum of 150 gives 150.
    const auto most = [](int limit, int least) { return limit > 0 ? std::max(limit, least) : QWIDGETSIZE_MAX; };
    GetPeer().setMaximumSize(most(limits.GetMaxWidth(), limits.GetMinWidth()),
                             most(limits.GetMaxHeight(), limits.GetMinHeight()));
    GetPeer().setMinimumSize(limits.GetMinWidth(), limits.GetMinHeight());
}

void TForm::TextChanged() { GetPeer().setWindowTitle(ToQt(GetText())); }

TMainMenu* TForm::GetMenu() const { return As<TMainMenu>(menu_); }

void TForm::SetMenu(TMainMenu* value) {
    // The old menu must stop reporting to this form before it is replaced.
    if (GetMenu()) GetMenu()->on_bar_change_ = nullptr;
    menu_ = value;
    if (value) {
        value->FreeNotification(this);
        // The menu may outlive the form, so its callback holds the form weakly.
        value->on_bar_change_ = [form = Weak<TForm>(this)](TObject&) {
            if (form && !form->IsDestroying()) form->UpdateMenuBar();
        };
    }
    UpdateMenuBar();
}

void TForm::UpdateMenuBar() {
    if (!menu_bar_) {
        menu_bar_ = MakeChild<QMenuBar>(&GetPeer());
        // Keeps the bar inside the window on every platform, where `menu_height_` reserves its
        // room.
        menu_bar_->setNativeMenuBar(false);
    }
    if (GetMenu()) FillMenuBar(*menu_bar_, GetMenu()->GetItems());
    menu_bar_->setVisible(GetMenu());
    // A font 16 pixels high gives a bar of 25, and `GetClientArea` starts that much lower.
    // `BoundsChanged` then lays out both again.
    menu_height_ = GetMenu() ? menu_bar_->fontMetrics().height() + 9 : 0;
    BoundsChanged();
}

TRect TForm::GetClientArea() const {
    TRect area = inherited::GetClientArea();
    area.Top += menu_height_;
    return area;
}

void TForm::BoundsChanged() {
    if (menu_bar_) menu_bar_->setGeometry(0, 0, GetWidth(), menu_height_);
    inherited::BoundsChanged();
}

void TForm::SetActiveControl(TWinControl* value) {
    // The check is skipped during loading, when the control may not have its final parent or state
    // yet. Null is accepted and leaves the focus with the form.
    if (value && !IsLoading() && (value->GetParentForm() != this || !value->CanFocus()))
        throw EInvalidOperation(kCannotFocus);
    FocusControl(value);
}

// The form itself is stood for by null. Answers false when a handler moved the focus elsewhere or
// freed something on the way.
bool TForm::FocusControl(TWinControl* control, bool byMouse) {
    if (control == this) control = nullptr;
    if (!GetShowing()) {
        active_control_ = control;
        return true;
    }
    const Weak<TForm> alive(this);
    focusing_by_mouse_ = byMouse;
    const ScopeExit done([&] {
        if (alive) focusing_by_mouse_ = false;
    });
    // Compared now, because `ExitAndEnter` overwrites `active_control_`.
    const bool changes = control != active_control_;
    if (!ExitAndEnter(control) || !alive) return false;
    if (!GetPeer().isActiveWindow() && !QApplication::activeModalWidget()) GetPeer().activateWindow();
    if (changes) {
        Broadcast(*this, [](TControl& each) {
            if (auto* window = As<TWinControl>(&each)) window->FocusChanged();
            // Never takes the offer, so the broadcast reaches every control.
            return false;
        });
    }
    return true;
}

// Leaves controls upwards until one contains the target, then enters downwards to it. From an edit
// on panel A to one on panel B: exit the first edit, exit A, enter B, enter the second edit.
bool TForm::ExitAndEnter(TWinControl* control) {
    const Weak<TForm> alive(this);
    const Weak<TWinControl> target = control ? control : this;
    // A nested focus move raises the counter, which tells this one to stop and leave the newer
    // move in force.
    const int change = ++focus_changes_;
    // A handler may itself move the focus, or free anything.
    const auto overtaken = [&] { return !alive || !target || focus_changes_ != change; };
    if (!entered_) entered_ = this;
    while (!entered_->ContainsControl(target)) {
        const Weak<TWinControl> leaving = entered_;
        // Moved up before the handler runs, so that a nested move does not exit the same control
        // twice.
        entered_ = leaving->GetParent();
        try {
            leaving->DoExit();
        } catch (...) {
            // An exception from an exit handler vetoes the move: the control counts as entered
            // again, and `active_control_` has not changed yet.
            if (!overtaken() && leaving && leaving->CanFocus()) entered_ = leaving;
            throw;
        }
        if (overtaken()) return false;
    }
    active_control_ = control;
    GiveKeyboard();
    while (!overtaken() && entered_ != target) {
        // Climbs from the target to the child of the entered control, one level per round. Null
        // means that a handler took the target out of this chain.
        TWinControl* next = target;
        while (next && next->GetParent() != entered_) next = next->GetParent();
        if (!next) return false;
        entered_ = next;
        next->DoEnter();
    }
    return !overtaken();
}

// Takes the control, and what lies on it, out of the focus state without running exit handlers.
void TForm::ForgetFocus(const TWinControl& control) {
    if (control.ContainsControl(entered_)) entered_ = control.GetParent();
    if (!control.ContainsControl(active_control_)) return;
    active_control_ = nullptr;
    if (!IsDestroying()) GiveKeyboard();
}

void TForm::GiveKeyboard() { (active_control_ ? *active_control_ : *this).GetWidget().setFocus(Qt::OtherFocusReason); }

void TForm::Activate() {
    if (!GetPeer().focusWidget()) GiveKeyboard();
}

void TForm::SelectNext(bool forward) { SelectNextIn(*this, forward, true); }

// Both modes require a tab stop; with `tabStopsOnly` false the control must also lie directly on
// `parent`, as the arrow keys need.
void TForm::SelectNextIn(TWinControl& parent, bool forward, bool tabStopsOnly) {
    std::vector<TWinControl*> order;
    parent.ListFocusable(order);
    if (!forward) std::ranges::reverse(order);
    const auto current = std::ranges::find(order, active_control_.get());
    // Puts the current control last: with b current, a, b, c becomes c, a, b. The search thus
    // wraps around and comes back to b only if nothing else fits.
    if (current != order.end()) std::ranges::rotate(order, current + 1);
    const auto next = std::ranges::find_if(order, [&](TWinControl* control) {
        return control->GetTabStop() && (tabStopsOnly || control->GetParent() == &parent);
    });
    if (next != order.end()) (*next)->SetFocus();
}

bool TForm::HandleShortCut(TWinControl& focused, Word key, TShiftState shift) {
    const Weak<TControl> alive(&focused);
    bool handled = false;
    OnShortCut(key, shift, handled);
    // If the handler freed the focused control, the key has no target left and counts as handled.
    if (handled || !alive) return true;
    // The nearest control wins: keys and popup menus are tried from the focused control outwards,
    // the main menu last.
    for (TWinControl* control = &focused; control; control = control->GetParent()) {
        if (control->ChildKey(key, shift)) return true;
        const TPopupMenu* menu = control->GetPopupMenu();
        if (menu && menu->GetItems().ClickShortCut(ShortCut(key, shift))) return true;
    }
    return GetMenu() && GetMenu()->GetItems().ClickShortCut(ShortCut(key, shift));
}

bool TForm::HandleFormKey(TWinControl& focused, Word key, TShiftState shift) {
    if (HandleShortCut(focused, key, shift)) return true;
    // Plain keys that the focused control wants, and any with Alt or Ctrl, are left to it once no
    // shortcut has matched.
    if (shift.ContainsAny({ssAlt, ssCtrl}) || focused.WantsKey(key, shift)) return false;
    if (key == VK_RETURN || key == VK_ESCAPE) {
        // The focused control has first claim on Enter and Escape; then the others are asked in
        // list order.
        return focused.DialogKey(key) || Broadcast(*this, [key](TControl& control) {
                   auto* window = As<TWinControl>(&control);
                   return window && window->CanFocus() && window->DialogKey(key);
               });
    }
    const bool arrow = key >= VK_LEFT && key <= VK_DOWN && focused.GetParent();
    // The key codes run left, up, right, down, so from `VK_RIGHT` on the move is forward.
    if (arrow) SelectNextIn(*focused.GetParent(), key >= VK_RIGHT, false);
    if (key == VK_TAB) SelectNext(!shift.Contains(ssShift));
    return arrow || key == VK_TAB;
}

bool TForm::HandleAccelerator(char32_t character) {
    return Broadcast(*this, [character](TControl& control) {
        // Tested as each control's turn comes, so changes by an earlier one count. The parent is
        // never null, as the list holds only controls below the form.
        return control.GetVisible() && control.GetEnabled() && control.GetParent()->CanFocus() &&
               control.DialogChar(character);
    });
}

void TForm::Publish(Publisher<TForm> published) {
    published.Property("ActiveControl", &TForm::GetActiveControl, &TForm::SetActiveControl);
    published.Property("BorderIcons", &TForm::GetBorderIcons, &TForm::SetBorderIcons)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    published.Property("BorderStyle", &TForm::GetBorderStyle, &TForm::SetBorderStyle).Default(bsSizeable);
    published.Property("BorderWidth", &TForm::GetBorderWidth, &TForm::SetBorderWidth).Default(0);
    published.Property("Caption", &TForm::GetCaption, &TForm::SetCaption);
    published.Property("FormStyle", &TForm::GetFormStyle, &TForm::SetFormStyle).Default(fsNormal);
    published.Property("KeyPreview", &TForm::key_preview_).Default(false);
    published.Property("Menu", &TForm::GetMenu, &TForm::SetMenu);
    published.Property("Position", &TForm::position_).Default(poDesigned);
    // These defaults differ from those of a plain control and have to match what `Create` sets.
    published.Inherited("Color").Default(clBtnFace);
    published.Inherited("ParentColor").Default(false);
    published.Inherited("ParentFont").Default(false);
    published.Inherited("Visible").Default(false);
    published.Event("OnClose", &TForm::OnClose);
    published.Event("OnCloseQuery", &TForm::OnCloseQuery);
    published.Event("OnHide", &TForm::OnHide);
    published.Event("OnPaint", &TForm::OnPaint);
    published.Event("OnShortCut", &TForm::OnShortCut);
    published.Event("OnShow", &TForm::OnShow);
}

}  // namespace qx
