#include "platform/gui/printing/print_dialog.h"

#include <QPrintDialog>

#include "platform/gui/desktop/desktop.h"
#include "platform/gui/internal/desktop.h"
#include "platform/gui/printing/printer.h"

namespace qx {

bool TPrintDialog::Execute() {
    if (!HasDisplay() || Printer().GetPrinting()) return false;
    QPrintDialog dialog(&Printer().Device());
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    return RunDialog(dialog) == QDialog::Accepted;
}

}  // namespace qx
