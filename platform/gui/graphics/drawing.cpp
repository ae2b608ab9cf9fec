/*
 * Draws bevelled edges, a drop-down button and captions, and reads the '&' marks in captions. An
 * edge is up to two rings, each one pixel wide: `DrawEdge` lets `ColorsOfRing` choose the colours,
 * and `DrawRing` paints a ring and answers the rectangle inside it, where the next one goes.
 * `BevelledEdge` turns its settings into the flags of `DrawEdge`. The fills name their colours, so
 * the canvas's brush does not matter for edges.
 */
#include "platform/gui/graphics/drawing.h"

#include "platform/rtl/enum_array.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

struct RingColors {
    TColor top_left;
    TColor bottom_right;
};

RingColors ColorsOfRing(bool outer, bool raised, LongWord flags) {
    // BF_MONO wins over BF_FLAT, and both over BF_SOFT and the raised or sunken look.
    if (flags & BF_MONO) return outer ? RingColors{clWindowFrame, clWindowFrame} : RingColors{clWindow, clWindow};
    if (flags & BF_FLAT) return outer ? RingColors{clBtnShadow, clBtnShadow} : RingColors{clBtnFace, clBtnFace};
    const bool soft = flags & BF_SOFT;
    // BF_SOFT swaps the top left colours of the two rings and leaves the bottom right ones alone.
    // A raised outer ring has cl3DLight there, and clBtnHighlight when soft; the inner ring has it
    // the other way round.
    if (raised) return {outer == soft ? clBtnHighlight : cl3DLight, outer ? cl3DDkShadow : clBtnShadow};
    return {outer == soft ? cl3DDkShadow : clBtnShadow, outer ? clBtnHighlight : cl3DLight};
}

TRect Shrunk(TRect rect, LongWord sides, int width) {
    // A side that is not drawn takes no room, so the inside reaches to the rectangle's edge there.
    if (sides & BF_LEFT) rect.Left += width;
    if (sides & BF_TOP) rect.Top += width;
    if (sides & BF_RIGHT) rect.Right -= width;
    if (sides & BF_BOTTOM) rect.Bottom -= width;
    return rect;
}

TRect DrawRing(TCanvas& canvas, const TRect& rect, RingColors colors, LongWord sides) {
    const auto [left, top, right, bottom] = rect;
    if (sides & BF_LEFT) canvas.FillRect({left, top, left + 1, bottom}, colors.top_left);
    if (sides & BF_TOP) canvas.FillRect({left, top, right, top + 1}, colors.top_left);
    // Right and bottom are painted after left and top, so the corners they share get the bottom
    // right colour.
    if (sides & BF_RIGHT) canvas.FillRect({right - 1, top, right, bottom}, colors.bottom_right);
    if (sides & BF_BOTTOM) canvas.FillRect({left, bottom - 1, right, bottom}, colors.bottom_right);
    return Shrunk(rect, sides, 1);
}

}  // namespace

TRect DrawEdge(TCanvas& canvas, TRect rect, LongWord edge, LongWord flags) {
    // Either bit asks for the outer ring. If both are given, it is drawn raised.
    const bool hasOuter = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
    if (hasOuter) rect = DrawRing(canvas, rect, ColorsOfRing(true, edge & BDR_RAISEDOUTER, flags), flags);
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        // A flat edge of one ring has to show, whichever ring it is.
        const bool asOuter = !hasOuter && (flags & (BF_MONO | BF_FLAT));
        rect = DrawRing(canvas, rect, ColorsOfRing(asOuter, edge & BDR_RAISEDINNER, flags), flags);
    }
    return rect;
}

TRect BevelledEdge::Inside(const TRect& rect) const {
    // Space is taken off on all four sides, but the width of the edge only on the sides in
    // `Edges`. The cast relies on the bits of that set being those of BF_LEFT, BF_TOP, BF_RIGHT
    // and BF_BOTTOM.
    return Shrunk(rect.Inflated(-Space, -Space), static_cast<LongWord>(Edges.Bits()), Kind == bkNone ? 0 : Width());
}

void BevelledEdge::Draw(TCanvas& canvas, const TRect& rect) const {
    constexpr EnumArray<bvSpace, LongWord> kInner{0, BDR_SUNKENINNER, BDR_RAISEDINNER, 0};
    constexpr EnumArray<bvSpace, LongWord> kOuter{0, BDR_SUNKENOUTER, BDR_RAISEDOUTER, 0};
    constexpr EnumArray<bkFlat, LongWord> kKind{0, 0, BF_SOFT, BF_FLAT};
    DrawEdge(canvas, rect.Inflated(-Space, -Space), kInner[Inner] | kOuter[Outer],
             static_cast<LongWord>(Edges.Bits()) | kKind[Kind] | (Look3D ? 0 : BF_MONO));
}

void DrawDropDownButton(TCanvas& canvas, const TRect& rect, bool enabled, bool pushed) {
    canvas.FillRect(rect, clBtnFace);
    DrawEdge(canvas, rect, pushed ? EDGE_SUNKEN : EDGE_RAISED, pushed ? BF_RECT | BF_FLAT : BF_RECT);
    // The arrow is 7 wide and 4 high, and `pushed` adds one pixel both ways. In a button 17 wide
    // it starts 5 from the left, or 6 when pushed. Its rows of 7, 5, 3 and 1 pixels make it point
    // down.
    const TPoint arrow{rect.Left + (rect.Width() - 7) / 2 + pushed, rect.Top + (rect.Height() - 4) / 2 + pushed};
    for (int row = 0; row < 4; ++row) {
        canvas.FillRect(TRect::FromSize(arrow.X + row, arrow.Y + row, 7 - 2 * row, 1),
                        enabled ? clBtnText : clBtnShadow);
    }
}

void DrawCaption(TCanvas& canvas, std::string_view text, const TRect& rect, LongWord flags, bool enabled) {
    // `DrawText` fills behind the text with the brush, so without this the second pass would paint
    // over the first.
    const ScopedValue clear(canvas.Brush.Style, bsClear);
    const TColor color = canvas.GetFont().GetColor();
    // `place` is a copy because `DrawText` may change the rectangle it is given.
    const auto draw = [&](TRect place, TColor ink) {
        canvas.GetFont().SetColor(ink);
        DrawText(canvas, text, place, flags);
    };
    // A light copy one pixel down and to the right, with the grey text over it, makes a disabled
    // caption look engraved. The order matters, as the grey has to end up on top.
    if (!enabled) draw(rect.Moved(1, 1), clBtnHighlight);
    draw(rect, enabled ? color : clBtnShadow);
    canvas.GetFont().SetColor(color);
}

std::string StripHotkey(std::string_view caption) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Skips the mark and keeps what follows it, so "Save && E&xit" becomes "Save & Exit". A
        // lone '&' at the end is dropped.
        if (caption[i] == '&' && ++i == caption.size()) break;
        shown += caption[i];
    }
    return shown;
}

bool IsAccel(char32_t character, std::string_view caption) {
    std::string typed;
    AppendCodePoint(typed, character);
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        // The first '&' that is not doubled decides, and later ones are not looked at. In "R&&D
        // &Copy" the pair is stepped over and "C" is compared. The loop stops one short of the
        // end, so there is always a character after the mark.
        if (caption[i] == '&' && caption[++i] != '&') return AnsiSameText(Utf8Left(caption.substr(i), 1), typed);
    }
    return false;
}

}  // namespace qx
