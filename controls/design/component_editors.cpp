#include "controls/design/component_editors.h"

#include "controls/dialogs/data_storage_editor.h"
#include "platform/ide/property_editor.h"
#include "platform/rtl/text/text.h"

namespace qx {

std::string TQXDataStorageEditor::GetVerb(int index) {
    return index == inherited::GetVerbCount() ? RStrEditData.str() : inherited::GetVerb(index);
}

void TQXDataStorageEditor::ExecuteVerb(int index) {
    if (index == inherited::GetVerbCount()) return Edit();
    inherited::ExecuteVerb(index);
}

void TQXDataStorageEditor::Edit() {
    auto* storage = As<TQXDataStorage>(&GetComponent());
    if (storage && QXEditDataStorageComponent(storage) == mrOk) GetDesigner().Modified();
}

void TQXSqlStatementEditor::Edit() {
    GetComponentProperties(GetDesigner(), {&GetComponent()}, [this](TPropertyEditor& prop) { EditSQL(prop); });
}

void TQXSqlStatementEditor::EditSQL(TPropertyEditor& prop) {
    if (SameText(prop.GetName(), "SQL")) {
        prop.GetProperties([this](TPropertyEditor& part) { EditSQL(part); });
    } else if (SameText(prop.GetName(), "SQLText")) {
        prop.Edit();
    }
}

}  // namespace qx
