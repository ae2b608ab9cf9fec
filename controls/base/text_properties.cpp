/*
 * Gives the font its defaults, decides which font and layout values go into form files, and copies
 * one layout object into another. Copies go through the ordinary setters, so a value that really
 * changes repaints the control and notifies, once per value. The text layout first lets the plain
 * layout copy the alignments and then adds its own attributes.
 */
#include "controls/base/text_properties.h"

#include "platform/rtl/properties.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

constexpr char kDefaultFontName[] = "MS Sans Serif";

}  // namespace

// The asserts guard the published defaults: a value equal to its default is left out of the form
// file, so a font that started with another value would load wrongly.
void TQXFont::Create(TNotifyEvent onChange) {
    OnChange = std::move(onChange);
    SetColor(clWindowText);
    SetName(kDefaultFontName);
    Assert(GetCharset() == CDfltFontCharset, "Charset = CDfltFontCharset");
    Assert(GetHeight() == CDfltFontHeight, "Height = CDfltFontHeight");
    Assert(GetStyle() == CDfltFontStyle, "Style = CDfltFontStyle");
}

// SameText ignores case, so "ms sans serif" counts as the default too.
bool TQXFont::IsFontNameStored() const { return !SameText(GetName(), kDefaultFontName); }

void TQXFont::Publish(Publisher<TQXFont> published) {
    published.Inherited("Charset").Default(CDfltFontCharset);
    published.Inherited("Color").Default(clWindowText);
    published.Inherited("Height").Default(CDfltFontHeight);
    published.Inherited("Name").Stored(&TQXFont::IsFontNameStored);
    published.Inherited("Style").Default(CDfltFontStyle);
}

void TQXLayoutProperties::Assign(TPersistent* source) {
    const auto* layout = As<TQXLayoutProperties>(source);
    if (!layout) return inherited::Assign(source);
    SetHorizontalAlignment(layout->GetHorizontalAlignment());
    SetVerticalAlignment(layout->GetVerticalAlignment());
}

void TQXLayoutProperties::Publish(Publisher<TQXLayoutProperties> published) {
    published.Property("VerticalAlignment", &ThisClass::GetVerticalAlignment, &ThisClass::SetVerticalAlignment)
        .Range(vaTop, vaBottom)
        .Default(vaCenter);
    published.Property("HorizontalAlignment", &ThisClass::GetHorizontalAlignment, &ThisClass::SetHorizontalAlignment)
        .Range(haLeft, haRight)
        .Default(haLeft);
}

void TQXTextLayoutProperties::Assign(TPersistent* source) {
    inherited::Assign(source);
    // A plain layout as source has set the alignments by now and leaves the attributes as they
    // are.
    if (const auto* layout = As<TQXTextLayoutProperties>(source))
        SetTextDrawAttributes(layout->GetTextDrawAttributes());
}

void TQXTextLayoutProperties::Publish(Publisher<TQXTextLayoutProperties> published) {
    published.Property("TextDrawAttributes", &ThisClass::GetTextDrawAttributes, &ThisClass::SetTextDrawAttributes)
        .Default(kDefaultAttributes);
}

}  // namespace qx
