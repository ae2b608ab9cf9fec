// A person designs a form with an ODBC recordset in the designer, and a program reads the rows through that form.

#include "foundation/operations.h"
#include "odbc/recordset.h"
#include "platform/ide/string_list_editor.h"
#include "platform/odbc/handles.h"
#include "platform/odbc/results.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/forms/form_file.h"
#include "tests/support/database_server.h"
#include "tests/support/gui/gui_testing.h"
#include "tools/designer/host/designer_form.h"
#include "tools/designer/host/packages.h"

namespace qx::test {
namespace {

// The editor passes its choices to a callback one at a time; they are gathered in the order given.
std::vector<std::string> Values(TPropertyEditor& editor) {
    std::vector<std::string> values;
    editor.GetValues([&](const std::string& value) { values.push_back(value); });
    return values;
}

TEST(DesignedForm, AProgramReadsTheRowsOfARecordsetDesignedInTheHost) {
    // The component classes below are looked up by name at run time, so the packages are loaded
    // first.
    designer::LoadPackages();
    DatabaseServer server(Dbms::Sqlite);
    {
        // These handles end with the block, the connection before its environment, as ODBC
        // requires. The designer and the program then open connections of their own.
        const odbc::OwnedHandle environment(SQL_HANDLE_ENV);
        const odbc::OwnedHandle connection(SQL_HANDLE_DBC, environment);
        odbc::Connect(connection, server.ConnectionString());
        for (const char* sql : {"CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(20))",
                                "INSERT INTO items VALUES (1, 'pen'), (2, 'ink')"}) {
            odbc::Execute(odbc::OwnedHandle(SQL_HANDLE_STMT, connection), sql);
        }
    }
    TempFolder folder;
    Owned<designer::TDesignerForm> host = New<designer::TDesignerForm>(nullptr);
    ShowForm(*host);

    host->AddComponent(GetClass("TQXOdbcEnvironment"));
    // Adding a component also chooses it, so the properties set next go to the connection and no
    // longer to the environment.
    host->AddComponent(GetClass("TQXOdbcConnection"));
    // Refers to the environment by the name it was given when added: the class name without its
    // "T", then the first free number.
    host->SetProperty("ODBCEnvironment", "QXOdbcEnvironment1");
    host->SetProperty("ConnectionString", server.ConnectionString());
    host->SetProperty("Password", "s3cret");
    EXPECT_EQ(host->Verbs().back(), "Explore ODBC Connection ...");

    auto& rows = Cast<TQXOdbcRecordset>(&host->AddComponent(GetClass("TQXOdbcRecordset")));
    host->SetProperty("ODBCConnection", "QXOdbcConnection1");
    EXPECT_EQ(host->Verbs(), std::vector<std::string>{rows.GetAbout() + " ..."});
    // A double click opens the editor of the SQL text.
    {
        // Set up before EditComponent, which does not return while the modal editor is open. The
        // action fills in the text and closes the editor from inside that wait.
        const WhenBlocked blocked([&] {
            auto* editor = As<TStringListEditForm>(ModalForm());
            ASSERT_TRUE(editor);
            editor->GetMemo().GetLines().SetText("SELECT id, name FROM items ORDER BY id");
            Screenshot("designer_sql_editor");
            editor->SetModalResult(mrOk);
        });
        host->EditComponent();
    }
    EXPECT_EQ(rows.GetSQL().GetSQLText().GetLines(),
              std::vector<std::string>{"SELECT id, name FROM items ORDER BY id"});
    // The table names come from the database itself.
    ASSERT_TRUE(host->Property("SQL.TableName"));
    // The editor belongs to a row that the next SetProperty rebuilds, so it is looked up and used
    // at once.
    const auto tables = Values(*host->Property("SQL.TableName"));
    EXPECT_NE(std::ranges::find(tables, "items"), tables.end());
    host->SetProperty("SQL.TableName", "items");
    host->SetProperty("ActivationProperties.Active", "True");
    EXPECT_TRUE(rows.GetActive());
    Screenshot("designer_odbc_recordset", host.get());

    const std::string file = folder / "items.qxf";
    host->SaveForm(file);
    const std::string text = New<TFileStream>(file, fmOpenRead)->ReadToEnd();
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    // From here the saved text is the one thing carried over to the program; the reference to the
    // designed recordset is no longer valid.
    host.reset();

    // The program: the recordset opens once the form is read.
    Owned<TComponent> form = CreateForm(text);
    auto& loaded = Cast<TQXOdbcRecordset>(form->FindComponent("QXOdbcRecordset1"));
    // Stops the test here if the recordset is closed, as the loop below reads from it.
    ASSERT_TRUE(loaded.GetActive());
    std::vector<std::string> names;
    for (loaded.MoveToFirst(); loaded.ODBCFetchSucess(); loaded.MoveToNext()) {
        names.push_back(VarToStr(loaded.GetFieldValue("name")));
        // With the two rows inserted above, a third name means the end was missed. The loop then
        // stops and the comparison fails instead of running on.
        if (loaded.GetEOF() || names.size() > 2) break;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"pen", "ink"}));
}

}  // namespace
}  // namespace qx::test
