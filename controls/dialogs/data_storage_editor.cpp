/*
 * Shows the bytes of a data storage as a hex dump and lets the user replace, save or clear them.
 * The form works on its own copy in data_, and the read-only memo is just a view of it, so nothing
 * reaches the component before CloseQuery accepts an OK. LoadFromstream is the common path for the
 * component's bytes and for a file: it fills the copy, rebuilds the dump and updates the caption.
 */
#include "controls/dialogs/data_storage_editor.h"

#include "controls/dialogs/dialog_texts.h"
#include "foundation/errors/hooks.h"
#include "foundation/streams/transfers.h"
#include "foundation/system/system_objects.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/widgets/font_dialog.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

constexpr int kBytesPerLine = 20;
// Two digits for each byte and a space between neighbours: 20 * 3 - 1 = 59 characters.
constexpr int kHexWidth = kBytesPerLine * 3 - 1;
constexpr int kChunk = 65536;

// Rewinds the source but writes to the destination from where it stands. Callers therefore pass a
// destination that was just cleared or newly created, or old bytes could remain.
void CopyAll(TStream& source, TStream& dest) {
    source.SetPosition(0);
    QXCopyStream(&source, &dest, kChunk);
}

}  // namespace

std::vector<std::string> QXDataDumpLines(std::string_view bytes) {
    std::vector<std::string> lines;
    // One round for each line; the last may be short, and empty input gives no lines at all. 45
    // bytes give lines of 20, 20 and 5.
    for (std::size_t start = 0; start < bytes.size(); start += kBytesPerLine) {
        constexpr char kDigits[] = "0123456789ABCDEF";
        std::string hex;
        std::string text;
        for (const char byte : bytes.substr(start, kBytesPerLine)) {
            // A plain char may be negative, and shifting it would then give an index outside the
            // digits. As an unsigned value, byte 0xE9 yields 14 and 9, so "E9".
            const auto code = static_cast<unsigned char>(byte);
            if (!hex.empty()) hex += ' ';
            hex += kDigits[code >> 4];
            hex += kDigits[code & 0xF];
            // A byte is one character, whatever follows it.
            if (code < 32) {
                text += '.';
            } else {
                AppendCodePoint(text, code);
            }
        }
        // Pads a short last line so that its characters stand under those of the full lines. The
        // bytes 41 42 01 become "41 42 01", 51 spaces of padding, 5 more spaces and "AB.".
        hex.resize(kHexWidth, ' ');
        lines.push_back(hex + "     " + text);
    }
    return lines;
}

void TQXDataStorageEditForm::Create(TQXDataStorage* dataStorage) {
    CreateNew(&Application());
    CreateComponents();
    // The copy must exist before anything is loaded, and so must the memo from CreateComponents,
    // because LoadFromstream clears both.
    data_ = New<TQXMemoryStream>(4, false, true, 0, false);
    // Set before loading so that the caption made there can already carry the component's name.
    data_storage_ = dataStorage;
    if (dataStorage) LoadFromstream(&dataStorage->GetData());
    // Loading has set the caption already; this call serves the form without a component, which
    // then shows a size of 0 bytes.
    UpdateCaption();
}

void TQXDataStorageEditForm::Destroy() {
    data_ = nullptr;
    inherited::Destroy();
}

void TQXDataStorageEditForm::CreateComponents() {
    SetBounds(GetLeft(), GetTop(), 340, 300);
    GetConstraints().SetMinWidth(340);
    GetConstraints().SetMinHeight(300);
    SetPosition(poDefaultPosOnly);
    bottom_bar_ = &QXCreateBottomBar(*this, 36, &size_grip_);
    ok_btn_ = New<TQXStandardBtn>(bottom_bar_, bnOk).release();
    QXPlaceBarButton(*ok_btn_, *bottom_bar_, 15);
    cancel_btn_ = New<TQXStandardBtn>(bottom_bar_, bnCancel).release();
    // Derived from the left edge of the OK button, which must be placed first. With a bar 340 wide
    // and OK at 225 the offset is 340 - 225 + 8 = 123.
    QXPlaceBarButton(*cancel_btn_, *bottom_bar_, bottom_bar_->GetClientWidth() - ok_btn_->GetLeft() + 8);
    SetActiveControl(ok_btn_);

    TQXFramedWinControl* panel = QXCreateRaisedPanel(this);
    memo_ = New<TMemo>(this).release();
    memo_->SetParent(panel);
    memo_->SetAlign(alClient);
    // The columns of the dump line up only in a font whose characters are all equally wide.
    memo_->GetFont().SetName("Lucida Console");
    memo_->GetFont().SetHeight(-12);
    memo_->SetScrollBars(ssBoth);
    // A full line has 59 + 5 + 20 = 84 characters and would break in a narrow window, so it
    // scrolls sideways instead.
    memo_->SetWordWrap(false);
    memo_->SetReadOnly(true);
    memo_->OnChange = {this, &TQXDataStorageEditForm::DataTextChange};

    open_dialog_ = New<TOpenDialog>(this).release();
    open_dialog_->SetTitle(RStrLoadDataFromFile);
    open_dialog_->SetFilter(RStrFileFilterAllFiles);
    open_dialog_->SetOptions({ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing});
    save_dialog_ = New<TSaveDialog>(this).release();
    save_dialog_->SetTitle(RStrSaveDataToFile);
    save_dialog_->SetFilter(RStrFileFilterAllFiles);
    // Saving creates the file anew and so discards its old contents, which is why the dialog asks
    // before overwriting.
    save_dialog_->SetOptions({ofOverwritePrompt, ofHideReadOnly, ofEnableSizing});

    QXCreateStdToolButton(bottom_bar_, bnSave, RStrHintSaveToFile, {this, &TQXDataStorageEditForm::BtnSaveToFileClick});
    QXCreateStdToolButton(bottom_bar_, bnOpen, RStrHintLoadFromFile,
                          {this, &TQXDataStorageEditForm::BtnLoadFromFileClick});
    QXCreateStdToolButton(bottom_bar_, bnFont, RStrHintChangeFont, {this, &TQXDataStorageEditForm::BtnChangeFontClick});
    QXCreateStdToolButton(bottom_bar_, bnClear, RStrHintClear, {this, &TQXDataStorageEditForm::BtnClearClick});
}

void TQXDataStorageEditForm::LoadFromstream(TStream* stream) {
    if (!stream) return;
    data_->Clear();
    memo_->Clear();
    CopyAll(*stream, *data_);
    UpdateCaption();
    data_->SetPosition(0);
    // Shows the wait cursor for as long as this local lives, which covers building the dump and
    // filling the memo.
    const auto busy = New<TQXTempCursor>(QXWaitCursor);
    // All lines in one change: a large file would take long line by line.
    std::string dump;
    for (const std::string& line : QXDataDumpLines(data_->Bytes())) dump += line + "\r\n";
    memo_->GetLines().Update([&] { memo_->SetText(dump); });
}

void TQXDataStorageEditForm::UpdateCaption() {
    const auto size = static_cast<int>(data_->GetSize());
    SetCaption(data_storage_ ? Format("%s: %s [%d bytes]", RStrDataStorage, data_storage_->GetName(), size)
                             : Format("%s: [%d bytes]", RStrDataStorage, size));
}

bool TQXDataStorageEditForm::CloseQuery() {
    // The inherited check comes first: if it refuses to close, the component must not have been
    // changed yet.
    if (!inherited::CloseQuery()) return false;
    if (GetModalResult() == mrOk && modified_ && data_storage_) {
        // Emptied first, or a shorter copy could leave the tail of the old bytes behind.
        data_storage_->Clear();
        CopyAll(*data_, data_storage_->GetData());
    }
    return true;
}

void TQXDataStorageEditForm::BtnClearClick(TObject&) {
    // Clears the view and the working copy alike; the component keeps its bytes until the form is
    // closed with OK.
    memo_->Clear();
    data_->Clear();
    UpdateCaption();
}

void TQXDataStorageEditForm::BtnLoadFromFileClick(TObject&) {
    if (!open_dialog_->Execute()) return;
    // The file is opened before LoadFromstream runs, so a file that cannot be opened raises its
    // exception while the old bytes are still in place. The stream lives until the end of the
    // statement and then closes the file.
    LoadFromstream(New<TFileStream>(open_dialog_->GetFileName(), fmOpenRead).get());
}

void TQXDataStorageEditForm::BtnSaveToFileClick(TObject&) {
    if (!save_dialog_->Execute()) return;
    CopyAll(*data_, *New<TFileStream>(save_dialog_->GetFileName(), fmCreate));
}

void TQXDataStorageEditForm::BtnChangeFontClick(TObject&) {
    const auto dialog = New<TFontDialog>(this);
    // Starts the dialog with the memo's present font; canceling leaves the memo as it was.
    dialog->SetFont(&memo_->GetFont());
    if (dialog->Execute()) memo_->SetFont(&dialog->GetFont());
}

int QXEditDataStorageComponent(TQXDataStorage* dataStorage) {
    if (!dataStorage) return mrCancel;
    return New<TQXDataStorageEditForm>(dataStorage)->ShowModal();
}

}  // namespace qx
