#pragma once

#include <Qt>

#include "platform/gui/desktop/cursors.h"
#include "platform/gui/messages.h"

class QDialog;
class QWidget;

namespace qx {

/// Makes the QApplication; see `MakeQtApplication`.
void MakeGuiApplication(int& argc, char** argv);

/// True once the process is ending, when widgets must be left alone.
bool IsGuiShutDown();
/// Frees the forms that the program has left to `Application`.
void FreeApplicationComponents();

Qt::CursorShape CursorShape(TCursor cursor);

/// The widget of a control's handle; null for any other.
QWidget* WidgetOfHandle(HWND window);

/// Runs one of Qt's dialogs modally, over `owner` or else the active window, and answers its result.
int RunDialog(QDialog& dialog, QWidget* owner = nullptr);

/// Ends a press of the mouse that is under way, because a menu or a dialog is about to take the input.
void CancelMouseCapture();

}  // namespace qx
