#pragma once

#include "foundation/vocabulary.h"
#include "platform/gui/geometry.h"

// Geometry that answers new values and leaves its arguments alone.

namespace qx {

inline constexpr TSize CNullSize{};
inline constexpr TRect CNullRect{};
/// In the rectangle of a window, the least integer stands for a side that is not set.
inline constexpr TRect CInvalidWinRect{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};

constexpr TSize QXSize(int cx, int cy) { return {cx, cy}; }
constexpr TSize QXRectSize(const TRect& rect) { return {rect.Width(), rect.Height()}; }

/// These two may reach beyond the outer rectangle.
constexpr TRect QXCenterExtendInRect(int width, int height, const TRect& outer) {
    return TRect::FromSize(outer.Left + (outer.Width() - width) / 2, outer.Top + (outer.Height() - height) / 2, width,
                           height);
}
constexpr TRect QXCenterRectInRect(const TRect& inner, const TRect& outer) {
    return QXCenterExtendInRect(inner.Width(), inner.Height(), outer);
}

constexpr TRect QXRectInflatedBy(const TRect& rect, int dx, int dy) { return rect.Inflated(dx, dy); }
constexpr TRect QXRectIntersection(const TRect& a, const TRect& b) { return a.Intersection(b); }
constexpr TRect QXRectUnion(const TRect& a, const TRect& b) { return a.Union(b); }
constexpr TRect QXRectMovedBy(const TRect& rect, int dx, int dy) { return rect.Moved(dx, dy); }
constexpr TRect QXRectModifiedBy(const TRect& rect, int dLeft, int dTop, int dRight, int dBottom) {
    return {rect.Left + dLeft, rect.Top + dTop, rect.Right + dRight, rect.Bottom + dBottom};
}
constexpr TPoint QXPointOffsBy(TPoint point, int delta) { return point + TPoint{delta, delta}; }

/// Places a size in the rectangle, and cuts it to fit. Throws EQXException for `haDefault` and `vaDefault`.
TRect QXLayoutRect(const TRect& rect, TSize size, THorizontalAlignment hAlign, TVerticalAlignment vAlign);

}  // namespace qx
