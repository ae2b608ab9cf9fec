/*
 * Exercises a report window that collects coloured lines in a rich edit, and checks what it keeps,
 * saves, copies, prints and finds. The fixture gives each test a new dialog and a temporary
 * folder, and its helpers fill the report and read it back. Button handlers are called directly;
 * where one opens a modal dialog, a WhenBlocked step must be set up first, because the handler
 * returns only after that dialog has closed. Files and print output are checked through their
 * bytes or through external command line tools.
 */
#include "controls/dialogs/report_dialog.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/printing/printer.h"
#include "platform/rtl/file_stream.h"
#include "platform/system/message_loop.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

// The bytes come back unchanged, so callers can check the CR LF line ends. The stream is a
// temporary and is closed before the function returns.
std::string FileText(const std::string& fileName) { return New<TFileStream>(fileName, fmOpenRead)->ReadToEnd(); }

class ReportDialog : public testing::Test {
protected:
    void AddLines(int from, int to) {
        // Odd numbers are red and even ones blue, so a test can tell from the colour which line it
        // has selected. Size 0 stands for the size of the editor's own font.
        for (int i = from; i <= to; ++i) report->AppendLine(std::to_string(i), i % 2 ? clRed : clBlue, {fsBold}, 0);
    }
    Log Lines() const { return report->GetRichEdit().GetLines().GetLines(); }

    /// Saves through the save dialog, as the user would.
    void SaveAs(const std::string& fileName) {
        // The step has to exist before the click, which blocks until the file dialog has its
        // answer.
        const WhenBlocked step([&] { ChooseFile(fileName); });
        report->BtnSaveToFileClick(*report);
    }

    // Members are destroyed in reverse order, so the report goes before the folder it saved to.
    TempFolder folder;
    Owned<TQXReportDlg> report = New<TQXReportDlg>(nullptr, nullptr, nullptr);
};

TEST_F(ReportDialog, KeepsTheFixedLinesAndTheNewestOnes) {
    EXPECT_FALSE(report->GetVisible());
    EXPECT_EQ(report->GetCaption(), "Operation Report");
    EXPECT_EQ(report->GetWidth(), 350);
    report->SetFixedLines(2);
    EXPECT_EQ(report->GetFixedLines(), 0);  // There is no limit yet.
    report->SetMaxLines(5);
    // One line must remain that can roll, so with a maximum of 5 at most 4 lines are fixed.
    report->SetFixedLines(10);
    EXPECT_EQ(report->GetFixedLines(), 4);
    report->SetFixedLines(2);
    // The sixth line exceeds the limit of 5, and the oldest line after the two fixed ones, "3", is
    // dropped.
    AddLines(1, 6);
    EXPECT_EQ(Lines(), (Log{"1", "2", "4", "5", "6"}));
    // Lowering the limit trims at once: "1" and "2" are fixed, which leaves room for the newest
    // line only.
    report->SetMaxLines(3);
    EXPECT_EQ(Lines(), (Log{"1", "2", "6"}));
    // Without a limit nothing is dropped, so the fixed lines go back to 0. The three lines left
    // and two new ones make 5.
    report->SetMaxLines(0);
    EXPECT_EQ(report->GetFixedLines(), 0);
    AddLines(7, 8);
    EXPECT_EQ(Lines().size(), 5u);
    report->AppendLine("sized", clGreen, {fsItalic}, 20);
    TQXRedrawRichEdit& edit = report->GetRichEdit();
    edit.Select(0, 1);
    EXPECT_EQ(edit.GetSelAttributes().GetColor(), clRed);
    EXPECT_EQ(edit.GetSelAttributes().GetSize(), edit.GetFont().GetSize());
    // "sized" has five characters and ends the text, so this selects its first letter.
    edit.Select(static_cast<int>(edit.GetText().size()) - 5, 1);
    EXPECT_EQ(edit.GetSelAttributes().GetSize(), 20);
    EXPECT_EQ(edit.GetSelAttributes().GetStyle(), TFontStyles{fsItalic});
    report->Clear();
    EXPECT_EQ(Lines(), Log{});
}

TEST_F(ReportDialog, SavesPlainAndRichText) {
    report->SetMaxLines(5);
    report->SetFixedLines(2);
    AddLines(1, 6);
    report->Show();
    ShowForm(*report);
    Screenshot("report_dialog", report.get());

    // A line limit that strikes while the file is written does not change what it gets.
    PostToMainThread([this] { report->Clear(); });
    report->SaveToTextFile(folder / "log.txt");
    EXPECT_EQ(FileText(folder / "log.txt"), "1\r\n2\r\n4\r\n5\r\n6\r\n");
    EXPECT_EQ(Lines(), Log{});

    AddLines(1, 3);
    SaveAs(folder / "chosen.txt");
    EXPECT_EQ(FileText(folder / "chosen.txt"), "1\r\n2\r\n3\r\n");
    // Braces and backslashes are control characters in RTF and must be escaped, and the umlauts
    // need an encoding. The file extension makes the same button write rich text here and plain
    // text above.
    report->AppendLine("{braces} \\ und Grüße", clGreen, {fsItalic, fsUnderline}, 14);
    SaveAs(folder / "log.rtf");
    const std::string rtf = FileText(folder / "log.rtf");
    EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf;
    // The division binds tighter than the plus signs, so the path is joined first and then placed
    // in the command. A foreign reader proves that the RTF is valid beyond the program's own
    // parser.
    const CommandResult read = RunCommand("unrtf --html " + folder / "log.rtf" + " 2>/dev/null");
    EXPECT_EQ(read.status, 0);
    for (const char* part : {"#ff0000\"><b>1</b>", "#0000ff\"><b>2</b>", "<b>3</b>", "Lucida Console",
                             "#008000\"><i><u>{braces} \\ und Gr&uuml;&szlig;e</u></i>"})
        EXPECT_NE(read.output.find(part), std::string::npos) << part << " in " << read.output;

    // Loading the file into a second report checks the way back, with no formatting left over from
    // the first.
    const auto copy = New<TQXReportDlg>(nullptr, nullptr, nullptr);
    TQXRedrawRichEdit& edit = copy->GetRichEdit();
    edit.GetLines().LoadFromFile(folder / "log.rtf");
    EXPECT_EQ(edit.GetLines().GetLines(), (Log{"1", "2", "3", "{braces} \\ und Grüße"}));
    // A line break counts as one position: "2" stands at 2, "3" at 4, and the last line starts at
    // 6, so position 8 below lies inside "{braces}".
    edit.Select(2, 1);
    EXPECT_EQ(edit.GetSelAttributes().GetColor(), clBlue);
    EXPECT_EQ(edit.GetSelAttributes().GetStyle(), TFontStyles{fsBold});
    EXPECT_EQ(edit.GetSelAttributes().GetName(), "Lucida Console");
    edit.Select(8, 1);
    EXPECT_EQ(edit.GetSelAttributes().GetColor(), clGreen);
    EXPECT_EQ(edit.GetSelAttributes().GetStyle(), (TFontStyles{fsItalic, fsUnderline}));
    EXPECT_EQ(edit.GetSelAttributes().GetSize(), 14);

    report->BtnCopyToClipboardClick(*report);
    EXPECT_EQ(Clipboard::GetAsText(), "1\r\n2\r\n3\r\n{braces} \\ und Grüße\r\n");
    // The clipboard carries both formats. A missing RTF entry becomes an empty string, which fails
    // the check instead of reading an empty optional.
    EXPECT_TRUE(Clipboard::GetData(CF_RTF()).value_or("").starts_with("{\\rtf1"));
}

TEST_F(ReportDialog, PrintsWrapsAndChangesItsFont) {
    report->AppendLine("A line on paper");
    Printer().SetOutputFileName(folder / "report.pdf");
    report->BtnPrintClick(*report);
    // The printer is shared, so the file name is reset for later print jobs.
    Printer().SetOutputFileName({});
    EXPECT_NE(RunCommand("pdftotext " + folder / "report.pdf" + " -").output.find("A line on paper"),
              std::string::npos);
    // The title goes on after the colon with text the test leaves open, so it looks for the fixed
    // part alone.
    EXPECT_NE(RunCommand("pdfinfo " + folder / "report.pdf").output.find("Title:           Operation Report: "),
              std::string::npos);

    EXPECT_FALSE(report->GetRichEdit().GetWordWrap());
    report->BtnWrapLinesClick(*report);
    EXPECT_TRUE(report->GetRichEdit().GetWordWrap());
    report->BtnWrapLinesClick(*report);
    EXPECT_FALSE(report->GetRichEdit().GetWordWrap());

    report->AppendLine("A line far longer than the window is wide, which the horizontal scroll bar reaches: " +
                       std::string(60, '='));
    report->Show();
    ShowForm(*report);
    Screenshot("report_long", report.get());
    {
        // Accepting the font dialog unchanged must give back the same font, name and height alike.
        const WhenBlocked step([] { ClickDialogButton("OK"); });
        report->BtnChangeFontClick(*report);
    }
    EXPECT_EQ(report->GetRichEdit().GetFont().GetName(), "Lucida Console");
    EXPECT_EQ(report->GetRichEdit().GetFont().GetHeight(), -12);
}

TEST_F(ReportDialog, SearchesDownAndUp) {
    for (const char* line : {"alpha", "beta", "Alpha alphabet"}) report->AppendLine(line);
    report->Show();
    ShowForm(*report);
    TFindDialog& find = report->FindDialog();
    TQXRedrawRichEdit& edit = report->GetRichEdit();
    find.SetFindText("alpha");
    // Calls the find handler as the dialog would and returns where the selection starts. The
    // dialog's tag carries the search position from one call to the next.
    const auto next = [&] {
        report->OnSearchReport(find);
        return edit.GetSelStart();
    };
    // "alpha" starts at 0, "beta" at 6 and "Alpha alphabet" at 11, with its second word at 17.
    // Case is ignored here, and part of a word counts as a match.
    EXPECT_EQ(next(), 0);
    EXPECT_EQ(next(), 11);
    EXPECT_EQ(next(), 17);
    EXPECT_EQ(next(), 17);  // Not found: the selection stays, and the next search starts at the top.
    EXPECT_EQ(find.GetTag(), -1);
    EXPECT_EQ(next(), 0);
    find.SetOptions({frDown, frMatchCase, frWholeWord});
    find.SetTag(0);
    find.SetFindText("Alpha");
    EXPECT_EQ(next(), 11);
    EXPECT_EQ(edit.GetSelLength(), 5);
    // Without frDown the search goes up. From 16 it finds the match at 11, which ends there, and
    // then the one at 0; the match at 17 lies behind the start.
    find.SetOptions({});
    find.SetFindText("alpha");
    find.SetTag(16);
    EXPECT_EQ(next(), 11);
    EXPECT_EQ(next(), 0);

    // "F" opens the dialog, which finds when the user asks.
    find.CloseDialog();
    find.SetOptions({frDown});
    find.SetTag(0);
    PressKey('F');
    ASSERT_TRUE(WaitFor([&] { return find.IsShowing(); }));
    Type("beta");
    PressKey(VK_RETURN);
    // The key press is handled later by the message loop, so the test waits for "beta" at 6.
    ASSERT_TRUE(WaitFor([&] { return edit.GetSelStart() == 6; }));
    Screenshot("report_find");
    find.CloseDialog();

    // The close button has the focus, so Enter hides the window.
    report->Show();
    ShowForm(*report);
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return !report->GetVisible(); }));
}

TEST_F(ReportDialog, FollowsItsWindowMenuEntryAndActionUntilTheyGo) {
    const auto menu = New<TMainMenu>(nullptr);
    // The menu owns the item, so the raw pointer stays valid until the menu or a dialog deletes
    // the item.
    auto* window = New<TMenuItem>(menu.get()).release();
    window->SetCaption("&Window");
    menu->GetItems().Add(*window);
    auto action = New<TAction>(nullptr);
    auto first = New<TQXReportDlg>(nullptr, action.get(), window);
    const auto second = New<TQXReportDlg>(nullptr, nullptr, window);
    // Both dialogs have the same caption and share one entry.
    ASSERT_EQ(window->GetCount(), 1);
    TMenuItem& entry = window->GetItem(0);
    EXPECT_EQ(entry.GetCaption(), "Operation Report");
    first->Show();
    EXPECT_TRUE(entry.GetChecked());
    EXPECT_TRUE(action->GetChecked());
    // The click toggles: the visible window hides, and the entry and the action lose their check
    // marks with it.
    first->OnWindowMenuItemClick(entry);
    EXPECT_FALSE(first->GetVisible());
    EXPECT_FALSE(entry.GetChecked());
    EXPECT_FALSE(action->GetChecked());
    entry.Click();
    // The shared entry may show either window, so the test accepts both.
    EXPECT_TRUE(first->GetVisible() || second->GetVisible());

    // The action goes; then the first window takes the shared entry and the emptied menu item with it.
    action = nullptr;
    EXPECT_EQ(first->GetAction(), nullptr);
    first->Hide();
    // From here on `window` and `entry` refer to deleted items and must not be used.
    first = nullptr;
    EXPECT_EQ(menu->GetItems().GetCount(), 0);
    EXPECT_EQ(second->GetWindowMenu(), nullptr);
    // Showing and hiding normally update the entry, so the second window must manage without one.
    second->Show();
    second->Hide();
}

}  // namespace
}  // namespace qx::test
