#pragma once

#include "controls/base/frames.h"
#include "controls/helpers/file_dropping.h"
#include "foundation/interfaces/geometry.h"
#include "foundation/queries.h"

namespace qx {

struct IQXGetFont : virtual IUnknown {
    static constexpr TGUID IID = "{186B3A87-C442-4785-B765-DDF9399CD063}"_guid;
    virtual TFont& GetFont() const = 0;
};

struct IQXGetSetFont : virtual IQXGetFont {
    static constexpr TGUID IID = "{7DE33606-56C0-4C08-B2F0-6851D948A02A}"_guid;
    virtual void SetFont(TFont* value) = 0;
};

/// Lets a control class answer for its colour, its font and the objects in its properties.
template <class Base>
class WithControlInterfaces
    : public Implements<Base, IQXGetPropertyIntf, IQXGetSetFont, IQXGetFont, IQXGetSetColor, IQXGetColor> {
public:
    TColor GetColor() const override { return Base::GetColor(); }
    TFont& GetFont() const override { return Base::GetFont(); }
    void SetColor(TColor value) override { Base::SetColor(value); }
    void SetFont(TFont* value) override { Base::SetFont(value); }
    HRESULT GetPropertyIntf(const std::string& propertyName, const IntfOut& intf) override {
        return QXGetPropertyIntf(this, propertyName, intf);
    }
};

/// The base of the library's opaque, self-painting controls: its canvas follows its colour and font.
template <class Base>
class PaintedControlBase : public WithControlInterfaces<Base> {
protected:
    void Create(TComponent* owner) override {
        Base::Create(owner);
        this->ControlStyle.Include(csOpaque);
    }
    void ColorChanged() override {
        Base::ColorChanged();
        this->GetCanvas().Brush.Color = this->GetColor();
    }
    void FontChanged() override {
        Base::FontChanged();
        this->GetCanvas().SetFont(this->GetFont());
    }
};

/// Counts the help context of a `TQXWindowlessControl` as linked only while it is the action's.
class TQXControlActionLink : public TControlActionLink {
    QX_CLASS(TQXControlActionLink, TControlActionLink);

public:
    bool IsHelpContextLinked() const override;
};

/// A control without a window, in a frame.
class TQXWindowlessControl : public PaintedControlBase<TGraphicControl> {
    QX_CLASS(TQXWindowlessControl, TGraphicControl);

public:
    /// Null when `FrameClass` answers none.
    virtual TQXControlFrameProperties* GetFrame() const { return frame_; }
    virtual void SetFrame(TQXControlFrameProperties* value);
    /// Whether this class leaves room for the frame, and paints it.
    bool GetAutoFrame() const { return auto_frame_; }
    void SetAutoFrame(bool value) { auto_frame_ = value; }
    THelpContext GetHelpContext() const { return help_context_; }
    void SetHelpContext(THelpContext value) { help_context_ = value; }
    bool IsHelpContextStored() const { return !GetActionLink() || !GetActionLink()->IsHelpContextLinked(); }

    /// With `AutoFrame`, what lies inside the frame.
    TRect GetClientRect() const override;

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    virtual TQXControlFrameClass FrameClass() const { return Class<TQXControlFrameProperties>(); }
    void Paint() override;
    /// What is painted afterwards stays inside the frame.
    virtual void DrawFrame(TQXControlFrameProperties* frame);
    ClassOf<TControlActionLink> GetActionLinkClass() const override { return Class<TQXControlActionLink>(); }
    void ActionChange(TObject& sender, bool checkDefaults) override;

private:
    Owned<TQXControlFrameProperties> frame_;
    THelpContext help_context_ = 0;
    bool auto_frame_ = true;
};

/// A windowed control, at first with a sunken edge of one pixel, that can take dropped files.
class TQXWinControl : public PaintedControlBase<TCustomControl> {
    QX_CLASS(TQXWinControl, TCustomControl);

public:
    bool GetAcceptDroppedFiles() const { return accept_dropped_files_; }
    void SetAcceptDroppedFiles(bool value);

    TQXFilesDroppedEvent OnFilesDropped;

protected:
    void Create(TComponent* owner) override;
    void CreateWnd() override;
    void EraseBackground(HDC) override {}
    void Paint() override;
    void FilesDropped(const std::vector<std::string>& fileNames) override;

private:
    bool accept_dropped_files_ = false;
};

/// A `TQXWinControl` whose bevels are set through a frame object.
class TQXFramedWinControl : public TQXWinControl {
    QX_CLASS(TQXFramedWinControl, TQXWinControl);

public:
    /// Null when `FrameClass` answers none.
    virtual TQXControlFrameProperties* GetFrame() const { return frame_; }
    virtual void SetFrame(TQXControlFrameProperties* value);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    virtual TQXControlFrameClass FrameClass() const { return Class<TQX3DSunkenFrameProperties>(); }

private:
    Owned<TQXControlFrameProperties> frame_;
};

}  // namespace qx
