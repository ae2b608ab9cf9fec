/*
 * Runs Qt's modal font dialog on a copy of font_ and, on acceptance, writes name, height and style
 * back into the same TFont object, so references from GetFont stay valid.
 */
#include "platform/gui/widgets/font_dialog.h"

#include <QFontDialog>

#include "platform/gui/desktop/desktop.h"
#include "platform/gui/internal/desktop.h"
#include "platform/gui/internal/qt.h"
#include "platform/rtl/properties.h"

namespace qx {

void TFontDialog::Create(TComponent* owner) {
    inherited::Create(owner);
    font_ = New<TFont>();
}

bool TFontDialog::Execute() {
    if (!HasDisplay()) return false;
    RequireGui();
    const Weak<TFontDialog> alive(this);
    QFontDialog dialog(ToQt(*font_));
    // The control may be destroyed while the dialog runs, so alive is tested before font_ is
    // touched.
    if (RunDialog(dialog) != QDialog::Accepted || !alive) return false;
    const QFont chosen = dialog.selectedFont();
    const QFont shown = ToQt(*font_);
    // A font that stands in for another keeps the name that the program gave it.
    if (chosen.family() != shown.family()) font_->SetName(FromQt(chosen.family()));
    // Qt reports a pixel size of -1 for a font set in points. Then 12 points at 96 pixels per inch
    // give 12 * 96 / 72 = 16, stored as -16.
    font_->SetHeight(chosen.pixelSize() > 0 ? -chosen.pixelSize()
                                            : -static_cast<int>(Round(chosen.pointSizeF() * kPixelsPerInch / 72)));
    TFontStyles style;
    if (chosen.bold()) style.Include(fsBold);
    if (chosen.italic()) style.Include(fsItalic);
    if (chosen.underline()) style.Include(fsUnderline);
    if (chosen.strikeOut()) style.Include(fsStrikeOut);
    font_->SetStyle(style);
    return true;
}

void TFontDialog::Publish(Publisher<TFontDialog> published) {
    published.Property("Font", &TFontDialog::GetFont, &TFontDialog::SetFont);
}

}  // namespace qx
