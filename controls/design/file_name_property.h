#pragma once

#include <string>

#include "platform/gui/widgets/file_dialogs.h"
#include "platform/ide/property_editor.h"

namespace qx {

/// How a file name property asks for its file.
struct TQXFileDialogSettings {
    std::string DefaultExt;
    std::string Filter;
    int FilterIndex = 1;
    TOpenOptions Options;
    std::string Title;
};

/// A file name, which its ellipsis button chooses in a file-open dialog that starts at the present value. A chosen
/// file becomes the value and tells the designer; a cancelled dialog changes nothing.
class TQXFileNameProperty : public TStringProperty {
    QX_CLASS(TQXFileNameProperty, TStringProperty);

public:
    TPropertyAttributes GetAttributes() override { return inherited::GetAttributes() | TPropertyAttributes{paDialog}; }
    void Edit() override;

    /// What the dialog of `Edit` is like.
    virtual TQXFileDialogSettings DialogSettings() const = 0;
};

}  // namespace qx
