#pragma once

#include <string>

#include "platform/data/data_source.h"

namespace qx {

/// The link of a control that shows one field.
class TFieldDataLink : public TDataLink {
    QX_CLASS(TFieldDataLink, TDataLink);

public:
    TComponent* GetControl() const { return control_; }
    void SetControl(TComponent* value) { control_ = value; }
    const std::string& GetFieldName() const { return field_name_; }
    /// While the link is active, a name that the dataset lacks throws EDatabaseError.
    void SetFieldName(const std::string& value);
    /// Null while the link is not active.
    TField* GetField() const { return field_; }

    bool GetCanModify() const { return !GetReadOnly() && field_ && field_->GetCanModify(); }
    /// An edit is pending and the field can be changed.
    bool GetEditing() const { return field_editing_; }
    bool Edit() override;
    /// The control holds a value that the field lacks; `OnUpdateData` will be asked for it.
    void Modified() { modified_ = true; }
    /// Has the control show the field's value again.
    void Reset() { RecordChanged(nullptr); }

    TNotifyEvent OnActiveChange;
    /// Show the field's value. The link counts as unmodified afterwards.
    TNotifyEvent OnDataChange;
    TNotifyEvent OnEditingChange;
    /// Write the control's value into the field.
    TNotifyEvent OnUpdateData;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    void UpdateField();

    Weak<TComponent> control_;
    std::string field_name_;
    Weak<TField> field_;
    bool has_field_ = false;  // Stays true when the field is freed, until the control has been told.
    bool field_editing_ = false;
    bool modified_ = false;
};

}  // namespace qx
