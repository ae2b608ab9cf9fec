/*
 * Controls that display text, lines, a picture or progress, built on a shared template that turns
 * a changed value into a new size and a repaint. A setter of a painted value hands its member and
 * the new value to `Change`, which calls `Refresh` only when the two differ. `Refresh` adjusts the
 * size first if the control sizes itself, then invalidates it, and `Paint` later draws from the
 * members. Labels, bevels and images derive from `TGraphicControl`, static texts and progress bars
 * from `TCustomControl`.
 */
#pragma once

#include "platform/gui/controls/win_control.h"
#include "platform/gui/graphics/picture.h"

// Controls that only show something.

namespace qx {

/// Gives a control class `Change`, for the setters of what it paints.
template <class Base>
class Repainting : public Base {
protected:
    // `member` must be a field of this control that already holds a valid value, as the old value
    // is compared with the new one. Both arguments must have the same type, or `Value` cannot be
    // deduced.
    template <class Value>
    void Change(Value& member, Value value) {
        // The new value is stored before `Refresh` runs, so the size is worked out from it.
        // Setting an equal value stores it again but costs no repaint.
        if (std::exchange(member, value) != value) Refresh();
    }
    void TextChanged() override { Refresh(); }
    void FontChanged() override {
        // The base class handles the new font first, so that `Refresh` measures and paints with
        // everything it has updated.
        Base::FontChanged();
        Refresh();
    }
    // Also the way in for changes that do not pass through `Change`, such as a new text or font.
    void Refresh() {
        // The size comes before the repaint, so that the area marked for painting is the one the
        // control ends up with. `this->` is needed because the base class depends on a template
        // parameter.
        if (this->GetAutoSize()) this->AdjustSize();
        this->Invalidate();
    }
};

enum class TTextLayout { tlTop, tlCenter, tlBottom };
using enum TTextLayout;

/// With `AutoSize`, which is on at first, it fits its text; a right-justified one keeps its right side then.
class TLabel : public Repainting<TGraphicControl> {
    QX_CLASS(TLabel, TGraphicControl);

public:
    TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TAlignment value) { Change(alignment_, value); }
    TTextLayout GetLayout() const { return layout_; }
    void SetLayout(TTextLayout value) { Change(layout_, value); }
    /// Whether "&" marks an accelerator, which focuses `FocusControl`.
    bool GetShowAccelChar() const { return show_accel_char_; }
    void SetShowAccelChar(bool value) { Change(show_accel_char_, value); }
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool value) { Change(transparent_, value); }
    bool GetWordWrap() const { return word_wrap_; }
    void SetWordWrap(bool value) { Change(word_wrap_, value); }
    TWinControl* GetFocusControl() const { return focus_control_; }
    // Stored directly and not through `Change`, since nothing painted depends on it.
    void SetFocusControl(TWinControl* value) { focus_control_ = value; }

    static void Publish(Publisher<TLabel> published);

protected:
    void Create(TComponent* owner) override;
    void Paint() override;
    bool CanAutoSize(int& newWidth, int& newHeight) override;
    void TextChanged() override;
    bool DialogChar(char32_t character) override;

private:
    LongWord TextFlags() const;

    // The label does not own this control, and the weak reference does not keep it alive.
    Weak<TWinControl> focus_control_;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool show_accel_char_ = true;
    bool transparent_ = false;
    bool word_wrap_ = false;
};

enum class TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
using enum TStaticBorderStyle;

/// One line of text in a window, shown as it is, and shortened with "..." when it is too long.
class TStaticText : public Repainting<TCustomControl> {
    QX_CLASS(TStaticText, TCustomControl);

public:
    TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TAlignment value) { Change(alignment_, value); }
    TStaticBorderStyle GetBorderStyle() const { return border_style_; }
    void SetBorderStyle(TStaticBorderStyle value) { Change(border_style_, value); }

    static void Publish(Publisher<TStaticText> published);

protected:
    void Create(TComponent* owner) override;
    void Paint() override;
    bool CanAutoSize(int& newWidth, int& newHeight) override;

private:
    TAlignment alignment_ = taLeftJustify;
    TStaticBorderStyle border_style_ = sbsNone;
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
using enum TBevelShape;

enum class TBevelStyle { bsLowered, bsRaised };
using enum TBevelStyle;

/// Draws lines only: what lies behind it shows through.
class TBevel : public Repainting<TGraphicControl> {
    QX_CLASS(TBevel, TGraphicControl);

public:
    TBevelShape GetShape() const { return shape_; }
    void SetShape(TBevelShape value) { Change(shape_, value); }
    TBevelStyle GetStyle() const { return style_; }
    void SetStyle(TBevelStyle value) { Change(style_, value); }

    static void Publish(Publisher<TBevel> published);

protected:
    void Create(TComponent* owner) override;
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

class TImage : public Repainting<TGraphicControl> {
    QX_CLASS(TImage, TGraphicControl);

public:
    TPicture& GetPicture() const { return *picture_; }
    // Hands the value to the picture that the image already owns. The object itself stays, so a
    // reference from `GetPicture` remains good afterwards.
    void SetPicture(TPicture* value) { picture_->Assign(value); }
    bool GetCenter() const { return center_; }
    void SetCenter(bool value) { Change(center_, value); }
    bool GetStretch() const { return stretch_; }
    void SetStretch(bool value) { Change(stretch_, value); }

    static void Publish(Publisher<TImage> published);

protected:
    void Create(TComponent* owner) override;
    void Paint() override;
    bool CanAutoSize(int& newWidth, int& newHeight) override;

private:
    Owned<TPicture> picture_;
    bool center_ = false;
    bool stretch_ = false;
};

// Keeps `min_ <= position_ <= max_`. The setters of the limits pass both ends to `SetRange`
// together, so that no step in between has them crossed.
class TProgressBar : public Repainting<TCustomControl> {
    QX_CLASS(TProgressBar, TCustomControl);

public:
    /// A limit that passes the other takes it along. The position is kept between them.
    int GetMin() const { return min_; }
    // With a range of 0 to 100, `SetMin(150)` asks for 150 to 150, while `SetMin(20)` asks for 20
    // to 100.
    void SetMin(int value) { SetRange(value, std::max(max_, value)); }
    int GetMax() const { return max_; }
    // The mirror of `SetMin`: with a range of 0 to 100, `SetMax(-5)` asks for -5 to -5.
    void SetMax(int value) { SetRange(std::min(min_, value), value); }
    int GetPosition() const { return position_; }
    // `std::clamp` needs `min_ <= max_`. In a range of 0 to 100, 130 is stored as 100, and a bar
    // that already stands at 100 is then not painted again.
    void SetPosition(int value) { Change(position_, std::clamp(value, min_, max_)); }
    /// One bar in place of a row of blocks.
    bool GetSmooth() const { return smooth_; }
    void SetSmooth(bool value) { Change(smooth_, value); }

    static void Publish(Publisher<TProgressBar> published);

protected:
    void Create(TComponent* owner) override;
    void Paint() override;

private:
    // Expects `min <= max`, which both callers ensure with `std::max` or `std::min`.
    void SetRange(int min, int max);

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    bool smooth_ = false;
};

}  // namespace qx
