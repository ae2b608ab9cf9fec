#include "controls/design/file_name_property.h"

namespace qx {

void TQXFileNameProperty::Edit() {
    const TQXFileDialogSettings settings = DialogSettings();
    Owned<TOpenDialog> dialog = New<TOpenDialog>(nullptr);
    dialog->SetDefaultExt(settings.DefaultExt);
    dialog->SetFileName(GetValue());
    dialog->SetFilter(settings.Filter);
    dialog->SetFilterIndex(settings.FilterIndex);
    dialog->SetOptions(settings.Options);
    dialog->SetTitle(settings.Title);
    if (dialog->Execute()) SetStrValue(dialog->GetFileName());
}

}  // namespace qx
