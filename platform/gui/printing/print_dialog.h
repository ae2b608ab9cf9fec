#pragma once

#include "platform/rtl/component.h"

namespace qx {

/// Lets the user choose the printer and the pages. Its choice stays with `Printer()`.
class TPrintDialog : public TComponent {
    QX_CLASS(TPrintDialog, TComponent);

public:
    /// True when the user has confirmed. False without a display.
    virtual bool Execute();
};

}  // namespace qx
