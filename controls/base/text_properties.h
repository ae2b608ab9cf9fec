/*
 * Holds a font and two layout objects that a control can offer as properties. The layout setters
 * pass through one template, which stores the value, repaints and notifies. The control may be
 * absent; values are then still kept and reported. Initial member values must match the published
 * defaults, because form files leave those out.
 */
#pragma once

#include "controls/helpers/drawing.h"
#include "foundation/vocabulary.h"
#include "platform/gui/controls/control.h"

// Objects for the properties of controls that show text.

namespace qx {

inline constexpr TFontCharset CDfltFontCharset = DEFAULT_CHARSET;
// Negative, so it measures the characters themselves, without the internal leading that a positive
// font height includes.
inline constexpr int CDfltFontHeight = -11;
inline constexpr TFontStyles CDfltFontStyle;

/// A font of which form files hold only what is not the default.
class TQXFont : public TFont {
    QX_CLASS(TQXFont, TFont);

public:
    bool IsFontNameStored() const;

    static void Publish(Publisher<TQXFont> published);

protected:
    void Create(TNotifyEvent onChange);
};

/// Where a control puts its contents. A change repaints the control, and then runs `OnChange`.
class TQXLayoutProperties : public TPersistent {
    QX_CLASS(TQXLayoutProperties, TPersistent);

public:
    TControl* GetControl() const { return control_; }
    TVerticalAlignment GetVerticalAlignment() const { return vertical_alignment_; }
    void SetVerticalAlignment(TVerticalAlignment value) { Change(vertical_alignment_, value); }
    THorizontalAlignment GetHorizontalAlignment() const { return horizontal_alignment_; }
    void SetHorizontalAlignment(THorizontalAlignment value) { Change(horizontal_alignment_, value); }
    void Assign(TPersistent* source) override;

    TNotifyEvent OnChange;

    static void Publish(Publisher<TQXLayoutProperties> published);

protected:
    void Create(TControl* control) { control_ = control; }

    template <class Value>
    void Change(Value& member, Value value) {
        // Stores first, so a handler that reads the property sees the new value. Going from
        // vaCenter to vaTop, exchange returns vaCenter, which differs, so the change is reported;
        // setting vaTop again ends here.
        if (std::exchange(member, value) == value) return;
        if (control_) control_->Invalidate();
        OnChange(*this);
    }

private:
    Weak<TControl> control_;
    TVerticalAlignment vertical_alignment_ = vaCenter;
    THorizontalAlignment horizontal_alignment_ = haLeft;
};

class TQXTextLayoutProperties : public TQXLayoutProperties {
    QX_CLASS(TQXTextLayoutProperties, TQXLayoutProperties);

public:
    TQXTextDrawAttributes GetTextDrawAttributes() const { return attributes_; }
    void SetTextDrawAttributes(TQXTextDrawAttributes value) { Change(attributes_, value); }
    void Assign(TPersistent* source) override;

    static void Publish(Publisher<TQXTextLayoutProperties> published);

private:
    // Serves both as the initial value and as the published default, so the two cannot drift
    // apart.
    static constexpr TQXTextDrawAttributes kDefaultAttributes{drWrapWords, drWordElipsis};

    TQXTextDrawAttributes attributes_ = kDefaultAttributes;
};

}  // namespace qx
