#pragma once

#include <cstdint>
#include <span>

#include "platform/rtl/enum_names.h"

namespace qx {

using TCursor = std::int16_t;

inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

/// The cursor shown over all windows of the program; `crDefault` while each control shows its own.
TCursor GetOverrideCursor();
/// Answers the one before. It starts no message loop, and in other threads than the main one it shows nothing.
TCursor SetOverrideCursor(TCursor cursor);

/// For a published cursor: `.Names(CursorNames())`.
std::span<const NamedValue> CursorNames();

}  // namespace qx
