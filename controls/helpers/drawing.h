#pragma once

#include "foundation/vocabulary.h"
#include "platform/gui/graphics/drawing.h"
#include "platform/gui/graphics/picture.h"
#include "platform/rtl/enum_array.h"

// Drawing that several controls share. Nothing is drawn on a null canvas.

namespace qx {

/// The screen's resolution.
inline constinit TPoint gPixelPerInch{kPixelsPerInch, kPixelsPerInch};

/// How far the contents of a button move while it is pressed.
inline constexpr EnumArray<true, int> CDownOffs{0, 1};
inline constexpr TPoint CInvalidClickPoint{-1, -1};

/// Leaves the canvas with a solid brush of that colour, as `QXDrawFocusRect` does.
void QXFillCanvas(TCanvas* canvas, const TRect& rect, TColor color);
/// A border in the colour, with the dots of the focus on it if wanted.
void QXDrawFocusRect(TCanvas* canvas, const TRect& rect, bool drawFocus, TColor color);
/// A triangle that fills the rectangle and points down.
void QXDrawDropArrow(TCanvas* canvas, bool enabled, bool hot, const TRect& rect);

/// Black dots on a transparent ground, 20 pixels square. It is shared.
TBitmap& QXShadeBitmap();
/// When the library shuts down.
void QXFreeShadeBitmap();
/// Covers the rectangle with those dots.
void QXShadeRect(HDC dc, const TRect& rect);

constexpr TColor QXInverseRGB(TColor color) { return ~color & clWhite; }
/// From hundredths of a millimetre.
TPoint QXHimetricToPixels(TPoint point);

enum class TLayoutAttribute { laCentered, laAdjustToControlSize, laKeepXYRatio };
using enum TLayoutAttribute;
using TLayoutAttributes = Set<TLayoutAttribute>;

/// Where a picture of that size goes. Unless it is centred, that is at (0, 0) and not at the corner of `rect`; unless
/// it is adjusted, it is one pixel smaller than the picture.
TRect QXCalcDrawRect(TLayoutAttributes attributes, int width, int height, const TRect& rect);

enum class TQXTextDrawAttribute { drWrapWords, drWordElipsis, drExpandTabs };
using enum TQXTextDrawAttribute;
using TQXTextDrawAttributes = Set<TQXTextDrawAttribute>;

/// The flags for `DrawText`.
LongWord QXTextDrawFlagsFromAttributes(TQXTextDrawAttributes attributes);

enum class TStandardIcon { siWinLogo, siApplication, siInformation, siQuestion, siWarning, siError };
using enum TStandardIcon;

inline constexpr EnumArray<svError, TStandardIcon> CSeverityIcons{siInformation, siQuestion, siWarning, siError};

/// Throws EQXException for a value outside the enumeration.
void QXAssignStandardIcon(TPicture& picture, TStandardIcon icon);
/// Stretches the icon of the class's server over the bitmap. Programs hold no icons here, so unless the registry names
/// an icon file as the server, the bitmap stays as it is. Reports no errors.
void QXAssignImageOfOleServer(const TGUID& classId, TBitmap* bitmap);

}  // namespace qx
