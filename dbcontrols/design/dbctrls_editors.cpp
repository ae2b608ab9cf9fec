/*
 * Makes the data-aware controls known to a designer. QXRegisterPackage is the entry point and
 * hands over to Register, which adds the palette images and components and then ties property and
 * component editors to the control classes. The field name editors share one GetValues, which
 * reads the data source property that each subclass names.
 */
#include "dbcontrols/design/dbctrls_editors.h"

#include "dbcontrols/data_grid.h"
#include "dbcontrols/db_edit.h"
#include "dbcontrols/framed_controls.h"
#include "dbcontrols/lookup_controls.h"
#include "dbcontrols/media_player.h"
#include "dbcontrols/ole_container.h"
#include "dbcontrols/search_edit.h"
#include "foundation/system/environment.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/ide/palette.h"

namespace qx {

namespace {

/// The palette's images, named after the classes in capitals.
constexpr std::pair<const char*, std::string_view> kPaletteImages[] = {
#include "dbcontrols/design/images/palette_images.inc"
};

}  // namespace

void QXShowDBCtrlsPackageAbout() { QXShowModulePackageAbout(ThisModule()); }

void TQXDBSourceFieldProperty::GetValues(const TGetStrProc& proc) {
    // Takes the source from the first selected component only. A missing source or data set leaves
    // the list empty.
    auto* source = As<TDataSource>(GetObjectProp(GetComponent(0), SourcePropName()));
    TDataSet* dataset = source ? source->GetDataSet() : nullptr;
    if (!dataset) return;
    TFieldDefs& definitions = dataset->GetFieldDefs();
    // Brings the definitions up to date before they are listed, since a data set that has not been
    // opened may not have filled them yet.
    definitions.Update();
    for (TCollectionItem* item : definitions.GetItems()) proc(Cast<TFieldDef>(item).Name);
}

void dbctrls_reg::Register() {
    QXRegisterPaletteImages(kPaletteImages);
    RegisterComponents(
        "QXDB", {Class<TQXDBLookupComboBox>(), Class<TQXDBLookupListBox>(), Class<TQXDBEdit>(), Class<TQXDBImage>(),
                 Class<TQXDBMemo>(), Class<TQXDBRichEdit>(), Class<TQXDBSearchEdit>(), Class<TQXDBDataGrid>(),
                 Class<TQXDBOleContainer>(), Class<TQXDBWinMMPlayer>()});
    const TPropertyType text = TypeOf<std::string>();
    // Each class here gets both the "About" property editor and the component editor. Editors
    // registered for a class also serve its descendants, so a base class can stand for several
    // components. A new control needs an entry here, or a listed base, besides its place on the
    // palette.
    const ClassInfo* controls[] = {
        &TQXDBLookupControl::StaticClass(), &TQXDBEdit::StaticClass(),         &TQXDBImage::StaticClass(),
        &TQXDBMemo::StaticClass(),          &TQXDBRichEdit::StaticClass(),     &TQXDBSearchEdit::StaticClass(),
        &TQXDBDataGrid::StaticClass(),      &TQXDBOleContainer::StaticClass(), &TQXDBWinMMPlayer::StaticClass()};
    for (const ClassInfo* control : controls) {
        RegisterPropertyEditor(text, control, "About", Class<TQXDBCtrlsAboutProperty>());
    }
    // ListField and KeyField name fields of the data set behind "ListSource", while SearchField
    // below looks behind "DataSource"; the editor class makes that difference.
    RegisterPropertyEditor(text, &TQXDBLookupControl::StaticClass(), "ListField",
                           Class<TQXDBLookupFieldListProperty>());
    RegisterPropertyEditor(text, &TQXDBLookupControl::StaticClass(), "KeyField", Class<TQXDBLookupFieldListProperty>());
    RegisterPropertyEditor(text, &TQXDBSearchEdit::StaticClass(), "SearchField", Class<TQXDBFieldListProperty>());
    for (const ClassInfo* control : controls) {
        RegisterComponentEditor(*control, Class<TQXDBComponentAboutEditor>());
    }
}

}  // namespace qx

/// What a designer calls once it has loaded the library as a package.
extern "C" [[gnu::visibility("default")]] void QXRegisterPackage() { qx::dbctrls_reg::Register(); }
