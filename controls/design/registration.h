#pragma once

namespace qx::base_reg {

/// Puts qxbase's components on the palette pages "QXCtrls" and "QXICtrls", and registers their editors.
void Register();

}  // namespace qx::base_reg
