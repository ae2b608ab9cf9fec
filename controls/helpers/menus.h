#pragma once

#include "platform/gui/controls/menu.h"

// Building and searching menus. Each routine takes null, and then does nothing or finds nothing. Searches ignore
// letter case, and the "&" in captions.

namespace qx {

/// By the name of the component. `index` becomes -1 when there is none.
bool QXFindAction(const std::string& name, const TActionList* actionList, int& index);

/// Adds nothing for an empty caption.
void QXAddMenuItem(TPopupMenu* popupMenu, const std::string& caption, const TNotifyEvent& onClick, std::intptr_t tag,
                   bool enabled, bool isDefault);
/// Clicks the last sub-item that is marked as the default, or else the first.
void QXDoDefaultClick(const TMenuItem* item);
/// Takes out all entries, and frees them if wanted.
void QXClearPopupMenu(TPopupMenu* popupMenu, bool freeItems);

/// Depth first, beginning with the item itself.
TMenuItem* QXSearchMenuItemByName(TMenuItem* item, const std::string& name);
TMenuItem* QXSearchMenuItemByCommand(TMenuItem* item, Word command);
bool QXFindMenuItemByName(TMenuItem* item, const std::string& name, TMenuItem*& found);
bool QXFindMenuItemByCommand(TMenuItem* item, Word command, TMenuItem*& found);
/// Among the top-level entries only. `caption` is given without "&".
TMenuItem* QXFindMenuItemByCaption(const TPopupMenu* popupMenu, const std::string& caption);

// The entry of a window in the application's window menu.

/// Answers the `Command` of the new entry, or of the one that already has the caption; 0 for null.
Word QXAddWindowMenuEntry(TMenuItem* parentItem, const std::string& caption, const TNotifyEvent& onClick, bool checked);
/// Frees the entry. When that leaves `parentItem` empty it is freed too, unless it is the root of a menu.
void QXRemoveWindowMenuEntry(TMenuItem* parentItem, Word command);
/// An empty caption keeps the present one.
void QXChangeWindowMenuEntry(TMenuItem* parentItem, Word command, bool checked, const std::string& caption);

}  // namespace qx
