#pragma once

#include "controls/base/about_property.h"
#include "controls/helpers/drawing.h"
#include "platform/gui/controls/win_control.h"

namespace qx {

enum class TQXGripSizeAppearance { sgaLines, sgaDots };
using enum TQXGripSizeAppearance;

/// Sits in the bottom-right corner of its parent. Dragging it resizes the top-level window.
class TQXSizeGrip : public TGraphicControl {
    QX_CLASS(TQXSizeGrip, TGraphicControl);

public:
    TQXGripSizeAppearance GetAppearance() const { return appearance_; }
    void SetAppearance(TQXGripSizeAppearance value);
    std::string GetAbout() const { return QXBaseAboutCaption(); }
    /// With a parent, only the size counts.
    void SetBounds(int left, int top, int width, int height) override;

    static void Publish(Publisher<TQXSizeGrip> published);

protected:
    void Create(TComponent* owner) override;
    void Paint() override;
    virtual void PaintLines();
    virtual void PaintDots();
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void CaptureLost() override { drag_start_.reset(); }

private:
    TWinControl* TopLevelParent() const;

    std::optional<TPoint> drag_start_;  // On the screen.
    TSize start_size_;
    TQXGripSizeAppearance appearance_ = sgaLines;
};

}  // namespace qx
