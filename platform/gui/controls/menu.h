#pragma once

#include <string>
#include <vector>

#include "platform/gui/controls/action.h"

namespace qx {

class TMenu;
class TMenuItem;

class TMenuActionLink : public ActionLinkTo<TMenuItem> {
    QX_CLASS(TMenuActionLink, TActionLink);

public:
    void SetChecked(bool value) override;
};

/// An entry of a menu. It frees its sub-items with itself. The caption "-" makes it a separator.
class TMenuItem : public TComponent {
    QX_CLASS(TMenuItem, TComponent);

public:
    std::string GetCaption() const { return caption_; }
    void SetCaption(const std::string& value) { Change(caption_, value); }
    bool GetChecked() const { return checked_; }
    /// Checking a radio item unchecks the others of its group.
    void SetChecked(bool value);
    /// Shown in bold.
    bool GetDefault() const { return default_; }
    void SetDefault(bool value) { Change(default_, value); }
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool value) { Change(enabled_, value); }
    Byte GetGroupIndex() const { return group_index_; }
    void SetGroupIndex(Byte value) { group_index_ = value; }
    std::string GetHint() const { return hint_; }
    void SetHint(const std::string& value) { hint_ = value; }
    bool GetRadioItem() const { return radio_item_; }
    void SetRadioItem(bool value) { Change(radio_item_, value); }
    TShortCut GetShortCut() const { return short_cut_; }
    void SetShortCut(TShortCut value) { Change(short_cut_, value); }
    bool GetVisible() const { return visible_; }
    void SetVisible(bool value) { Change(visible_, value); }
    TAction* GetAction() const { return link_->GetAction(); }
    void SetAction(TAction* value);
    /// A number above 0 that no other living item has.
    Word GetCommand() const { return command_; }

    /// Whether it is the `Items` of a menu, which alone may free it.
    bool IsRoot() const { return menu_ != nullptr; }
    TMenuItem* GetParent() const { return parent_; }
    const std::vector<TMenuItem*>& GetItems() const { return items_; }
    int GetCount() const { return static_cast<int>(items_.size()); }
    TMenuItem& GetItem(int index) const;
    void Add(TMenuItem& item) { Insert(GetCount(), item); }
    /// Takes the item from the parent that it has.
    void Insert(int index, TMenuItem& item);
    /// These two free nothing.
    void Remove(TMenuItem& item);
    void Delete(int index) { Remove(GetItem(index)); }
    /// Frees the sub-items.
    void Clear();

    /// Runs `OnClick`, or else the action; nothing while the item is disabled.
    virtual void Click();
    /// Clicks the item at or below this one that has the short cut. False when there is none.
    bool ClickShortCut(TShortCut shortCut);

    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    std::vector<TComponent*> GetChildren() const override { return {items_.begin(), items_.end()}; }

    TNotifyEvent OnClick;

    static void Publish(Publisher<TMenuItem> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;

private:
    friend class TMenu;

    template <class Value>
    void Change(Value& member, const Value& value) {
        if (std::exchange(member, value) != value) Changed(false);
    }
    void Changed(bool rebuild);

    TMenu* menu_ = nullptr;  // Of a root item.
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    Owned<TMenuActionLink> link_;
    std::string caption_;
    std::string hint_;
    Word command_ = 0;
    TShortCut short_cut_ = 0;
    Byte group_index_ = 0;
    bool checked_ = false;
    bool default_ = false;
    bool enabled_ = true;
    bool radio_item_ = false;
    bool visible_ = true;
};

/// `rebuild` is set when items have come or gone.
using TMenuChangeEvent = Event<void(TObject& sender, TMenuItem* source, bool rebuild)>;

class TMenu : public TComponent {
    QX_CLASS(TMenu, TComponent);

public:
    /// The root, whose sub-items are the menu's entries.
    TMenuItem& GetItems() const { return *root_; }
    std::vector<TComponent*> GetChildren() const override { return root_->GetChildren(); }

    TMenuChangeEvent OnChange;

    static void Publish(Publisher<TMenu> published);

protected:
    friend class TMenuItem;

    void Create(TComponent* owner) override;
    void Destroy() override;
    virtual void DoChange(TMenuItem& source, bool rebuild);

private:
    Owned<TMenuItem> root_;
};

/// The menu bar of the form whose `Menu` it is.
class TMainMenu : public TMenu {
    QX_CLASS(TMainMenu, TMenu);

protected:
    friend class TForm;

    void DoChange(TMenuItem& source, bool rebuild) override;

private:
    TNotifyEvent on_bar_change_;
};

class TPopupMenu : public TMenu {
    QX_CLASS(TPopupMenu, TMenu);

public:
    /// Shows the menu at a screen position. Returns when it has closed and the chosen item has been clicked.
    virtual void Popup(int x, int y);

    /// The control for which the menu was last opened as a context menu.
    TComponent* GetPopupComponent() const { return popup_component_; }
    void SetPopupComponent(TComponent* value) { popup_component_ = value; }

    TNotifyEvent OnPopup;

    static void Publish(Publisher<TPopupMenu> published);

private:
    Weak<TComponent> popup_component_;
};

}  // namespace qx
