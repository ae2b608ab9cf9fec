#include "odbc/design/odbc_editors.h"

#include "foundation/errors/hooks.h"
#include "foundation/system/environment.h"
#include "odbc/connection.h"
#include "odbc/handle_components.h"
#include "odbc/recordset.h"
#include "odbc/schema_recordset.h"
#include "odbc/statement.h"
#include "platform/gui/desktop/message_box.h"
#include "platform/ide/palette.h"

namespace qx {

namespace {

/// The palette's images, named after the classes in capitals.
constexpr std::pair<const char*, std::string_view> kPaletteImages[] = {
#include "odbc/design/images/palette_images.inc"
};

constexpr TOpenOptions kFileOptions{ofHideReadOnly, ofPathMustExist, ofEnableSizing};

}  // namespace

std::string QXOdbcAboutCaption() { return QXAboutModuleCaption(ThisModule()); }

void QXShowOdbcPackageAbout() { QXShowModulePackageAbout(ThisModule()); }

TQXFileDialogSettings TTraceFileProperty::DialogSettings() const {
    return {"SQL", "ODBC Trace Files (*.SQL)|*.SQL|Text Files (*.TXT)|*.TXT|All Files (*.*)|*.*", 1, kFileOptions,
            "Select ODBC Trace File"};
}

TQXFileDialogSettings TTranslateDLLProperty::DialogSettings() const {
    return {"DLL", "Dynamic Link Libraries (*.DLL)|*.DLL|All Files (*.*)|*.*", 1, kFileOptions,
            "Select Translation DLL"};
}

void TConnectionStringProperty::GetValues(const TGetStrProc& proc) {
    auto* connection = PropCount() > 0 ? As<TQXOdbcConnection>(GetComponent(0)) : nullptr;
    if (!connection) return;
    if (TQXOdbcEnvironment* environment = connection->GetODBCEnvironment()) {
        ODBCEnumSystemDSN(
            environment, [&](const std::string& source) { proc(source); }, "DSN=%s");
    } else if (ShowEnvironmentHint) {
        ShowEnvironmentHint = QXMessageBox(RStrSetEnvironmentFirst.str(), svConfirmation, MB_YESNO) == IDYES;
    }
}

std::string TOdbcConnectionEditor::GetVerb(int index) {
    return index == inherited::GetVerbCount() ? RStrExploreConnection.str() : inherited::GetVerb(index);
}

void TOdbcConnectionEditor::ExecuteVerb(int index) {
    if (index == inherited::GetVerbCount()) return Edit();
    inherited::ExecuteVerb(index);
}

void TOdbcConnectionEditor::Edit() {
    if (auto* connection = As<TQXOdbcConnection>(&GetComponent())) QXExploreODBCConnection(connection);
}

void odbc_reg::Register() {
    QXRegisterPaletteImages(kPaletteImages);
    RegisterComponents("QXODBC", {Class<TQXOdbcEnvironment>(), Class<TQXOdbcConnection>(), Class<TQXOdbcStatement>(),
                                  Class<TQXOdbcRecordset>(), Class<TQXOdbcSchemaRecordset>()});
    const TPropertyType text = TypeOf<std::string>();
    RegisterPropertyEditor(text, &TOdbcTraceProperties::StaticClass(), "TraceFilename", Class<TTraceFileProperty>());
    RegisterPropertyEditor(text, &TOdbcTranslateProperties::StaticClass(), "TranslationDLLFilename",
                           Class<TTranslateDLLProperty>());
    RegisterPropertyEditor(text, &TQXOdbcConnection::StaticClass(), "ConnectionString",
                           Class<TConnectionStringProperty>());
    RegisterPropertyEditor(text, &TOdbcHandleAllocComponent::StaticClass(), "About", Class<TOdbcAboutProperty>());
    RegisterComponentEditor(TOdbcHandleAllocComponent::StaticClass(), Class<TOdbcComponentEditor>());
    RegisterComponentEditor(TQXOdbcConnection::StaticClass(), Class<TOdbcConnectionEditor>());
    RegisterComponentEditor(TQXOdbcStatementBase::StaticClass(), Class<TOdbcStatementEditor>());
}

}  // namespace qx

/// What a designer calls once it has loaded the library as a package.
extern "C" [[gnu::visibility("default")]] void QXRegisterPackage() { qx::odbc_reg::Register(); }
