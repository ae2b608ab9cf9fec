/*
 * Checks what a form designer offers for an installer database and its recordset: the editor of
 * the file name property, and the component editors with their verbs. Each test looks an editor up
 * through the designer, as an IDE would, so the suite registers the components first. The file
 * dialog is driven while Edit is blocked in it.
 */
#include "msi/design/msi_editors.h"

#include "msi/msi_database.h"
#include "msi/msi_recordset.h"
#include "platform/ide/palette.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

class MsiEditors : public testing::Test {
protected:
    static void SetUpTestSuite() { msi_reg::Register(); }

    Owned<TComponent> root = New<TComponent>(nullptr);
    // The root takes over the released database and frees it. The designer, declared last, is
    // destroyed before the root that it refers to.
    TQXMsiDatabase& database = *New<TQXMsiDatabase>(root.get()).release();
    TFormDesigner designer{*root};
};

TEST_F(MsiEditors, TheDatabaseFileIsAnExistingInstallerDatabase) {
    Owned<TPropertyEditor> file =
        CreatePropertyEditor(designer, {&database}, *database.ClassType().FindProperty("MsiDBFileName"));
    ASSERT_EQ(file->ClassName(), "TMsiFileNameProperty");
    EXPECT_TRUE(file->GetAttributes().Contains(paDialog));
    const TQXFileDialogSettings settings = Cast<TMsiFileNameProperty>(file.get()).DialogSettings();
    EXPECT_EQ(settings.Filter, "MS Installer Database (*.MSI)|*.MSI|All Files (*.*)|*.*");
    EXPECT_EQ(settings.Options, (TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing}));
    database.SetMsiDBFileName("before.msi");
    std::string title;
    {
        // This must be in place before Edit is called, which does not return until the dialog is
        // closed.
        const WhenBlocked blocked([&] {
            title = DialogCaption();
            ClickDialogButton("Cancel");
        });
        file->Edit();
    }
    EXPECT_EQ(title, "Select Installer Database");
    EXPECT_EQ(database.GetMsiDBFileName(), "before.msi");
    EXPECT_FALSE(designer.GetModified());
}

TEST_F(MsiEditors, TheRecordsetEditsItsSQLAndShowsAbout) {
    auto& recordset = *New<TQXMsiRecordset>(root.get()).release();
    Owned<TComponentEditor> editor = GetComponentEditor(recordset, designer);
    EXPECT_EQ(editor->ClassName(), "TMsiRecordsetEditor");
    ASSERT_EQ(editor->GetVerbCount(), 1);
    EXPECT_EQ(editor->GetVerb(0), QXMsiAboutCaption() + " ...");
    EXPECT_EQ(GetComponentEditor(database, designer)->ClassName(), "TMsiComponentEditor");
}

}  // namespace
}  // namespace qx::test
