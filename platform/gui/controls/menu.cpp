/*
 * Keeps trees of menu items and carries each change up to the menu that holds the tree. `TMenu`
 * makes a hidden root item, and only that root points back to its menu, so `Changed` climbs the
 * parents to find whom to tell and stays silent for a detached tree. `Insert` and `Remove` keep a
 * parent's list and the child's `parent_` in step, and `Destroy` relies on both to free a subtree.
 * Clicks come from `Popup` or a short cut and end in a handler or an action.
 */
#include "platform/gui/controls/menu.h"

#include <algorithm>
#include <bitset>

#include "platform/gui/internal/menus.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

constinit std::bitset<0x10000> usedCommands;

/// Goes round, so that the number of a freed item is not soon another's.
Word NewCommand() {
    // Kept between calls, so the search goes on from the number given last. After 65535 the `Word`
    // wraps to 0, which is skipped, and 1 is tried next.
    static constinit Word last = 0;
    for (std::size_t tried = 0; tried < usedCommands.size(); ++tried) {
        if (++last == 0 || usedCommands[last]) continue;
        usedCommands[last] = true;
        return last;
    }
    throw EInvalidOperation("Too many menu items");
}

}  // namespace

void TMenuActionLink::SetChecked(bool value) { GetClient().SetChecked(value); }

void TMenuItem::Create(TComponent* owner) {
    inherited::Create(owner);
    link_ = New<TMenuActionLink>(*this);
    command_ = NewCommand();
}

// Leaving the parent comes before `Clear`: by then neither a parent nor `menu_` is left to climb
// to, so the menu hears of one removal and not of one for each sub-item.
void TMenuItem::Destroy() {
    usedCommands[command_] = false;
    menu_ = nullptr;
    TryFinally(
        [this] {
            if (parent_) TryReport([this] { parent_->Remove(*this); });
            Clear();
        },
        [this] { inherited::Destroy(); });
}

// The others of the group lose their mark without a `Changed` of their own; the menu gets a single
// notice, and only if this item's own mark changed.
void TMenuItem::SetChecked(bool value) {
    if (value && radio_item_ && parent_) {
        for (TMenuItem* other : parent_->items_) {
            if (other != this && other->radio_item_ && other->group_index_ == group_index_) other->checked_ = false;
        }
    }
    Change(checked_, value);
}

void TMenuItem::SetAction(TAction* value) {
    link_->SetAction(value);
    if (!value) return;
    link_->CopyFromAction(*value, IsLoading());
    // While loading, a mark that is already set is kept, and only an unset one is taken from the
    // action.
    if (!IsLoading() || !checked_) SetChecked(value->GetChecked());
}

TMenuItem& TMenuItem::GetItem(int index) const {
    CheckListIndex(index, items_.size());
    return *items_[index];
}

// An index equal to the count appends. Looking for the item among this one's ancestors keeps the
// tree free of cycles, on which `Changed` would climb for ever.
void TMenuItem::Insert(int index, TMenuItem& item) {
    CheckListIndex(index, items_.size() + 1);
    for (const TMenuItem* above = this; above; above = above->parent_) {
        if (above == &item) throw EInvalidOperation("A menu item cannot be inserted into itself");
    }
    if (item.parent_) item.parent_->Remove(item);
    // Taking the item out of this same parent shortens the list, so the index is cut to the new
    // count. With a, b, c, inserting a at 3 gives b, c, a.
    items_.insert(items_.begin() + std::min(index, GetCount()), &item);
    item.parent_ = this;
    Changed(true);
}

void TMenuItem::Remove(TMenuItem& item) {
    if (std::erase(items_, &item) == 0) throw EInvalidOperation("Sub-menu is not in menu");
    item.parent_ = nullptr;
    Changed(true);
}

void TMenuItem::Clear() {
    while (!items_.empty()) {
        // Owning the item before `Remove` frees it at the end of the round. Its `parent_` is null
        // by then, so its `Destroy` does not call `Remove` again.
        const Owned<TMenuItem> last(items_.back());
        Remove(*last);
    }
}

void TMenuItem::Click() {
    if (!enabled_) return;
    // A handler takes precedence; the action runs only when there is none.
    if (OnClick || !GetAction()) return OnClick(*this);
    GetAction()->Execute();
}

// Searches depth first and stops at the first hit. A disabled item hides its whole subtree from
// the search. 0 stands for no short cut and would otherwise match items without one.
bool TMenuItem::ClickShortCut(TShortCut shortCut) {
    if (!enabled_ || shortCut == 0) return false;
    if (short_cut_ != shortCut)
        return std::ranges::any_of(items_, [=](auto* item) { return item->ClickShortCut(shortCut); });
    Click();
    return true;
}

// Entries directly below the root name the menu as their parent, so the root stays hidden;
// `SetParentComponent` turns the menu back into its root.
TComponent* TMenuItem::GetParentComponent() const {
    return parent_ && parent_->menu_ ? static_cast<TComponent*>(parent_->menu_) : parent_;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
    if (auto* menu = As<TMenu>(parent)) parent = &menu->GetItems();
    if (auto* item = As<TMenuItem>(parent)) item->Add(*this);
}

void TMenuItem::Changed(bool rebuild) {
    const TMenuItem* root = this;
    while (root->parent_) root = root->parent_;
    if (root->menu_ && !root->menu_->IsDestroying()) root->menu_->DoChange(*this, rebuild);
}

void TMenuItem::Publish(Publisher<TMenuItem> published) {
    published.Property("Action", &TMenuItem::GetAction, &TMenuItem::SetAction);
    published.Property("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption);
    // Bound to the field itself, so a new value sends no `Changed`; the same goes for `Hint`.
    published.Property("GroupIndex", &TMenuItem::group_index_).Default(0);
    published.Property("RadioItem", &TMenuItem::GetRadioItem, &TMenuItem::SetRadioItem).Default(false);
    published.Property("Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked).Default(false);
    published.Property("Default", &TMenuItem::GetDefault, &TMenuItem::SetDefault).Default(false);
    published.Property("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled).Default(true);
    published.Property("Hint", &TMenuItem::hint_);
    published.Property("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut).Default(0);
    published.Property("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible).Default(true);
    published.Event("OnClick", &TMenuItem::OnClick);
}

void TMenu::Create(TComponent* owner) {
    inherited::Create(owner);
    // Has no owner, so that `root_` alone frees it.
    root_ = New<TMenuItem>(nullptr);
    root_->menu_ = this;
}

void TMenu::Destroy() {
    // The root goes last because `GetItems` and `GetChildren` dereference it and may still be
    // called during the inherited part.
    TryFinally([this] { inherited::Destroy(); }, [this] { root_.reset(); });
}

void TMenu::DoChange(TMenuItem& source, bool rebuild) { OnChange(*this, &source, rebuild); }

void TMenu::Publish(Publisher<TMenu> published) { published.Event("OnChange", &TMenu::OnChange); }

// The source is the root when a bar entry comes or goes, and the entry itself when one of its
// properties or its list of sub-items changes.
void TMainMenu::DoChange(TMenuItem& source, bool rebuild) {
    // Deeper items are read each time their menu opens.
    if (&source == &GetItems() || source.GetParent() == &GetItems()) on_bar_change_(*this);
    inherited::DoChange(source, rebuild);
}

void TPopupMenu::Popup(int x, int y) {
    // Held weakly because an `OnPopup` handler may free the menu; nothing is shown then.
    const Weak<TMenuItem> root(&GetItems());
    OnPopup(*this);
    if (TMenuItem* chosen = root ? ChooseMenuItem(*root, {x, y}) : nullptr) chosen->Click();
}

void TPopupMenu::Publish(Publisher<TPopupMenu> published) { published.Event("OnPopup", &TPopupMenu::OnPopup); }

}  // namespace qx
