#pragma once

#include <string>
#include <string_view>

#include "platform/gui/graphics/canvas.h"

// Edges, button faces and laid-out text. None of these changes the pen or the brush.

namespace qx {

inline constexpr LongWord BDR_RAISEDOUTER = 1;
inline constexpr LongWord BDR_SUNKENOUTER = 2;
inline constexpr LongWord BDR_RAISEDINNER = 4;
inline constexpr LongWord BDR_SUNKENINNER = 8;
inline constexpr LongWord EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr LongWord EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr LongWord EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;

inline constexpr LongWord BF_LEFT = 1;
inline constexpr LongWord BF_TOP = 2;
inline constexpr LongWord BF_RIGHT = 4;
inline constexpr LongWord BF_BOTTOM = 8;
inline constexpr LongWord BF_RECT = 15;
inline constexpr LongWord BF_SOFT = 0x1000;
inline constexpr LongWord BF_FLAT = 0x4000;
inline constexpr LongWord BF_MONO = 0x8000;

/// Draws the outer and then the inner ring of an edge, each one pixel wide. Answers the rectangle inside them.
TRect DrawEdge(TCanvas& canvas, TRect rect, LongWord edge, LongWord flags);

enum class TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
using enum TBevelKind;

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
using enum TBevelCut;

enum class TBevelEdge { beLeft, beTop, beRight, beBottom };
using enum TBevelEdge;
using TBevelEdges = Set<TBevelEdge>;
inline constexpr TBevelEdges kAllBevelEdges{beLeft, beTop, beRight, beBottom};

using TBorderWidth = int;

/// An edge of up to two rings, with free space around it.
struct BevelledEdge {
    TBevelKind Kind = bkNone;
    TBevelCut Inner = bvRaised;
    TBevelCut Outer = bvLowered;
    TBevelEdges Edges = kAllBevelEdges;
    TBorderWidth Space = 0;
    bool Look3D = true;

    int Width() const { return (Inner != bvNone) + (Outer != bvNone); }
    /// What is left of `rect`. The rings of `bkNone` take no room.
    TRect Inside(const TRect& rect) const;
    /// Draws the rings, even for `bkNone`.
    void Draw(TCanvas& canvas, const TRect& rect) const;
};

/// The button of a combo box.
void DrawDropDownButton(TCanvas& canvas, const TRect& rect, bool enabled, bool pushed);

inline constexpr LongWord DT_LEFT = 0;
inline constexpr LongWord DT_CENTER = 1;
inline constexpr LongWord DT_RIGHT = 2;
inline constexpr LongWord DT_VCENTER = 4;
inline constexpr LongWord DT_BOTTOM = 8;
inline constexpr LongWord DT_WORDBREAK = 0x10;
inline constexpr LongWord DT_SINGLELINE = 0x20;
inline constexpr LongWord DT_EXPANDTABS = 0x40;
inline constexpr LongWord DT_NOCLIP = 0x100;
inline constexpr LongWord DT_EXTERNALLEADING = 0x200;
inline constexpr LongWord DT_CALCRECT = 0x400;
inline constexpr LongWord DT_NOPREFIX = 0x800;
inline constexpr LongWord DT_END_ELLIPSIS = 0x8000;
inline constexpr LongWord DT_WORD_ELLIPSIS = 0x40000;

/// The flag that aligns text like this.
constexpr LongWord AlignmentFlag(TAlignment alignment) {
    return alignment == taCenter ? DT_CENTER : alignment == taRightJustify ? DT_RIGHT : DT_LEFT;
}

/// Draws text in the canvas's font and answers its height. With `DT_CALCRECT` it draws nothing, and moves the right
/// and bottom sides of `rect` to fit the text. "&" underlines the next character unless `DT_NOPREFIX` is given.
int DrawText(TCanvas& canvas, std::string_view text, TRect& rect, LongWord flags);

/// `DrawText` on a clear background; embossed in grey unless `enabled`.
void DrawCaption(TCanvas& canvas, std::string_view text, const TRect& rect, LongWord flags, bool enabled);

/// The caption as it is shown: without the "&" that marks its accelerator, and with "&" for "&&".
std::string StripHotkey(std::string_view caption);
/// Whether the character is the one that "&" marks in the caption, in either case.
bool IsAccel(char32_t character, std::string_view caption);

}  // namespace qx
