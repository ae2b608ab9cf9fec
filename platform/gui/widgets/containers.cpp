/*
 * Implements the controls that hold or arrange others. The panel and the group box mostly paint
 * themselves, and the group box also keeps its children clear of the caption. The scroll box works
 * out from its children's bounds which bars it needs; each change of range or position then goes
 * through `SetRange`, which moves the children by the difference. The splitter finds its neighbour
 * and the size limits in `MouseDown`, and `MouseMove` works from those stored values, so a drag
 * depends on that order.
 */
#include "platform/gui/widgets/containers.h"

#include "platform/gui/controls/form.h"
#include "platform/gui/desktop/desktop.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

constexpr int kScrollStep = 8;

// Decided for each direction on its own: an unaligned child that is anchored to the right but not
// to the bottom still scrolls vertically.
bool Scrolls(const TControl& control, TScrollBarKind bar) {
    return control.GetAlign() == alNone && !control.GetAnchors().Contains(bar == sbVertical ? akBottom : akRight);
}

}  // namespace

void TPanel::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle.Include(csAcceptsControls);
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    SetBevelKind(bkSoft);
    SetBevelInner(bvNone);
    SetBevelOuter(bvRaised);
}

void TPanel::Paint() {
    GetCanvas().SetFont(GetFont());
    DrawCaption(GetCanvas(), GetText(), GetClientRect(),
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | AlignmentFlag(alignment_), GetEnabled());
}

void TPanel::Publish(Publisher<TPanel> published) {
    published.Property("Alignment", &TPanel::GetAlignment, &TPanel::SetAlignment).Default(taCenter);
    // Repeats the bevels that `Create` sets; the two places have to change together.
    published.Property("BevelInner", &TPanel::GetBevelInner, &TPanel::SetBevelInner).Default(bvNone);
    published.Property("BevelOuter", &TPanel::GetBevelOuter, &TPanel::SetBevelOuter).Default(bvRaised);
    published.Property("BorderWidth", &TPanel::GetBorderWidth, &TPanel::SetBorderWidth).Default(0);
    published.Property("Caption", &TPanel::GetCaption, &TPanel::SetCaption);
    published.Inherited("Color").Default(clBtnFace);
    published.Inherited("ParentColor").Default(false);
}

void TGroupBox::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle.Include(csAcceptsControls);
    SetBounds(0, 0, 185, 105);
}

int TGroupBox::CaptionHeight() const {
    // `Paint` relies on this font staying selected when it measures and draws the caption. The
    // height comes from a fixed digit, so an empty caption takes as much room as any other.
    GetCanvas().SetFont(GetFont());
    return GetCanvas().TextHeight("0");
}

void TGroupBox::Paint() {
    TRect frame = GetClientRect();
    frame.Top = CaptionHeight() / 2 - 1;
    DrawEdge(GetCanvas(), frame, EDGE_ETCHED, BF_RECT);
    if (GetText().empty()) return;
    const TRect caption = TRect::FromSize(8, 0, GetCanvas().TextWidth(StripHotkey(GetText())) + 4, CaptionHeight());
    // Comes after the frame, to wipe out the piece of its top line that runs behind the caption.
    GetCanvas().FillRect(caption, GetColor());
    DrawCaption(GetCanvas(), GetText(), caption, DT_SINGLELINE | DT_CENTER, GetEnabled());
}

void TGroupBox::AdjustClientRect(TRect& rect) const {
    rect = rect.Inflated(-2, -2);
    // With a caption 13 high, a rectangle of 0, 0, 185, 105 becomes 2, 15, 183, 103.
    rect.Top += CaptionHeight();
}

void TGroupBox::Publish(Publisher<TGroupBox> published) {
    published.Property("Caption", &ThisClass::GetCaption, &ThisClass::SetCaption);
}

void TScrollBox::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle.Include(csAcceptsControls);
    SetBounds(0, 0, 185, 41);
    SetParentColor(true);
    SetTabStop(false);
}

void TScrollBox::BoundsChanged() {
    inherited::BoundsChanged();
    UpdateScrollBars();
}

void TScrollBox::UpdateScrollBars() {
    // `SetRange` moves children, and each move can lead back here through `ChildBoundsChanged`;
    // `scrolling_` cuts that short.
    if (scrolling_ || IsLoading() || IsDestroying()) return;
    TScrollInfo across = GetScrollInfo(sbHorizontal);
    TScrollInfo down = GetScrollInfo(sbVertical);
    // The room there would be with no bar shown, so that the bars of the last layout do not
    // influence this one.
    TSize room{GetClientWidth() + (down.IsShown() ? kScrollBarSize : 0),
               GetClientHeight() + (across.IsShown() ? kScrollBarSize : 0)};
    TSize needed;
    for (const TControl* child : GetControls()) {
        if (!child->GetVisible()) continue;
        // Scrolling has already moved the child, so the position is added back: a right edge at 60
        // while scrolled by 40 needs 100.
        if (Scrolls(*child, sbHorizontal)) needed.cx = std::max(needed.cx, child->GetBoundsRect().Right + across.Pos);
        if (Scrolls(*child, sbVertical)) needed.cy = std::max(needed.cy, child->GetBoundsRect().Bottom + down.Pos);
    }
    // Each bar takes room from the other direction.
    const bool tooWide = needed.cx > room.cx - (needed.cy > room.cy ? kScrollBarSize : 0);
    // One bar can bring on the other. With room for 100 by 100, bars of 16 and a need of 120 by
    // 90, the horizontal bar cuts the height to 84; 90 no longer fits, so a vertical bar cuts the
    // width to 84 too.
    if (tooWide) room.cy -= kScrollBarSize;
    if (needed.cy > room.cy) room.cx -= kScrollBarSize;
    SetRange(sbHorizontal, {0, needed.cx - 1, std::max(room.cx, 1), across.Pos});
    SetRange(sbVertical, {0, needed.cy - 1, std::max(room.cy, 1), down.Pos});
}

void TScrollBox::SetRange(TScrollBarKind bar, TScrollInfo info) {
    const ScopedValue busy(scrolling_, true);
    const int before = GetScrollInfo(bar).Pos;
    SetScrollInfo(bar, info);
    // The position is read back, since the bar may not have taken the one asked for. Going from 10
    // to 30 gives a shift of -20, which moves the children up or left.
    const int shift = before - GetScrollInfo(bar).Pos;
    for (TControl* child : std::vector(GetControls())) {
        if (shift == 0 || !Scrolls(*child, bar)) continue;
        bar == sbVertical ? child->SetTop(child->GetTop() + shift) : child->SetLeft(child->GetLeft() + shift);
    }
}

void TScrollBox::ScrollTo(TScrollBarKind bar, int position) {
    TScrollInfo info = GetScrollInfo(bar);
    info.Pos = position;
    SetRange(bar, info);
}

void TScrollBox::Scroll(TScrollBarKind bar, TScrollCode code, int position) {
    const TScrollInfo info = GetScrollInfo(bar);
    // The entries must stand in the order of `TScrollCode`, which is their index. They are not
    // limited to the range here.
    const EnumArray<scBottom, int> targets{info.Pos - kScrollStep,
                                           info.Pos + kScrollStep,
                                           info.Pos - info.Page,
                                           info.Pos + info.Page,
                                           position,
                                           position,
                                           info.Min,
                                           info.Max};
    ScrollTo(bar, targets[code]);
}

void TScrollBox::FocusChanged() {
    const TWinControl* focused = GetParentForm()->GetActiveControl();
    if (focused == this || !ContainsControl(focused)) return;
    // The focused control may be nested several levels deep, so its corner is converted by way of
    // the screen.
    const TPoint corner = ScreenToClient(focused->GetParent()->ClientToScreen(focused->GetBoundsRect().TopLeft()));
    const auto reveal = [this](TScrollBarKind bar, int start, int size, int room) {
        // Scrolls no further than needed. In a room of 100, a control of size 20 at 90 scrolls by
        // 10, one at -15 by -15, and one at 30 not at all. A control larger than the room shows
        // its start.
        ScrollTo(bar, GetScrollInfo(bar).Pos + std::min(start, std::max(start + size - room, 0)));
    };
    reveal(sbHorizontal, corner.X, focused->GetWidth(), GetClientWidth());
    reveal(sbVertical, corner.Y, focused->GetHeight(), GetClientHeight());
}

void TScrollBox::Publish(Publisher<TScrollBox> published) {
    published.Inherited("Color").NoDefault();
    published.Inherited("ParentColor").Default(true);
    published.Inherited("TabStop").Default(false);
}

void TSplitter::Create(TComponent* owner) {
    inherited::Create(owner);
    SetBounds(0, 0, 3, 3);
    SetAlign(alLeft);
}

void TSplitter::MouseEnter() {
    // A cursor that the program has chosen is left alone.
    if (GetCursor() == crDefault || GetCursor() == crHSplit || GetCursor() == crVSplit)
        SetCursor(IsUpright() ? crHSplit : crVSplit);
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseDown(button, shift, x, y);
    const TRect reach = GetBoundsRect().Inflated(1, 1);
    // Indexed by `TAlign`: a point just outside the splitter on the side it is aligned to. A
    // left-aligned splitter at x = 100 looks at x = 99. The -1 entries are fillers, since the loop
    // skips `alNone` and `alClient`.
    const EnumArray<alClient, TPoint> beside{
        TPoint{-1, -1},         {GetLeft(), reach.Top},      {GetLeft(), reach.Bottom - 1},
        {reach.Left, GetTop()}, {reach.Right - 1, GetTop()}, {-1, -1}};
    resized_ = nullptr;
    int spare = IsUpright() ? GetParent()->GetClientWidth() : GetParent()->GetClientHeight();
    for (TControl* sibling : GetParent()->GetControls()) {
        const TAlign align = sibling->GetAlign();
        if (!sibling->GetVisible() || align == alNone || align == alClient) continue;
        if ((align == alLeft || align == alRight) == IsUpright()) spare -= Extent(*sibling);
        if (align == GetAlign() && sibling->GetBoundsRect().Contains(beside[align])) resized_ = sibling;
    }
    if (!resized_) return;
    start_ = ClientToScreen({x, y});
    start_size_ = Extent(*resized_);
    // With a parent 400 wide, a control of 100 and a splitter of 3, `spare` is 297 and the limit
    // 367, which leaves 30 for the rest. The outer `max` keeps the bounds of the later `clamp` in
    // order.
    largest_size_ = std::max(start_size_ + spare - min_size_, min_size_);
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    if (!resized_ || !GetMouseCapture()) return;
    // Measured on the screen, because the splitter itself moves during the drag and its client
    // coordinates move with it.
    const TPoint moved = ClientToScreen({x, y}) - start_;
    const int distance = IsUpright() ? moved.X : moved.Y;
    const bool far = GetAlign() == alRight || GetAlign() == alBottom;
    // Counted from the size at the start, so movement beyond a limit does not add up. On the far
    // side the sign turns: 20 to the left makes a right-aligned control of 100 grow to 120.
    const int size = std::clamp(start_size_ + (far ? -distance : distance), min_size_, largest_size_);
    // The outer side stays where it is, or the control would change places with the splitter.
    TRect bounds = resized_->GetBoundsRect();
    if (GetAlign() == alLeft) bounds.Right = bounds.Left + size;
    if (GetAlign() == alRight) bounds.Left = bounds.Right - size;
    if (GetAlign() == alTop) bounds.Bottom = bounds.Top + size;
    if (GetAlign() == alBottom) bounds.Top = bounds.Bottom - size;
    if (bounds == resized_->GetBoundsRect()) return;
    resized_->SetBoundsRect(bounds);
    OnMoved(*this);
}

void TSplitter::Publish(Publisher<TSplitter> published) {
    published.Property("MinSize", &TSplitter::GetMinSize, &TSplitter::SetMinSize).Default(30);
    published.Inherited("Align").Default(alLeft);
    published.Event("OnMoved", &TSplitter::OnMoved);
}

}  // namespace qx
