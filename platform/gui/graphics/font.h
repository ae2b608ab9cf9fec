#pragma once

#include <string>

#include "platform/gui/graphics/colors.h"
#include "platform/rtl/event.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/set.h"

namespace qx {

/// What the logical pixel is taken to be, on every screen.
inline constexpr int kPixelsPerInch = 96;

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using enum TFontStyle;
using TFontStyles = Set<TFontStyle>;

enum class TFontPitch { fpDefault, fpVariable, fpFixed };
using enum TFontPitch;

using TFontCharset = Byte;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;

/// Describes a font. A name that the system lacks is kept, and a similar font is painted in its place.
class TFont : public TPersistent {
    QX_CLASS(TFont, TPersistent);

public:
    /// Stored only: text is always Unicode.
    TFontCharset GetCharset() const { return values_.charset; }
    void SetCharset(TFontCharset value) { Change(values_.charset, value); }
    TColor GetColor() const { return values_.color; }
    void SetColor(TColor value) { Change(values_.color, value); }
    /// In pixels: negative for the height of the characters, positive for that of a line.
    int GetHeight() const { return values_.height; }
    void SetHeight(int value) { Change(values_.height, value); }
    std::string GetName() const { return values_.name; }
    void SetName(const std::string& value) { Change(values_.name, value); }
    TFontPitch GetPitch() const { return values_.pitch; }
    void SetPitch(TFontPitch value) { Change(values_.pitch, value); }
    /// The height in points.
    int GetSize() const;
    void SetSize(int value);
    TFontStyles GetStyle() const { return values_.style; }
    void SetStyle(TFontStyles value) { Change(values_.style, value); }

    void Assign(TPersistent* source) override;
    bool SameAs(const TFont& other) const { return values_ == other.values_; }

    TNotifyEvent OnChange;

    static void Publish(Publisher<TFont> published);

private:
    struct Values {
        TFontCharset charset = DEFAULT_CHARSET;
        TColor color = clWindowText;
        int height = -11;
        std::string name = "MS Sans Serif";
        TFontPitch pitch = fpDefault;
        TFontStyles style;

        bool operator==(const Values&) const = default;
    };

    template <class Value>
    void Change(Value& member, const Value& value) {
        if (member == value) return;
        member = value;
        OnChange(*this);
    }

    Values values_;
};

}  // namespace qx
