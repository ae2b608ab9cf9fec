#include "controls/design/package_about.h"

#include "controls/dialogs/about_box.h"
#include "foundation/system/environment.h"

namespace qx {

void QXShowModulePackageAbout(HMODULE module) {
    QXShowPackageAboutDlg(QXAboutModuleCaption(module), QXModuleFileName(module), "");
}

}  // namespace qx
