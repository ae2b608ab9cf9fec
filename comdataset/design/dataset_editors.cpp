/*
 * Fills the choices for two dataset properties in a designer and registers these editors together
 * with the field classes. Each editor asks the first selected component for names and passes them
 * on one at a time. Registration starts from the exported function at the end, which the designer
 * calls after loading.
 */
#include "comdataset/design/dataset_editors.h"

#include "comdataset/com_dataset.h"
#include "comdataset/fields/blob_fields.h"
#include "comdataset/fields/typed_fields.h"
#include "platform/ide/palette.h"

namespace qx {

void TTableNameProperty::GetValues(const TGetStrProc& proc) {
    auto* dataset = As<TQXComDataset>(GetComponent(0));
    // A component of another class offers no choices.
    if (!dataset) return;
    const TGetNameProc add = [&](const std::string& name) { proc(name); };
    // The recordset type decides what a table name can mean, so a stored procedure type lists
    // procedures only.
    switch (dataset->GetRecordSetType()) {
        case rtTable:
        case rtTableDirect: return dataset->GetTableNames(add);
        case rtStoredProcedure: return dataset->GetStoredProcNames(add);
        case rtView: return dataset->GetViewNames(add);
        case rtCommand:
        // For these two types no names are offered.
        case rtSchema: return;
        case rtQuery:
        case rtSnapshot:
        case rtDynamic:
            // A query type may draw on all three kinds, listed one after another and not merged or
            // sorted here.
            dataset->GetTableNames(add);
            dataset->GetViewNames(add);
            dataset->GetStoredProcNames(add);
            return;
    }
}

void TIndexNameProperty::GetValues(const TGetStrProc& proc) {
    if (auto* dataset = As<TQXComDataset>(GetComponent(0))) {
        dataset->GetIndexNames([&](const std::string& name) { proc(name); });
    }
}

void dbcom_reg::Register() {
    RegisterFields({Class<TQXDBStringField>(), Class<TQXDBDateTimeField>(), Class<TQXDBSmallintField>(),
                    Class<TQXDBIntegerField>(), Class<TQXDBLargeIntField>(), Class<TQXDBWideStringField>(),
                    Class<com::TQXDBField>(), Class<TQXDBBooleanField>(), Class<TQXDBFloatField>(),
                    Class<TQXDBBCDField>(), Class<TQXDBCurrencyField>(), Class<TQXDBAutoIncField>(),
                    Class<TQXDBBlobField>(), Class<TQXDBMemoField>(), Class<TQXDBGraphicField>()});
    // Ties the editor to the string property of this name in TQXComDataset.
    RegisterPropertyEditor(TypeOf<std::string>(), &TQXComDataset::StaticClass(), "TableName",
                           Class<TTableNameProperty>());
    RegisterPropertyEditor(TypeOf<std::string>(), &TQXComDataset::StaticClass(), "Index", Class<TIndexNameProperty>());
}

}  // namespace qx

/// What a designer calls once it has loaded the library as a package.
extern "C" [[gnu::visibility("default")]] void QXRegisterPackage() { qx::dbcom_reg::Register(); }
