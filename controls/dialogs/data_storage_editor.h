#pragma once

#include "controls/dialogs/standard_dialogs.h"
#include "foundation/storage/data_storage.h"
#include "platform/gui/widgets/file_dialogs.h"

namespace qx {

/// Edits the bytes of a data storage: shows them as a hex dump with their characters, loads them from a file, saves
/// them to one, and clears them. OK writes them back into the component.
class TQXDataStorageEditForm : public TForm {
    QX_CLASS(TQXDataStorageEditForm, TForm);

public:
    /// Replaces the bytes by those of the stream, from its beginning. Nothing for null.
    void LoadFromstream(TStream* stream);
    void UpdateCaption();
    /// With OK, and once the dump has changed, the component gets the bytes.
    bool CloseQuery() override;

    TMemo& GetMemo() const { return *memo_; }
    TQXMemoryStream& GetData() const { return *data_; }
    bool GetModified() const { return modified_; }
    TOpenDialog& GetOpenDialog() const { return *open_dialog_; }
    TSaveDialog& GetSaveDialog() const { return *save_dialog_; }

    void DataTextChange(TObject&) { modified_ = true; }
    void BtnClearClick(TObject& sender);
    void BtnLoadFromFileClick(TObject& sender);
    void BtnSaveToFileClick(TObject& sender);
    void BtnChangeFontClick(TObject& sender);

protected:
    /// The form belongs to `Application()`. The component may be null.
    void Create(TQXDataStorage* dataStorage);
    void Destroy() override;
    void CreateComponents();

private:
    TQXWinControl* bottom_bar_ = nullptr;
    TQXSizeGrip* size_grip_ = nullptr;
    TOpenDialog* open_dialog_ = nullptr;
    TSaveDialog* save_dialog_ = nullptr;
    TMemo* memo_ = nullptr;
    TQXStandardBtn* ok_btn_ = nullptr;
    TQXStandardBtn* cancel_btn_ = nullptr;
    Weak<TQXDataStorage> data_storage_;
    Owned<TQXMemoryStream> data_;
    bool modified_ = false;
};

/// Shows the editor modally and answers its modal result; mrCancel, with nothing shown, for null.
int QXEditDataStorageComponent(TQXDataStorage* dataStorage);

/// The lines of the dump: 20 bytes each, in hexadecimal and as characters, control characters as ".".
std::vector<std::string> QXDataDumpLines(std::string_view bytes);

}  // namespace qx
