#pragma once

#include "platform/gui/widgets/displays.h"

namespace qx {

/// A bevelled area with a caption in its middle.
class TPanel : public Repainting<TCustomControl> {
    QX_CLASS(TPanel, TCustomControl);

public:
    TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TAlignment value) { Change(alignment_, value); }

    static void Publish(Publisher<TPanel> published);

protected:
    void Create(TComponent* owner) override;
    void Paint() override;

private:
    TAlignment alignment_ = taCenter;
};

class TGroupBox : public Repainting<TCustomControl> {
    QX_CLASS(TGroupBox, TCustomControl);

public:
    static void Publish(Publisher<TGroupBox> published);

protected:
    void Create(TComponent* owner) override;
    void Paint() override;
    void AdjustClientRect(TRect& rect) const override;

private:
    int CaptionHeight() const;
};

/// Shows scroll bars while its children do not fit. Scrolling changes their positions. Children that are aligned, or
/// anchored to the far side, take no part.
class TScrollBox : public TBorderedControl {
    QX_CLASS(TScrollBox, TBorderedControl);

public:
    void ScrollTo(TScrollBarKind bar, int position);

    static void Publish(Publisher<TScrollBox> published);

protected:
    void Create(TComponent* owner) override;
    void BoundsChanged() override;
    void ChildBoundsChanged() override { UpdateScrollBars(); }
    void FocusChanged() override;
    void Scroll(TScrollBarKind bar, TScrollCode code, int position) override;

private:
    void UpdateScrollBars();
    void SetRange(TScrollBarKind bar, TScrollInfo info);

    bool scrolling_ = false;
};

/// Dragging it resizes the control that lies next to it, on the side to which both are aligned.
class TSplitter : public TGraphicControl {
    QX_CLASS(TSplitter, TGraphicControl);

public:
    /// What is left of the controls on both sides, at least.
    int GetMinSize() const { return min_size_; }
    void SetMinSize(int value) { min_size_ = std::max(value, 1); }

    /// The user has dragged it, and the control beside it has its new size.
    TNotifyEvent OnMoved;

    static void Publish(Publisher<TSplitter> published);

protected:
    void Create(TComponent* owner) override;
    void MouseEnter() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

private:
    bool IsUpright() const { return GetAlign() == alLeft || GetAlign() == alRight; }
    int Extent(const TControl& control) const { return IsUpright() ? control.GetWidth() : control.GetHeight(); }

    Weak<TControl> resized_;
    TPoint start_;
    int start_size_ = 0;
    int largest_size_ = 0;
    int min_size_ = 30;
};

}  // namespace qx
