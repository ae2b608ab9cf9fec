#include "foundation/graphics/rectangles.h"

#include "foundation/errors/exceptions.h"

namespace qx {
namespace {

static_assert(Ord(haLeft) == Ord(vaTop) && Ord(haCenter) == Ord(vaCenter) && Ord(haRight) == Ord(vaBottom));

/// The start and end of an extent that is aligned along either axis.
std::pair<int, int> Align(int low, int high, int extent, int alignment, const char* typeName) {
    if (alignment < Ord(haLeft) || alignment > Ord(haRight)) {
        throw EQXException(MsgUnknownValue(typeName, alignment), nullptr, "QXLayoutRect");
    }
    const int room = std::max(0, high - low - extent);
    const int start = low + (alignment == Ord(haLeft) ? 0 : alignment == Ord(haCenter) ? room / 2 : room);
    return {start, std::min(high, start + extent)};
}

}  // namespace

TRect QXLayoutRect(const TRect& rect, TSize size, THorizontalAlignment hAlign, TVerticalAlignment vAlign) {
    const auto [left, right] = Align(rect.Left, rect.Right, size.cx, Ord(hAlign), "THorizontalAlignment");
    const auto [top, bottom] = Align(rect.Top, rect.Bottom, size.cy, Ord(vAlign), "TVerticalAlignment");
    return {left, top, right, bottom};
}

}  // namespace qx
