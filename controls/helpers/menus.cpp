#include "controls/helpers/menus.h"

#include <algorithm>

#include "foundation/text/string_utils.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

std::string WithoutAmpersands(const std::string& caption) { return QXDeleteChars(caption, "&"); }

template <class Matches>
TMenuItem* Search(TMenuItem* item, const Matches& matches) {
    if (!item || matches(*item)) return item;
    for (TMenuItem* child : item->GetItems()) {
        if (TMenuItem* found = Search(child, matches)) return found;
    }
    return nullptr;
}

TMenuItem& Append(TMenuItem& parent, Owned<TMenuItem> item, const std::string& caption, const TNotifyEvent& onClick) {
    item->SetCaption(caption);
    item->OnClick = onClick;
    parent.Add(*item);
    return *item.release();
}

}  // namespace

bool QXFindAction(const std::string& name, const TActionList* actionList, int& index) {
    const auto actions = actionList ? actionList->GetChildren() : std::vector<TComponent*>();
    const auto found =
        std::ranges::find_if(actions, [&](TComponent* action) { return SameText(action->GetName(), name); });
    index = found == actions.end() ? -1 : static_cast<int>(found - actions.begin());
    return index >= 0;
}

void QXAddMenuItem(TPopupMenu* popupMenu, const std::string& caption, const TNotifyEvent& onClick, std::intptr_t tag,
                   bool enabled, bool isDefault) {
    if (!popupMenu || caption.empty()) return;
    TMenuItem& item = Append(popupMenu->GetItems(), New<TMenuItem>(popupMenu), caption, onClick);
    item.SetTag(tag);
    item.SetEnabled(enabled);
    item.SetDefault(isDefault);
}

void QXDoDefaultClick(const TMenuItem* item) {
    if (!item || item->GetCount() == 0) return;
    const auto& items = item->GetItems();
    const auto marked = std::find_if(items.rbegin(), items.rend(), [](TMenuItem* each) { return each->GetDefault(); });
    (marked == items.rend() ? items.front() : *marked)->Click();
}

void QXClearPopupMenu(TPopupMenu* popupMenu, bool freeItems) {
    if (!popupMenu) return;
    TMenuItem& root = popupMenu->GetItems();
    if (freeItems) root.Clear();
    while (root.GetCount() > 0) root.Delete(root.GetCount() - 1);
}

TMenuItem* QXSearchMenuItemByName(TMenuItem* item, const std::string& name) {
    const std::string wanted = WithoutAmpersands(name);
    return Search(item, [&](const TMenuItem& each) { return SameText(WithoutAmpersands(each.GetCaption()), wanted); });
}

TMenuItem* QXSearchMenuItemByCommand(TMenuItem* item, Word command) {
    return Search(item, [command](const TMenuItem& each) { return each.GetCommand() == command; });
}

bool QXFindMenuItemByName(TMenuItem* item, const std::string& name, TMenuItem*& found) {
    found = QXSearchMenuItemByName(item, name);
    return found != nullptr;
}

bool QXFindMenuItemByCommand(TMenuItem* item, Word command, TMenuItem*& found) {
    found = QXSearchMenuItemByCommand(item, command);
    return found != nullptr;
}

TMenuItem* QXFindMenuItemByCaption(const TPopupMenu* popupMenu, const std::string& caption) {
    if (!popupMenu) return nullptr;
    for (TMenuItem* item : popupMenu->GetItems().GetItems()) {
        if (SameText(WithoutAmpersands(item->GetCaption()), caption)) return item;
    }
    return nullptr;
}

Word QXAddWindowMenuEntry(TMenuItem* parentItem, const std::string& caption, const TNotifyEvent& onClick,
                          bool checked) {
    if (!parentItem) return 0;
    for (TMenuItem* child : parentItem->GetItems()) {
        if (const TMenuItem* existing = QXSearchMenuItemByName(child, caption)) return existing->GetCommand();
    }
    TMenuItem& item = Append(*parentItem, New<TMenuItem>(parentItem), caption, onClick);
    item.SetChecked(checked);
    return item.GetCommand();
}

void QXRemoveWindowMenuEntry(TMenuItem* parentItem, Word command) {
    const Weak<TMenuItem> parent = parentItem;
    if (TMenuItem* item = QXSearchMenuItemByCommand(parentItem, command); item && !item->IsRoot()) item->Free();
    if (parent && parent->GetCount() == 0 && !parent->IsRoot()) parent->Free();
}

void QXChangeWindowMenuEntry(TMenuItem* parentItem, Word command, bool checked, const std::string& caption) {
    TMenuItem* item = QXSearchMenuItemByCommand(parentItem, command);
    if (!item) return;
    if (!caption.empty()) item->SetCaption(caption);
    item->SetChecked(checked);
}

}  // namespace qx
