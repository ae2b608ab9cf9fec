#pragma once

#include "platform/gui/controls/form.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/gui/widgets/edits.h"
#include "platform/ide/property_editor.h"

namespace qx {

/// The dialog in which a list of texts is edited line by line.
class TStringListEditForm : public TForm {
    QX_CLASS(TStringListEditForm, TForm);

public:
    TMemo& GetMemo() const { return *memo_; }
    TButton& GetOkButton() const { return *ok_; }

protected:
    /// Shows the lines; the caption names what they are.
    void Create(TStrings& lines, const std::string& caption);

private:
    TMemo* memo_ = nullptr;
    TButton* ok_ = nullptr;
};

/// A list of texts, such as the lines of an SQL statement: its dialog edits them.
class TStringListProperty : public TClassProperty {
    QX_CLASS(TStringListProperty, TClassProperty);

public:
    TPropertyAttributes GetAttributes() override { return {paDialog, paReadOnly, paRevertable}; }
    /// OK gives every edited object the lines, through the property's setter where it has one, and tells the designer.
    void Edit() override;
};

}  // namespace qx
