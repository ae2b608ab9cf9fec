#include "platform/gui/controls/control.h"

#include "platform/gui/controls/form.h"
#include "platform/gui/controls/menu.h"
#include "platform/gui/internal/mouse.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {
namespace {

constexpr ResourceString kOwnParent = "A control cannot have itself as its parent";

/// Larger than any screen, and small enough for the window system and for sums.
constexpr int kLargestCoordinate = 32767;

int Limited(int value, int least, int most) {
    if (most > 0) value = std::min(value, most);
    return std::clamp(std::max(value, least), 0, kLargestCoordinate);
}

/// Moves the two ends of a control along one axis, after its parent has grown.
void Anchor(int& start, int& end, bool atStart, bool atEnd, int growth) {
    const int endShift = atEnd ? growth : atStart ? 0 : growth / 2;
    end += endShift;
    start += atStart ? 0 : endShift;
}

}  // namespace

void TSizeConstraints::Change(int& limit, int value) {
    limit = std::max(value, 0);
    control_->AdjustSize();
}

void TSizeConstraints::Publish(Publisher<TSizeConstraints> published) {
    published.Property("MaxHeight", &ThisClass::GetMaxHeight, &ThisClass::SetMaxHeight).Default(0);
    published.Property("MaxWidth", &ThisClass::GetMaxWidth, &ThisClass::SetMaxWidth).Default(0);
    published.Property("MinHeight", &ThisClass::GetMinHeight, &ThisClass::SetMinHeight).Default(0);
    published.Property("MinWidth", &ThisClass::GetMinWidth, &ThisClass::SetMinWidth).Default(0);
}

void TControl::Create(TComponent* owner) {
    constraints_ = New<TSizeConstraints>(*this);
    font_ = New<TFont>();
    font_->OnChange = [this](TObject&) {
        parent_font_ = parent_font_ && parent_ && font_->SameAs(parent_->GetFont());
        FontChanged();
    };
    inherited::Create(owner);
}

void TControl::Destroy() {
    TryFinally(
        [this] {
            if (parent_) parent_->RemoveControl(*this);
        },
        [this] { inherited::Destroy(); });
}

void TControl::Loaded() {
    inherited::Loaded();
    if (GetAction()) ActionChange(*GetAction(), true);
    AdjustSize();
}

void TControl::SetParent(TWinControl* value) {
    if (value == parent_) return;
    for (const TControl* above = value; above; above = above->parent_) {
        if (above == this) throw EInvalidOperation(kOwnParent);
    }
    if (parent_) parent_->RemoveControl(*this);
    if (value) value->InsertControl(*this);
}

const TControl* TControl::ParentControl() const { return parent_; }

TForm* TControl::GetParentForm() const { return parent_ ? parent_->GetParentForm() : As<TForm>(this); }

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* parent) { SetParent(As<TWinControl>(parent)); }

void TControl::SetName(const std::string& value) {
    const bool follows = ControlStyle.Contains(csSetCaption) && !IsLoading() && GetText() == GetName() &&
                         !(GetOwner() && GetOwner()->IsLoading());
    inherited::SetName(value);
    if (follows) SetText(value);
}

TSize TControl::Constrained(TSize size) {
    TSize least{constraints_->GetMinWidth(), constraints_->GetMinHeight()};
    TSize most{constraints_->GetMaxWidth(), constraints_->GetMaxHeight()};
    OnConstrainedResize(*this, least.cx, least.cy, most.cx, most.cy);
    return {Limited(size.cx, least.cx, most.cx), Limited(size.cy, least.cy, most.cy)};
}

void TControl::SetBounds(int left, int top, int width, int height) {
    TSize size{width, height};
    if (TSize wanted = size; auto_size_ && !IsLoading() && CanAutoSize(wanted.cx, wanted.cy)) {
        if (align_ == alNone || align_ == alLeft || align_ == alRight) size.cx = wanted.cx;
        if (align_ == alNone || align_ == alTop || align_ == alBottom) size.cy = wanted.cy;
    }
    bool resize = true;
    if (size != TSize{GetWidth(), GetHeight()}) OnCanResize(*this, size.cx, size.cy, resize);
    size = resize ? Constrained(size) : TSize{GetWidth(), GetHeight()};
    const auto limited = [](int value) { return std::clamp(value, -kLargestCoordinate, kLargestCoordinate); };
    UpdateBounds(TRect::FromSize(limited(left), limited(top), size.cx, size.cy));
}

void TControl::UpdateBounds(const TRect& bounds) {
    if (bounds == bounds_) return;
    const bool resized = bounds.Width() != GetWidth() || bounds.Height() != GetHeight();
    Invalidate();
    bounds_ = bounds;
    if (!being_aligned_) RememberPlace();
    BoundsChanged();
    Invalidate();
    if (align_ != alNone) RequestAlign();
    if (parent_) parent_->ChildBoundsChanged();
    if (resized && !IsLoading()) Resize();
}

void TControl::RememberPlace() {
    placed_bounds_ = bounds_;
    if (parent_) placed_parent_size_ = parent_->AnchorSize();
}

TRect TControl::AnchoredBounds() const {
    TRect rect = placed_bounds_;
    const TSize size = parent_->AnchorSize();
    Anchor(rect.Left, rect.Right, anchors_.Contains(akLeft), anchors_.Contains(akRight),
           size.cx - placed_parent_size_.cx);
    Anchor(rect.Top, rect.Bottom, anchors_.Contains(akTop), anchors_.Contains(akBottom),
           size.cy - placed_parent_size_.cy);
    return rect;
}

void TControl::RequestAlign() {
    if (parent_) parent_->Realign();
}

TPoint TControl::GetClientOrigin() const {
    return bounds_.TopLeft() + (parent_ ? parent_->GetClientOrigin() : TPoint{});
}

void TControl::SetAlign(TAlign value) {
    if (std::exchange(align_, value) == value) return;
    lined_up_ = IsLoading();
    RememberPlace();
    RequestAlign();
}

void TControl::SetAnchors(TAnchors value) {
    anchors_ = value;
    RememberPlace();
}

void TControl::SetAutoSize(bool value) {
    if (std::exchange(auto_size_, value) != value && value) AdjustSize();
}

void TControl::AdjustSize() {
    if (IsLoading() || IsDestroying()) return;
    SetBoundsRect(bounds_);
    BoundsChanged();
}

void TControl::SetVisible(bool value) {
    if (visible_ == value) return;
    Invalidate();
    visible_ = value;
    Invalidate();
    RequestAlign();
    VisibleChanged();
}

void TControl::SetEnabled(bool value) {
    if (std::exchange(enabled_, value) == value) return;
    if (!value && GetMouseCapture()) Mouse::CancelCapture();
    EnabledChanged();
}

void TControl::SetText(const std::string& value) {
    if (std::exchange(text_, value) != value) TextChanged();
}

void TControl::SetColor(TColor value) {
    parent_color_ = parent_color_ && parent_ && value == color_;
    if (std::exchange(color_, value) != value) ColorChanged();
}

void TControl::SetParentColor(bool value) {
    parent_color_ = value;
    FollowParent();
}

void TControl::SetParentFont(bool value) {
    parent_font_ = value;
    FollowParent();
}

void TControl::SetBiDiMode(TBiDiMode value) {
    parent_bidi_mode_ = parent_bidi_mode_ && parent_ && value == bidi_mode_;
    if (std::exchange(bidi_mode_, value) != value) BiDiModeChanged();
}

void TControl::SetParentBiDiMode(bool value) {
    parent_bidi_mode_ = value;
    FollowParent();
}

void TControl::SetShowHint(bool value) {
    show_hint_ = value;
    parent_show_hint_ = false;
}

void TControl::FollowParent() {
    if (!parent_) return;
    if (parent_color_ && std::exchange(color_, parent_->color_) != parent_->color_) ColorChanged();
    if (parent_font_) font_->Assign(parent_->font_);
    if (parent_bidi_mode_ && std::exchange(bidi_mode_, parent_->bidi_mode_) != parent_->bidi_mode_) BiDiModeChanged();
}

TPopupMenu* TControl::GetPopupMenu() const { return As<TPopupMenu>(popup_menu_); }

void TControl::SetPopupMenu(TPopupMenu* value) { popup_menu_ = value; }

void TControl::SetAction(TAction* value) {
    if (!action_link_) action_link_ = GetActionLinkClass().New(*this);
    action_link_->SetAction(value);
    if (value) ActionChange(*value, IsLoading());
}

void TControl::ActionChange(TObject& sender, bool checkDefaults) {
    if (const auto* action = As<TAction>(&sender); action && action_link_)
        action_link_->CopyFromAction(*action, checkDefaults);
}

void TControl::Invalidate() {
    if (parent_ && visible_) parent_->InvalidateRect(bounds_);
}

void TControl::Repaint() {
    if (parent_) parent_->Repaint();
}

void TControl::Click() {
    if (OnClick || !GetAction() || IsDesigning()) return OnClick(*this);
    GetAction()->Execute();
}

std::intptr_t TControl::Perform(LongWord message, std::intptr_t wParam, std::intptr_t lParam) {
    TMessage sent{message, wParam, lParam};
    WndProc(sent);
    return sent.Result;
}

bool TControl::GetMouseCapture() const { return Mouse::Capture() == this; }

void TControl::SetMouseCapture(bool value) {
    if (value != GetMouseCapture()) Mouse::SetCapture(value ? this : nullptr);
}

void TControl::BeginDrag() { Mouse::BeginDrag(*this); }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    OnMouseDown(*this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) { OnMouseMove(*this, shift, x, y); }

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) { OnMouseUp(*this, button, shift, x, y); }

bool TControl::DoContextPopup(TPoint position) {
    const Weak<TControl> alive(this);
    bool handled = false;
    OnContextPopup(*this, position, handled);
    if (handled || !alive) return true;
    TPopupMenu* menu = GetPopupMenu();
    if (!menu) return false;
    const TPoint onScreen = ClientToScreen(position);
    menu->SetPopupComponent(this);
    menu->Popup(onScreen.X, onScreen.Y);
    return true;
}

void TControl::Publish(Publisher<TControl> published) {
    using Self = TControl;
    published.Property("Left", &Self::GetLeft, &Self::SetLeft);
    published.Property("Top", &Self::GetTop, &Self::SetTop);
    published.Property("Width", &Self::GetWidth, &Self::SetWidth);
    published.Property("Height", &Self::GetHeight, &Self::SetHeight);
    published.Property("Action", &Self::GetAction, &Self::SetAction);
    published.Property("Align", &Self::GetAlign, &Self::SetAlign).Default(alNone);
    published.Property("Anchors", &Self::GetAnchors, &Self::SetAnchors).Default(TAnchors{akLeft, akTop});
    published.Property("Color", &Self::GetColor, &Self::SetColor).Names(ColorNames()).Stored([](Self& self) {
        return !self.parent_color_;
    });
    published.Property("Constraints", &Self::GetConstraints);
    published.Property("Cursor", &Self::cursor_).Names(CursorNames()).Default(crDefault);
    published.Property("DragCursor", &Self::drag_cursor_).Names(CursorNames()).Default(crDrag);
    published.Property("DragMode", &Self::drag_mode_).Default(dmManual);
    published.Property("Enabled", &Self::GetEnabled, &Self::SetEnabled).Default(true);
    published.Property("Font", &Self::GetFont, &Self::SetFont).Stored([](Self& self) { return !self.parent_font_; });
    published.Property("Hint", &Self::hint_);
    published.Property("ParentColor", &Self::GetParentColor, &Self::SetParentColor).Default(true);
    published.Property("ParentFont", &Self::GetParentFont, &Self::SetParentFont).Default(true);
    published.Property("ParentShowHint", &Self::parent_show_hint_).Default(true);
    published.Property(
        "PopupMenu", [](Self& self) { return self.Self::GetPopupMenu(); }, &Self::SetPopupMenu);
    published.Property("ShowHint", &Self::GetShowHint, &Self::SetShowHint).Stored([](Self& self) {
        return !self.parent_show_hint_;
    });
    published.Property("Visible", &Self::GetVisible, &Self::SetVisible).Default(true);
    published.Event("OnCanResize", &Self::OnCanResize);
    published.Event("OnClick", &Self::OnClick);
    published.Event("OnConstrainedResize", &Self::OnConstrainedResize);
    published.Event("OnContextPopup", &Self::OnContextPopup);
    published.Event("OnDblClick", &Self::OnDblClick);
    published.Event("OnDragDrop", &Self::OnDragDrop);
    published.Event("OnDragOver", &Self::OnDragOver);
    published.Event("OnEndDock", &Self::OnEndDock);
    published.Event("OnEndDrag", &Self::OnEndDrag);
    published.Event("OnMouseDown", &Self::OnMouseDown);
    published.Event("OnMouseMove", &Self::OnMouseMove);
    published.Event("OnMouseUp", &Self::OnMouseUp);
    published.Event("OnResize", &Self::OnResize);
    published.Event("OnStartDock", &Self::OnStartDock);
    published.Event("OnStartDrag", &Self::OnStartDrag);
}

}  // namespace qx
