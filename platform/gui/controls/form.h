#pragma once

#include "platform/gui/controls/win_control.h"
#include "platform/gui/graphics/graphic.h"

class QMenuBar;

namespace qx {

class TMainMenu;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

/// Where a form first appears. The three defaults leave that to the window manager.
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
using enum TPosition;

enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using enum TBorderIcon;
using TBorderIcons = Set<TBorderIcon>;

enum class TFormStyle { fsNormal, fsStayOnTop };
using enum TFormStyle;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;

using TCloseEvent = Event<void(TObject& sender, TCloseAction& action)>;
using TCloseQueryEvent = Event<void(TObject& sender, bool& canClose)>;
using TShortCutEvent = Event<void(Word key, TShiftState shift, bool& handled)>;

/// A top-level window. Its bounds are those of its contents: the window manager's frame lies outside them. A form
/// starts empty and hidden; one that has a form file reads it in its `Create`, with `ReadForm`.
class TForm : public TCustomControl {
    QX_CLASS(TForm, TCustomControl);

public:
    /// Shows the form and brings it to the front.
    void Show();
    /// Shows it, with all other windows blocked, until it is closed or gets a `ModalResult`; answers that. Without a
    /// display nobody could close it, so it ends with `mrCancel` once the waiting messages have been dispatched.
    virtual int ShowModal();
    bool IsModal() const { return modal_ != Modal::No; }
    TModalResult GetModalResult() const { return modal_result_; }
    void SetModalResult(TModalResult value);

    /// Asks `CloseQuery` and `DoClose`, at once, and does what they say. A modal form gets `mrCancel`. Closing the main
    /// form ends the application. The close button and WM_CLOSE come here too.
    void Close();
    virtual bool CloseQuery();
    /// Frees the form when messages are next dispatched, unless it has been freed by then.
    void Release();

    /// The control that has the focus, or gets it when the form is shown.
    TWinControl* GetActiveControl() const { return active_control_; }
    void SetActiveControl(TWinControl* value);
    /// Moves the focus to the next or previous tab stop.
    void SelectNext(bool forward);
    /// Whether the focus is just now moving because of a click.
    bool IsFocusingByMouse() const { return focusing_by_mouse_; }

    TPosition GetPosition() const { return position_; }
    void SetPosition(TPosition value) { position_ = value; }
    TFormBorderStyle GetBorderStyle() const { return border_style_; }
    void SetBorderStyle(TFormBorderStyle value);
    TBorderIcons GetBorderIcons() const { return border_icons_; }
    void SetBorderIcons(TBorderIcons value);
    TFormStyle GetFormStyle() const { return form_style_; }
    void SetFormStyle(TFormStyle value);
    /// Whether the form's key handlers see the keys before the focused control does.
    bool GetKeyPreview() const { return key_preview_; }
    void SetKeyPreview(bool value) { key_preview_ = value; }
    TMainMenu* GetMenu() const;
    void SetMenu(TMainMenu* value);

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    /// Sees every key before anything else does.
    TShortCutEvent OnShortCut;

    static void Publish(Publisher<TForm> published);

protected:
    void Create(TComponent* owner) override;
    /// For a descendant whose `Create` takes other parameters.
    void CreateNew(TComponent* owner) { TForm::Create(owner); }
    void Notification(TComponent* component, TOperation operation) override;

    virtual void DoShow() { OnShow(*this); }
    virtual void DoHide() { OnHide(*this); }
    virtual void DoClose(TCloseAction& action) { OnClose(*this, action); }

    void Paint() override { OnPaint(*this); }
    void WndProc(TMessage& message) override;
    TRect GetClientArea() const override;
    void BoundsChanged() override;
    void TextChanged() override;
    void ShowingChanged() override;

private:
    friend class Peer;
    friend class TWinControl;

    enum class Modal { No, Open, Closing, Closed };

    bool TryCloseModal();
    void ApplyWindowStyle();
    void ApplySizeLimits();
    void UpdateMenuBar();
    void Activate();

    /// False when a control kept the focus or sent it elsewhere.
    bool FocusControl(TWinControl* control, bool byMouse = false);
    bool ExitAndEnter(TWinControl* control);
    void ForgetFocus(const TWinControl& control);
    void GiveKeyboard();
    void SelectNextIn(TWinControl& parent, bool forward, bool tabStopsOnly);
    bool HandleFormKey(TWinControl& focused, Word key, TShiftState shift);
    bool HandleShortCut(TWinControl& focused, Word key, TShiftState shift);
    bool HandleAccelerator(char32_t character);

    Weak<TWinControl> active_control_;
    Weak<TWinControl> entered_;  // The innermost control whose `DoEnter` has run, and not yet its `DoExit`.
    Weak<TComponent> menu_;
    QMenuBar* menu_bar_ = nullptr;
    int menu_height_ = 0;
    int focus_changes_ = 0;
    TModalResult modal_result_ = mrNone;
    Modal modal_ = Modal::No;
    TPosition position_ = poDesigned;
    TFormBorderStyle border_style_ = bsSizeable;
    TBorderIcons border_icons_{biSystemMenu, biMinimize, biMaximize};
    TFormStyle form_style_ = fsNormal;
    bool key_preview_ = false;
    bool focusing_by_mouse_ = false;
    bool placed_ = false;
    bool released_ = false;
};

}  // namespace qx
