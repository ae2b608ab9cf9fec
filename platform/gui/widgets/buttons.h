#pragma once

#include "platform/gui/controls/form.h"

namespace qx {

/// What buttons, check boxes and radio buttons share: a caption with an accelerator.
class TButtonControl : public TWinControl {
    QX_CLASS(TButtonControl, TWinControl);

public:
    static void Publish(Publisher<TButtonControl> published);

protected:
    void Create(TComponent* owner) override;
    void TextChanged() override;
    void CaptureLost() override;
    bool WantsChars() const override { return false; }
};

class TButton : public TButtonControl {
    QX_CLASS(TButton, TButtonControl);

public:
    /// Gives the form the button's `ModalResult`, if it has one, and runs `OnClick`.
    void Click() override;
    /// Whether it is drawn pressed just now.
    bool IsPushed() const;

    /// Enter clicks the default button unless another button has the focus, and Escape the cancel button.
    bool GetDefault() const { return default_; }
    void SetDefault(bool value);
    bool GetCancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    TModalResult GetModalResult() const { return modal_result_; }
    void SetModalResult(TModalResult value) { modal_result_ = value; }

    static void Publish(Publisher<TButton> published);

protected:
    void Create(TComponent* owner) override;
    QWidget* CreateWidget(QWidget* parent) override;
    void FocusChanged() override;
    bool DialogKey(Word key) override;
    bool DialogChar(char32_t character) override;

private:
    TModalResult modal_result_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

/// A button with a picture before its caption.
class TBitBtn : public TButton {
    QX_CLASS(TBitBtn, TButton);

public:
    /// `NumGlyphs` pictures side by side: the normal one, then the disabled one. The colour of the bottom-left pixel is
    /// transparent.
    TBitmap& GetGlyph() const { return *glyph_; }
    void SetGlyph(TBitmap* value) { glyph_->Assign(value); }
    int GetNumGlyphs() const { return num_glyphs_; }
    void SetNumGlyphs(int value);

    static void Publish(Publisher<TBitBtn> published);

protected:
    void Create(TComponent* owner) override;

private:
    void ShowGlyph();

    Owned<TBitmap> glyph_;
    int num_glyphs_ = 1;
};

/// A button that is on or off. Every change of `Checked` that the program or the user makes runs `Click`.
class TCheckControl : public TButtonControl {
    QX_CLASS(TCheckControl, TButtonControl);

public:
    bool GetChecked() const;
    void SetChecked(bool value);

    static void Publish(Publisher<TCheckControl> published);

protected:
    void Create(TComponent* owner) override;
    bool DialogChar(char32_t character) override;
    virtual void Toggled();
};

class TCheckBox : public TCheckControl {
    QX_CLASS(TCheckBox, TCheckControl);

protected:
    QWidget* CreateWidget(QWidget* parent) override;
};

/// Checking it unchecks the other radio buttons of its parent, which run no `Click`.
class TRadioButton : public TCheckControl {
    QX_CLASS(TRadioButton, TCheckControl);

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void Toggled() override;
    bool WantsKey(Word key, TShiftState) const override { return key >= VK_LEFT && key <= VK_DOWN; }
    void KeyDown(Word& key, TShiftState shift) override;
};

}  // namespace qx
