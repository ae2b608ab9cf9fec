#include "controls/helpers/application_hooks.h"

#include "foundation/errors/hooks.h"
#include "foundation/errors/messages.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/desktop/screen.h"

namespace qx {

int QXApplicationMsgBox(const std::string& text, TSeverityLevel severity, LongWord flags) {
    return Application().MessageBox(text, CSeverityNames[severity],
                                    QXAddMsgBoxIcon(flags, severity) | MB_SETFOREGROUND);
}

int QXScreenSetTempCursor(int cursor) {
    const TCursor before = Screen().GetCursor();
    Screen().SetCursor(static_cast<TCursor>(cursor));
    return before;
}

void QXScreenRestoreCursor(int cursor) { Screen().SetCursor(static_cast<TCursor>(cursor)); }

void QXInstallApplicationHooks() {
    QXMsgBoxParentWnd = Application().GetHandle();
    QXMessageBox = QXApplicationMsgBox;
    QXSetTempCursor = QXScreenSetTempCursor;
    QXRestoreCursor = QXScreenRestoreCursor;
}

}  // namespace qx
