#include "foundation/errors/hooks.h"

#include <algorithm>

#include "foundation/errors/trace.h"
#include "foundation/queries.h"
#include "platform/rtl/text/format.h"
#include "platform/system/last_error.h"

namespace qx {

bool (*QXVerboseExceptionMessages)() = QXDfltVerboseExceptionMessages;
int (*QXMessageBox)(const std::string&, TSeverityLevel, LongWord) = QXWindowsMsgBox;
int (*QXSetTempCursor)(int) = WindowsSetCursor;
void (*QXRestoreCursor)(int) = WindowsRestoreCursor;
void (*QXHandleException)() = QXShowExceptionMsgBox;

constinit int QXWaitCursor = -11;
constinit THandle QXMsgBoxParentWnd = 0;
constinit int gProfileStrBufSize = 65535;
constinit bool gShowRefCountWarnings = false;

LongWord QXAddMsgBoxIcon(LongWord flags, TSeverityLevel severity) {
    constexpr LongWord kIconBits = 0x70;
    return (flags & kIconBits) != 0 ? flags : flags | CMessageBoxIcon[severity];
}

bool QXDfltVerboseExceptionMessages() { return false; }

int QXWindowsMsgBox(const std::string& msg, TSeverityLevel severity, LongWord flags) {
    OutputDebugString(CSeverityNames[severity].str() + ": " + msg);
    return (flags & MB_YESNO) != 0 ? IDNO : IDOK;
}

int WindowsSetCursor(int) { return 0; }

void WindowsRestoreCursor(int) {}

void QXShowExceptionMsgBox() {
    if (const Exception* error = ExceptObject()) QXMessageBox(error->Message, svError, MB_OK);
}

void QXCheckRefCountIsZero(int refCount, TObject* object) {
    if (refCount == 0) return;
    const std::string warning =
        Format(RStrRefCountFmt, QXObjClassName(object), static_cast<const void*>(object), QXObjName(object), refCount);
    QXTrace(warning, tpWarning);
    if (!gShowRefCountWarnings) return;
    gShowRefCountWarnings = QXMessageBox(warning + "\r\r" + RStrAskShowAgain.str(), svWarning, MB_YESNO) == IDYES;
}

}  // namespace qx
