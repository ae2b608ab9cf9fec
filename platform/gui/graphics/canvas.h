#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gui/geometry.h"
#include "platform/gui/graphics/font.h"

class QPainter;

namespace qx {

class TBitmap;
class TCanvas;
class TGraphic;

/// A device context is the canvas itself.
using HDC = TCanvas*;

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
using enum TPenStyle;

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

enum class TBrushStyle { bsSolid, bsClear };
using enum TBrushStyle;

/// Fills shapes and the background of text.
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

/// Draws on a bitmap, or on a control while that is being painted. At any other time, and when it stands alone, a
/// canvas measures text and draws nothing.
class TCanvas : public TPersistent {
    QX_CLASS(TCanvas, TPersistent);

public:
    TPen Pen;
    TBrush Brush;
    TFont& GetFont() const { return *font_; }
    void SetFont(const TFont& value);

    HDC GetHandle() { return this; }
    /// Draws from now on where `dc` does, within its present clipping; with null, nowhere.
    void SetHandle(HDC dc);
    /// Moves the point (0, 0).
    void MoveOrigin(int dx, int dy);
    void IntersectClipRect(const TRect& rect);
    /// Outside this nothing is drawn.
    TRect GetClipRect() const;

    /// Keeps pen, brush, font, origin and clipping. Answers a number above 0 for `RestoreState`.
    int SaveState();
    /// Goes back to that state, and forgets it and all later ones. False when there is no such state.
    bool RestoreState(int state);

    /// The end point is left out.
    void Line(TPoint from, TPoint to);
    void Polygon(std::initializer_list<TPoint> points);
    /// Outlined with the pen and filled with the brush.
    void Rectangle(const TRect& rect);
    void FillRect(const TRect& rect);
    /// Fills with a colour, whatever the brush.
    void FillRect(const TRect& rect, TColor color);
    /// A border of one pixel, in the brush's colour.
    void FrameRect(const TRect& rect);
    void DrawFocusRect(const TRect& rect);
    /// `clNone` outside the picture, and for a canvas that is not a bitmap's.
    TColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color) { FillRect(TRect::FromSize(x, y, 1, 1), color); }

    TSize TextExtent(std::string_view text) const;
    int TextWidth(std::string_view text) const { return TextExtent(text).cx; }
    int TextHeight(std::string_view text) const { return TextExtent(text).cy; }
    void TextOut(int x, int y, std::string_view text);
    /// Fills `rect` with the brush, and draws what lies inside it of the text.
    void TextRect(const TRect& rect, int x, int y, std::string_view text);

    void Draw(int x, int y, const TGraphic* graphic);
    void StretchDraw(const TRect& rect, const TGraphic* graphic);
    /// `source` must be a bitmap's canvas.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

protected:
    void Create() { font_ = New<TFont>(); }

private:
    friend class Painting;
    friend class TBitmap;

    struct Surface {
        QPainter* painter = nullptr;
        Weak<TObject> bitmap;
        TPoint origin;
        std::optional<TRect> clip;  // Not moved by the origin.
    };

    struct State {
        TPen pen;
        TBrush brush;
        Owned<TFont> font;
        Surface surface;
    };

    Owned<TFont> font_;
    Surface surface_;
    std::vector<State> saved_;
};

}  // namespace qx
