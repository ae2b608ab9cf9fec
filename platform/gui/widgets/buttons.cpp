/*
 * Wraps Qt's buttons as push buttons, picture buttons, check boxes and radio buttons. Whether a
 * button is down or checked is kept in the Qt widget and read back from there, not stored twice. A
 * user's click arrives through a Qt signal and a key through `DialogKey`, `DialogChar` or
 * `KeyDown`, and both lead to `Click`. For the checkable kinds the path goes through the virtual
 * `Toggled`, where a radio button first clears the rest of its group.
 */
#include "platform/gui/widgets/buttons.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

#include "platform/gui/internal/peer.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    Weak<TControl> control;

protected:
    void initStyleOption(QStyleOptionButton* option) const override {
        QPushButton::initStyleOption(option);
        // A button that paints its own contents marks the focus too.
        if (control && control->ControlState.Contains(csCustomPaint)) option->state &= ~QStyle::State_HasFocus;
    }
};

/// Leaves the other buttons of its group to the control, since each has a parent widget of its own.
class RadioButton : public QRadioButton {
public:
    explicit RadioButton(QWidget* parent) : QRadioButton(parent) { setAutoExclusive(false); }

protected:
    // Qt calls this on a click and by default inverts the state, which without auto-exclusion
    // would let a second click uncheck the button.
    void nextCheckState() override { setChecked(true); }
};

QAbstractButton& Button(const TWinControl& control) { return WidgetOf<QAbstractButton>(control); }

std::vector<TRadioButton*> GroupOf(const TRadioButton& button) {
    std::vector<TRadioButton*> group;
    if (!button.GetParent()) return group;
    for (TControl* sibling : button.GetParent()->GetControls()) {
        if (auto* radio = As<TRadioButton>(sibling)) group.push_back(radio);
    }
    return group;
}

}  // namespace

void TButtonControl::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks};
    SetTabStop(true);
}

void TButtonControl::TextChanged() {
    // `setText` derives a shortcut from an ampersand in the text, so the shortcut has to be
    // cleared after it.
    Button(*this).setText(ToQt(GetText()));
    Button(*this).setShortcut({});  // The form deals with accelerators.
}

void TButtonControl::CaptureLost() { Button(*this).setDown(false); }

void TButtonControl::Publish(Publisher<TButtonControl> published) {
    published.Property("Caption", &ThisClass::GetCaption, &ThisClass::SetCaption);
    published.Inherited("TabStop").Default(true);
}

void TButton::Create(TComponent* owner) {
    inherited::Create(owner);
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
}

QWidget* TButton::CreateWidget(QWidget* parent) {
    auto* button = MakeChild<PushButton>(parent);
    button->control = this;
    Connect(*this, button, &QPushButton::clicked, [this] { Click(); });
    return button;
}

void TButton::Click() {
    if (TForm* form = GetParentForm(); form && modal_result_ != mrNone) form->SetModalResult(modal_result_);
    inherited::Click();
}

bool TButton::IsPushed() const { return Button(*this).isDown(); }

void TButton::SetDefault(bool value) {
    default_ = value;
    TButton::FocusChanged();
}

void TButton::FocusChanged() {
    const TForm* form = GetParentForm();
    const auto* focused = form ? As<TButton>(form->GetActiveControl()) : nullptr;
    // A focused button takes the default mark from the one with `default_` set: with OK as the
    // default and Cancel focused, Cancel is marked and OK is not.
    WidgetOf<QPushButton>(*this).setDefault(focused ? focused == this : default_);
}

bool TButton::DialogKey(Word key) {
    // The conditional binds more loosely than `||`: Escape asks `cancel_` alone, and any other key
    // is treated like Enter. Unless `default_` is set, that branch needs a parent form.
    const bool mine = key == VK_ESCAPE ? cancel_ : default_ || GetParentForm()->GetActiveControl() == this;
    if (mine) Click();
    return mine;
}

bool TButton::DialogChar(char32_t character) {
    if (!IsAccel(character, GetText())) return false;
    Click();
    return true;
}

void TButton::Publish(Publisher<TButton> published) {
    published.Property("Cancel", &TButton::cancel_).Default(false);
    published.Property("Default", &TButton::GetDefault, &TButton::SetDefault).Default(false);
    published.Property("ModalResult", &TButton::modal_result_).Default(mrNone);
    published.Inherited("Color").Default(clBtnFace);
    published.Inherited("ParentColor").Default(false);
}

void TBitBtn::Create(TComponent* owner) {
    inherited::Create(owner);
    glyph_ = New<TBitmap>();
    // `SetGlyph` only assigns to the bitmap and relies on this handler to renew the icon.
    glyph_->OnChange = [this](TObject&) { ShowGlyph(); };
}

void TBitBtn::SetNumGlyphs(int value) {
    // At least 1, as `ShowGlyph` divides by it.
    num_glyphs_ = std::clamp(value, 1, 4);
    ShowGlyph();
}

void TBitBtn::ShowGlyph() {
    const QImage strip = WithoutColor(glyph_->Image(), glyph_->GetTransparentColor());
    // A strip of 32 by 16 with two glyphs gives a first picture of 16 by 16, and the disabled one
    // starts at x = 16. An empty strip leaves the icon null, which removes an earlier picture.
    const QRect first(0, 0, strip.width() / num_glyphs_, strip.height());
    QIcon icon;
    if (!first.isEmpty()) icon.addPixmap(QPixmap::fromImage(strip.copy(first)));
    if (!first.isEmpty() && num_glyphs_ > 1) {
        icon.addPixmap(QPixmap::fromImage(strip.copy(first.translated(first.width(), 0))), QIcon::Disabled);
    }
    Button(*this).setIcon(icon);
    Button(*this).setIconSize(first.size());
}

void TBitBtn::Publish(Publisher<TBitBtn> published) {
    published.Property("Glyph", &TBitBtn::GetGlyph, &TBitBtn::SetGlyph);
    published.Property("NumGlyphs", &TBitBtn::GetNumGlyphs, &TBitBtn::SetNumGlyphs).Default(1);
}

void TCheckControl::Create(TComponent* owner) {
    inherited::Create(owner);
    SetBounds(0, 0, 97, 17);
    // Unlike `clicked`, `toggled` stays silent when a checked radio button is clicked again, so
    // that runs no `Click`.
    Connect(*this, &Button(*this), &QAbstractButton::toggled, [this] { Toggled(); });
}

bool TCheckControl::GetChecked() const { return Button(*this).isChecked(); }

void TCheckControl::SetChecked(bool value) {
    if (value == GetChecked()) return;
    {
        // Not through the signal, so that a handler's exception reaches the caller.
        const QSignalBlocker quiet(Button(*this));
        Button(*this).setChecked(value);
    }
    Toggled();
}

void TCheckControl::Toggled() {
    if (!IsLoading()) Click();
}

bool TCheckControl::DialogChar(char32_t character) {
    if (!IsAccel(character, GetText())) return false;
    const Weak<TCheckControl> alive(this);
    SetFocus();
    // Taking the focus can run handlers that destroy this control or move the focus on, so both
    // are tested before the click. `click` then reaches `Toggled` through the signal.
    if (alive && Focused()) Button(*this).click();
    return true;
}

void TCheckControl::Publish(Publisher<TCheckControl> published) {
    published.Property("Checked", &ThisClass::GetChecked, &ThisClass::SetChecked).Default(false);
}

QWidget* TCheckBox::CreateWidget(QWidget* parent) { return MakeChild<QCheckBox>(parent); }

QWidget* TRadioButton::CreateWidget(QWidget* parent) { return MakeChild<RadioButton>(parent); }

void TRadioButton::Toggled() {
    if (!GetChecked()) return;
    // The others are cleared before `Click` runs, so a handler finds one button checked. Their own
    // `Toggled` returns at its first line, which also ends the recursion.
    for (TRadioButton* other : GroupOf(*this)) {
        if (other != this) other->SetChecked(false);
    }
    inherited::Toggled();
}

void TRadioButton::KeyDown(Word& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    if (!WantsKey(key, shift)) return;
    std::vector<TRadioButton*> group = GroupOf(*this);
    std::erase_if(group, [this](TRadioButton* radio) { return radio != this && !radio->CanFocus(); });
    // Left and Up go back by adding one less than the group's size: from index 0 of 3, (0 + 2) % 3
    // is 2, the last button. Zeroing `key` marks it as used. The filter above keeps this button
    // even if it cannot take the focus, so that `find` succeeds.
    const std::size_t step = std::exchange(key, 0) >= VK_RIGHT ? 1 : group.size() - 1;
    const Weak<TRadioButton> next = group[(std::ranges::find(group, this) - group.begin() + step) % group.size()];
    next->SetFocus();
    if (next) next->SetChecked(true);
}

}  // namespace qx
