#include "controls/buttons/size_grip.h"

#include "platform/rtl/properties.h"

namespace qx {
namespace {

constexpr int kSize = 15;
constexpr TAnchors kAnchors{akRight, akBottom};
/// From one line or dot to the next.
constexpr int kPitch = 4;

}  // namespace

void TQXSizeGrip::Create(TComponent* owner) {
    inherited::Create(owner);
    SetBounds(0, 0, kSize, kSize);
    ControlStyle = {csCaptureMouse, csClickEvents};
    SetAnchors(kAnchors);
    SetCursor(crSizeNWSE);
}

void TQXSizeGrip::SetAppearance(TQXGripSizeAppearance value) {
    if (std::exchange(appearance_, value) != value) Invalidate();
}

void TQXSizeGrip::SetBounds(int left, int top, int width, int height) {
    if (const TWinControl* parent = GetParent()) {
        left = parent->GetClientWidth() - width;
        top = parent->GetClientHeight() - height;
    }
    inherited::SetBounds(left, top, width, height);
}

TWinControl* TQXSizeGrip::TopLevelParent() const {
    TWinControl* parent = GetParent();
    while (parent && parent->GetParent()) parent = parent->GetParent();
    return parent;
}

void TQXSizeGrip::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    drag_start_ = ClientToScreen({x, y});
    if (const TWinControl* window = TopLevelParent()) start_size_ = {window->GetWidth(), window->GetHeight()};
    inherited::MouseDown(button, shift, x, y);
}

void TQXSizeGrip::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    TWinControl* window = TopLevelParent();
    if (!window || !drag_start_) return;
    const TPoint moved = ClientToScreen({x, y}) - *drag_start_;
    window->SetBounds(window->GetLeft(), window->GetTop(), start_size_.cx + moved.X, start_size_.cy + moved.Y);
}

void TQXSizeGrip::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    drag_start_.reset();
    inherited::MouseUp(button, shift, x, y);
}

void TQXSizeGrip::Paint() { appearance_ == sgaLines ? PaintLines() : PaintDots(); }

void TQXSizeGrip::PaintLines() {
    constexpr TColor kRidge[kPitch] = {clBtnFace, clBtnHighlight, clBtnShadow, clBtnShadow};
    const TRect rect = GetClientRect();
    const int size = std::min(rect.Width(), rect.Height());
    const auto line = [&](int offset, TColor color) {
        GetCanvas().Pen = {color};
        GetCanvas().Line({rect.Right - size + offset, rect.Bottom}, {rect.Right, rect.Bottom - size + offset});
    };
    line(0, clBtnFace);
    for (int offset = 1; offset < size; offset += kPitch) {
        for (int i = 0; i < kPitch; ++i) line(offset + i, kRidge[i]);
    }
}

void TQXSizeGrip::PaintDots() {
    const TRect rect = GetClientRect();
    for (int column = 1; column <= 3 && rect.Right - kPitch * column >= rect.Left; ++column) {
        for (int row = 1; row <= 4 - column && rect.Bottom - kPitch * row >= rect.Top; ++row) {
            const TRect dot = TRect::FromSize(rect.Right - kPitch * column + 1, rect.Bottom - kPitch * row + 1, 2, 2);
            GetCanvas().FillRect(dot.Moved(1, 1), clBtnHighlight);
            GetCanvas().FillRect(dot, clBtnShadow);
        }
    }
}

void TQXSizeGrip::Publish(Publisher<TQXSizeGrip> published) {
    PublishAbout(published);
    published.Property("Appearance", &ThisClass::GetAppearance, &ThisClass::SetAppearance).Default(sgaLines);
    published.Inherited("Anchors").Default(kAnchors);
    published.Inherited("Cursor").Default(crSizeNWSE);
}

}  // namespace qx
