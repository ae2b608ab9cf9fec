/*
 * Drives the database parameters dialog and the database operations dialog as a user would, with
 * clicks and keys, and checks the holder, the files and the error messages that result. Both
 * dialogs are modal, so the steps for them are armed first and run while the call that opens the
 * dialog is blocked. The parameters test passes one holder through several rounds, each starting
 * from what the round before left in it. The operations tests work on real database files in a
 * temporary folder and read them back through separate components.
 */
#include <filesystem>

#include "dao/dao_dataset.h"
#include "dao/dialogs/database_operations_dialog.h"
#include "dao/dialogs/database_params_dialog.h"
#include "platform/rtl/file_stream.h"
#include "tests/dao/dialogs/dialog_steps.h"

namespace qx::test {
namespace {

// Throws instead of returning null, so that steps can use the reference directly. It is good only
// while the dialog is open, which is why each step fetches it again.
TQXDaoDBDataDlg& ParamsDialog() {
    auto* dialog = As<TQXDaoDBDataDlg>(ModalForm());
    if (!dialog) throw Exception("the parameters dialog is not open");
    return *dialog;
}

void TypeInto(const TControl& edit, const std::string& text) {
    // The click moves the focus to the edit; Ctrl+A and Delete then empty it, so the text replaces
    // what the holder brought instead of being added to it.
    Click(edit);
    PressKey('A', {ssCtrl});
    PressKey(VK_DELETE);
    Type(text);
}

TEST(DatabaseParameters, StoreAPasswordOnlyWhenTickedAndConfirmed) {
    EXPECT_EQ(ExecuteDaoDBDataDlg(nullptr), mrCancel);
    // Sort order, code page, encryption and version are all set, so the checks after OK can tell
    // that the lists handed back the values they were given.
    const auto data = New<TQXDaoDBData>(slSortGeneral, cpCodePageWesternEurope, "brought", cyEncrypt, dvVersion40);

    // A password that the holder brings is shown, disabled, and dropped unless the box is ticked.
    {
        const WhenBlocked step([&] {
            TQXDaoDBDataDlg& dialog = ParamsDialog();
            EXPECT_EQ(dialog.GetCaption(), "Select Database Properties");
            EXPECT_EQ(dialog.GetSortLocaleBox().GetItems().GetCount(), 25);
            EXPECT_EQ(dialog.GetCharCodePageBox().GetItems().GetCount(), 13);
            EXPECT_EQ(dialog.GetEncryptionBox().GetItems().GetCount(), 3);
            EXPECT_EQ(dialog.GetVersionBox().GetItems().GetCount(), 6);
            EXPECT_EQ(dialog.GetSortLocaleBox().GetText(), "General");
            EXPECT_EQ(dialog.GetCharCodePageBox().GetText(), "WesternEurope");
            EXPECT_EQ(dialog.GetVersionBox().GetText(), "Version40 (Access 2000)");
            EXPECT_EQ(dialog.GetPasswordEdit().GetText(), "brought");
            EXPECT_EQ(dialog.GetPasswordEdit().GetPasswordChar(), '*');
            EXPECT_FALSE(dialog.GetPasswordEdit().GetEnabled());
            EXPECT_FALSE(dialog.GetSpecifyPasswordBox().GetChecked());
            Screenshot("database_parameters", &dialog);
            Click(*dialog.GetOkBtn());
        });
        EXPECT_EQ(ExecuteDaoDBDataDlg(data), mrOk);
    }
    // The edit showed "brought" when OK was clicked, yet the holder ends up with an empty password
    // because the box was clear.
    EXPECT_EQ(data->GetDBPassword(), "");
    EXPECT_EQ(data->GetSortLocale(), slSortGeneral);
    EXPECT_EQ(data->GetEncryption(), cyEncrypt);
    EXPECT_EQ(data->GetDBVersion(), dvVersion40);

    // Ticked, a confirmation that differs keeps the dialog open; Cancel then leaves the holder as it was.
    std::string message;
    // Kept to compare addresses later: the dialog after the message box must be the same object,
    // not a second one.
    TQXDaoDBDataDlg* refused = nullptr;
    {
        // The message box opens inside the click on OK, while the first step is still running. The
        // second step answers it, and the third finds the parameters dialog in front again.
        const DialogSteps steps({OnForm<TQXDaoDBDataDlg>([&] {
                                     TQXDaoDBDataDlg& dialog = ParamsDialog();
                                     refused = &dialog;
                                     Click(dialog.GetSpecifyPasswordBox());
                                     EXPECT_TRUE(dialog.GetPasswordEdit().GetEnabled());
                                     TypeInto(dialog.GetPasswordEdit(), "secret");
                                     // Differs from the password only in the case of one letter,
                                     // so the comparison has to be case sensitive for the message
                                     // to appear.
                                     TypeInto(dialog.GetConfirmationEdit(), "Secret");
                                     // Changes a second value in the dialog, so that the version
                                     // check after Cancel would notice a holder that had been
                                     // partly written.
                                     dialog.GetVersionBox().SetItemIndex(-1);
                                     Click(*dialog.GetOkBtn());
                                 }),
                                 OnDialog([&] {
                                     message = MessageBoxText();
                                     ClickDialogButton("OK");
                                 }),
                                 OnForm<TQXDaoDBDataDlg>([&] {
                                     EXPECT_EQ(ModalForm(), refused);
                                     Click(*ParamsDialog().GetCancelBtn());
                                 })});
        EXPECT_EQ(ExecuteDaoDBDataDlg(data), mrCancel);
    }
    EXPECT_EQ(message, "The Password and it's Confirmation are not identical.");
    EXPECT_EQ(data->GetDBVersion(), dvVersion40);

    // Confirmed, the password is stored; a list without a choice stores the first value.
    {
        const WhenBlocked step([&] {
            TQXDaoDBDataDlg& dialog = ParamsDialog();
            Click(dialog.GetSpecifyPasswordBox());
            TypeInto(dialog.GetPasswordEdit(), "s3cret;x");
            TypeInto(dialog.GetConfirmationEdit(), "s3cret;x");
            dialog.GetVersionBox().SetItemIndex(-1);
            Click(*dialog.GetOkBtn());
        });
        EXPECT_EQ(ExecuteDaoDBDataDlg(data), mrOk);
    }
    // The semicolon must come through unchanged, as part of the password and not as a separator.
    EXPECT_EQ(data->GetDBPassword(), "s3cret;x");
    EXPECT_EQ(data->GetDBVersion(), dvVersionUndefined);

    // Mismatched edits do not count while the box is clear.
    data->SetDBPassword("again");
    {
        const WhenBlocked step([&] {
            TQXDaoDBDataDlg& dialog = ParamsDialog();
            // The first click ticks the box, so that the confirmation can be typed; the second
            // clears it again. At OK the edits hold "again" and "other", which would be refused if
            // the box were still ticked.
            Click(dialog.GetSpecifyPasswordBox());
            TypeInto(dialog.GetConfirmationEdit(), "other");
            Click(dialog.GetSpecifyPasswordBox());
            Click(*dialog.GetOkBtn());
        });
        EXPECT_EQ(ExecuteDaoDBDataDlg(data), mrOk);
    }
    EXPECT_EQ(data->GetDBPassword(), "");

    const auto copy = New<TQXDaoDBData>();
    data->SetCharCodePage(cpCodePageThai);
    // The copy has to take over both the code page set just before and the sort order that went
    // through the dialog rounds.
    copy->Assign(data);
    EXPECT_EQ(copy->GetCharCodePage(), cpCodePageThai);
    EXPECT_EQ(copy->GetSortLocale(), slSortGeneral);
}

// Adds to the temporary folder and engine of DaoFiles the means to run one operation from its
// button to its end, and to look at the resulting files. Run takes the button as a pointer to a
// getter, because the dialog does not exist yet when a test names it.
struct DatabaseOperations : DaoFiles {
    /// Opens the dialog and runs `steps` from the click of the button on; the dialog is closed afterwards.
    void Run(TQXCustomGraphicBtn& (TQXDaoDBOperationsDlg::*button)() const, std::vector<DialogStep> steps) {
        const WhenBlocked step([&] {
            auto* dialog = As<TQXDaoDBOperationsDlg>(ModalForm());
            ASSERT_TRUE(dialog);
            {
                // Armed before the click, since the windows open inside the button's handler. The
                // block ends the steps before Close is clicked, so none of them can answer a later
                // window.
                const DialogSteps inner(steps);
                Click((dialog->*button)());
            }
            EXPECT_EQ(ModalForm(), dialog);  // The dialog stays open, whatever happened.
            Click(*dialog->GetCloseBtn());
        });
        ExecuteDaoDBOperationsDlg(engine.get());
    }

    /// Confirms the parameters dialog, with a password when one is given.
    static DialogStep Parameters(const std::string& password = {}, std::string* startedAt = nullptr) {
        // The password is captured by value because the step runs long after this function has
        // returned. The string behind startedAt is the caller's and must outlive the run.
        return OnForm<TQXDaoDBDataDlg>([password, startedAt] {
            TQXDaoDBDataDlg& dialog = ParamsDialog();
            // Read before anything is changed, so it tells what the dialog started with, for
            // example "General,WesternEurope".
            if (startedAt)
                *startedAt = dialog.GetSortLocaleBox().GetText() + "," + dialog.GetCharCodePageBox().GetText();
            if (!password.empty()) {
                Click(dialog.GetSpecifyPasswordBox());
                TypeInto(dialog.GetPasswordEdit(), password);
                TypeInto(dialog.GetConfirmationEdit(), password);
            }
            Click(*dialog.GetOkBtn());
        });
    }
    static DialogStep File(const std::string& name) {
        return OnDialog([name] { ChooseFile(name); });
    }

    // Reads the names through a component of its own, which the handle destroys on return, so that
    // the file is not kept in use. An empty password is not set at all.
    std::vector<std::string> Rows(const std::string& file, const std::string& password = {}) {
        const auto database = New<TQXDaoDataBase>(nullptr);
        database->SetDatabaseFile(file);
        if (!password.empty()) database->SetJetDBPassword(password);
        database->Open();
        std::vector<std::string> names;
        // The order is spelled out because SQL promises none without it; the callers compare with
        // a fixed list.
        const Ref<dao::Recordset> rows = database->OpenRecordset("SELECT Name FROM T ORDER BY Name", {}, {}, {});
        for (; !rows->GetEOF(); rows->MoveNext()) names.push_back(rows->GetCollect(0).AsString());
        return names;
    }

    // The stream is a temporary and is gone when the statement ends, so the file is free again for
    // the next operation.
    std::string Bytes(const std::string& file) { return New<TFileStream>(file, fmOpenRead)->ReadToEnd(); }

    // Being a member of the derived class, it is destroyed before the base closes the DAO
    // components, so errors raised during that closing are no longer collected.
    ShownErrors shown;
};

TEST_F(DatabaseOperations, CreateCompactAndRepairFiles) {
    EXPECT_EQ(ExecuteDaoDBOperationsDlg(nullptr), mrCancel);
    // The starting point for the later check that the first operation opened the engine.
    EXPECT_FALSE(engine->GetActive());
    const std::string made = folder / "made.mdb";
    std::string startedAt;
    {
        const WhenBlocked step([&] {
            auto* dialog = As<TQXDaoDBOperationsDlg>(ModalForm());
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->GetCaption(), "DAO Database Operations");
            EXPECT_EQ(dialog->GetCompactButton().GetCaption(), "Compact Database ...");
            Screenshot("database_operations", dialog);
            {
                // Creating asks for the file first and for the parameters second; the steps must
                // stand in that order.
                const DialogSteps inner({File(made), Parameters("pw", &startedAt)});
                Click(dialog->GetCreateButton());
            }
            Click(*dialog->GetCloseBtn());
        });
        ExecuteDaoDBOperationsDlg(engine.get());
    }
    EXPECT_EQ(startedAt, "General,WesternEurope");
    ASSERT_TRUE(std::filesystem::exists(made));
    EXPECT_TRUE(engine->GetActive());  // Opened by the first operation, and left open.
    {
        // The block destroys this component before the compaction below, which needs the file to
        // itself.
        const auto database = New<TQXDaoDataBase>(nullptr);
        database->SetDatabaseFile(made);
        database->SetJetDBPassword("pw");
        database->Open();
        database->Execute("CREATE TABLE T (Name TEXT(20))", 0);
        for (const char* name : {"b", "a", "c"})
            database->Execute(std::string("INSERT INTO T VALUES ('") + name + "')", 0);
        // The rows went in as b, a, c. With c deleted and the rest sorted, Rows must answer a, b
        // after compacting and again after repairing.
        database->Execute("DELETE FROM T WHERE Name = 'c'", 0);
    }

    // Compacting asks for the target only once the settings are confirmed, and starts from the source's settings.
    const std::string compacted = folder / "compacted.mdb";
    // Without the source's password the engine refuses, and no target is made.
    Run(&TQXDaoDBOperationsDlg::GetCompactButton, {File(made), Parameters("", &startedAt), File(compacted)});
    EXPECT_EQ(startedAt, "Undefined,Undefined");
    ASSERT_EQ(shown.messages.size(), 1u);
    EXPECT_TRUE(shown.messages[0].ends_with("Not a valid password.")) << shown.messages[0];
    EXPECT_FALSE(std::filesystem::exists(compacted));
    // Cleared so that the check for no messages further down covers just the operations that
    // follow.
    shown.messages.clear();
    Run(&TQXDaoDBOperationsDlg::GetCompactButton, {File(made), Parameters("pw"), File(compacted)});
    EXPECT_EQ(Rows(compacted, "pw"), (std::vector<std::string>{"a", "b"}));

    // Cancelling the target's dialog calls nothing.
    Run(&TQXDaoDBOperationsDlg::GetCompactButton,
        {File(made), Parameters(), OnDialog([] { ClickDialogButton("Cancel"); })});
    EXPECT_FALSE(std::filesystem::exists(folder / "none.mdb"));

    // Repair asks for one file only and works on it in place, so the same file is read again
    // afterwards.
    Run(&TQXDaoDBOperationsDlg::GetRepairButton, {File(compacted)});
    EXPECT_EQ(Rows(compacted, "pw"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(shown.messages, std::vector<std::string>{});

    // The engine component that the dialog opened closes everything of its version when it closes.
    const auto workspace = New<TQXDaoWorkspace>(nullptr);
    workspace->SetName("Work");
    const auto database = New<TQXDaoDataBase>(nullptr);
    database->SetDAOWorkspace(workspace.get());
    database->SetDatabaseFile(compacted);
    database->SetJetDBPassword("pw");
    const auto rows = New<TQXDaoDataset>(nullptr);
    rows->SetDAODatabase(database.get());
    rows->SetTableName("T");
    // Only the dataset is opened explicitly; the assertion below shows that this opens its
    // database and workspace too.
    rows->Open();
    ASSERT_TRUE(workspace->GetActive() && database->GetActive());
    // None of the three was linked to this engine component by the test, yet closing it has to
    // close them all.
    engine->Close();
    EXPECT_FALSE(workspace->GetActive() || database->GetActive() || rows->GetActive());
}

TEST_F(DatabaseOperations, AFailedOperationShowsItsErrorAndLeavesTheFiles) {
    const std::string broken = folder / "broken.mdb";
    // The temporary stream closes the file at the end of the statement, before the dialog tries to
    // compact it.
    New<TFileStream>(broken, fmCreate)->WriteBytes("not a database");
    const std::string target = folder / "target.mdb";
    Run(&TQXDaoDBOperationsDlg::GetCompactButton, {File(broken), Parameters(), File(target)});
    ASSERT_EQ(shown.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(Bytes(broken), "not a database");

    Run(&TQXDaoDBOperationsDlg::GetRepairButton, {File(broken)});
    // The messages were not cleared in between: one comes from compacting and one from repairing.
    EXPECT_EQ(shown.messages.size(), 2u);
    EXPECT_EQ(Bytes(broken), "not a database");
}

}  // namespace
}  // namespace qx::test
