#include "controls/dialogs/exception_dialog.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/files.h"
#include "foundation/storage/persistent_data.h"
#include "foundation/system/environment.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/desktop/desktop.h"
#include "platform/gui/desktop/simple_mapi.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/format.h"
#include "platform/system/message_loop.h"
#include "tests/controls/dialogs/fake_opener.h"
#include "tests/foundation/hook_spies.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

/// An exception whose message is a table.
class EGridError : public Implements<EQXException, IQXGridEnum> {
    QX_EXCEPTION(EGridError, EQXException);

public:
    EGridError() : Implements("two rows", nullptr, "Fetch") {}

    void CreateColumns(const TCreateColumnsProc& createColumns) override {
        createColumns({QXColumnDesc("State", 60), QXColumnDesc("Text", 200)});
    }
    void EnumRows(const TAddRowProc& addRow) override {
        addRow({"08001", "no connection"}, -1, nullptr);
        addRow({"HY000", "general error"}, -1, nullptr);
    }
};

TQXCustomGraphicBtn& ToolButton(TForm& dialog, TQXStandardBtnKind kind) {
    for (TComponent* component : dialog.GetComponents()) {
        for (TControl* control :
             As<TWinControl>(component) ? As<TWinControl>(component)->GetControls() : std::vector<TControl*>{}) {
            auto* button = As<TQXCustomGraphicBtn>(control);
            if (button && button->GetImageIndex() == static_cast<int>(kind)) return *button;
        }
    }
    throw Exception("no such tool button");
}

TQXStandardBtn& CloseButton(TForm& dialog) {
    for (TControl* control : ToolButton(dialog, bnClipboard).GetParent()->GetControls()) {
        if (auto* button = As<TQXStandardBtn>(control)) return *button;
    }
    throw Exception("no close button");
}

std::vector<std::string> StaticTexts(const TForm& dialog) {
    std::vector<std::string> texts;
    for (TComponent* component : dialog.GetComponents()) {
        if (auto* text = As<TStaticText>(component)) texts.push_back(text->GetCaption());
    }
    return texts;
}

TEST(ExceptionDialog, ShowsTheFactsOfAnException) {
    const auto disk = New<TComponent>(nullptr);
    disk->SetName("Disk");
    const EQXException error("The disk is full.\r\nNothing was written.", disk.get(), "WriteBlock", svWarning);
    const auto dialog = New<TQXExceptionDlg>(const_cast<EQXException*>(&error));
    EXPECT_EQ(dialog->GetCaption(), "Exception in Application: " + QXApplicationExeName());
    EXPECT_EQ(dialog->GetWidth(), 320);
    EXPECT_EQ(dialog->GetHeight(), 255);
    EXPECT_EQ(dialog->GetConstraints().GetMinWidth(), 320);
    const auto texts = StaticTexts(*dialog);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "EQXException");
    EXPECT_EQ(texts[1], "Disk");
    EXPECT_EQ(texts[2], "TComponent");
    EXPECT_EQ(texts[3], "WriteBlock");
    EXPECT_TRUE(texts[4].starts_with("$")) << texts[4];
    // The information panel is 113 pixels high inside its border, and the five rows are centred in it.
    std::vector<int> rows;
    const TWinControl* panel = nullptr;
    for (TComponent* component : dialog->GetComponents()) {
        if (auto* text = As<TStaticText>(component)) {
            rows.push_back(text->GetTop());
            panel = text->GetParent();
        }
    }
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetClientHeight(), 113);
    EXPECT_EQ(rows, (std::vector<int>{8, 28, 48, 68, 88}));
    EXPECT_EQ(dialog->GetMessageKind(), mkSingleMessage);
    EXPECT_EQ(dialog->GetSingleMsg(), "The disk is full.\r\nNothing was written.");
    EXPECT_TRUE(dialog->GetRichEdit()->GetVisible());
    EXPECT_FALSE(dialog->GetListView()->GetVisible());
    ShowForm(*dialog);
    // Without a storage for its place, it opens in the middle of the screen.
    EXPECT_NEAR(dialog->GetLeft(), (ScreenSize().cx - 320) / 2, 2);
    Screenshot("exception_dialog", dialog.get());

    // A plain exception is shown through a copy of what it tells; a grid goes into the list.
    const Exception plain("plain");
    const auto plainDialog = New<TQXExceptionDlg>(const_cast<Exception*>(&plain));
    EXPECT_EQ(StaticTexts(*plainDialog), (std::vector<std::string>{"Exception", "", "?", "?", "$0 (0)"}));
    EXPECT_EQ(plainDialog->GetSingleMsg(), "plain");
    // Made while the exception is handled, the copy tells where it was raised: in this program.
    try {
        throw EInvalidOperation("raised");
    } catch (Exception& raised) {
        const auto raisedDialog = New<TQXExceptionDlg>(&raised);
        const auto address = reinterpret_cast<std::uintptr_t>(ExceptAddr());
        EXPECT_EQ(StaticTexts(*raisedDialog)[4], Format("$%x (%d) in test_controls_dialogs", address, address));
        ShowForm(*raisedDialog);
        Screenshot("exception_dialog_raised", raisedDialog.get());
    }
    EGridError grid;
    const auto gridDialog = New<TQXExceptionDlg>(&grid);
    EXPECT_EQ(gridDialog->GetMessageKind(), mkMessageList);
    EXPECT_FALSE(gridDialog->GetRichEdit()->GetVisible());
    ShowForm(*gridDialog);
    EXPECT_EQ(gridDialog->GetListView()->GetColumnCount(), 2);
    EXPECT_EQ(gridDialog->GetListView()->GetItemText(1, 1), "general error");
    Screenshot("exception_dialog_list", gridDialog.get());
}

TEST(ExceptionDialog, LongTextsStayInside) {
    const EQXException error(std::string(3000, 'x') + " end", nullptr,
                             "AVeryLongRoutineNameThatDoesNotFitIntoTheFieldOfTheDialogAtAll", svError);
    const auto dialog = New<TQXExceptionDlg>(const_cast<EQXException*>(&error));
    ShowForm(*dialog);
    for (TComponent* component : dialog->GetComponents()) {
        if (auto* text = As<TStaticText>(component)) {
            EXPECT_LE(text->GetLeft() + text->GetWidth(), text->GetParent()->GetClientWidth()) << text->GetCaption();
        }
    }
    Screenshot("exception_dialog_long", dialog.get());

    // A wider window gives the fields the room.
    dialog->SetWidth(dialog->GetWidth() + 200);
    Settle();
    for (TComponent* component : dialog->GetComponents()) {
        if (auto* text = As<TStaticText>(component)) {
            EXPECT_EQ(text->GetLeft() + text->GetWidth() + 5, text->GetParent()->GetClientWidth());
        }
    }
    Screenshot("exception_dialog_wide", dialog.get());
}

TEST(ExceptionDialog, HandlerShowsTheDialogForARealClickAndKeepsItsPlace) {
    TempFolder folder;
    const auto settings = New<TQXPersistentData>(nullptr);
    settings->SetStorageType(stIniFile);
    settings->SetFileName(folder / "app.ini");
    ExceptionDlgValueStorage() = Query<IQXValueStorage>(settings.get());
    const ScopeExit forget([] { ExceptionDlgValueStorage() = nullptr; });

    Log previous;
    Application().OnException = [&](TObject*, Exception& error) { previous.push_back(error.Message); };
    InstallQXExceptionHandler();
    InstallQXExceptionHandler();
    const auto form = New<TForm>(nullptr);
    form->SetBounds(50, 50, 200, 100);
    auto& button = Put<TButton>(*form, TRect::FromSize(10, 10, 100, 25));
    button.OnClick = [](TObject&) { throw EQXException("the button failed", nullptr, "ButtonClick"); };
    ShowForm(*form);
    std::string caption;
    {
        const WhenBlocked step([&] {
            TForm* dialog = ModalForm();
            ASSERT_TRUE(dialog);
            caption = dialog->GetCaption();
            EXPECT_EQ(dialog->GetWidth(), 320);
            Click(ToolButton(*dialog, bnClipboard));
            // A second exception while the dialog is open goes to the handler from before.
            try {
                throw Exception("second");
            } catch (...) {
                Application().HandleException(nullptr);
            }
            dialog->SetLeft(123);
            Click(CloseButton(*dialog));
        });
        Click(button);
    }
    EXPECT_EQ(caption, "Exception in Application: " + QXApplicationExeName());
    EXPECT_EQ(previous, Log{"second"});
    const std::string report = Clipboard::GetAsText();
    EXPECT_NE(report.find("the button failed"), std::string::npos) << report;
    EXPECT_NE(report.find("ButtonClick"), std::string::npos) << report;
    EXPECT_NE(report.find("Exception Class"), std::string::npos) << report;
    EXPECT_TRUE(UnInstallQXExceptionHandler());
    EXPECT_TRUE(UnInstallQXExceptionHandler());

    // The handler gave the event back; the next dialog opens where the last one was.
    Application().OnException = nullptr;
    const std::string ini = New<TFileStream>(folder / "app.ini", fmOpenRead)->ReadToEnd();
    EXPECT_NE(ini.find("ExceptionDialog"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Left=123"), std::string::npos) << ini;
    const Exception next("next");
    EXPECT_EQ(New<TQXExceptionDlg>(const_cast<Exception*>(&next))->GetLeft(), 123);
}

TEST(ExceptionDialog, HandlerForwardsWhileSwitchedOffOrEnding) {
    Log previous;
    Application().OnException = [&](TObject*, Exception& error) { previous.push_back(error.Message); };
    InstallQXExceptionHandler();
    const ScopeExit uninstall([] {
        UnInstallQXExceptionHandler();
        Application().OnException = nullptr;
        UseQXExceptionDlg = true;
    });
    UseQXExceptionDlg = false;
    Exception error("forwarded");
    Application().OnException(nullptr, error);
    // What the library reports through its hook reaches the installed handler too.
    try {
        throw EQXException("through the hook", nullptr, "Tick");
    } catch (...) {
        QXHandleException();
    }
    EXPECT_EQ(previous, (Log{"forwarded", "through the hook"}));

    // An application that is ending gets no dialog either.
    UseQXExceptionDlg = true;
    Application().Terminate();
    Exception ending("ending");
    Application().OnException(nullptr, ending);
    EXPECT_EQ(previous.back(), "ending");
    auto form = New<TForm>(nullptr);
    PostToMainThread([&] { form = nullptr; });
    Application().Run(*form);
    EXPECT_FALSE(Application().GetTerminated());
}

TEST(ExceptionDialog, MapiFailuresAreShownAndMailGoesToTheOpener) {
    const MessageBoxes boxes(IDOK);
    EXPECT_TRUE(QXCheckMapiResult(1, {0, 1}, "MapiLogOn"));
    EXPECT_FALSE(QXCheckMapiResult(2, {0, 1}, "MapiLogOn"));
    EXPECT_FALSE(QXCheckMapiResult(0x101, {0, 1}, "MAPISendMail"));
    EXPECT_EQ(MessageBoxes::texts, (Log{"Mail System error in function MapiLogOn: 0x2 (2).",
                                        "Mail System error in function MAPISendMail: 0x101 (257)."}));

    const FakeOpener opener;
    QXSupportName() = "Support Team";
    QXSupportMailAddress() = "help@example.org";
    QXSupportMailSubject() = "Crash & burn?";
    const EQXException error("50% done", nullptr, "Copy");
    const auto dialog = New<TQXExceptionDlg>(const_cast<EQXException*>(&error));
    EXPECT_EQ(ToolButton(*dialog, bnMail).GetHint(), "Send this exception to Support Team");
    dialog->BtnMailClick(*dialog);
    const std::string url = opener.Opened();
    EXPECT_TRUE(
        url.starts_with("mailto:Support%20Team%20%3Chelp@example.org%3E?subject=Crash%20%26%20burn%3F&body="
                        "Hello%2C%0D%0A%0D%0Athe"))
        << url;
    EXPECT_NE(url.find("50%25%20done"), std::string::npos) << url;
    EXPECT_EQ(url.find(' '), std::string::npos);
    EXPECT_EQ(MessageBoxes::texts.size(), 2u);
    QXSupportName() = QXSupportMailAddress() = QXSupportMailSubject() = "";

    // A name that would split the list of recipients, or end itself early, is quoted.
    MapiMessage message;
    message.lpRecips = {{MAPI_TO, "Doe, \"Jo\"", "jo@example.org"}, {MAPI_TO, "", "al@example.org"}};
    EXPECT_EQ(MailToUrl(message), "mailto:%22Doe%2C%20%5C%22Jo%5C%22%22%20%3Cjo@example.org%3E,al@example.org");
}

}  // namespace
}  // namespace qx::test
