#pragma once

#include <algorithm>

// Lengths are logical pixels: on a high-resolution screen each is drawn with several real ones.

namespace qx {

struct TPoint {
    int X = 0;
    int Y = 0;

    friend constexpr TPoint operator+(TPoint a, TPoint b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr TPoint operator-(TPoint a, TPoint b) { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr bool operator==(TPoint, TPoint) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;

    friend constexpr bool operator==(TSize, TSize) = default;
};

/// `Right` and `Bottom` lie just outside the rectangle.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    static constexpr TRect FromSize(int left, int top, int width, int height) {
        return {left, top, left + width, top + height};
    }

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }

    constexpr TRect Inflated(int dx, int dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
    constexpr TRect Moved(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    /// All zero when the two have nothing in common.
    constexpr TRect Intersection(const TRect& other) const {
        const TRect common{std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
                           std::min(Bottom, other.Bottom)};
        return common.IsEmpty() ? TRect{} : common;
    }
    /// The smallest rectangle around both. An empty one does not count.
    constexpr TRect Union(const TRect& other) const {
        if (other.IsEmpty()) return IsEmpty() ? TRect{} : *this;
        if (IsEmpty()) return other;
        return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
                std::max(Bottom, other.Bottom)};
    }

    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;

/// number * numerator / denominator without overflow, a half rounded away from zero. -1 when there is no such `int`.
constexpr int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const long long product = 1LL * number * numerator;
    const long long half = denominator / 2;
    const long long result = ((product < 0) == (denominator < 0) ? product + half : product - half) / denominator;
    return result == static_cast<int>(result) ? static_cast<int>(result) : -1;
}

}  // namespace qx
