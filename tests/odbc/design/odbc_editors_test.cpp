/*
 * Exercises the design-time editors of an ODBC connection: the list of data sources, the file
 * dialogs and the component's menu. Editors are not built directly but looked up for an object and
 * property, so they are found through the registration done once for the suite. The fixture puts a
 * recording function in place of the message box, and the dialog test queues its clicks
 * beforehand, so nothing waits for a user.
 */
#include "odbc/design/odbc_editors.h"

#include <cstdlib>
#include <fstream>

#include "foundation/errors/hooks.h"
#include "odbc/connection.h"
#include "odbc/handle_components.h"
#include "platform/gui/desktop/message_box.h"
#include "platform/ide/palette.h"
#include "platform/rtl/scope.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

class OdbcEditors : public testing::Test {
protected:
    static void SetUpTestSuite() { odbc_reg::Register(); }

    OdbcEditors() { connection.SetName("Connection"); }

    // The name must be that of an existing property, since the result of FindProperty is
    // dereferenced unchecked.
    Owned<TPropertyEditor> Editor(TPersistent& object, const char* name) {
        return CreatePropertyEditor(designer, {&object}, *object.ClassType().FindProperty(name));
    }
    static std::vector<std::string> Values(TPropertyEditor& editor) {
        std::vector<std::string> values;
        editor.GetValues([&](const std::string& value) { values.push_back(value); });
        return values;
    }

    // Both are static so that the hook below can reach them without a capture. They therefore
    // outlive each test: asked is not cleared in between, and a further test that counts messages
    // has to clear it first.
    static inline Log asked;
    static inline int answer = IDNO;
    const ScopedValue<decltype(QXMessageBox)> message_box{QXMessageBox,
                                                          [](const std::string& text, TSeverityLevel, LongWord) {
                                                              asked.push_back(text);
                                                              return answer;
                                                          }};

    Owned<TComponent> root = New<TComponent>(nullptr);
    // root owns the connection after release(), so this reference stays valid as long as root
    // does.
    TQXOdbcConnection& connection = *New<TQXOdbcConnection>(root.get()).release();
    TFormDesigner designer{*root};
};

// The list is asked for four times but the box appears three times: twice answered Yes, once
// answered No, and the fourth request stays silent. The list itself is empty each time.
TEST_F(OdbcEditors, WithoutAnEnvironmentTheHintIsShownUntilTheAnswerIsNo) {
    Owned<TPropertyEditor> editor = Editor(connection, "ConnectionString");
    EXPECT_EQ(editor->ClassName(), "TConnectionStringProperty");
    EXPECT_TRUE(editor->GetAttributes().Contains(paValueList));
    answer = IDYES;
    EXPECT_EQ(Values(*editor), std::vector<std::string>{});
    EXPECT_EQ(Values(*editor), std::vector<std::string>{});
    answer = IDNO;
    EXPECT_EQ(Values(*editor), std::vector<std::string>{});
    EXPECT_EQ(Values(*editor), std::vector<std::string>{});
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], RStrSetEnvironmentFirst.str());
}

TEST_F(OdbcEditors, OnlySystemDataSourcesAreOffered) {
    // ODBCINI names the user's data source file and must be set, as getenv's result is used
    // directly. The temporary stream closes at the end of the statement, so the entry is on disk
    // before anything is listed.
    std::ofstream(std::getenv("ODBCINI")) << "[MyUserSource]\nDriver=SQLite3\nDatabase=/tmp/x.db\n";
    auto& environment = *New<TQXOdbcEnvironment>(root.get()).release();
    connection.SetODBCEnvironment(&environment);
    std::vector<std::string> system;
    ODBCEnumSystemDSN(
        &environment, [&](const std::string& source) { system.push_back(source); }, "DSN=%s");
    const auto offered = Values(*Editor(connection, "ConnectionString"));
    EXPECT_EQ(offered, system);
    // Checked separately, because the two lists also match when both are empty on a machine
    // without system sources.
    EXPECT_EQ(std::ranges::find(offered, "DSN=MyUserSource"), offered.end());
}

TEST_F(OdbcEditors, TheTraceFileIsChosenInADialogAndACancelChangesNothing) {
    TempFolder folder;
    Owned<TPropertyEditor> trace = Editor(connection.GetTraceProperties(), "TraceFilename");
    ASSERT_EQ(trace->ClassName(), "TTraceFileProperty");
    EXPECT_TRUE(trace->GetAttributes().Contains(paDialog));
    const std::string before = connection.GetTraceProperties().GetTraceFilename();
    std::string title;
    {
        // Edit() does not return while its dialog is open, so the action that plays the user must
        // be set up before the call. The inner scope ends it before the next one is set up.
        const WhenBlocked blocked([&] {
            title = DialogCaption();
            ClickDialogButton("Cancel");
        });
        trace->Edit();
    }
    EXPECT_EQ(title, "Select ODBC Trace File");
    EXPECT_EQ(connection.GetTraceProperties().GetTraceFilename(), before);
    // A cancel must neither change the file name nor mark the form as modified, while a choice
    // must do both.
    EXPECT_FALSE(designer.GetModified());
    {
        const WhenBlocked blocked([&] { ChooseFile(folder / "odbc.sql"); });
        trace->Edit();
    }
    EXPECT_EQ(connection.GetTraceProperties().GetTraceFilename(), folder / "odbc.sql");
    EXPECT_TRUE(designer.GetModified());
    Owned<TPropertyEditor> translate = Editor(connection.GetTranslateProperties(), "TranslationDLLFilename");
    // Reads the settings alone, so no dialog has to be opened for the title.
    EXPECT_EQ(Cast<TTranslateDLLProperty>(translate.get()).DialogSettings().Title, "Select Translation DLL");
}

TEST_F(OdbcEditors, AConnectionShowsAboutThenTheExplorer) {
    Owned<TComponentEditor> editor = GetComponentEditor(connection, designer);
    ASSERT_EQ(editor->GetVerbCount(), 2);
    EXPECT_EQ(editor->GetVerb(0), QXOdbcAboutCaption() + " ...");
    EXPECT_EQ(editor->GetVerb(1), "Explore ODBC Connection ...");
    // The property shows the same caption as the first menu entry, without the dots.
    EXPECT_EQ(Editor(connection, "About")->GetValue(), QXOdbcAboutCaption());
}

}  // namespace
}  // namespace qx::test
