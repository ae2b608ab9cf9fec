#include "controls/design/package_about.h"

#include "controls/dialogs/about_box.h"
#include "foundation/system/environment.h"
#include "platform/gui/resources.h"

namespace qx {

void QXShowModulePackageAbout(HMODULE module) {
    QXShowPackageAboutDlg(QXAboutModuleCaption(module), QXModuleFileName(module), "");
}

void QXRegisterPaletteImages(std::span<const std::pair<const char*, std::string_view>> images) {
    for (const auto& [name, bytes] : images) RegisterResource(RT_BITMAP, name, bytes);
}

}  // namespace qx
