/*
 * Implements controls that show something: labels, static text, bevels, pictures and a progress
 * bar. Each `Paint` draws from the current fields and keeps no drawing state of its own. The text
 * controls and the image also offer a size through `CanAutoSize`, which has to measure with the
 * same font, flags and margins that `Paint` uses, or the content would not fit the size it asked
 * for.
 */
#include "platform/gui/widgets/displays.h"

#include "platform/rtl/enum_array.h"
#include "platform/rtl/properties.h"

namespace qx {

void TLabel::Create(TComponent* owner) {
    inherited::Create(owner);
    SetBounds(0, 0, 65, 17);
    SetAutoSize(true);
}

// Shared by `Paint` and `CanAutoSize`, so that text wraps alike when measured and when drawn.
LongWord TLabel::TextFlags() const {
    return DT_EXPANDTABS | AlignmentFlag(alignment_) | (word_wrap_ ? DT_WORDBREAK : 0) |
           (show_accel_char_ ? 0 : DT_NOPREFIX);
}

void TLabel::Paint() {
    constexpr EnumArray<tlBottom, LongWord> kLayout{0, DT_VCENTER, DT_BOTTOM};
    TCanvas& canvas = GetCanvas();
    canvas.SetFont(GetFont());
    if (!transparent_) canvas.FillRect(GetClientRect(), GetColor());
    // A text that is too high shows its beginning, whatever the layout.
    TRect needed = GetClientRect();
    // `DT_CALCRECT` only measures. In a label 17 high, text of 40 does not fit and is drawn
    // without a layout flag, from the top.
    const bool fits = DrawText(canvas, GetText(), needed, TextFlags() | DT_CALCRECT) <= GetHeight();
    DrawCaption(canvas, GetText(), GetClientRect(), TextFlags() | (fits ? kLayout[layout_] : 0), GetEnabled());
}

bool TLabel::CanAutoSize(int& newWidth, int& newHeight) {
    TRect rect{0, 0, newWidth, 0};
    GetCanvas().SetFont(GetFont());
    // A blank stands in for an empty caption, so that the label keeps the height of a line.
    DrawText(GetCanvas(), GetText().empty() ? " " : GetText(), rect, TextFlags() | DT_CALCRECT);
    // Wrapped text keeps the width it was given, and only the height follows from it.
    if (!word_wrap_) newWidth = rect.Width();
    newHeight = rect.Height();
    return true;
}

void TLabel::TextChanged() {
    // Taken before `Refresh`, which may resize the label. With the right edge at 100 and a width
    // that grows from 60 to 80, the left edge moves from 40 to 20.
    const int right = GetBoundsRect().Right;
    Refresh();
    if (alignment_ == taRightJustify && GetAlign() == alNone) SetLeft(right - GetWidth());
}

bool TLabel::DialogChar(char32_t character) {
    // The character counts as handled only if the focus can really be passed on to the linked
    // control.
    if (!show_accel_char_ || !focus_control_ || !focus_control_->CanFocus() || !IsAccel(character, GetText()))
        return false;
    focus_control_->SetFocus();
    return true;
}

void TLabel::Publish(Publisher<TLabel> published) {
    published.Property("Alignment", &TLabel::GetAlignment, &TLabel::SetAlignment).Default(taLeftJustify);
    published.Property("AutoSize", &TLabel::GetAutoSize, &TLabel::SetAutoSize).Default(true);
    published.Property("Caption", &TLabel::GetCaption, &TLabel::SetCaption);
    published.Property("FocusControl", &TLabel::GetFocusControl, &TLabel::SetFocusControl);
    published.Property("Layout", &TLabel::GetLayout, &TLabel::SetLayout).Default(tlTop);
    published.Property("ShowAccelChar", &TLabel::GetShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
    published.Property("Transparent", &TLabel::GetTransparent, &TLabel::SetTransparent).Default(false);
    published.Property("WordWrap", &TLabel::GetWordWrap, &TLabel::SetWordWrap).Default(false);
}

void TStaticText::Create(TComponent* owner) {
    inherited::Create(owner);
    SetBounds(0, 0, 65, 17);
    SetAutoSize(true);
}

void TStaticText::Paint() {
    TCanvas& canvas = GetCanvas();
    canvas.SetFont(GetFont());
    if (border_style_ != sbsNone)
        DrawEdge(canvas, GetClientRect(), BDR_SUNKENOUTER, BF_RECT | (border_style_ == sbsSingle ? BF_MONO : 0));
    const LongWord flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | AlignmentFlag(alignment_);
    DrawCaption(canvas, GetText(), GetClientRect().Inflated(-2, -1), flags, GetEnabled());
}

bool TStaticText::CanAutoSize(int& newWidth, int& newHeight) {
    TRect rect;
    GetCanvas().SetFont(GetFont());
    DrawText(GetCanvas(), GetText().empty() ? " " : GetText(), rect, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    // Makes up for the 2 pixels that `Paint` leaves free at each side; without them the text would
    // end in an ellipsis.
    newWidth = rect.Width() + 4;
    newHeight = rect.Height() + 4;
    return true;
}

void TStaticText::Publish(Publisher<TStaticText> published) {
    published.Property("Alignment", &ThisClass::GetAlignment, &ThisClass::SetAlignment).Default(taLeftJustify);
    published.Property("AutoSize", &ThisClass::GetAutoSize, &ThisClass::SetAutoSize).Default(true);
    published.Property("BorderStyle", &ThisClass::GetBorderStyle, &ThisClass::SetBorderStyle).Default(sbsNone);
    published.Property("Caption", &ThisClass::GetCaption, &ThisClass::SetCaption);
}

void TBevel::Create(TComponent* owner) {
    inherited::Create(owner);
    SetBounds(0, 0, 50, 50);
}

void TBevel::Paint() {
    const bool lowered = style_ == bsLowered;
    const LongWord groove = lowered ? EDGE_ETCHED : BDR_RAISEDINNER;
    TRect rect = GetClientRect();
    if (shape_ == bsSpacer) return;
    if (shape_ == bsBox) return void(DrawEdge(GetCanvas(), rect, lowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT));
    if (shape_ == bsTopLine) rect.Bottom = 2;
    if (shape_ == bsBottomLine) rect.Top = rect.Bottom - 2;
    if (shape_ == bsLeftLine) rect.Right = 2;
    if (shape_ == bsRightLine) rect.Left = rect.Right - 2;
    // `EDGE_ETCHED` draws both rings of a lowered groove at once. A raised one takes two calls,
    // the second inside the rectangle that the first returns. The line shapes are strips 2 pixels
    // thick, so after one ring nothing is left inside and the second call is skipped.
    rect = DrawEdge(GetCanvas(), rect, groove, BF_RECT);
    if (!lowered && !rect.IsEmpty()) DrawEdge(GetCanvas(), rect, BDR_SUNKENOUTER, BF_RECT);
}

void TBevel::Publish(Publisher<TBevel> published) {
    published.Property("Shape", &TBevel::GetShape, &TBevel::SetShape).Default(bsBox);
    published.Property("Style", &TBevel::GetStyle, &TBevel::SetStyle).Default(bsLowered);
}

void TImage::Create(TComponent* owner) {
    // Made before the inherited `Create`, so that `picture_` is already there if that calls an
    // override such as `CanAutoSize`.
    picture_ = New<TPicture>();
    picture_->OnChange = [this](TObject&) { Refresh(); };
    inherited::Create(owner);
    SetBounds(0, 0, 105, 105);
}

void TImage::Paint() {
    TRect place{0, 0, picture_->GetWidth(), picture_->GetHeight()};
    // The offset is negative for a picture larger than the control: 205 in 105 starts at -50 and
    // loses the same on both sides. `stretch_` overrides this placement.
    if (center_) place = place.Moved((GetWidth() - place.Right) / 2, (GetHeight() - place.Bottom) / 2);
    GetCanvas().StretchDraw(stretch_ ? GetClientRect() : place, picture_->GetGraphic());
}

bool TImage::CanAutoSize(int& newWidth, int& newHeight) {
    newWidth = picture_->GetWidth();
    newHeight = picture_->GetHeight();
    // Without a picture there is no size to offer, and the control is not shrunk to nothing.
    return newWidth > 0 && newHeight > 0;
}

void TImage::Publish(Publisher<TImage> published) {
    published.Property("AutoSize", &TImage::GetAutoSize, &TImage::SetAutoSize).Default(false);
    published.Property("Center", &TImage::GetCenter, &TImage::SetCenter).Default(false);
    published.Property("Picture", &TImage::GetPicture, &TImage::SetPicture);
    published.Property("Stretch", &TImage::GetStretch, &TImage::SetStretch).Default(false);
}

void TProgressBar::Create(TComponent* owner) {
    inherited::Create(owner);
    SetBounds(0, 0, 150, 16);
}

void TProgressBar::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
    // `std::clamp` requires that `min` does not exceed `max`.
    position_ = std::clamp(position_, min, max);
    Invalidate();
}

void TProgressBar::Paint() {
    TRect bar = DrawEdge(GetCanvas(), GetClientRect(), BDR_SUNKENOUTER, BF_RECT).Inflated(-1, -1);
    const std::int64_t range = std::int64_t{max_} - min_;
    // Worked out in 64 bits, since both the difference and the product can exceed an `int`.
    // Position 50 of 0 to 100 in a width of 146 fills 73; an empty range fills nothing instead of
    // dividing by zero.
    bar.Right = bar.Left + (range == 0 ? 0 : static_cast<int>((std::int64_t{position_} - min_) * bar.Width() / range));
    // An inner height of 12 gives blocks of 8 with gaps of 2. Over a filled width of 73 they start
    // at 0, 10 and so on to 70, and the last is cut to 3. A smooth bar is a single block as wide
    // as the filled part.
    const int block = smooth_ ? bar.Width() : std::max(bar.Height() * 2 / 3, 1);
    for (int x = bar.Left; x < bar.Right; x += block + 2) {
        GetCanvas().FillRect({x, bar.Top, std::min(x + block, bar.Right), bar.Bottom}, clHighlight);
    }
}

void TProgressBar::Publish(Publisher<TProgressBar> published) {
    published.Property("Min", &ThisClass::GetMin, &ThisClass::SetMin).Default(0);
    published.Property("Max", &ThisClass::GetMax, &ThisClass::SetMax).Default(100);
    published.Property("Position", &ThisClass::GetPosition, &ThisClass::SetPosition).Default(0);
    published.Property("Smooth", &ThisClass::GetSmooth, &ThisClass::SetSmooth).Default(false);
}

}  // namespace qx
