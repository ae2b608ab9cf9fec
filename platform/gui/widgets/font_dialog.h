#pragma once

#include "platform/gui/graphics/font.h"
#include "platform/rtl/component.h"

namespace qx {

/// Lets the user choose a font.
class TFontDialog : public TComponent {
    QX_CLASS(TFontDialog, TComponent);

public:
    /// The font that the dialog starts with, and afterwards the one chosen.
    TFont& GetFont() const { return *font_; }
    void SetFont(TFont* value) { font_->Assign(value); }

    /// True when the user has chosen a font. False without a display.
    virtual bool Execute();

    static void Publish(Publisher<TFontDialog> published);

protected:
    void Create(TComponent* owner) override;

private:
    Owned<TFont> font_;
};

}  // namespace qx
