#include "foundation/graphics/painting.h"

#include "platform/gui/desktop/desktop.h"
#include "platform/gui/resources.h"

namespace qx {

void TQXDCStateKeeper::Create(HDC dc, bool refLifeTime) {
    inherited::Create(refLifeTime);
    dc_ = dc;
    if (dc) saved_state_ = dc->SaveState();
}

void TQXDCStateKeeper::Destroy() {
    if (dc_ && saved_state_ != 0) dc_->RestoreState(saved_state_);
    inherited::Destroy();
}

void TQXPen::Create(HDC dc, TPenStyle style, int width, TColor color, bool refLifeTime) {
    inherited::Create(refLifeTime);
    if (dc) dc->Pen = pen_.emplace(TPen{color, width, style});
}

TSize QXTextSize(const TFont& font, std::string_view text) {
    const auto canvas = New<TCanvas>();
    canvas->SetFont(font);
    return canvas->TextExtent(text);
}

TSize QXTextSize(HDC dc, std::string_view text) { return dc ? dc->TextExtent(text) : CNullSize; }

TSize QXMultiLineTextSize(HDC dc, std::string_view text, const TRect& rect, LongWord flags) {
    if (!dc) return CNullSize;
    TRect measured = rect.Moved(std::max(0, -rect.Left), std::max(0, -rect.Top));
    const int height = DrawText(*dc, text, measured, flags | DT_CALCRECT);
    return {measured.Width(), height != 0 ? height : measured.Height()};
}

void QXPaintText(HDC dc, std::string_view text, const TRect& rect, THorizontalAlignment hAlign,
                 TVerticalAlignment vAlign, LongWord flags) {
    if (!dc) return;
    TRect place = QXLayoutRect(rect, QXMultiLineTextSize(dc, text, rect, flags), hAlign, vAlign);
    DrawText(*dc, text, place, flags);
}

void QXDrawCenteredText(HDC dc, std::string_view text, const TRect& rect, LongWord flags) {
    QXPaintText(dc, text, rect, haCenter, vaCenter, flags);
}

void QXAssignImgFromRes(TPicture* picture, const std::string& resName, TGraphicClass graphicClass,
                        const std::string& resType, THandle) {
    if (!picture || !graphicClass || resName.empty() || resType.empty()) return;
    const auto graphic = graphicClass.New();
    graphic->SetBytes(LoadResource(resType, resName));
    picture->SetGraphic(graphic);
}

Word QXShiftStateToMsgKeys(TShiftState shift) {
    constexpr std::pair<TShiftKey, Word> kFlags[] = {
        {ssShift, MK_SHIFT}, {ssCtrl, MK_CONTROL}, {ssLeft, MK_LBUTTON}, {ssRight, MK_RBUTTON}, {ssMiddle, MK_MBUTTON}};
    Word keys = 0;
    for (const auto& [key, flag] : kFlags) keys |= shift.Contains(key) ? flag : 0;
    return keys;
}

TPoint QXMousePosition() { return GetCursorPos(); }

bool SetLayeredWindowAttributes(HWND window, TColor, Byte alpha, LongWord flags) {
    return flags == LWA_ALPHA && SetWindowOpacity(window, alpha);
}

}  // namespace qx
