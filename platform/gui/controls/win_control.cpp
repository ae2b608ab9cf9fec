/*
 * Manages the children, layout, handle, visibility and focus of controls that have a window, and
 * mirrors their state in a Qt peer. Inserting, removing or resizing leads to `Realign`, which
 * hands out the client area side by side and then moves anchored children. `UpdateShowing` passes
 * visibility down the tree and allocates handles on the way, parents first. Event handlers may
 * free or move controls in the middle of such a walk, so many loops run over copies, often of weak
 * references. Focus itself is kept by the parent form, which must be told before a control is
 * hidden, disabled or removed.
 */
#include "platform/gui/controls/win_control.h"

#include <QImage>
#include <map>

#include "platform/gui/controls/form.h"
#include "platform/gui/desktop/desktop.h"
#include "platform/gui/internal/desktop.h"
#include "platform/gui/internal/peer.h"
#include "platform/rtl/library.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {
namespace {

constexpr ResourceString kCannotFocus = "Cannot focus a disabled or invisible window";

/// A change of one child's size can call for another round, but two children may never agree.
constexpr int kMostAlignRounds = 4;

// Filled by `CreateWnd` and cleared by `Destroy`, so a handle found here belongs to a control that
// still exists.
constinit Global<std::map<HWND, TWinControl*>> controlsByHandle;

/// Where a control stands in the line along a side: the lowest is outermost.
int PlaceInLine(const TRect& bounds, TAlign side) {
    // The far sides are negated so that one ascending sort serves all four: bottoms of 300 and 280
    // give -300 and -280, and the lower control comes first.
    return side == alTop      ? bounds.Top
           : side == alBottom ? -bounds.Bottom
           : side == alLeft   ? bounds.Left
                              : -bounds.Right;
}

// Only the size across the side counts; the other comes from the room. In a room of 200 by 100, a
// bottom control 20 high gets 0, 80, 200, 100. For `alClient` no line applies and the whole room
// is the answer.
TRect BoundsAlong(TAlign side, const TRect& room, TSize size) {
    TRect bounds = room;
    if (side == alTop) bounds.Bottom = room.Top + size.cy;
    if (side == alBottom) bounds.Top = room.Bottom - size.cy;
    if (side == alLeft) bounds.Right = room.Left + size.cx;
    if (side == alRight) bounds.Left = room.Right - size.cx;
    return bounds;
}

}  // namespace

TWinControl* FindControl(HWND window) {
    const auto found = controlsByHandle->find(window);
    return found == controlsByHandle->end() ? nullptr : found->second;
}

QWidget* WidgetOfHandle(HWND window) {
    const TWinControl* control = FindControl(window);
    return control ? control->GetWidget().parentWidget() : nullptr;
}

void TWinControl::Create(TComponent* owner) {
    // Made before the inherited part, since methods such as `ColorChanged` use the peer without a
    // check.
    peer_ = Peer::Make(*this);
    inherited::Create(owner);
}

void TWinControl::AfterConstruction() {
    inherited::AfterConstruction();
    peer_->ApplyLook();
    BorderChanged();
}

void TWinControl::Destroy() {
    // Runs last, even after an exception, so the handle and the peer outlast the children and the
    // inherited `Destroy`.
    const ScopeExit dropWindow([this] {
        controlsByHandle->erase(handle_);
        DeallocateHWnd(handle_);
        if (peer_) peer_->Dispose();
    });
    if (peer_) peer_->Detach();
    if (parent_) TryReport([this] { parent_->RemoveControl(*this); });
    while (!controls_.empty()) {
        TControl* child = controls_.back();
        // Taking the child out first lets the loop end and clears its `parent_`, so that its own
        // `Destroy` does not come back here.
        RemoveControl(*child);
        child->FreeAndReport();
    }
    inherited::Destroy();
}

void TWinControl::Loaded() {
    inherited::Loaded();
    // `SetTabOrder` clamps to the children present so far, so orders read one by one can end up
    // wrong and are sorted again here. As unsigned, -1 is the highest number: 2, -1, 0 become 0,
    // 2, -1, with unset ones last in their present order.
    std::ranges::stable_sort(tab_list_, {},
                             [](auto* child) { return static_cast<unsigned>(child->loaded_tab_order_); });
    for (TWinControl* child : tab_list_) child->loaded_tab_order_ = -1;
    // Both calls make up for what was held back: `Realign` does nothing while loading, and a form
    // does not show until then.
    Realign();
    UpdateShowing();
}

QWidget& TWinControl::GetWidget() const { return peer_->Client(); }

void TWinControl::RecreateWidget() {
    // Asked before the replacement, because the focus goes with the old widget.
    const bool focused = peer_->Client().hasFocus();
    peer_->ReplaceClient();
    DragAcceptFiles(accepts_files_);
    if (focused) peer_->Client().setFocus();
}

void TWinControl::InsertControl(TControl& control) {
    controls_.push_back(&control);
    control.parent_ = this;
    // A control from a form file has a place that counts. Any other one may be a newcomer, which
    // `AlignSide` puts at the end of its line.
    control.lined_up_ = control.IsLoading();
    control.RememberPlace();
    auto* window = As<TWinControl>(&control);
    if (window) {
        tab_list_.push_back(window);
        window->peer_->ApplyParent();
    }
    control.FollowParent();
    control.Invalidate();
    control.AdjustSize();
    Realign();
    ChildBoundsChanged();
    // Comes last, so that the control has its place before it is seen.
    if (window) window->UpdateShowing();
}

void TWinControl::RemoveControl(TControl& control) {
    auto* window = As<TWinControl>(&control);
    // Must come before `parent_` is cleared, as the form is found through the parents.
    if (TForm* form = window ? GetParentForm() : nullptr) form->ForgetFocus(*window);
    control.Invalidate();
    std::erase(controls_, &control);
    // For a control without a window this is null, which the list does not contain.
    std::erase(tab_list_, window);
    control.parent_ = nullptr;
    if (window) {
        window->peer_->ApplyParent();
        // Without a parent, `UpdateShowing` hides anything but a form.
        window->UpdateShowing();
    }
    if (IsDestroying()) return;
    Realign();
    ChildBoundsChanged();
}

// A control contains itself; null is contained in nothing.
bool TWinControl::ContainsControl(const TControl* control) const {
    while (control && control != this) control = control->parent_;
    return control != nullptr;
}

// Scroll bars count, so that their coming and going moves no anchored child.
TSize TWinControl::AnchorSize() const {
    const TRect client = GetClientRect();
    return {client.Width() + (scroll_[sbVertical].IsShown() ? kScrollBarSize : 0),
            client.Height() + (scroll_[sbHorizontal].IsShown() ? kScrollBarSize : 0)};
}

void TWinControl::Place(TControl& control, const TRect& bounds) {
    // Setting the bounds can run handlers that free the control, so the flag is reset only if it
    // still exists.
    const Weak<TControl> alive(&control);
    control.being_aligned_ = true;
    const ScopeExit done([&] {
        if (alive) control.being_aligned_ = false;
    });
    control.SetBoundsRect(bounds);
}

void TWinControl::AlignSide(TAlign side, TRect& room) {
    std::vector<Weak<TControl>> line;
    for (TControl* control : controls_) {
        if (control->align_ == side && control->visible_) line.emplace_back(control);
    }
    std::ranges::stable_sort(line, {}, [side](TControl* control) {
        // A new control still at 0, 0 would sort as outermost at the top or left. It goes behind
        // the others instead: with top controls at 0 and 20, each 20 high, it lands at 40.
        const bool newcomer = !control->lined_up_ && control->bounds_.TopLeft() == TPoint{};
        return std::pair(newcomer, newcomer ? 0 : PlaceInLine(control->bounds_, side));
    });
    for (const Weak<TControl>& control : line) {
        // The control may answer new bounds with another size, so the wanted bounds are worked out
        // again until they agree or the rounds run out.
        for (int round = 0; control && round < kMostAlignRounds; ++round) {
            control->lined_up_ = true;
            const TRect wanted = BoundsAlong(side, room, {control->GetWidth(), control->GetHeight()});
            if (wanted == control->bounds_) break;
            Place(*control, wanted);
        }
        // One freed on the way takes up no room. `alClient` takes none either, so several such
        // controls get the same rectangle.
        if (!control) continue;
        if (side == alTop) room.Top += control->GetHeight();
        if (side == alBottom) room.Bottom -= control->GetHeight();
        if (side == alLeft) room.Left += control->GetWidth();
        if (side == alRight) room.Right -= control->GetWidth();
    }
}

void TWinControl::Realign() {
    // Placing a child can lead back here; `aligning_` makes that inner call do nothing.
    if (aligning_ || controls_.empty() || IsLoading() || IsDestroying()) return;
    const ScopedValue busy(aligning_, true);
    TRect room = GetClientRect();
    AdjustClientRect(room);
    // The order decides the corners. In 300 by 200, with a top control 20 high and a left one 50
    // wide, the left one gets 0, 20, 50, 200 and a client one 50, 20, 300, 200.
    for (const TAlign side : {alTop, alBottom, alLeft, alRight, alClient}) AlignSide(side, room);
    for (const Weak<TControl>& control : std::vector<Weak<TControl>>(controls_.begin(), controls_.end())) {
        // Children anchored just left and top stay where they are, so they are passed over.
        if (control && control->align_ == alNone && control->anchors_ != TAnchors{akLeft, akTop}) {
            Place(*control, control->AnchoredBounds());
        }
    }
}

void TWinControl::HandleNeeded() {
    if (HandleAllocated() || IsDestroying()) return;
    if (parent_) parent_->HandleNeeded();
    CreateWnd();
    // Children that size themselves may have been waiting for this.
    for (TControl* child : std::vector(controls_)) {
        if (child->auto_size_) child->AdjustSize();
    }
}

// Allocates on first use, except during destruction, when `HandleNeeded` refuses to make a new
// handle.
HWND TWinControl::GetHandle() {
    HandleNeeded();
    return handle_;
}

void TWinControl::CreateWnd() {
    if (HandleAllocated()) return;
    handle_ = AllocateHWnd([this](TMessage& message) { WndProc(message); });
    (*controlsByHandle)[handle_] = this;
    BorderChanged();
}

void TWinControl::UpdateShowing() {
    // A control shows only if it and all its ancestors are visible. A form without a parent starts
    // the chain, but not while it is loading or being designed.
    const bool show = visible_ && !IsDestroying() &&
                      (parent_ ? parent_->showing_ : As<TForm>(this) && !IsLoading() && !IsDesigning());
    if (show == showing_) return;
    if (show) HandleNeeded();
    // Set before the loop because the children read it from their parent. Their `ShowingChanged`
    // runs before this one's, so a window appears with its child windows already shown.
    showing_ = show;
    for (const Weak<TWinControl>& child : std::vector<Weak<TWinControl>>(tab_list_.begin(), tab_list_.end())) {
        if (child) child->UpdateShowing();
    }
    ShowingChanged();
}

void TWinControl::ShowingChanged() { ShowWindow(showing_); }

void TWinControl::ShowWindow(bool show) {
    if (!show) return peer_->hide();
    peer_->ApplyBounds();
    peer_->show();
}

TCreateParams TWinControl::GetCreateParams() const {
    TCreateParams params;
    CreateParams(params);
    return params;
}

TRect TWinControl::InsideBorder() const {
    const TCreateParams params = GetCreateParams();
    // The width is 2 for a client edge in 3D, 1 for a flat client edge or a plain border, and 0
    // otherwise. `PaintFrame` tells the styles apart by this number.
    const int width = params.ClientEdge && GetCtl3D() ? 2 : params.ClientEdge || params.Border;
    return {width, width, GetWidth() - width, GetHeight() - width};
}

// Counted from the control's own corner. In a control smaller than its frame the right side can
// lie left of the left one; `GetClientRect` turns such a size into 0.
TRect TWinControl::GetClientArea() const {
    TRect area = bevel_.Inside(InsideBorder());
    if (scroll_[sbVertical].IsShown()) area.Right -= kScrollBarSize;
    if (scroll_[sbHorizontal].IsShown()) area.Bottom -= kScrollBarSize;
    return area;
}

TRect TWinControl::GetClientRect() const {
    const TRect area = GetClientArea();
    return {0, 0, std::max(area.Width(), 0), std::max(area.Height(), 0)};
}

// Uses the area before it is cut to 0, so the frame comes out right for tiny controls too: 3 wide
// with a border of 2 has an area of -1, and 3 - (-1) is 4.
TSize TWinControl::GetClientFrame() const {
    const TRect area = GetClientArea();
    return {GetWidth() - area.Width(), GetHeight() - area.Height()};
}

TPoint TWinControl::GetClientOrigin() const {
    // The bounds of a window without a parent, or of a popup, are taken as screen coordinates, so
    // no parent's origin is added.
    const bool floats = !parent_ || GetCreateParams().Popup;
    return GetClientArea().TopLeft() + (floats ? bounds_.TopLeft() : inherited::GetClientOrigin());
}

void TWinControl::BorderChanged() {
    peer_->ApplyParent();
    peer_->ApplyBounds();
    // The client area can change while the bounds stay the same, so `BoundsChanged` alone would
    // not move the children.
    Realign();
    Invalidate();
}

void TWinControl::BoundsChanged() {
    peer_->ApplyBounds();
    Realign();
}

void TWinControl::Invalidate() {
    if (peer_) peer_->update();
}

// The rectangle is in client coordinates, since it goes to the client widget; `Invalidate` updates
// the peer instead.
void TWinControl::InvalidateRect(const TRect& rect) { peer_->Client().update(ToQt(rect)); }

void TWinControl::Repaint() { peer_->RepaintNow(); }

void TWinControl::PaintTo(TCanvas& canvas, int x, int y) {
    // `grab` renders the widget together with its child widgets, so the control need not be on the
    // screen.
    const QPixmap pixels = peer_->grab();
    if (const Painting painting{canvas}) painting->drawPixmap(x, y, pixels);
}

void TWinControl::EraseBackground(HDC dc) { dc->FillRect(GetClientRect(), GetColor()); }

void TWinControl::PaintFrame(HDC dc) const {
    const TRect whole{0, 0, GetWidth(), GetHeight()};
    const TRect inside = InsideBorder();
    // For a border of 1 the whole is filled with the frame colour and the inside painted over,
    // which leaves a line one pixel wide.
    dc->FillRect(whole, inside.Left == 1 ? clWindowFrame : GetBackColor());
    dc->FillRect(inside, GetBackColor());
    if (inside.Left == 2) DrawEdge(*dc, whole, EDGE_SUNKEN, BF_RECT);
    if (bevel_.Kind != bkNone) bevel_.Draw(*dc, inside);
    // With both bars shown, the square where they meet belongs to neither and is filled here.
    if (scroll_[sbHorizontal].IsShown() && scroll_[sbVertical].IsShown()) {
        const TPoint corner = GetClientArea().BottomRight();
        dc->FillRect(TRect::FromSize(corner.X, corner.Y, kScrollBarSize, kScrollBarSize), clBtnFace);
    }
}

// Children without a window are painted in list order, so later ones cover earlier ones; those
// outside the clip rectangle are skipped.
void TWinControl::PaintGraphicControls(HDC dc) {
    for (const Weak<TControl>& child : std::vector<Weak<TControl>>(controls_.begin(), controls_.end())) {
        if (!child || !child->visible_ || As<TWinControl>(child)) continue;
        if (child->bounds_.Intersection(dc->GetClipRect()).IsEmpty()) continue;
        const auto part = New<TCanvas>();
        part->SetHandle(dc);
        // Clips before the origin moves, as the bounds are in the parent's coordinates; the child
        // then paints from 0, 0.
        part->IntersectClipRect(child->bounds_);
        part->MoveOrigin(child->GetLeft(), child->GetTop());
        child->PaintWindow(part);
    }
}

void TWinControl::ColorChanged() {
    inherited::ColorChanged();
    peer_->ApplyLook();
    for (TControl* child : std::vector(controls_)) child->FollowParent();
}

void TWinControl::FontChanged() {
    inherited::FontChanged();
    peer_->ApplyLook();
    for (TControl* child : std::vector(controls_)) child->FollowParent();
}

void TWinControl::BiDiModeChanged() {
    inherited::BiDiModeChanged();
    peer_->setLayoutDirection(UseRightToLeftReading() ? Qt::RightToLeft : Qt::LeftToRight);
    for (TControl* child : std::vector(controls_)) child->FollowParent();
}

void TWinControl::EnabledChanged() {
    inherited::EnabledChanged();
    // Qt moves the focus off a widget that it disables, so the form is told first.
    if (!GetEnabled()) LeaveFocus();
    peer_->setEnabled(GetEnabled());
}

void TWinControl::VisibleChanged() {
    if (!visible_) LeaveFocus();
    UpdateShowing();
}

void TWinControl::LeaveFocus() {
    // A form that is itself hidden or disabled keeps its active control.
    if (TForm* form = GetParentForm(); form && form != this) form->ForgetFocus(*this);
}

// The whole chain up to a form must be visible and enabled. The form's own state does not count,
// so a control can be chosen before the form is shown.
bool TWinControl::CanFocus() const {
    if (!parent_) return As<TForm>(this) != nullptr;
    return visible_ && enabled_ && parent_->CanFocus();
}

bool TWinControl::Focused() const {
    const TForm* form = GetParentForm();
    return form && showing_ && form->GetActiveControl() == this && peer_->IsInActiveWindow();
}

void TWinControl::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation(kCannotFocus);
    // `CanFocus` has made sure that a form is at the top of the chain.
    GetParentForm()->FocusControl(this);
}

int TWinControl::GetTabOrder() const {
    return parent_ ? static_cast<int>(std::ranges::find(parent_->tab_list_, this) - parent_->tab_list_.begin()) : -1;
}

void TWinControl::SetTabOrder(int value) {
    if (!parent_) return;
    if (IsLoading()) loaded_tab_order_ = value;
    auto& list = parent_->tab_list_;
    std::erase(list, this);
    // The range is that of the list without this control: among a, b, c, moving a to 1 gives b, a,
    // c, and any higher number puts it last.
    list.insert(list.begin() + std::clamp(value, 0, static_cast<int>(list.size())), this);
}

// Lists each child before its own children, in tab order. A hidden, disabled or popup child is
// left out with all below it; `TabStop` is not looked at.
void TWinControl::ListFocusable(std::vector<TWinControl*>& list) {
    for (TWinControl* child : tab_list_) {
        if (!child->visible_ || !child->enabled_ || child->GetCreateParams().Popup) continue;
        list.push_back(child);
        child->ListFocusable(list);
    }
}

void TWinControl::SetScrollInfo(TScrollBarKind bar, TScrollInfo info) {
    // `std::clamp` requires that `LastPos()` is not below `Min`.
    info.Pos = std::clamp(info.Pos, info.Min, info.LastPos());
    const bool wasShown = std::exchange(scroll_[bar], info).IsShown();
    peer_->ApplyScrollInfo(bar);
    // Only a bar that comes or goes alters the client area; a mere move needs no new layout.
    if (wasShown != info.IsShown()) BorderChanged();
}

bool TWinControl::MouseWheel(TShiftState, int lines) {
    if (!scroll_[sbVertical].IsShown()) return false;
    for (int i = 0; i < std::abs(lines); ++i)
        Scroll(sbVertical, lines < 0 ? scLineUp : scLineDown, scroll_[sbVertical].Pos);
    return true;
}

void TWinControl::DragAcceptFiles(bool accept) {
    HandleNeeded();
    accepts_files_ = accept;
    if (accept) peer_->Surface().setAcceptDrops(true);
}

void TWinControl::Publish(Publisher<TWinControl> published) {
    // -1 is the order of a control without a parent; with one, the order is 0 or more and differs
    // from the default.
    published.Property("TabOrder", &ThisClass::GetTabOrder, &ThisClass::SetTabOrder).Default(-1);
    published.Property("TabStop", &ThisClass::tab_stop_).Default(false);
    published.Event("OnEnter", &ThisClass::OnEnter);
    published.Event("OnExit", &ThisClass::OnExit);
    published.Event("OnKeyDown", &ThisClass::OnKeyDown);
    published.Event("OnKeyPress", &ThisClass::OnKeyPress);
    published.Event("OnKeyUp", &ThisClass::OnKeyUp);
}

void TBorderedControl::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle.Exclude(csSetCaption);
    SetParentColor(false);
    SetTabStop(true);
}

void TBorderedControl::SetBorderStyle(TBorderStyle value) {
    if (std::exchange(border_style_, value) == value) return;
    // The frame is part of the size, so a control that sizes itself is adjusted once the new
    // border is in place.
    BorderChanged();
    AdjustSize();
}

void TBorderedControl::Publish(Publisher<TBorderedControl> published) {
    published.Property("BorderStyle", &ThisClass::GetBorderStyle, &ThisClass::SetBorderStyle)
        .Range(bsNone, bsSingle)
        .Default(bsSingle);
    published.Property("Ctl3D", &ThisClass::GetCtl3D, &ThisClass::SetCtl3D).Default(true);
    published.Inherited("Color").Default(clWindow);
    // This default and the one for `TabStop` must match what `Create` sets.
    published.Inherited("ParentColor").Default(false);
    published.Inherited("TabStop").Default(true);
}

}  // namespace qx
