#pragma once

#include <string>
#include <string_view>

#include "foundation/graphics/rectangles.h"
#include "foundation/interfaced_object.h"
#include "platform/gui/graphics/drawing.h"
#include "platform/gui/graphics/picture.h"
#include "platform/gui/input.h"
#include "platform/gui/messages.h"

// Help for code that paints controls. With a null device context nothing is drawn, and sizes are `CNullSize`.

namespace qx {

/// Saves the state of a device context, and restores it at the end.
class TQXDCStateKeeper : public Implements<TQXInterfacedObject, IQXGetHandle> {
    QX_CLASS(TQXDCStateKeeper, TQXInterfacedObject);

public:
    THandle GetHandle() const override { return reinterpret_cast<THandle>(dc_.get()); }

protected:
    void Create(HDC dc, bool refLifeTime = false);
    void Destroy() override;

private:
    Weak<TCanvas> dc_;
    int saved_state_ = 0;
};

/// Selects a pen into a device context. To get the former pen back, take a `TQXDCStateKeeper` first.
class TQXPen : public Implements<TQXInterfacedObject, IQXGetHandle> {
    QX_CLASS(TQXPen, TQXInterfacedObject);

public:
    /// 0 when there was no device context.
    THandle GetHandle() const override { return pen_ ? reinterpret_cast<THandle>(&*pen_) : 0; }

protected:
    void Create(HDC dc, TPenStyle style, int width, TColor color, bool refLifeTime = false);

private:
    std::optional<TPen> pen_;
};

/// Of one line.
TSize QXTextSize(const TFont& font, std::string_view text);
TSize QXTextSize(HDC dc, std::string_view text);
/// Of the text as `DrawText` lays it out in the rectangle with these DT_ flags.
TSize QXMultiLineTextSize(HDC dc, std::string_view text, const TRect& rect, LongWord flags);
/// Aligns the text, as a block, in the rectangle.
void QXPaintText(HDC dc, std::string_view text, const TRect& rect, THorizontalAlignment hAlign,
                 TVerticalAlignment vAlign, LongWord flags);
void QXDrawCenteredText(HDC dc, std::string_view text, const TRect& rect, LongWord flags);

/// Loads a registered resource, which any module may have supplied. Does nothing when an argument is null or empty, and
/// throws EResNotFound.
void QXAssignImgFromRes(TPicture* picture, const std::string& resName, TGraphicClass graphicClass,
                        const std::string& resType, THandle instance = 0);

inline constexpr Word MK_LBUTTON = 0x1;
inline constexpr Word MK_RBUTTON = 0x2;
inline constexpr Word MK_SHIFT = 0x4;
inline constexpr Word MK_CONTROL = 0x8;
inline constexpr Word MK_MBUTTON = 0x10;

/// The MK_ flags of a mouse message.
Word QXShiftStateToMsgKeys(TShiftState shift);
/// On the screen.
TPoint QXMousePosition();

inline constexpr LongWord LWA_COLORKEY = 1;
inline constexpr LongWord LWA_ALPHA = 2;

/// Makes a top-level window translucent. False, with nothing done, for a colour key.
bool SetLayeredWindowAttributes(HWND window, TColor key, Byte alpha, LongWord flags);

}  // namespace qx
