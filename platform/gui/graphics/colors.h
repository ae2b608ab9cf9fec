/*
 * Packs either a real colour or the role of one into a single integer. The sign tells them apart:
 * plain colours are 0 or above, system colours are negative and have to pass through `ColorToRGB`
 * before their bytes mean anything. A new constant here also needs its line in the tables of
 * colors.cpp.
 */
#pragma once

#include <span>

#include "platform/rtl/enum_names.h"
#include "platform/rtl/types.h"

namespace qx {

// Each part must lie in 0 to 255, as a larger one spills into its neighbour. RGB(255, 255, 225)
// gives 0xE1FFFF.
constexpr TColor RGB(int red, int green, int blue) { return red | green << 8 | blue << 16; }

inline constexpr TColor clBlack = 0x000000;
// Red is the lowest byte, so 0x000080 is a dark red, while 0x800000 is a dark blue.
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
// Has bits above the 24 of a real colour, so it equals none of them, black and white included.
inline constexpr TColor clNone = 0x1FFFFFFF;

/// System colours name a role. `ColorToRGB` tells how they look.
constexpr TColor SystemColor(int index) { return INT32_MIN + index; }

inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);

/// The colour as $00BBGGRR.
TColor ColorToRGB(TColor color);

/// For a published colour: `.Names(ColorNames())`.
std::span<const NamedValue> ColorNames();

}  // namespace qx
