#pragma once

#include <string>

#include "platform/gui/controls/action.h"
#include "platform/gui/desktop/cursors.h"
#include "platform/gui/graphics/canvas.h"
#include "platform/gui/input.h"
#include "platform/gui/messages.h"
#include "platform/rtl/component.h"

namespace qx {

class TControl;
class TForm;
class TPopupMenu;
class TWinControl;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;

enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
using enum TAnchorKind;
using TAnchors = Set<TAnchorKind>;

enum class TControlStyleFlag {
    csCaptureMouse,  ///< It gets all mouse events from a press to the release.
    csClickEvents,   ///< A press and release make it `Click`.
    csDoubleClicks,  ///< Without this, a double click is two clicks.
    csSetCaption,    ///< Its caption follows its name.
    // The rest describe a control to whoever asks.
    csAcceptsControls,
    csOpaque,
    csFramed,
    csReplicatable,
    csNoDesignVisible,
    csDisplayDragImage,
    csReflector,
};
using enum TControlStyleFlag;
using TControlStyle = Set<TControlStyleFlag>;

enum class TControlStateFlag {
    csClicked,      ///< The left button went down on it, and is still down.
    csCustomPaint,  ///< `PaintWindow` runs after Qt's widget has painted itself.
    csPaintCopy,
};
using enum TControlStateFlag;
using TControlState = Set<TControlStateFlag>;

enum class TDragMode { dmManual, dmAutomatic };
using enum TDragMode;

/// The direction of a control's layout; `bdRightToLeft` also mirrors the alignment of its text. The characters of a
/// text are ordered by their own directions, as the desktop's bidirectional rules have it, in every mode.
enum class TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
using enum TBiDiMode;

using TMouseEvent = Event<void(TObject& sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = Event<void(TObject& sender, TShiftState shift, int x, int y)>;
using TContextPopupEvent = Event<void(TObject& sender, TPoint position, bool& handled)>;
using TCanResizeEvent = Event<void(TObject& sender, int& newWidth, int& newHeight, bool& resize)>;
using TConstrainedResizeEvent =
    Event<void(TObject& sender, int& minWidth, int& minHeight, int& maxWidth, int& maxHeight)>;
using TDragOverEvent = Event<void(TObject& sender, TObject& source, int x, int y, bool& accept)>;
using TDragDropEvent = Event<void(TObject& sender, TObject& source, int x, int y)>;
using TEndDragEvent = Event<void(TObject& sender, TObject* target, int x, int y)>;

/// Limits to a control's size; 0 is none.
class TSizeConstraints : public TPersistent {
    QX_CLASS(TSizeConstraints, TPersistent);

public:
    int GetMinWidth() const { return min_.cx; }
    void SetMinWidth(int value) { Change(min_.cx, value); }
    int GetMinHeight() const { return min_.cy; }
    void SetMinHeight(int value) { Change(min_.cy, value); }
    int GetMaxWidth() const { return max_.cx; }
    void SetMaxWidth(int value) { Change(max_.cx, value); }
    int GetMaxHeight() const { return max_.cy; }
    void SetMaxHeight(int value) { Change(max_.cy, value); }

    static void Publish(Publisher<TSizeConstraints> published);

protected:
    void Create(TControl& control) { control_ = &control; }

private:
    void Change(int& limit, int value);

    TControl* control_ = nullptr;
    TSize min_;
    TSize max_;
};

class TControlActionLink : public ActionLinkTo<TControl> {
    QX_CLASS(TControlActionLink, TActionLink);
};

/// Something visible that takes the mouse. It is painted by its parent unless it is a `TWinControl`.
/// An exception from any handler or override that an event runs goes to `Application().HandleException`.
class TControl : public TComponent {
    QX_CLASS(TControl, TComponent);

public:
    TWinControl* GetParent() const { return parent_; }
    /// The parent shows the control, and frees it with itself.
    virtual void SetParent(TWinControl* value);
    /// The form that the control is, or lies on; null when there is none.
    TForm* GetParentForm() const;
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void SetName(const std::string& value) override;

    // Place and size, in the parent's client area.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect GetBoundsRect() const { return bounds_; }
    void SetBoundsRect(const TRect& rect) { SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height()); }
    int GetLeft() const { return bounds_.Left; }
    void SetLeft(int value) { SetBounds(value, GetTop(), GetWidth(), GetHeight()); }
    int GetTop() const { return bounds_.Top; }
    void SetTop(int value) { SetBounds(GetLeft(), value, GetWidth(), GetHeight()); }
    int GetWidth() const { return bounds_.Width(); }
    void SetWidth(int value) { SetBounds(GetLeft(), GetTop(), value, GetHeight()); }
    int GetHeight() const { return bounds_.Height(); }
    void SetHeight(int value) { SetBounds(GetLeft(), GetTop(), GetWidth(), value); }

    virtual TRect GetClientRect() const { return {0, 0, GetWidth(), GetHeight()}; }
    int GetClientWidth() const { return GetClientRect().Right; }
    /// Sizes the control around a client area of that width, also while it is still smaller than its own frame.
    void SetClientWidth(int value) { SetWidth(GetClientFrame().cx + value); }
    int GetClientHeight() const { return GetClientRect().Bottom; }
    void SetClientHeight(int value) { SetHeight(GetClientFrame().cy + value); }
    /// On the screen.
    virtual TPoint GetClientOrigin() const;
    TPoint ClientToScreen(TPoint point) const { return point + GetClientOrigin(); }
    TPoint ScreenToClient(TPoint point) const { return point - GetClientOrigin(); }

    /// Controls of one alignment line up by their position. One that is still at (0, 0) goes behind the others.
    TAlign GetAlign() const { return align_; }
    void SetAlign(TAlign value);
    TAnchors GetAnchors() const { return anchors_; }
    void SetAnchors(TAnchors value);
    TSizeConstraints& GetConstraints() const { return *constraints_; }
    bool GetAutoSize() const { return auto_size_; }
    void SetAutoSize(bool value);
    /// Applies `CanAutoSize` and the constraints again.
    void AdjustSize();

    bool GetVisible() const { return visible_; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool value);
    /// Caption and text are two names for one thing.
    virtual std::string GetText() const { return text_; }
    virtual void SetText(const std::string& value);
    std::string GetCaption() const { return GetText(); }
    void SetCaption(const std::string& value) { SetText(value); }

    // Colour, font and `ShowHint` follow the parent's until they are set.
    TColor GetColor() const { return color_; }
    void SetColor(TColor value);
    bool GetParentColor() const { return parent_color_; }
    void SetParentColor(bool value);
    TFont& GetFont() const { return *font_; }
    void SetFont(TFont* value) { font_->Assign(value); }
    bool GetParentFont() const { return parent_font_; }
    void SetParentFont(bool value);
    bool GetShowHint() const { return parent_show_hint_ && parent_ ? ParentControl()->GetShowHint() : show_hint_; }
    void SetShowHint(bool value);
    bool GetParentShowHint() const { return parent_show_hint_; }
    void SetParentShowHint(bool value) { parent_show_hint_ = value; }
    // The reading order follows the parent's too.
    TBiDiMode GetBiDiMode() const { return bidi_mode_; }
    void SetBiDiMode(TBiDiMode value);
    bool GetParentBiDiMode() const { return parent_bidi_mode_; }
    void SetParentBiDiMode(bool value);
    bool UseRightToLeftReading() const { return bidi_mode_ != bdLeftToRight; }
    bool UseRightToLeftAlignment() const { return bidi_mode_ == bdRightToLeft; }

    std::string GetHint() const { return hint_; }
    void SetHint(const std::string& value) { hint_ = value; }
    TCursor GetCursor() const { return cursor_; }
    void SetCursor(TCursor value) { cursor_ = value; }
    virtual TPopupMenu* GetPopupMenu() const;
    void SetPopupMenu(TPopupMenu* value);
    TAction* GetAction() const { return action_link_ ? action_link_->GetAction() : nullptr; }
    void SetAction(TAction* value);

    TControlStyle ControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState ControlState;

    /// Has it painted soon.
    virtual void Invalidate();
    /// Paints it now.
    virtual void Repaint();
    /// Runs `OnClick`, or else the action.
    virtual void Click();
    /// Sends the control a numbered message, and answers its result.
    std::intptr_t Perform(LongWord message, std::intptr_t wParam = 0, std::intptr_t lParam = 0);

    /// Whether all mouse events go to this control.
    bool GetMouseCapture() const;
    void SetMouseCapture(bool value);

    /// With `dmAutomatic`, a press starts a drag in place of a click.
    TDragMode GetDragMode() const { return drag_mode_; }
    void SetDragMode(TDragMode value) { drag_mode_ = value; }
    TCursor GetDragCursor() const { return drag_cursor_; }
    void SetDragCursor(TCursor value) { drag_cursor_ = value; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TContextPopupEvent OnContextPopup;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;
    TNotifyEvent OnStartDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    /// Kept for form files: controls do not dock, so these two never run.
    TNotifyEvent OnStartDock;
    TEndDragEvent OnEndDock;

    /// Publishes all of the above but `Caption`, `Text` and `AutoSize`.
    static void Publish(Publisher<TControl> published);

protected:
    friend class Mouse;
    friend class TForm;
    friend class TWinControl;

    void Create(TComponent* owner) override;
    void Destroy() override;
    void Loaded() override;
    /// How much wider and higher the control is than its client area. The client rectangle stops at empty, so a
    /// control that is smaller than its frame tells the frame only here.
    virtual TSize GetClientFrame() const { return {GetWidth() - GetClientWidth(), GetHeight() - GetClientHeight()}; }

    /// Paints the control on `dc`, whose origin and clipping are those of its client area.
    virtual void PaintWindow(HDC /*dc*/) {}
    virtual void WndProc(TMessage& /*message*/) {}

    /// With `AutoSize` set, may change a size that is about to be taken; answers whether to use it.
    virtual bool CanAutoSize(int& /*newWidth*/, int& /*newHeight*/) { return false; }
    /// Takes the bounds as they are, and tells the parent.
    void UpdateBounds(const TRect& bounds);
    virtual void BoundsChanged() {}
    virtual void Resize() { OnResize(*this); }

    // Each runs after the change. An override calls the inherited one.
    virtual void ColorChanged() { Invalidate(); }
    virtual void FontChanged() { Invalidate(); }
    virtual void BiDiModeChanged() { Invalidate(); }
    virtual void TextChanged() {}
    virtual void EnabledChanged() { Invalidate(); }
    virtual void VisibleChanged() {}

    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void DblClick() { OnDblClick(*this); }
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    /// The capture was taken away before the release, by a menu or a dialog for example.
    virtual void CaptureLost() {}
    /// Runs `OnContextPopup` and the popup menu. False leaves the request to the parent.
    virtual bool DoContextPopup(TPoint position);
    /// An accelerator was typed somewhere on the form. True when it was this control's.
    virtual bool DialogChar(char32_t /*character*/) { return false; }

    TControlActionLink* GetActionLink() const { return GetAction() ? action_link_.get() : nullptr; }
    virtual ClassOf<TControlActionLink> GetActionLinkClass() const { return Class<TControlActionLink>(); }
    /// Takes over the values of a new action; with `checkDefaults`, only those that the control has not set.
    virtual void ActionChange(TObject& sender, bool checkDefaults);

private:
    const TControl* ParentControl() const;
    void FollowParent();
    void RequestAlign();
    void RememberPlace();
    TRect AnchoredBounds() const;
    TSize Constrained(TSize size);

    TWinControl* parent_ = nullptr;
    TRect bounds_;
    // Where the control was last put, and how large its parent was then: what its anchors keep.
    TRect placed_bounds_;
    TSize placed_parent_size_;
    Owned<TSizeConstraints> constraints_;
    Owned<TFont> font_;
    Owned<TControlActionLink> action_link_;
    Weak<TComponent> popup_menu_;
    std::string text_;
    std::string hint_;
    TColor color_ = clWindow;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    TDragMode drag_mode_ = dmManual;
    TBiDiMode bidi_mode_ = bdLeftToRight;
    TCursor cursor_ = crDefault;
    TCursor drag_cursor_ = crDrag;
    bool visible_ = true;
    bool enabled_ = true;
    bool auto_size_ = false;
    bool show_hint_ = false;
    bool parent_color_ = true;
    bool parent_font_ = true;
    bool parent_show_hint_ = true;
    bool parent_bidi_mode_ = true;
    bool being_aligned_ = false;
    bool lined_up_ = false;
};

/// Lets a control's canvas draw on a device context until the end of the block.
class [[nodiscard]] CanvasBinding {
public:
    CanvasBinding(TCanvas& canvas, HDC dc) : canvas_(&canvas) { canvas.SetHandle(dc); }
    CanvasBinding(const CanvasBinding&) = delete;
    CanvasBinding& operator=(const CanvasBinding&) = delete;
    ~CanvasBinding() {
        if (canvas_) canvas_->SetHandle(nullptr);
    }

private:
    Weak<TCanvas> canvas_;
};

/// Gives a control class a canvas and a `Paint` to override.
template <class Base>
class WithCanvas : public Base {
public:
    /// Draws only during `Paint`, but measures text at any time.
    TCanvas& GetCanvas() const { return *canvas_; }

protected:
    virtual void Paint() {}

    void PaintWindow(HDC dc) override {
        Base::PaintWindow(dc);
        const CanvasBinding binding(*canvas_, dc);
        Paint();
    }

private:
    Owned<TCanvas> canvas_ = New<TCanvas>();
};

/// A control without a window or the keyboard, which paints itself.
class TGraphicControl : public WithCanvas<TControl> {
    QX_CLASS(TGraphicControl, TControl);
};

}  // namespace qx
