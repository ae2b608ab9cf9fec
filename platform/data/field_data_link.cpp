/*
 * Keeps a control in step with one dataset field, which it looks up by name again whenever the
 * name, the active state or the layout changes. Edits travel the other way: Modified marks a
 * pending value, and UpdateData asks OnUpdateData to write it.
 */
#include "platform/data/field_data_link.h"

namespace qx {

void TFieldDataLink::SetFieldName(const std::string& value) {
    if (value == field_name_) return;
    field_name_ = value;
    UpdateField();
}

void TFieldDataLink::UpdateField() {
    const bool wanted = GetActive() && !field_name_.empty();
    TField* field = wanted ? GetDataSet()->FindField(field_name_) : nullptr;
    // A freed field turns the weak field_ null, so it equals a failed lookup; has_field_ still
    // reveals the change.
    if (field != field_ || has_field_ != (field != nullptr)) {
        field_ = field;
        has_field_ = field != nullptr;
        EditingChanged();
        RecordChanged(nullptr);
    }
    // Throws for the missing name only after the control has been told that its field is gone.
    if (wanted && !field) GetDataSet()->FieldByName(field_name_);
}

bool TFieldDataLink::Edit() {
    if (GetCanModify()) inherited::Edit();
    return field_editing_;
}

void TFieldDataLink::ActiveChanged() {
    UpdateField();
    OnActiveChange(*this);
}

void TFieldDataLink::EditingChanged() {
    const bool editing = inherited::GetEditing() && GetCanModify();
    if (editing == field_editing_) return;
    field_editing_ = editing;
    modified_ = false;
    OnEditingChange(*this);
}

void TFieldDataLink::LayoutChanged() {
    UpdateField();
    EditingChanged();
    if (!modified_) DataSetChanged();  // What the user is typing outlasts a new column width.
}

void TFieldDataLink::RecordChanged(TField* field) {
    const bool computed = field_ && field_->GetFieldKind() != fkData;
    if (field && field != field_ && !computed) return;
    OnDataChange(*this);
    modified_ = false;
}

void TFieldDataLink::UpdateData() {
    if (!modified_) return;
    if (field_) OnUpdateData(*this);
    modified_ = false;
}

}  // namespace qx
