/*
 * Converts a font's height between pixels and points, copies fonts and publishes their properties.
 * Height is the stored value; Size is worked out from it.
 */
#include "platform/gui/graphics/font.h"

#include "platform/gui/geometry.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

constexpr int kPointsPerInch = 72;

}  // namespace

// The factor is negative because a character height is: the default of -11 pixels is 8.25 points
// before it becomes a whole number.
int TFont::GetSize() const { return MulDiv(GetHeight(), -kPointsPerInch, kPixelsPerInch); }

void TFont::SetSize(int value) { SetHeight(MulDiv(value, -kPixelsPerInch, kPointsPerInch)); }

void TFont::Assign(TPersistent* source) {
    const auto* font = As<TFont>(source);
    // All values change in one step, so OnChange comes at most once.
    font ? Change(values_, font->values_) : inherited::Assign(source);
}

void TFont::Publish(Publisher<TFont> published) {
    published.Property("Charset", &TFont::GetCharset, &TFont::SetCharset);
    published.Property("Color", &TFont::GetColor, &TFont::SetColor).Names(ColorNames());
    published.Property("Height", &TFont::GetHeight, &TFont::SetHeight);
    published.Property("Name", &TFont::GetName, &TFont::SetName);
    published.Property("Pitch", &TFont::GetPitch, &TFont::SetPitch).Default(fpDefault);
    published.Property("Size", &TFont::GetSize, &TFont::SetSize).Stored(false);
    published.Property("Style", &TFont::GetStyle, &TFont::SetStyle);
}

}  // namespace qx
