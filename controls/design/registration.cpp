/*
 * Tells the form designer which components to offer and which editors to open for them. Register
 * is the single way in: it hands over the palette images, registers the classes under their pages,
 * then attaches property editors and component editors. The property editors are looked up by
 * three keys together, namely the property's type, the class that owns it and the property's name,
 * so a renamed property needs the same change in the name lists here. The Register... helpers
 * group these calls by subject and share no state.
 */
#include "controls/design/registration.h"

#include "controls/buttons/graphic_button.h"
#include "controls/buttons/push_button.h"
#include "controls/buttons/size_grip.h"
#include "controls/design/component_editors.h"
#include "controls/design/property_editors.h"
#include "foundation/components/interface_connector.h"
#include "foundation/storage/data_storage.h"
#include "foundation/storage/persistent_data.h"
#include "platform/ide/palette.h"
#include "recordset/links/intf_sources.h"
#include "recordset/links/qualified_links.h"
#include "recordset/named_values_container.h"
#include "recordset/recordset_properties.h"
#include "recordset/sql_property.h"
#include "recordset/statement.h"

namespace qx::base_reg {

namespace {

/// The palette's images, named after the classes in capitals.
constexpr std::pair<const char*, std::string_view> kPaletteImages[] = {
#include "controls/design/images/palette_images.inc"
};

/// One editor for each of the names.
void RegisterEditors(TPropertyType type, const ClassInfo& owner, std::initializer_list<const char*> names,
                     TPropertyEditorClass editor) {
    // Each name gets its own registration because the designer matches single properties. With
    // {"KeyFieldName", "DisplayFieldNames"} the loop registers the same editor twice for one
    // owner.
    for (const char* name : names) RegisterPropertyEditor(type, &owner, name, editor);
}

// Covers the owners whose text property "About" is registered by this loop; the named values
// container and the interface source link get theirs in RegisterRecordsetEditors.
void RegisterAboutProperties() {
    for (const ClassInfo* owner :
         {&TQXSizeGrip::StaticClass(), &TQXPersistentData::StaticClass(), &TQXDataStorage::StaticClass()}) {
        RegisterPropertyEditor(TypeOf<std::string>(), owner, "About", Class<TAboutQXUnitsProperty>());
    }
}

void RegisterRecordsetEditors() {
    // The text type and the field name editor are kept in locals because most calls below differ
    // in owner and property names alone.
    const TPropertyType text = TypeOf<std::string>();
    const auto fieldNames = Class<TQXIFieldNameProperty>();
    RegisterEditors(text, TQXFieldIntfSource::StaticClass(), {"FieldName"}, fieldNames);
    RegisterEditors(text, TQXLookupIntfSource::StaticClass(), {"KeyFieldName", "DisplayFieldNames"}, fieldNames);
    RegisterEditors(text, TQXTreeIntfSource::StaticClass(),
                    {"KeyFieldName", "NodeTitleFieldNames", "ParentFieldName", "ImageIndexFieldName",
                     "SelectedIndexFieldName", "StateImageIdxFieldName"},
                    fieldNames);
    RegisterEditors(
        text, TQXSqlProperty::StaticClass(),
        {"SQLSelectedFields", "SQLSortFields", "SQLWhere", "SQLGroupBy", "SQLHaving", "SQLOrderBy", "SQLForUpdateOf"},
        fieldNames);
    // The table name has the same owner as the SQL clauses above but needs a choice of tables
    // instead of fields, hence a separate call with another editor.
    RegisterEditors(text, TQXSqlProperty::StaticClass(), {"TableName"}, Class<TQXITableNameProperty>());
    RegisterEditors(text, TQXCascadedContentsProperties::StaticClass(), {"KeyValueName", "ParentReferenceValueName"},
                    fieldNames);
    // "TableName" appears here again without a clash: the owner is part of the key, so this one
    // gets the schema filter editor and the one of TQXSqlProperty keeps its own.
    RegisterEditors(text, TQXSchemaDataProperties::StaticClass(),
                    {"DatabaseName", "SchemaName", "TableName", "ColumnName", "ForeignDatabaseName",
                     "ForeignSchemaName", "ForeignTableName"},
                    Class<TQXSchemaFilterValueEditor>());
    RegisterEditors(text, TQXNamedValuesContainer::StaticClass(), {"About"}, Class<TAboutQXUnitsProperty>());
    RegisterEditors(text, TQXInterfaceSourceLink::StaticClass(), {"About"}, Class<TAboutQXUnitsProperty>());
}

void RegisterImageIndexEditors() {
    // An image index is an integer in C++; these are the buttons' properties of that type.
    for (const ClassInfo* owner : {&TQXCustomGraphicBtn::StaticClass(), &TQXCustomBtn::StaticClass()}) {
        // Since the type is shared with plain integers, it is the owner and the two names that
        // keep this editor away from unrelated numbers.
        RegisterEditors(TypeOf<TImageIndex>(), *owner, {"ImageIndex", "HooverImageIndex"},
                        Class<TQXImageIndexProperty>());
    }
}

}  // namespace

void Register() {
    QXRegisterPaletteImages(kPaletteImages);
    RegisterComponents("QXCtrls", {Class<TQXDataStorage>(), Class<TQXSizeGrip>(), Class<TQXPersistentData>()});
    RegisterComponents("QXICtrls", {Class<TQXNamedValuesContainer>(), Class<TQXInterfaceSourceLink>(),
                                    Class<TQXInterfaceMultiSourceLink>(), Class<TQXInterfaceGroupSourceLink>()});

    RegisterAboutProperties();
    RegisterEditors(TypeOf<std::string>(), TQXDataStorage::StaticClass(), {"DataAsString"},
                    Class<TQXStorageDataProperty>());
    // The size follows from the stored bytes, so it gets an editor that shows the number without
    // letting it be typed over.
    RegisterEditors(TypeOf<int>(), TQXDataStorage::StaticClass(), {"Size"}, Class<TReadOnlyIntegerProperty>());
    RegisterPropertyEditor(TypeOf<TComponent>(), &TQXObjInterfaceConnector::StaticClass(), "",
                           Class<TQXIComponentLinkProperty>());
    RegisterRecordsetEditors();
    RegisterImageIndexEditors();

    // Component editors act on a component as a whole, unlike the property editors above. The data
    // storage has one that deals with its contents, while the classes in the loop below share the
    // about editor.
    RegisterComponentEditor(TQXDataStorage::StaticClass(), Class<TQXDataStorageEditor>());
    for (const ClassInfo* owner : {&TQXPersistentData::StaticClass(), &TQXNamedValuesContainer::StaticClass(),
                                   &TQXInterfaceSourceLink::StaticClass()}) {
        RegisterComponentEditor(*owner, Class<TQXUnitsAboutComponentEditor>());
    }
    RegisterComponentEditor(TQXSqlStatementBase::StaticClass(), Class<TQXSqlStatementEditor>());
}

}  // namespace qx::base_reg

/// What a designer calls once it has loaded the library as a package.
extern "C" [[gnu::visibility("default")]] void QXRegisterPackage() { qx::base_reg::Register(); }
