#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/controls/control.h"
#include "platform/gui/graphics/drawing.h"
#include "platform/rtl/enum_array.h"

class QWidget;

namespace qx {

class Peer;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using enum TFormBorderStyle;
/// `bsNone` or `bsSingle`.
using TBorderStyle = TFormBorderStyle;

/// What kind of window a control has.
struct TCreateParams {
    /// A sunken edge of two pixels; without `Ctl3D`, a line.
    bool ClientEdge = false;
    /// A line, where there is no client edge.
    bool Border = false;
    /// It floats at screen coordinates above its form, and never takes the keyboard: a drop-down list.
    bool Popup = false;
    /// Whether a form has its title bar.
    bool Caption = true;
};

enum class TScrollBarKind { sbHorizontal, sbVertical };
using enum TScrollBarKind;

/// Up is also left, and down right. `scTrack` comes while the thumb is dragged, `scPosition` when it is let go.
enum class TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom };
using enum TScrollCode;

/// The thumb covers `Page` of the positions from `Min` to `Max`. A bar shows only when there is more than that.
struct TScrollInfo {
    int Min = 0;
    int Max = 0;
    int Page = 0;
    int Pos = 0;

    int LastPos() const { return std::max(Min, Max - std::max(Page - 1, 0)); }
    bool IsShown() const { return LastPos() > Min; }
    friend bool operator==(const TScrollInfo&, const TScrollInfo&) = default;
};

/// Setting the key to 0 drops it.
using TKeyEvent = Event<void(TObject& sender, Word& key, TShiftState shift)>;
using TKeyPressEvent = Event<void(TObject& sender, char32_t& key)>;

/// A control with a window: it can hold other controls and take the keyboard. Around its client area lie, from the
/// outside in, its border, `BorderWidth`, its bevels and its scroll bars.
class TWinControl : public TControl {
    QX_CLASS(TWinControl, TControl);

public:
    /// The children, back to front.
    const std::vector<TControl*>& GetControls() const { return controls_; }
    /// True for the control itself too.
    bool ContainsControl(const TControl* control) const;
    std::vector<TComponent*> GetChildren() const override { return {controls_.begin(), controls_.end()}; }
    /// Applies the children's alignments and anchors.
    void Realign();

    /// A control has a handle from when it is first shown or asked for one.
    bool HandleAllocated() const { return handle_ != 0; }
    void HandleNeeded();
    HWND GetHandle();
    /// Whether it and all its parents are visible, on a form that is.
    bool GetShowing() const { return showing_; }
    /// Shows or hides the window, whatever `Visible` says, until that changes.
    void ShowWindow(bool show);

    TRect GetClientRect() const override;
    TPoint GetClientOrigin() const override;
    void Invalidate() override;
    void InvalidateRect(const TRect& rect);
    void Repaint() override;
    /// Draws the whole window, with its children, at (x, y).
    void PaintTo(TCanvas& canvas, int x, int y);

    TBevelKind GetBevelKind() const { return bevel_.Kind; }
    void SetBevelKind(TBevelKind value) { ChangeFrame(bevel_.Kind, value); }
    TBevelCut GetBevelInner() const { return bevel_.Inner; }
    void SetBevelInner(TBevelCut value) { ChangeFrame(bevel_.Inner, value); }
    TBevelCut GetBevelOuter() const { return bevel_.Outer; }
    void SetBevelOuter(TBevelCut value) { ChangeFrame(bevel_.Outer, value); }
    TBevelEdges GetBevelEdges() const { return bevel_.Edges; }
    void SetBevelEdges(TBevelEdges value) { ChangeFrame(bevel_.Edges, value); }
    TBorderWidth GetBorderWidth() const { return bevel_.Space; }
    void SetBorderWidth(TBorderWidth value) { ChangeFrame(bevel_.Space, std::clamp(value, 0, 0x7FFF)); }
    bool GetCtl3D() const { return bevel_.Look3D; }
    void SetCtl3D(bool value) { ChangeFrame(bevel_.Look3D, value); }

    /// Whether it and its parents up to the form are visible and enabled.
    bool CanFocus() const;
    bool Focused() const;
    /// Runs `DoExit` of the controls that lose the focus, which may throw or keep it, and then `DoEnter`. Throws
    /// EInvalidOperation unless `CanFocus`.
    virtual void SetFocus();
    bool GetTabStop() const { return tab_stop_; }
    void SetTabStop(bool value) { tab_stop_ = value; }
    /// The place among its siblings.
    int GetTabOrder() const;
    void SetTabOrder(int value);

    TScrollInfo GetScrollInfo(TScrollBarKind bar) const { return scroll_[bar]; }
    void SetScrollInfo(TScrollBarKind bar, TScrollInfo info);

    /// Whether files that are dropped on the window go to `FilesDropped`.
    bool GetAcceptsFiles() const { return accepts_files_; }
    /// Registers the window for dropped files, or no longer; like `GetHandle`, it makes the window first, so that a
    /// window made later cannot undo the registration.
    void DragAcceptFiles(bool accept);

    /// Qt's widget for the client area.
    QWidget& GetWidget() const;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    static void Publish(Publisher<TWinControl> published);

protected:
    friend class Mouse;
    friend class Peer;
    friend class TControl;
    friend class TForm;

    void Create(TComponent* owner) override;
    void AfterConstruction() override;
    void Destroy() override;
    void Loaded() override;

    /// Makes Qt's widget for the client area, with `MakeChild`; null for a control that paints itself. It runs inside
    /// `TWinControl::Create`, so a descendant's `Create` can use the widget. See platform/gui/internal/peer.h.
    virtual QWidget* CreateWidget(QWidget* /*parent*/) { return nullptr; }
    /// Replaces the widget of a control without children by a new one from `CreateWidget`.
    void RecreateWidget();
    /// Asked whenever the answer is needed. Call `BorderChanged` when it changes.
    virtual void CreateParams(TCreateParams& /*params*/) const {}
    /// Gives the control its handle.
    virtual void CreateWnd();
    /// Applies a change of `CreateParams` or of the bevels.
    void BorderChanged();
    /// The client area within the whole window. Unlike the client rectangle it may be empty or inside out.
    virtual TRect GetClientArea() const;
    TSize GetClientFrame() const override;
    /// Narrows the room of aligned children.
    virtual void AdjustClientRect(TRect& /*rect*/) const {}
    /// A child has come, gone, moved or changed its size.
    virtual void ChildBoundsChanged() {}

    /// What lies behind the frame, and behind a widget that leaves gaps.
    virtual TColor GetBackColor() const { return GetColor(); }
    /// Runs before `PaintWindow` of a control that paints itself: fills the client area with `Color`.
    virtual void EraseBackground(HDC dc);

    void BoundsChanged() override;
    void ColorChanged() override;
    void FontChanged() override;
    void BiDiModeChanged() override;
    void EnabledChanged() override;
    void VisibleChanged() override;
    virtual void ShowingChanged();

    /// The focus has moved into, or out of, this control and its children. Switching between forms does not count.
    virtual void DoEnter() { OnEnter(*this); }
    virtual void DoExit() { OnExit(*this); }
    /// The window has got or lost the keyboard, for whatever reason.
    virtual void GotFocus() {}
    virtual void LostFocus() {}
    /// The focus of the form has moved, to whichever control.
    virtual void FocusChanged() {}
    /// For the focused control: the mouse was pressed on `sender`, or with null a menu or dialog takes over.
    virtual void CancelMode(TControl* /*sender*/) {}

    /// Whether Tab, Enter, Escape or an arrow key goes to this control, before the form moves the focus with it or
    /// presses a button.
    virtual bool WantsKey(Word /*key*/, TShiftState /*shift*/) const { return false; }
    /// Otherwise a letter works as an accelerator without Alt.
    virtual bool WantsChars() const { return true; }
    virtual void KeyDown(Word& key, TShiftState shift) { OnKeyDown(*this, key, shift); }
    /// Control keys arrive as their control characters: Ctrl+V is 22.
    virtual void KeyPress(char32_t& key) { OnKeyPress(*this, key); }
    virtual void KeyUp(Word& key, TShiftState shift) { OnKeyUp(*this, key, shift); }
    /// A key that `KeyDown` and `KeyPress` have let pass is about to reach Qt's widget. True keeps it from there.
    virtual bool DefaultKeyDown(Word /*key*/, TShiftState /*shift*/) { return false; }
    /// A key is on its way to this control or to one inside it. True when this control has acted on it.
    virtual bool ChildKey(Word /*key*/, TShiftState /*shift*/) { return false; }
    /// Enter or Escape was typed somewhere on the form. True when this control has acted on it.
    virtual bool DialogKey(Word /*key*/) { return false; }

    /// The user works a scroll bar, which moves only through `SetScrollInfo`. `position` is where the thumb is.
    virtual void Scroll(TScrollBarKind /*bar*/, TScrollCode /*code*/, int /*position*/) {}
    /// The wheel has turned by that many lines, downwards above 0. False leaves it to the parent.
    virtual bool MouseWheel(TShiftState shift, int lines);

    virtual void FilesDropped(const std::vector<std::string>& /*fileNames*/) {}

    Peer& GetPeer() const { return *peer_; }
    TCreateParams GetCreateParams() const;

private:
    template <class Value>
    void ChangeFrame(Value& member, Value value) {
        if (std::exchange(member, value) != value) BorderChanged();
    }

    void InsertControl(TControl& control);
    void RemoveControl(TControl& control);
    void AlignSide(TAlign side, TRect& room);
    void Place(TControl& control, const TRect& bounds);
    TSize AnchorSize() const;
    void UpdateShowing();
    void LeaveFocus();
    /// Appends the windows at and below this one that can have the focus, in tab order.
    void ListFocusable(std::vector<TWinControl*>& list);
    TRect InsideBorder() const;
    void PaintFrame(HDC dc) const;
    void PaintGraphicControls(HDC dc);

    Peer* peer_ = nullptr;
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tab_list_;
    BevelledEdge bevel_;
    EnumArray<sbVertical, TScrollInfo> scroll_{};
    HWND handle_ = 0;
    int loaded_tab_order_ = -1;
    bool showing_ = false;
    bool tab_stop_ = false;
    bool accepts_files_ = false;
    bool aligning_ = false;
};

/// A windowed control that paints itself.
class TCustomControl : public WithCanvas<TWinControl> {
    QX_CLASS(TCustomControl, TWinControl);
};

/// A windowed control with a `BorderStyle`, a white background and a tab stop: the base of edits and lists.
class TBorderedControl : public TWinControl {
    QX_CLASS(TBorderedControl, TWinControl);

public:
    TBorderStyle GetBorderStyle() const { return border_style_; }
    void SetBorderStyle(TBorderStyle value);

    static void Publish(Publisher<TBorderedControl> published);

protected:
    void Create(TComponent* owner) override;
    void CreateParams(TCreateParams& params) const override { params.ClientEdge = border_style_ != bsNone; }

private:
    TBorderStyle border_style_ = bsSingle;
};

/// The control that has the handle; null when there is none.
TWinControl* FindControl(HWND window);

}  // namespace qx
