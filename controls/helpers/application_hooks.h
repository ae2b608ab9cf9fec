#pragma once

#include "foundation/vocabulary.h"

// What the foundation's hooks point at once the library has started.

namespace qx {

int QXApplicationMsgBox(const std::string& text, TSeverityLevel severity, LongWord flags);
/// Answers the cursor from before.
int QXScreenSetTempCursor(int cursor);
void QXScreenRestoreCursor(int cursor);

/// Points the hooks at these three, and `QXMsgBoxParentWnd` at the application.
void QXInstallApplicationHooks();

}  // namespace qx
