#include "dao/design/dao_editors.h"

#include "dao/dao_database.h"
#include "dao/dao_dataset.h"
#include "dao/dao_engines.h"
#include "dao/dao_workspace.h"
#include "dao/dialogs/database_operations_dialog.h"
#include "dao/dialogs/workspace_admin_dialog.h"
#include "foundation/system/environment.h"
#include "platform/gui/widgets/input_query.h"
#include "platform/ide/palette.h"

namespace qx {

namespace {

/// The palette's images, named after the classes in capitals.
constexpr std::pair<const char*, std::string_view> kPaletteImages[] = {
#include "dao/design/images/palette_images.inc"
};

}  // namespace

std::string QXDaoAboutCaption() { return QXAboutModuleCaption(ThisModule()); }

void QXShowDaoPackageAbout() { QXShowModulePackageAbout(ThisModule()); }

void QXRunDaoDBOperations(TQXDaoEngine* engine) { ExecuteDaoDBOperationsDlg(engine); }

void QXRunDaoWorkspaceAdmin(TQXDaoWorkspace* workspace) { ExecuteDAOWorkspaceDlg(workspace); }

void QXRunDaoDatabaseExplorer(TQXDaoDataBase* database) { ExploreDaoDatabase(database); }

TQXFileDialogSettings TSystemDBProperty::DialogSettings() const {
    return {"MDW",
            "Access Database (*.MDB)|*.MDB|Access Workgroup (*.MDW)|*.MDW|Add Ins (*.MDA)|*.MDA|All Files (*.*)|*.*", 2,
            TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist}, "Select Workgroup information File"};
}

TQXFileDialogSettings TDBNameProperty::DialogSettings() const {
    return {"MDB", "Access Database (*.MDB)|*.MDB|Access Workgroup DB (*.MDW)|*.MDW|All Files (*.*)|*.*", 1,
            TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist}, "Select Database File"};
}

void TDesignMasterIDProperty::Edit() {
    auto* database = As<TQXDaoDataBase>(GetComponent(0));
    if (!database) return;
    std::string id = database->GetDesignMasterID();
    if (!InputQuery("Set Design Master ID for Database: " + database->GetName(), "Design Master ID:", id)) return;
    database->ChangeDesignMasterID(id);
    Modified();
}

void dao_reg::Register() {
    QXRegisterPaletteImages(kPaletteImages);
    RegisterComponents(
        "QXDAO", {Class<TQXDaoEngine>(), Class<TQXDaoWorkspace>(), Class<TQXDaoDataBase>(), Class<TQXDaoDataset>()});
    const TPropertyType text = TypeOf<std::string>();
    const TPropertyType integer = TypeOf<int>();
    const auto about = Class<TAboutDAOProperty>();
    RegisterPropertyEditor(text, &TQXDaoEngine::StaticClass(), "About", about);
    RegisterPropertyEditor(text, &TQXDaoEngine::StaticClass(), "SystemDB", Class<TSystemDBProperty>());
    RegisterPropertyEditor(text, &TQXDaoWorkspace::StaticClass(), "About", about);
    RegisterPropertyEditor(text, &TQXDaoWorkspace::StaticClass(), "DAOVersion", Class<TReadOnlyStringProperty>());
    RegisterPropertyEditor(integer, &TQXDaoWorkspace::StaticClass(), "DataBaseCount",
                           Class<TReadOnlyIntegerProperty>());
    RegisterPropertyEditor(text, &TQXDaoDataBase::StaticClass(), "About", about);
    RegisterPropertyEditor(text, &TQXDaoDataBase::StaticClass(), "DatabaseFile", Class<TDBNameProperty>());
    RegisterPropertyEditor(text, &TQXDaoDataBase::StaticClass(), "DesignMasterID", Class<TDesignMasterIDProperty>());
    RegisterPropertyEditor(text, &TQXDaoDataBase::StaticClass(), "JetVersion", Class<TReadOnlyStringProperty>());
    RegisterPropertyEditor(integer, &TQXDaoDataBase::StaticClass(), "RecordsetCount",
                           Class<TReadOnlyIntegerProperty>());
    RegisterPropertyEditor(text, &TQXDaoBaseDataset::StaticClass(), "About", about);
    RegisterComponentEditor(TQXDaoEngine::StaticClass(), Class<TQXDaoEngineEditor>());
    RegisterComponentEditor(TQXDaoWorkspace::StaticClass(), Class<TQXDaoWorkspaceEditor>());
    RegisterComponentEditor(TQXDaoDataBase::StaticClass(), Class<TQXDaoDatabaseEditor>());
}

}  // namespace qx

/// What a designer calls once it has loaded the library as a package.
extern "C" [[gnu::visibility("default")]] void QXRegisterPackage() { qx::dao_reg::Register(); }
