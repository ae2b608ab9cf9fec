#include "msi/design/msi_editors.h"

#include "foundation/system/environment.h"
#include "msi/msi_database.h"
#include "msi/msi_recordset.h"
#include "platform/ide/palette.h"
#include "platform/rtl/text/format.h"

namespace qx {

namespace {

/// The palette's images, named after the classes in capitals.
constexpr std::pair<const char*, std::string_view> kPaletteImages[] = {
#include "msi/design/images/palette_images.inc"
};

}  // namespace

std::string QXMsiAboutCaption() { return QXAboutModuleCaption(ThisModule()); }

void QXShowMsiPackageAbout() { QXShowModulePackageAbout(ThisModule()); }

TQXFileDialogSettings TMsiFileNameProperty::DialogSettings() const {
    return {"MSI", Format("MS Installer Database (*.%s)|*.%s|All Files (*.*)|*.*", "MSI", "MSI"), 1,
            TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing},
            "Select Installer Database"};
}

void msi_reg::Register() {
    QXRegisterPaletteImages(kPaletteImages);
    RegisterComponents("QXMsi", {Class<TQXMsiDatabase>(), Class<TQXMsiStatement>(), Class<TQXMsiRecordset>()});
    RegisterPropertyEditor(TypeOf<std::string>(), &TQXMsiHandleComponent::StaticClass(), "About",
                           Class<TMsiAboutProperty>());
    RegisterComponentEditor(TQXMsiHandleComponent::StaticClass(), Class<TMsiComponentEditor>());
    RegisterPropertyEditor(TypeOf<std::string>(), &TQXMsiDatabase::StaticClass(), "MsiDBFileName",
                           Class<TMsiFileNameProperty>());
    RegisterComponentEditor(TQXMsiStatement::StaticClass(), Class<TMsiRecordsetEditor>());
}

}  // namespace qx

/// What a designer calls once it has loaded the library as a package.
extern "C" [[gnu::visibility("default")]] void QXRegisterPackage() { qx::msi_reg::Register(); }
