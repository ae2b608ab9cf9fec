/*
 * Checks the ready-made buttons and the dialogs built from them, including a grid dialog and the
 * printing of a form. A button's kind decides its image, caption and role, and a standard dialog
 * takes a set of kinds and lays the buttons out in its bottom bar. The grid dialog keeps its
 * bounds in a value storage, so one instance writes them and the next reads them. Printing goes to
 * a PDF file that command line tools inspect.
 */
#include "controls/dialogs/standard_dialogs.h"
#include "foundation/storage/persistent_data.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/printing/printer.h"
#include "platform/rtl/file_stream.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

TEST(StandardButton, TakesItsLookAndRoleFromItsKind) {
    const auto form = New<TForm>(nullptr);
    const auto print = New<TQXStandardBtn>(form.get(), bnPrint);
    EXPECT_EQ(print->GetParent(), form.get());
    // The numeric value of the kind is also the index of its picture, so the order of the kinds
    // and of the image list must agree.
    EXPECT_EQ(print->GetImageIndex(), static_cast<int>(bnPrint));
    EXPECT_EQ(print->GetCaption(), "");
    EXPECT_FALSE(print->GetDefault() || print->GetCancel());
    EXPECT_EQ(print->GetModalResult(), mrNone);
    const auto ok = New<TQXStandardBtn>(form.get(), bnOk);
    EXPECT_EQ(ok->GetCaption(), "&Ok");
    EXPECT_TRUE(ok->GetDefault());
    EXPECT_EQ(ok->GetModalResult(), mrOk);
    // An image index past the end falls back to the last picture, here 1000 to the count minus 1.
    const auto cancel = New<TQXStandardBtn>(form.get(), bnCancel, 1000);
    EXPECT_EQ(cancel->GetCaption(), "C&ancel");
    EXPECT_TRUE(cancel->GetCancel());
    EXPECT_EQ(cancel->GetImageIndex(), QXStandardBtnImages()->GetCount() - 1);
    EXPECT_EQ(New<TQXStandardBtn>(nullptr, bnClose, 0)->GetCaption(), "Cl&ose");
}

TEST(StandardButton, CloseButtonClosesItsFormAfterAsking) {
    const auto form = New<TForm>(nullptr);
    form->SetBounds(100, 100, 200, 100);
    // The panel stands between button and form, so the button has to find its form through more
    // than its direct parent.
    const auto panel = New<TQXWinControl>(form.get());
    panel->SetParent(form.get());
    panel->SetAlign(alClient);
    auto* close = New<TQXStandardBtn>(panel.get(), bnClose).release();
    close->SetBounds(10, 10, 75, 25);
    Log asked;
    form->OnCloseQuery = [&](TObject&, bool& canClose) {
        asked.push_back("asked");
        // The log already holds the current call, so the first question (size 1) is refused and
        // the second (size 2) is allowed.
        canClose = asked.size() > 1;
    };
    form->Show();
    ShowForm(*form);
    Click(*close);
    // Pending messages get their turn first; otherwise the form might be visible only because the
    // close had not been handled yet.
    Settle();
    EXPECT_TRUE(form->GetVisible());
    Click(*close);
    ASSERT_TRUE(WaitFor([&] { return !form->GetVisible(); }));
    EXPECT_EQ(asked.size(), 2u);
}

TEST(GridDialog, ListsRowsAndKeepsItsPlace) {
    TempFolder folder;
    const auto settings = New<TQXPersistentData>(nullptr);
    settings->SetStorageType(stIniFile);
    settings->SetFileName(folder / "grid.ini");
    const auto storage = Query<IQXValueStorage>(settings.get());
    TQXGridDlg* open = nullptr;
    const TQXColumnDesc columns[] = {QXColumnDesc("Name", 120), QXColumnDesc("A rather long column caption", 200)};
    // The dialog enters itself in `open` and clears it when destroyed, so the caller can tell
    // whether one exists. An empty caption becomes "List".
    auto dialog = New<TQXGridDlg>(OpenArray<TQXColumnDesc>(columns), "", &open, "Grid", storage.get());
    EXPECT_EQ(open, dialog.get());
    EXPECT_EQ(dialog->GetCaption(), "List");
    EXPECT_EQ(dialog->GetMessageKind(), mkMessageList);
    // A dialog of the list kind has no single message, so the text is dropped.
    dialog->SetSingleMsg("ignored");
    EXPECT_EQ(dialog->GetSingleMsg(), "");
    for (int i = 0; i < 30; ++i) dialog->AddRow({"row " + std::to_string(i), std::string(80, 'v')}, -1, nullptr);
    dialog->SetBounds(77, 66, 400, 250);
    dialog->Show();
    ShowForm(*dialog);
    EXPECT_EQ(dialog->GetListView()->GetColumnCount(), 2);
    EXPECT_EQ(dialog->GetListView()->GetItemCount(), 30);
    EXPECT_TRUE(dialog->GetListView()->GetRowSelect());
    Screenshot("grid_dialog", dialog.get());
    // Destroying the dialog writes its bounds to the storage. The new dialog below uses the same
    // section name, "Grid", and so starts at the stored left edge of 77.
    dialog = nullptr;
    EXPECT_EQ(open, nullptr);
    EXPECT_NE(New<TFileStream>(folder / "grid.ini", fmOpenRead)->ReadToEnd().find("Left=77"), std::string::npos);
    dialog = New<TQXGridDlg>(OpenArray<TQXColumnDesc>{}, "Again", nullptr, "Grid", storage.get());
    EXPECT_EQ(dialog->GetLeft(), 77);
    EXPECT_EQ(dialog->GetCaption(), "Again");
}

class TSampleDlg : public TQXStandardDlg {
    QX_CLASS(TSampleDlg, TQXStandardDlg);

public:
    Log made;

protected:
    // A virtual call from a base constructor would not reach this override, so the entry in `made`
    // shows that the controls are created after construction. The inherited call comes first,
    // because it makes the buttons and panels.
    void CreateControls(TQXStandardBtnKinds buttons) override {
        inherited::CreateControls(buttons);
        made.push_back("controls");
    }
};

TEST(StandardDialog, PutsItsButtonsAtTheRightOfTheBar) {
    const auto dialog = New<TSampleDlg>(nullptr, TQXStandardBtnKinds{bnOk, bnCancel, bnPrint});
    EXPECT_EQ(dialog->made, Log{"controls"});
    EXPECT_EQ(dialog->GetPosition(), poDefaultPosOnly);
    ASSERT_TRUE(dialog->GetOkBtn() && dialog->GetCancelBtn());
    EXPECT_EQ(dialog->GetCloseBtn(), nullptr);
    const TQXWinControl& bar = dialog->GetBottomBar();
    EXPECT_EQ(bar.GetHeight(), 37);
    const TQXStandardBtn& ok = *dialog->GetOkBtn();
    // Buttons are placed from the right: 15 pixels to the edge and 7 between two. With a bar of
    // 400 and buttons of 75, Ok would be at 400 - 75 - 15 = 310 and Cancel at 310 - 75 - 7 = 228.
    EXPECT_EQ(ok.GetLeft(), bar.GetWidth() - ok.GetWidth() - 15);
    EXPECT_EQ(dialog->GetCancelBtn()->GetLeft(), ok.GetLeft() - dialog->GetCancelBtn()->GetWidth() - 7);
    EXPECT_EQ(ok.GetTop(), (bar.GetClientHeight() - ok.GetHeight()) / 2);
    EXPECT_EQ(dialog->GetClientPanel().GetBorderWidth(), 4);
    // Widening the dialog must carry the buttons along, so the distance to the right edge stays
    // 15.
    dialog->SetWidth(dialog->GetWidth() + 100);
    EXPECT_EQ(ok.GetLeft(), bar.GetWidth() - ok.GetWidth() - 15);
    dialog->Show();
    ShowForm(*dialog);
    Screenshot("standard_dialog", dialog.get());
}

TEST(StandardDialog, PrintsTheFormAsAnImage) {
    TempFolder folder;
    const auto form = New<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    QXCreateRaisedPanel(form.get());
    form->Show();
    ShowForm(*form);
    Printer().SetOutputFileName(folder / "form.pdf");
    {
        // QXPrintForm blocks in the print dialog, so the answer is prepared beforehand. The inner
        // scope ends the step before the next one is set up.
        const WhenBlocked step([] { ClickDialogButton("Print"); });
        QXPrintForm(form.get());
    }
    Printer().SetOutputFileName({});
    // The form is printed as a bitmap, so the PDF must list an image, and it must fit on one page.
    const CommandResult images = RunCommand("pdfimages -list " + folder / "form.pdf");
    EXPECT_EQ(images.status, 0);
    EXPECT_NE(images.output.find(" image "), std::string::npos) << images.output;
    const CommandResult info = RunCommand("pdfinfo " + folder / "form.pdf");
    EXPECT_NE(info.output.find("Pages:           1\n"), std::string::npos) << info.output;

    // Cancelling prints nothing.
    Printer().SetOutputFileName(folder / "cancelled.pdf");
    {
        const WhenBlocked step([] { ClickDialogButton("Cancel"); });
        QXPrintForm(form.get());
    }
    Printer().SetOutputFileName({});
    // `test -e` returns a status other than 0 when the file does not exist.
    EXPECT_NE(RunCommand("test -e " + folder / "cancelled.pdf").status, 0);
}

}  // namespace
}  // namespace qx::test
