/*
 * Keeps a running report in a read-only rich text window that can be searched, printed, saved,
 * copied and wrapped. Lines enter through AppendLine, which styles each one and then trims the
 * report to its maximum, sparing a fixed number of lines at the top. A menu entry hides and shows
 * the window, whose visibility is mirrored to that entry and to an action. The menu and the action
 * may be freed before the window, which then forgets them.
 */
#include "controls/dialogs/report_dialog.h"

#include "controls/dialogs/dialog_texts.h"
#include "controls/helpers/menus.h"
#include "controls/helpers/window_rects.h"
#include "foundation/errors/hooks.h"
#include "foundation/files/paths.h"
#include "foundation/system/system_objects.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/widgets/font_dialog.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

constexpr char kPersistentName[] = "ReportForm";

}  // namespace

void TQXReportDlg::Create(IQXValueStorage* valueStorage, TAction* action, TMenuItem* windowMenu) {
    CreateNew(&Application());
    value_storage_ = valueStorage;
    window_menu_ = windowMenu;
    action_ = action;
    // Asks to be told when the menu or the action is freed, so that Notification can clear the
    // pointer before it is used again.
    if (window_menu_) window_menu_->FreeNotification(this);
    if (action_) action_->FreeNotification(this);
    OnShortCut = {this, &TQXReportDlg::HandleShortCut};
    window_menu_id_ =
        QXAddWindowMenuEntry(window_menu_, RStrOperationReport, {this, &TQXReportDlg::OnWindowMenuItemClick}, false);
    SetBounds(GetLeft(), GetTop(), 350, 300);
    GetConstraints().SetMinWidth(350);
    GetConstraints().SetMinHeight(300);
    QXLoadWindowRect(this, value_storage_.get(), kPersistentName, poScreenCenter);
    SetCaption(RStrOperationReport);

    TQXWinControl& bar = QXCreateBottomBar(*this, 36);
    TQXFramedWinControl* panel = QXCreateRaisedPanel(this);
    rich_edit_ = New<TQXRedrawRichEdit>(this).release();
    rich_edit_->SetParent(panel);
    rich_edit_->SetAlign(alClient);
    rich_edit_->SetReadOnly(true);
    rich_edit_->GetFont().SetName("Lucida Console");
    rich_edit_->GetFont().SetHeight(-12);
    rich_edit_->SetScrollBars(ssBoth);
    rich_edit_->SetWordWrap(false);
    // Keeps a match visible while the find dialog has the focus.
    rich_edit_->SetHideSelection(false);

    save_dialog_ = New<TSaveDialog>(this).release();
    save_dialog_->SetDefaultExt("rtf");
    save_dialog_->SetFilter(RStrFileFilterTXTFiles.str() + "|" + RStrFileFilterRTFFiles.str() + "|" +
                            RStrFileFilterAllFiles.str());
    // Filters count from 1, so this picks RTF, in step with the default extension.
    save_dialog_->SetFilterIndex(2);
    save_dialog_->SetOptions({ofOverwritePrompt, ofHideReadOnly, ofEnableSizing});
    save_dialog_->SetTitle(RStrSaveOperationReport);

    QXCreateStdToolButton(&bar, bnClear, RStrHintClear, {this, &TQXReportDlg::BtnClearClick});
    QXCreateStdToolButton(&bar, bnPrint, RStrHintPrint, {this, &TQXReportDlg::BtnPrintClick});
    QXCreateStdToolButton(&bar, bnSave, RStrHintSaveToFile, {this, &TQXReportDlg::BtnSaveToFileClick});
    QXCreateStdToolButton(&bar, bnClipboard, RStrHintCopyToClipboard, {this, &TQXReportDlg::BtnCopyToClipboardClick});
    QXCreateStdToolButton(&bar, bnFont, RStrHintChangeFont, {this, &TQXReportDlg::BtnChangeFontClick});
    QXCreateStdToolButton(&bar, bnSearch, RStrHintSearch, {this, &TQXReportDlg::BtnSearchClick});
    wrap_btn_ = QXCreateStdToolButton(&bar, bnWrap, RStrHintWrapLines, {this, &TQXReportDlg::BtnWrapLinesClick});
    wrap_btn_->SetDown(rich_edit_->GetWordWrap());

    close_btn_ = New<TQXStandardBtn>(&bar, bnClose, 0).release();
    QXPlaceBarButton(*close_btn_, bar, 15);
    SetActiveControl(close_btn_);
}

void TQXReportDlg::Destroy() {
    // The entry's handler points to this form, so the entry has to go before the form does.
    QXRemoveWindowMenuEntry(window_menu_, window_menu_id_);
    QXStoreWindowRect(value_storage_.get(), kPersistentName, GetBoundsRect());
    inherited::Destroy();
}

void TQXReportDlg::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == window_menu_) window_menu_ = nullptr;
    if (component == action_) action_ = nullptr;
}

// OnWindowMenuItemClick decides by the entry's check mark, so the mark must follow the window
// however it is shown or hidden.
void TQXReportDlg::VisibleChanged() {
    inherited::VisibleChanged();
    QXChangeWindowMenuEntry(window_menu_, window_menu_id_, GetVisible(), {});
    if (action_) action_->SetChecked(GetVisible());
}

void TQXReportDlg::SetMaxLines(int value) {
    if (std::exchange(max_lines_, value) != value) LimitLines();
}

void TQXReportDlg::SetFixedLines(int value) {
    fixed_lines_ = value;
    LimitFixedLines();
}

// Leaves at least one line that may be deleted: a maximum of 100 turns 150 fixed lines into 99. A
// maximum below 2 turns the count into 0, so the maximum has to be set before the fixed count.
void TQXReportDlg::LimitFixedLines() { fixed_lines_ = std::max(0, std::min(fixed_lines_, max_lines_ - 1)); }

void TQXReportDlg::LimitLines() {
    LimitFixedLines();
    // A maximum below 1 means no limit.
    if (max_lines_ < 1) return;
    TStrings& lines = rich_edit_->GetLines();
    // The index stays the same because later lines move up. With a maximum of 100, 5 fixed lines
    // and 103 in all, three deletions at index 5 take the oldest lines after the fixed ones and
    // leave the newest 95.
    for (int excess = lines.GetCount() - max_lines_; excess > 0; --excess) lines.Delete(fixed_lines_);
}

void TQXReportDlg::AppendLine(const std::string& line, TColor color, TFontStyles style, int size) {
    // New lines take the attributes at the caret, which a selection left by a search must not get.
    rich_edit_->SetSelStart(INT32_MAX);
    TTextAttributes& attributes = rich_edit_->GetSelAttributes();
    attributes.SetColor(color);
    attributes.SetStyle(style);
    attributes.SetSize(size != 0 ? size : rich_edit_->GetFont().GetSize());
    rich_edit_->GetLines().Add(line);
    LimitLines();
}

void TQXReportDlg::Clear() { rich_edit_->Clear(); }

// Made at first use and then kept, since its tag carries the position from one search to the next.
TFindDialog& TQXReportDlg::FindDialog() {
    if (!find_dialog_) {
        find_dialog_ = New<TFindDialog>(this).release();
        find_dialog_->OnFind = {this, &TQXReportDlg::OnSearchReport};
    }
    return *find_dialog_;
}

void TQXReportDlg::OnSearchReport(TObject& sender) {
    auto* dialog = As<TFindDialog>(&sender);
    if (!dialog) return;
    const bool down = dialog->GetOptions().Contains(frDown);
    const int tag = static_cast<int>(dialog->GetTag());
    LongWord flags = down ? FR_DOWN : 0;
    if (dialog->GetOptions().Contains(frMatchCase)) flags |= FR_MATCHCASE;
    if (dialog->GetOptions().Contains(frWholeWord)) flags |= FR_WHOLEWORD;
    const std::string text = dialog->GetFindText();
    // The tag is where the last search stopped. After a miss it is negative, and a search down
    // begins at the top again.
    const int found =
        down ? rich_edit_->FindText(text, std::max(tag, 0), -1, flags) : rich_edit_->FindText(text, 0, tag, flags);
    dialog->SetTag(found);
    if (found < 0) return;
    // The control counts wide characters, so the byte length could select too much for text
    // outside ASCII.
    const int length = static_cast<int>(ToWide(text).size());
    rich_edit_->Select(found, length);
    // After a match of length 5 at 40, the next search down begins at 45 and the next one up gets
    // 39 as its bound, so that the search moves past this match.
    dialog->SetTag(down ? found + length : found - 1);
}

void TQXReportDlg::BtnPrintClick(TObject&) { rich_edit_->Print(Format("%s: %s", GetCaption(), DateTimeToStr(Now()))); }

void TQXReportDlg::BtnSaveToFileClick(TObject&) {
    if (!save_dialog_->Execute()) return;
    const auto busy = New<TQXTempCursor>(QXWaitCursor);
    const std::string fileName = save_dialog_->GetFileName();
    // RTF keeps the colors and styles of the lines; with another extension the file gets their
    // plain text.
    if (QXFileHasExtension(fileName, "rtf")) return rich_edit_->GetLines().SaveToFile(fileName);
    SaveToTextFile(fileName);
}

void TQXReportDlg::SaveToTextFile(const std::string& fileName) const {
    // The log may change while messages are processed, so the file gets the lines as they are now.
    const std::vector<std::string> lines = rich_edit_->GetLines().GetLines();
    const auto file = New<TFileStream>(fileName, fmCreate);
    for (const std::string& line : lines) {
        file->WriteBytes(line + "\r\n");
        Application().ProcessMessages();
    }
}

void TQXReportDlg::BtnCopyToClipboardClick(TObject&) {
    // The whole text stays selected afterwards. AppendLine moves the caret to the end first, so a
    // new line does not restyle it.
    rich_edit_->SelectAll();
    rich_edit_->CopyToClipboard();
}

void TQXReportDlg::BtnChangeFontClick(TObject&) {
    const auto dialog = New<TFontDialog>(this);
    dialog->SetFont(&rich_edit_->GetFont());
    if (dialog->Execute()) rich_edit_->SetFont(&dialog->GetFont());
}

void TQXReportDlg::BtnWrapLinesClick(TObject&) {
    rich_edit_->SetWordWrap(!rich_edit_->GetWordWrap());
    wrap_btn_->SetDown(rich_edit_->GetWordWrap());
}

void TQXReportDlg::OnWindowMenuItemClick(TObject& sender) {
    const auto* item = As<TMenuItem>(&sender);
    if (!item) return;
    item->GetChecked() ? Hide() : Show();
}

void TQXReportDlg::HandleShortCut(Word key, TShiftState, bool& handled) {
    // The key code of a letter is its capital, and the shift state is not looked at.
    if (key != 'F') return;
    FindDialog().Execute();
    handled = true;
}

}  // namespace qx
