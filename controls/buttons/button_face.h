#pragma once

#include "controls/helpers/drawing.h"
#include "platform/gui/controls/control.h"
#include "platform/gui/controls/menu.h"

// What push buttons and graphic buttons share: an image, a caption and a drop-down part.

namespace qx {

struct IQXGetSetImageIndex : virtual IUnknown {
    static constexpr TGUID IID = "{24681643-6501-4876-8581-336816730D10}"_guid;
    virtual TImageIndex GetImageIndex() const = 0;
    virtual void SetImageIndex(TImageIndex value) = 0;
};

/// Posted to a button's parent when the button is released, and when a push button loses the focus.
inline constexpr LongWord UM_BUTTONRELEASED = WM_USER + 10;

/// The values and the geometry behind `WithButtonFace`.
struct ButtonFace {
    bool HasImage() const { return show_image && images && images->Contains(image_index); }
    bool HasCaption(const TControl& button) const { return show_caption && !button.GetCaption().empty(); }
    bool HasDropPart() const { return drop_menu && drop_menu->GetItems().GetCount() > (auto_drop_menu_click ? 1 : 0); }
    int NeededWidth(const TControl& button, TCanvas& canvas) const;

    /// Image and caption, centred beside the drop-down part and then moved by `offset`.
    void PaintContents(const TControl& button, TCanvas& canvas, bool hot, int offset, TColor textColor) const;
    /// The separator, which stops `inset` short of the top and the bottom, and the arrow.
    void PaintDropPart(const TControl& button, TCanvas& canvas, bool hot, int inset, int lineOffset,
                       int arrowOffset) const;

    /// Clicks the menu's default item, if a click on the button is meant to. False when it is not.
    bool ClickDefaultItem() const;
    void PopUp(const TControl& button) const;
    /// Gives the present menu its own `OnChange` back, and takes over that of the new one.
    void WatchMenu(TPopupMenu* menu, const TMenuChangeEvent& watcher);

    Weak<TCustomImageList> images;
    Weak<TPopupMenu> drop_menu;
    TMenuChangeEvent menu_on_change;
    TImageIndex image_index = -1;
    TImageIndex hoover_image_index = -1;
    int image_space = 6;
    int left_right_space = 4;
    int drop_btn_width = 15;
    bool show_image = true;
    bool show_caption = true;
    bool auto_drop_menu_click = true;
};

void PostButtonReleased(const TControl& button);

/// Knows whether the mouse is over a button, and where it was pressed.
template <class Base>
class WithMouseState : public Base {
public:
    bool IsHot() const { return hot_; }
    bool IsClicked() const { return down_point_.X != CInvalidClickPoint.X && down_point_.Y != CInvalidClickPoint.Y; }

protected:
    void MouseEnter() override {
        hot_ = true;
        Base::MouseEnter();
        this->Invalidate();
    }
    void MouseLeave() override {
        hot_ = false;
        Base::MouseLeave();
        this->Invalidate();
    }

    TPoint down_point_ = CInvalidClickPoint;
    bool hot_ = false;
};

/// Gives a `WithMouseState` class the properties of a `ButtonFace`.
template <class Base>
class WithButtonFace : public Implements<Base, IQXGetSetImageIndex> {
public:
    TCustomImageList* GetImages() const { return face_.images; }
    void SetImages(TCustomImageList* value) {
        if (value) value->FreeNotification(this);
        Change(face_.images, value);
    }
    TImageIndex GetImageIndex() const override { return face_.image_index; }
    void SetImageIndex(TImageIndex value) override { Change(face_.image_index, value); }
    /// Shown in its place while the mouse is over the enabled button.
    TImageIndex GetHooverImageIndex() const { return face_.hoover_image_index; }
    void SetHooverImageIndex(TImageIndex value) { Change(face_.hoover_image_index, value); }
    bool GetShowImage() const { return face_.show_image; }
    void SetShowImage(bool value) { Change(face_.show_image, value); }
    bool GetShowCaption() const { return face_.show_caption; }
    void SetShowCaption(bool value) { Change(face_.show_caption, value); }
    /// Between image, caption and drop-down part.
    int GetImageSpace() const { return face_.image_space; }
    void SetImageSpace(int value) { Change(face_.image_space, value); }
    /// What `AutoSize` leaves on each side.
    int GetLeftRightSpace() const { return face_.left_right_space; }
    void SetLeftRightSpace(int value) { Change(face_.left_right_space, value); }

    int GetDropBtnWidth() const { return face_.drop_btn_width; }
    void SetDropBtnWidth(int value) { Change(face_.drop_btn_width, value); }
    TPopupMenu* GetDropMenu() const { return face_.drop_menu; }
    /// The button takes over the menu's `OnChange`, and passes each call on to the handler that was there.
    void SetDropMenu(TPopupMenu* value) {
        if (value == face_.drop_menu) return;
        face_.WatchMenu(value, {this, &WithButtonFace::DropMenuChanged});
        if (value) value->FreeNotification(this);
        OnLayoutChanged();
    }
    /// Whether a click on the main part runs the menu's default item. One item alone then needs no drop-down part.
    bool GetAutoDropMenuClick() const { return face_.auto_drop_menu_click; }
    void SetAutoDropMenuClick(bool value) { Change(face_.auto_drop_menu_click, value); }

    bool DrawImage() const { return face_.HasImage(); }
    bool DrawCaption() const { return face_.HasCaption(*this); }
    bool HasDropDownArrow() const { return face_.HasDropPart(); }
    /// Whether the drop-down part is being pressed.
    bool IsDropClick() const {
        return HasDropDownArrow() && this->IsClicked() &&
               this->down_point_.X > this->GetClientWidth() - face_.drop_btn_width;
    }

protected:
    void Destroy() override {
        face_.WatchMenu(nullptr, {});
        Base::Destroy();
    }
    void Notification(TComponent* component, TOperation operation) override {
        Base::Notification(component, operation);
        if (operation != opRemove) return;
        if (component == face_.images) SetImages(nullptr);
        if (component == face_.drop_menu) SetDropMenu(nullptr);
    }

    void OnLayoutChanged() {
        if (this->GetAutoSize()) this->AdjustSize();
        this->Invalidate();
    }
    /// Shows the menu, and afterwards acts as if the mouse had been released.
    void DropDown(TMouseButton button, TShiftState shift, int x, int y) {
        const Weak<TControl> alive(this);
        this->Invalidate();
        TryFinally([this] { face_.PopUp(*this); },
                   [&] {
                       if (alive) this->MouseUp(button, shift, x, y);
                   });
    }

    template <class T>
    static void PublishFace(Publisher<T> published) {
        published.Property("AutoDropMenuClick", &T::GetAutoDropMenuClick, &T::SetAutoDropMenuClick).Default(true);
        published.Property("ShowImage", &T::GetShowImage, &T::SetShowImage).Default(true);
        published.Property("ShowCaption", &T::GetShowCaption, &T::SetShowCaption).Default(true);
        published.Property("Images", &T::GetImages, &T::SetImages);
        published.Property("ImageIndex", &T::GetImageIndex, &T::SetImageIndex).Default(-1);
        published.Property("HooverImageIndex", &T::GetHooverImageIndex, &T::SetHooverImageIndex).Default(-1);
        published.Property("ImageSpace", &T::GetImageSpace, &T::SetImageSpace).Default(6);
        published.Property("LeftRightSpace", &T::GetLeftRightSpace, &T::SetLeftRightSpace).Default(4);
        published.Property("DropBtnWidth", &T::GetDropBtnWidth, &T::SetDropBtnWidth).Default(15);
        published.Property("DropMenu", &T::GetDropMenu, &T::SetDropMenu);
    }

    ButtonFace face_;

private:
    template <class Member, class Value>
    void Change(Member& member, Value value) {
        if (member == value) return;
        member = value;
        OnLayoutChanged();
    }
    void DropMenuChanged(TObject& sender, TMenuItem* source, bool rebuild) {
        OnLayoutChanged();
        face_.menu_on_change(sender, source, rebuild);
    }
};

}  // namespace qx
