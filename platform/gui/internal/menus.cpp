/*
 * Builds Qt menus from a tree of `TMenuItem`, for a popup as well as for a menu bar. One call of
 * `Fill` makes a single level, and a sub-menu is filled when it is about to show, after its item's
 * click handler has run. What a choice does is handed down as a callback: the popup notes the item
 * and returns it, the bar posts a click. Items are held weakly throughout, because handlers can
 * delete them.
 */
#include "platform/gui/internal/menus.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "platform/gui/controls/menu.h"
#include "platform/gui/desktop/desktop.h"
#include "platform/gui/internal/desktop.h"
#include "platform/gui/internal/peer.h"
#include "platform/system/message_loop.h"

namespace qx {
namespace {

using Choose = std::function<void(Weak<TMenuItem>)>;

void Fill(QWidget& menu, TMenuItem& parent, const Choose& choose);

void AttachSubMenu(QAction& action, QWidget& menu, TMenuItem& item, const Choose& choose) {
    auto* subMenu = MakeChild<QMenu>(&menu);
    action.setMenu(subMenu);
    // The raw `subMenu` is fine to capture, since the connection ends with its sender, which is
    // that menu.
    QObject::connect(subMenu, &QMenu::aboutToShow, [subMenu, item = Weak(&item), choose] {
        Dispatch([&] {
            if (item) item->Click();  // Its handler may bring the sub-items up to date.
            if (item) Fill(*subMenu, *item, choose);
        });
    });
}

void AddEntry(QWidget& menu, TMenuItem& item, const Choose& choose) {
    auto* action = MakeChild<QAction>(&menu);
    const QString shortCut = ShortCutText(item.GetShortCut());
    action->setText(ToQt(item.GetCaption()) + (shortCut.isEmpty() ? "" : '\t' + shortCut));
    action->setSeparator(item.GetCaption() == "-");
    action->setEnabled(item.GetEnabled());
    // Checkable only while checked, so that Qt does not put a mark of its own on a plain item when
    // it is triggered.
    action->setCheckable(item.GetChecked());
    action->setChecked(item.GetChecked());
    // An exclusive group gives the action a radio mark. It holds this action alone, so Qt unchecks
    // no neighbour.
    if (item.GetRadioItem()) MakeChild<QActionGroup>(action)->addAction(action);
    QFont font = menu.font();
    font.setBold(item.GetDefault());
    action->setFont(font);
    if (item.GetCount() > 0) AttachSubMenu(*action, menu, item, choose);
    QObject::connect(action, &QAction::triggered, [item = Weak(&item), choose] { choose(item); });
    menu.addAction(action);
}

void Fill(QWidget& menu, TMenuItem& parent, const Choose& choose) {
    for (QAction* old : menu.actions()) {
        menu.removeAction(old);
        // The sub-menu is a child of the menu, not of the action, and would outlive it.
        if (old->menu()) old->menu()->deleteLater();
        old->deleteLater();
    }
    for (TMenuItem* item : parent.GetItems()) {
        if (item->GetVisible()) AddEntry(menu, *item, choose);
    }
}

}  // namespace

TMenuItem* ChooseMenuItem(TMenuItem& root, TPoint position) {
    if (!HasDisplay()) return nullptr;
    RequireGui();
    Weak<TMenuItem> chosen;
    QMenu menu;
    Fill(menu, root, [&](Weak<TMenuItem> item) { chosen = item; });
    if (menu.isEmpty()) return nullptr;
    CancelMouseCapture();
    menu.setAttribute(Qt::WA_NoMouseReplay);  // A click on the button that opened the menu only closes it.
    menu.exec(ToQt(position));
    return chosen;
}

void FillMenuBar(QMenuBar& bar, TMenuItem& root) {
    Fill(bar, root, [](Weak<TMenuItem> item) {
        // Posted, so that the handler runs outside Qt's signal.
        PostToMainThread([item] {
            if (item) item->Click();
        });
    });
}

}  // namespace qx
