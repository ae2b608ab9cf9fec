#pragma once

#include "controls/base/about_property.h"
#include "controls/buttons/button_face.h"
#include "platform/gui/widgets/buttons.h"

namespace qx {

/// A push button that paints an image, its caption and a drop-down part on the face of a plain one.
class TQXCustomBtn : public WithButtonFace<WithMouseState<WithCanvas<TButton>>> {
    QX_CLASS(TQXCustomBtn, TButton);

public:
    /// The caption is kept here, and the plain button's stays empty. A new one does not resize the button.
    std::string GetText() const override { return caption_; }
    void SetText(const std::string& value) override;
    void SetName(const std::string& value) override;
    void Click() override;

protected:
    void Create(TComponent* owner) override;
    void Paint() override;
    bool CanAutoSize(int& newWidth, int& newHeight) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void LostFocus() override;
    void FocusChanged() override;

private:
    std::string caption_;
};

class TQXButton : public TQXCustomBtn {
    QX_CLASS(TQXButton, TQXCustomBtn);

public:
    std::string GetAbout() const { return QXBaseAboutCaption(); }

    static void Publish(Publisher<TQXButton> published);
};

}  // namespace qx
