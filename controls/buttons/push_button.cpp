#include "controls/buttons/push_button.h"

#include "foundation/graphics/painting.h"
#include "platform/rtl/properties.h"

namespace qx {

void TQXCustomBtn::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlState.Include(csCustomPaint);
    ControlStyle = ControlStyle - TControlStyle{csSetCaption, csDoubleClicks};
}

void TQXCustomBtn::SetText(const std::string& value) {
    if (std::exchange(caption_, value) != value) Invalidate();
}

void TQXCustomBtn::SetName(const std::string& value) {
    const bool follows = caption_ == GetName() && !IsLoading();
    inherited::SetName(value);
    if (follows) SetText(value);
}

void TQXCustomBtn::Click() {
    Invalidate();
    if (!face_.ClickDefaultItem()) inherited::Click();
}

void TQXCustomBtn::Paint() {
    TCanvas& canvas = GetCanvas();
    const TRect rect = GetClientRect();
    const int offset = CDownOffs[IsPushed()];
    QXDrawFocusRect(&canvas, QXRectModifiedBy(rect, 3, 3, offset - 4, offset - 4), Focused(), GetColor());
    if (IsDropClick()) {
        const TRect part{rect.Width() - GetDropBtnWidth(), rect.Top + 3, rect.Right - 3, rect.Bottom - 3};
        canvas.FillRect(part);
        DrawEdge(canvas, part, BDR_SUNKENOUTER, BF_RECT);
    }
    face_.PaintContents(*this, canvas, hot_, offset, clBtnText);
    face_.PaintDropPart(*this, canvas, hot_, 4, offset, CDownOffs[IsPushed() || IsDropClick()]);
}

bool TQXCustomBtn::CanAutoSize(int& newWidth, int&) {
    newWidth = face_.NeededWidth(*this, GetCanvas());
    return true;
}

void TQXCustomBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    down_point_ = {x, y};
    hot_ = GetClientRect().Contains(ScreenToClient(QXMousePosition()));
    Invalidate();
    IsDropClick() ? DropDown(button, shift, x, y) : inherited::MouseDown(button, shift, x, y);
}

void TQXCustomBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    PostButtonReleased(*this);
    down_point_ = CInvalidClickPoint;
    Invalidate();
    inherited::MouseUp(button, shift, x, y);
}

void TQXCustomBtn::LostFocus() {
    inherited::LostFocus();
    PostButtonReleased(*this);
}

void TQXCustomBtn::FocusChanged() {
    inherited::FocusChanged();
    Invalidate();
}

void TQXButton::Publish(Publisher<TQXButton> published) {
    published.Property("AutoSize", &TQXButton::GetAutoSize, &TQXButton::SetAutoSize).Default(false);
    PublishAbout(published);
    PublishFace(published);
}

}  // namespace qx
