#include "foundation/errors/hooks.h"

#include <algorithm>

#include "foundation/errors/trace.h"
#include "foundation/queries.h"
#include "platform/gui/desktop/cursors.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr TCursor kSystemCursors[] = {crArrow,    crCross,    crIBeam,   crSizeNESW,  crSizeNS,
                                      crSizeNWSE, crSizeWE,   crUpArrow, crHourGlass, crDrag,
                                      crNo,       crAppStart, crHelp,    crHandPoint, crSizeAll};

/// Keeps the token for `crDefault`, and for any other cursor, apart from 0, which restores nothing.
constexpr int kCursorTokenBase = 0x10000;

}  // namespace

bool (*QXVerboseExceptionMessages)() = QXDfltVerboseExceptionMessages;
int (*QXMessageBox)(const std::string&, TSeverityLevel, LongWord) = QXWindowsMsgBox;
int (*QXSetTempCursor)(int) = WindowsSetCursor;
void (*QXRestoreCursor)(int) = WindowsRestoreCursor;
void (*QXHandleException)() = QXShowExceptionMsgBox;

constinit int QXWaitCursor = crHourGlass;
constinit THandle QXMsgBoxParentWnd = 0;
constinit int gProfileStrBufSize = 65535;
constinit bool gShowRefCountWarnings = false;

LongWord QXAddMsgBoxIcon(LongWord flags, TSeverityLevel severity) {
    constexpr LongWord kIconBits = 0x70;
    return (flags & kIconBits) != 0 ? flags : flags | CMessageBoxIcon[severity];
}

bool QXDfltVerboseExceptionMessages() { return false; }

int QXWindowsMsgBox(const std::string& msg, TSeverityLevel severity, LongWord flags) {
    return MessageBox(QXMsgBoxParentWnd, msg, CSeverityNames[severity],
                      QXAddMsgBoxIcon(flags, severity) | MB_SETFOREGROUND);
}

int WindowsSetCursor(int cursor) {
    if (std::find(std::begin(kSystemCursors), std::end(kSystemCursors), cursor) == std::end(kSystemCursors)) return 0;
    return SetOverrideCursor(static_cast<TCursor>(cursor)) + kCursorTokenBase;
}

void WindowsRestoreCursor(int prevCursor) {
    if (prevCursor != 0) SetOverrideCursor(static_cast<TCursor>(prevCursor - kCursorTokenBase));
}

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
