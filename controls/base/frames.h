#pragma once

#include "foundation/interfaced_object.h"
#include "platform/gui/controls/win_control.h"

namespace qx {

struct IQXGetControl : virtual IUnknown {
    static constexpr TGUID IID = "{DE76BD66-8F26-4870-B24D-14BE5E1ED9AA}"_guid;
    virtual TControl* GetControl() const = 0;
};

struct IQXGetSetControl : virtual IQXGetControl {
    static constexpr TGUID IID = "{B4A40958-3E2D-45FE-A508-7332A690A1B2}"_guid;
    virtual void SetControl(TControl* value) = 0;
};

/// The six values that describe the bevelled edge around a control.
struct IQXControlFrameProperties : virtual IUnknown {
    static constexpr TGUID IID = "{6151DC49-DF0A-40CA-9B20-51D4F0DA3B3D}"_guid;

    virtual TBevelKind GetFrameKind() const = 0;
    virtual TBevelCut GetInnerFrame() const = 0;
    virtual TBevelCut GetOuterFrame() const = 0;
    virtual TBevelEdges GetFramedEdges() const = 0;
    /// Kept free on all four sides, outside the edge.
    virtual TBorderWidth GetAdditionalSpace() const = 0;
    virtual bool GetFrameLook3D() const = 0;
    virtual void SetFrameKind(TBevelKind value) = 0;
    virtual void SetInnerFrame(TBevelCut value) = 0;
    virtual void SetOuterFrame(TBevelCut value) = 0;
    virtual void SetFramedEdges(TBevelEdges value) = 0;
    virtual void SetAdditionalSpace(TBorderWidth value) = 0;
    virtual void SetFrameLook3D(bool value) = 0;
};

/// Does nothing when either is null.
void QXAssignFrameProperties(const IQXControlFrameProperties* source, IQXControlFrameProperties* dest);

/// Keeps the values of a frame. It lives as long as its references.
class TQXControlFrameImpl
    : public Implements<TQXInterfacedObject, IQXGetControl, IQXGetSetControl, IQXControlFrameProperties> {
    QX_CLASS(TQXControlFrameImpl, TQXInterfacedObject);

public:
    TControl* GetControl() const override { return control_; }
    void SetControl(TControl* value) override { control_ = value; }

    TNotifyEvent OnChange;

protected:
    void Create(TControl* control);
    virtual void Changed() { OnChange(*this); }

private:
    Weak<TControl> control_;
};

/// Keeps them itself, and has its control repainted when one changes.
class TQXWindowlessControlFrameProperties : public TQXControlFrameImpl {
    QX_CLASS(TQXWindowlessControlFrameProperties, TQXControlFrameImpl);

public:
    TBevelKind GetFrameKind() const override { return edge_.Kind; }
    TBevelCut GetInnerFrame() const override { return edge_.Inner; }
    TBevelCut GetOuterFrame() const override { return edge_.Outer; }
    TBevelEdges GetFramedEdges() const override { return edge_.Edges; }
    TBorderWidth GetAdditionalSpace() const override { return edge_.Space; }
    bool GetFrameLook3D() const override { return edge_.Look3D; }
    void SetFrameKind(TBevelKind value) override { Change(edge_.Kind, value); }
    void SetInnerFrame(TBevelCut value) override { Change(edge_.Inner, value); }
    void SetOuterFrame(TBevelCut value) override { Change(edge_.Outer, value); }
    void SetFramedEdges(TBevelEdges value) override { Change(edge_.Edges, value); }
    void SetAdditionalSpace(TBorderWidth value) override { Change(edge_.Space, std::clamp(value, 0, 0x7FFF)); }
    void SetFrameLook3D(bool value) override { Change(edge_.Look3D, value); }

protected:
    void Changed() override;

private:
    template <class Value>
    void Change(Value& member, Value value) {
        if (std::exchange(member, value) != value) Changed();
    }

    BevelledEdge edge_{.Kind = bkTile, .Inner = bvNone};
};

/// Answers `IQXControlFrameProperties`, which `Base` lists, with the bevels of a windowed control.
template <class Base>
class FrameOnBevels : public Base {
public:
    TBevelKind GetFrameKind() const override { return BevelledControl().GetBevelKind(); }
    TBevelCut GetInnerFrame() const override { return BevelledControl().GetBevelInner(); }
    TBevelCut GetOuterFrame() const override { return BevelledControl().GetBevelOuter(); }
    TBevelEdges GetFramedEdges() const override { return BevelledControl().GetBevelEdges(); }
    TBorderWidth GetAdditionalSpace() const override { return BevelledControl().GetBorderWidth(); }
    bool GetFrameLook3D() const override { return BevelledControl().GetCtl3D(); }
    void SetFrameKind(TBevelKind value) override { Write(&TWinControl::SetBevelKind, value); }
    void SetInnerFrame(TBevelCut value) override { Write(&TWinControl::SetBevelInner, value); }
    void SetOuterFrame(TBevelCut value) override { Write(&TWinControl::SetBevelOuter, value); }
    void SetFramedEdges(TBevelEdges value) override { Write(&TWinControl::SetBevelEdges, value); }
    void SetAdditionalSpace(TBorderWidth value) override { Write(&TWinControl::SetBorderWidth, value); }
    void SetFrameLook3D(bool value) override { Write(&TWinControl::SetCtl3D, value); }

protected:
    virtual TWinControl& BevelledControl() const = 0;
    virtual void BevelWritten() {}

private:
    template <class Value>
    void Write(void (TWinControl::*setter)(Value), Value value) {
        (BevelledControl().*setter)(value);
        BevelWritten();
    }
};

/// Keeps them in its control, which must be a `TQXWinControl`; otherwise each access throws EInvalidCast.
class TQXWinControlFrameProperties : public FrameOnBevels<TQXControlFrameImpl> {
    QX_CLASS(TQXWinControlFrameProperties, TQXControlFrameImpl);

protected:
    TWinControl& BevelledControl() const override;
    void BevelWritten() override { Changed(); }
};

/// The `Frame` property of a control. At first it is a sunken edge of one pixel; descendants are other presets.
class TQXControlFrameProperties : public Implements<TQXInterfacedPersistent, IQXControlFrameProperties> {
    QX_CLASS(TQXControlFrameProperties, TQXInterfacedPersistent);

public:
    TBevelKind GetFrameKind() const override { return impl_->GetFrameKind(); }
    TBevelCut GetInnerFrame() const override { return impl_->GetInnerFrame(); }
    TBevelCut GetOuterFrame() const override { return impl_->GetOuterFrame(); }
    TBevelEdges GetFramedEdges() const override { return impl_->GetFramedEdges(); }
    TBorderWidth GetAdditionalSpace() const override { return impl_->GetAdditionalSpace(); }
    bool GetFrameLook3D() const override { return impl_->GetFrameLook3D(); }
    void SetFrameKind(TBevelKind value) override { impl_->SetFrameKind(value); }
    void SetInnerFrame(TBevelCut value) override { impl_->SetInnerFrame(value); }
    void SetOuterFrame(TBevelCut value) override { impl_->SetOuterFrame(value); }
    void SetFramedEdges(TBevelEdges value) override { impl_->SetFramedEdges(value); }
    void SetAdditionalSpace(TBorderWidth value) override { impl_->SetAdditionalSpace(value); }
    void SetFrameLook3D(bool value) override { impl_->SetFrameLook3D(value); }

    /// What keeps the values.
    IQXControlFrameProperties* GetFrameImpl() const { return impl_; }
    /// Chooses that for the control, which may be null, and gives it the preset's values.
    virtual void SetFramedControl(TControl* control);
    virtual void SetRepaintControl(TControl* control);

    /// What the frame and its space leave of the rectangle.
    virtual TRect AdjustClientRect(const TRect& rect) const { return Edge().Inside(rect); }
    /// How much they take across, and how much down.
    virtual TPoint Extend() const;
    /// Draws the bevels that are set, even for `bkNone`. These two do nothing for a null device context.
    virtual void DrawFrame(HDC dc, const TRect& rect) const;
    virtual void AdjustClipRegion(HDC dc, const TRect& rect) const;
    virtual void AssignDefaultValues();
    int EdgeWidth() const { return Edge().Width(); }

    /// Takes another frame, or the bevels of a `TQXWinControl`.
    void Assign(TPersistent* source) override;

    static void Publish(Publisher<TQXControlFrameProperties> published);

protected:
    /// Without a `repaintControl`, the framed one is repainted.
    virtual void Create(TControl* framedControl, TControl* repaintControl);

private:
    BevelledEdge Edge() const;

    Ref<IQXControlFrameProperties> impl_;
};

using TQXControlFrameClass = ClassOf<TQXControlFrameProperties>;

class TQXNoFrameProperties : public TQXControlFrameProperties {
    QX_CLASS(TQXNoFrameProperties, TQXControlFrameProperties);

public:
    void AssignDefaultValues() override;
    static void Publish(Publisher<TQXNoFrameProperties> published);
};

/// Sunken, two pixels wide.
class TQX3DSunkenFrameProperties : public TQXControlFrameProperties {
    QX_CLASS(TQX3DSunkenFrameProperties, TQXControlFrameProperties);

public:
    void AssignDefaultValues() override;
    static void Publish(Publisher<TQX3DSunkenFrameProperties> published);
};

/// Raised, one pixel wide.
class TQXInnerRaisedFrameProperties : public TQXControlFrameProperties {
    QX_CLASS(TQXInnerRaisedFrameProperties, TQXControlFrameProperties);

public:
    void AssignDefaultValues() override;
    static void Publish(Publisher<TQXInnerRaisedFrameProperties> published);
};

/// Raised, two pixels wide.
class TQX3DRaisedFrameProperties : public TQXInnerRaisedFrameProperties {
    QX_CLASS(TQX3DRaisedFrameProperties, TQXInnerRaisedFrameProperties);

public:
    void AssignDefaultValues() override;
    static void Publish(Publisher<TQX3DRaisedFrameProperties> published);
};

/// Gives any windowed control class a sunken `Frame`, kept in its own bevels, in place of its border. The descendant
/// publishes it.
template <class Base>
class WithSunkenFrame : public FrameOnBevels<Implements<Base, IQXControlFrameProperties>> {
public:
    TQXControlFrameProperties* GetFrame() const { return frame_; }
    void SetFrame(TQXControlFrameProperties* value) { frame_->Assign(value); }

protected:
    void Create(TComponent* owner) override {
        Base::Create(owner);
        frame_ = New<TQX3DSunkenFrameProperties>(this, nullptr);
    }
    void Destroy() override {
        frame_ = nullptr;
        Base::Destroy();
    }
    void CreateParams(TCreateParams& params) const override {
        Base::CreateParams(params);
        params.Border = params.ClientEdge = false;
    }
    TWinControl& BevelledControl() const final { return const_cast<WithSunkenFrame&>(*this); }

private:
    Owned<TQXControlFrameProperties> frame_;
};

}  // namespace qx
