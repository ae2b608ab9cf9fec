#include "controls/helpers/drawing.h"

#include "foundation/errors/exceptions.h"
#include "foundation/files/paths.h"
#include "foundation/graphics/painting.h"
#include "foundation/system/environment.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/library.h"

namespace qx {
namespace {

constexpr ResourceString kUnknownIconType = "Unknown Icon Type";

constexpr int kShadeSize = 20;
constexpr int kHimetricPerInch = 2540;

constinit Global<Owned<TBitmap>> shadeBitmap;

Owned<TBitmap> MakeShadeBitmap() {
    auto bitmap = New<TBitmap>();
    bitmap->SetSize(kShadeSize, kShadeSize);
    QXFillCanvas(&bitmap->GetCanvas(), {0, 0, kShadeSize, kShadeSize}, clOlive);
    for (int y = 0; y < kShadeSize; y += 2) {
        for (int x = 0; x < kShadeSize; x += 2) bitmap->GetCanvas().SetPixel(x, y, clBlack);
    }
    bitmap->SetTransparent(true);
    return bitmap;
}

TSize FitKeepingRatio(TSize picture, TSize room) {
    const double factor =
        std::min(static_cast<double>(room.cx) / picture.cx, static_cast<double>(room.cy) / picture.cy);
    const auto scaled = [factor](int length, int most) {
        return static_cast<int>(std::min<std::int64_t>(most, Round(length * factor)));
    };
    return {scaled(picture.cx, room.cx), scaled(picture.cy, room.cy)};
}

}  // namespace

void QXFillCanvas(TCanvas* canvas, const TRect& rect, TColor color) {
    if (!canvas) return;
    canvas->Brush = {color};
    canvas->FillRect(rect);
}

void QXDrawFocusRect(TCanvas* canvas, const TRect& rect, bool drawFocus, TColor color) {
    if (!canvas) return;
    canvas->Brush = {color};
    canvas->FrameRect(rect);
    if (drawFocus) canvas->DrawFocusRect(rect);
}

void QXDrawDropArrow(TCanvas* canvas, bool enabled, bool hot, const TRect& rect) {
    if (!canvas) return;
    canvas->Pen.Style = psClear;
    canvas->Brush = {!enabled ? clBtnShadow : hot ? clBlue : clHighlight};
    canvas->Polygon({rect.TopLeft(), {rect.Right, rect.Top}, {(rect.Left + rect.Right) / 2, rect.Bottom}});
    canvas->Pen.Style = psSolid;
}

TBitmap& QXShadeBitmap() {
    if (!*shadeBitmap) *shadeBitmap = MakeShadeBitmap();
    return **shadeBitmap;
}

void QXFreeShadeBitmap() { shadeBitmap->reset(); }

void QXShadeRect(HDC dc, const TRect& rect) {
    if (!dc) return;
    const auto keeper = New<TQXDCStateKeeper>(dc);
    dc->IntersectClipRect(rect);
    for (int y = rect.Top; y < rect.Bottom; y += kShadeSize) {
        for (int x = rect.Left; x < rect.Right; x += kShadeSize) dc->Draw(x, y, &QXShadeBitmap());
    }
}

TPoint QXHimetricToPixels(TPoint point) {
    return {MulDiv(point.X, gPixelPerInch.X, kHimetricPerInch), MulDiv(point.Y, gPixelPerInch.Y, kHimetricPerInch)};
}

TRect QXCalcDrawRect(TLayoutAttributes attributes, int width, int height, const TRect& rect) {
    TSize size{width - 1, height - 1};
    if (attributes.Contains(laAdjustToControlSize)) {
        size = QXRectSize(rect);
        if (attributes.Contains(laKeepXYRatio) && width != 0 && height != 0)
            size = FitKeepingRatio({width, height}, size);
    }
    const TRect place{0, 0, size.cx, size.cy};
    return attributes.Contains(laCentered) ? QXCenterRectInRect(place, rect) : place;
}

LongWord QXTextDrawFlagsFromAttributes(TQXTextDrawAttributes attributes) {
    return DT_NOPREFIX | DT_EXTERNALLEADING | (attributes.Contains(drWrapWords) ? DT_WORDBREAK : 0) |
           (attributes.Contains(drWordElipsis) ? DT_WORD_ELLIPSIS : 0) |
           (attributes.Contains(drExpandTabs) ? DT_EXPANDTABS : 0);
}

void QXAssignStandardIcon(TPicture& picture, TStandardIcon icon) {
    constexpr EnumArray<siError, TSystemIcon> kIcons{TSystemIcon::Logo,        TSystemIcon::Application,
                                                     TSystemIcon::Information, TSystemIcon::Question,
                                                     TSystemIcon::Warning,     TSystemIcon::Error};
    if (icon < siWinLogo || icon > siError)
        throw EQXException(kUnknownIconType, nullptr, "QXAssignStandardIcon", svError);
    picture.GetIcon().LoadSystemIcon(kIcons[icon]);
}

void QXAssignImageOfOleServer(const TGUID& classId, TBitmap* bitmap) {
    if (!bitmap) return;
    TryIgnore([&] {
        std::string server;
        int iconIndex = 0;
        if (!QXFindOleServerForClassId(classId, server, iconIndex) || !QXFileHasExtension(server, "ico")) return;
        const auto icon = New<TIcon>();
        icon->LoadFromFile(server);
        bitmap->GetCanvas().StretchDraw({0, 0, bitmap->GetWidth(), bitmap->GetHeight()}, icon);
    });
}

}  // namespace qx
