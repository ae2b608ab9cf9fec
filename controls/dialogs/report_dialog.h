#pragma once

#include "controls/dialogs/standard_dialogs.h"
#include "platform/gui/controls/menu.h"
#include "platform/gui/widgets/file_dialogs.h"
#include "platform/gui/widgets/find_dialog.h"

namespace qx {

/// A window in which an application logs an operation line by line, each line in its own colour, style and size. It
/// keeps at most `MaxLines` lines, of which the first `FixedLines` stay. Its entry in a window menu and its action are
/// checked while it is visible.
class TQXReportDlg : public TForm {
    QX_CLASS(TQXReportDlg, TForm);

public:
    /// 0 or less is no limit.
    int GetMaxLines() const { return max_lines_; }
    void SetMaxLines(int value);
    /// Kept below `MaxLines`; no line goes until the next one is added.
    int GetFixedLines() const { return fixed_lines_; }
    void SetFixedLines(int value);

    /// A size of 0 is that of the log's font.
    void AppendLine(const std::string& line, TColor color = clWindowText, TFontStyles style = {}, int size = 0);
    void Clear();

    TQXRedrawRichEdit& GetRichEdit() const { return *rich_edit_; }
    TSaveDialog& GetSaveDialog() const { return *save_dialog_; }
    /// Made on first use.
    TFindDialog& FindDialog();
    TMenuItem* GetWindowMenu() const { return window_menu_; }
    TAction* GetAction() const { return action_; }

    void BtnClearClick(TObject&) { Clear(); }
    void BtnPrintClick(TObject& sender);
    /// Rich text for a name ending in ".rtf", otherwise the lines as they were when the user confirmed.
    void BtnSaveToFileClick(TObject& sender);
    /// Each line followed by CR LF, as the lines were when it was called.
    void SaveToTextFile(const std::string& fileName) const;
    void BtnCopyToClipboardClick(TObject& sender);
    void BtnChangeFontClick(TObject& sender);
    void BtnSearchClick(TObject&) { FindDialog().Execute(); }
    void BtnWrapLinesClick(TObject& sender);
    void OnSearchReport(TObject& sender);
    void OnWindowMenuItemClick(TObject& sender);
    void HandleShortCut(Word key, TShiftState shift, bool& handled);

protected:
    /// The window belongs to `Application()`, and starts hidden. Menu and action may be null.
    void Create(IQXValueStorage* valueStorage, TAction* action, TMenuItem* windowMenu);
    void Destroy() override;
    void Notification(TComponent* component, TOperation operation) override;
    void VisibleChanged() override;

    void LimitFixedLines();
    void LimitLines();

private:
    int max_lines_ = 0;
    int fixed_lines_ = 0;
    Ref<IQXValueStorage> value_storage_;
    TMenuItem* window_menu_ = nullptr;
    TAction* action_ = nullptr;
    TQXRedrawRichEdit* rich_edit_ = nullptr;
    TSaveDialog* save_dialog_ = nullptr;
    TQXStandardBtn* close_btn_ = nullptr;
    TQXCustomGraphicBtn* wrap_btn_ = nullptr;
    Word window_menu_id_ = 0;
    TFindDialog* find_dialog_ = nullptr;
};

}  // namespace qx
