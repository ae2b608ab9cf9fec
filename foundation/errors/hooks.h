#pragma once

#include <string>

#include "foundation/vocabulary.h"
#include "platform/gui/desktop/message_box.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/types.h"

// How the library talks to the user. The application sets these at start-up, on the main thread. The hooks for tracing
// are in foundation/errors/trace.h.

namespace qx {

/// Whether the `Message` of new exceptions is a report with all their facts.
extern bool (*QXVerboseExceptionMessages)();
/// Takes MB_ flags and answers the id of the button.
extern int (*QXMessageBox)(const std::string& msg, TSeverityLevel severity, LongWord flags);
/// Shows a cursor, and answers what `QXRestoreCursor` needs to bring back the one before.
extern int (*QXSetTempCursor)(int cursor);
extern void (*QXRestoreCursor)(int prevCursor);
/// Shows the exception being handled.
extern void (*QXHandleException)();

/// The cursor for long operations.
extern int QXWaitCursor;
/// The window that owns message boxes and the dialogs of drivers.
extern THandle QXMsgBoxParentWnd;
/// The longest text that is read from an ini file.
extern int gProfileStrBufSize;
/// Whether `QXCheckRefCountIsZero` shows its warning too; the user can switch it off there.
extern bool gShowRefCountWarnings;

inline constexpr EnumArray<svError, LongWord> CMessageBoxIcon{
    {MB_ICONINFORMATION, MB_ICONQUESTION, MB_ICONWARNING, MB_ICONERROR}};

/// Adds the icon of the severity, unless the flags name one.
LongWord QXAddMsgBoxIcon(LongWord flags, TSeverityLevel severity);

// The hooks' initial values.

bool QXDfltVerboseExceptionMessages();
int QXWindowsMsgBox(const std::string& msg, TSeverityLevel severity, LongWord flags);
/// Changes nothing and answers 0 for a cursor that is not one of the system's.
int WindowsSetCursor(int cursor);
/// Does nothing for 0.
void WindowsRestoreCursor(int prevCursor);
void QXShowExceptionMsgBox();
/// Traces a warning when an object is destroyed while references to it remain.
void QXCheckRefCountIsZero(int refCount, TObject* object);

}  // namespace qx
