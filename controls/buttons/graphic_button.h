#pragma once

#include "controls/base/about_property.h"
#include "controls/base/control_bases.h"
#include "controls/buttons/button_face.h"
#include "foundation/system/timer.h"

namespace qx {

/// A windowless control that can be pressed. Descendants paint its frames.
class TQXGraphicBtnBase : public WithMouseState<TQXWindowlessControl> {
    QX_CLASS(TQXGraphicBtnBase, TQXWindowlessControl);

public:
    /// Gets the focus when the button is pressed.
    TWinControl* GetFocusControl() const { return focus_control_; }
    void SetFocusControl(TWinControl* value);

    static void Publish(Publisher<TQXGraphicBtnBase> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void Notification(TComponent* component, TOperation operation) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    /// The frame of the pressed button.
    TQXControlFrameProperties& GetDownFrame() const { return *down_frame_; }

private:
    Owned<TQXControlFrameProperties> down_frame_;
    Weak<TWinControl> focus_control_;
};

/// Carries an action's image to any client with `IQXGetSetImageIndex`, and its `Checked` to a graphic button's `Down`.
class TQXGraphicBtnActionLink : public TQXControlActionLink {
    QX_CLASS(TQXGraphicBtnActionLink, TQXControlActionLink);

public:
    bool IsImageIndexLinked() const override;
    void SetImageIndex(TImageIndex value) override;
    void SetChecked(bool value) override;
};

/// A flat tool button.
class TQXCustomGraphicBtn : public WithButtonFace<TQXGraphicBtnBase> {
    QX_CLASS(TQXCustomGraphicBtn, TQXGraphicBtnBase);

public:
    /// Latches the button. A click does not change it.
    bool GetDown() const { return down_; }
    void SetDown(bool value);
    /// Latched, or pressed with the mouse over it.
    bool IsDown() const { return down_ || (IsClicked() && IsHot()); }
    TColor GetDownBkgndColor() const { return down_bkgnd_color_; }
    void SetDownBkgndColor(TColor value);
    /// Whether the raised frame shows only under the mouse.
    bool GetHooverFramed() const { return hoover_framed_; }
    void SetHooverFramed(bool value);
    /// Unless one of the two is 0, a held button clicks after the first, and then again and again after the second.
    /// In milliseconds.
    int GetInitialDelay() const { return initial_delay_; }
    void SetInitialDelay(int value) { initial_delay_ = value; }
    int GetRepeatDelay() const { return repeat_delay_; }
    void SetRepeatDelay(int value) { repeat_delay_ = value; }

    void Click() override;

protected:
    static constexpr TColor kDefaultDownColor = 0xF8F8F8;

    void Create(TComponent* owner) override;
    void Destroy() override;
    void Loaded() override;
    TQXControlFrameClass FrameClass() const override { return Class<TQXInnerRaisedFrameProperties>(); }
    ClassOf<TControlActionLink> GetActionLinkClass() const override { return Class<TQXGraphicBtnActionLink>(); }
    void ActionChange(TObject& sender, bool checkDefaults) override;
    void Paint() override;
    /// False until the parent has its handle.
    bool CanAutoSize(int& newWidth, int& newHeight) override;
    void TextChanged() override { OnLayoutChanged(); }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void CaptureLost() override;

private:
    void PaintPressedLook();
    void Repeat(TObject& sender);
    void EndPress();

    Owned<TQXTimer> repeat_timer_;
    TColor down_bkgnd_color_ = kDefaultDownColor;
    int initial_delay_ = 0;
    int repeat_delay_ = 0;
    bool down_ = false;
    bool hoover_framed_ = false;
};

class TQXGraphicButton : public TQXCustomGraphicBtn {
    QX_CLASS(TQXGraphicButton, TQXCustomGraphicBtn);

public:
    std::string GetAbout() const { return QXBaseAboutCaption(); }

    static void Publish(Publisher<TQXGraphicButton> published);
};

}  // namespace qx
