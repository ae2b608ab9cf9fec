/*
 * Checks what the DAO components offer at design time: the attributes their property editors
 * report, the settings and outcome of a file dialog, and the verbs of their component editors. The
 * fixture registers the editors once, then builds an engine, a workspace and a database under one
 * root for each test. Both tests look the editors up through the designer, as a form designer
 * would.
 */
#include "dao/design/dao_editors.h"

#include "dao/dao_database.h"
#include "dao/dao_object.h"
#include "dao/dao_workspace.h"
#include "platform/ide/palette.h"
#include "platform/rtl/properties.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

/// A database that publishes its design master, to which the editor applies.
class TReplicaDatabase : public TQXDaoDataBase {
    QX_CLASS(TReplicaDatabase, TQXDaoDataBase);

public:
    static void Publish(Publisher<TReplicaDatabase> published) {
        // Editor dereferences what FindProperty returns, so DesignMasterID has to be published
        // here before a test can ask for its editor.
        published.Property("DesignMasterID", &TReplicaDatabase::GetDesignMasterID, &TReplicaDatabase::SetDesignMasterID)
            .Stored(false);
    }
};

class DaoEditors : public testing::Test {
protected:
    static void SetUpTestSuite() { dao_reg::Register(); }

    // The selection holds just this one object. The name must be that of a published property,
    // because the result of the lookup is dereferenced unchecked.
    Owned<TPropertyEditor> Editor(TPersistent& object, const char* name) {
        return CreatePropertyEditor(designer, {&object}, *object.ClassType().FindProperty(name));
    }

    // Declared first, since the components and the designer below are built on it; members are
    // destroyed in reverse order, so the designer goes before its root.
    Owned<TComponent> root = New<TComponent>(nullptr);
    // The component gets root as its owner, so the handle gives it up with release() and only a
    // reference is kept.
    TQXDaoEngine& engine = *New<TQXDaoEngine>(root.get()).release();
    TQXDaoWorkspace& workspace = *New<TQXDaoWorkspace>(root.get()).release();
    TReplicaDatabase& database = *New<TReplicaDatabase>(root.get()).release();
    TFormDesigner designer{*root};
};

TEST_F(DaoEditors, InformationIsReadOnlyAndFilesAreChosenInDialogs) {
    const std::pair<TPersistent*, const char*> readOnly[] = {{&workspace, "DAOVersion"},
                                                             {&workspace, "DatabaseCount"},
                                                             {&database, "JetVersion"},
                                                             {&database, "RecordsetCount"}};
    for (const auto& [object, name] : readOnly) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Editor(*object, name)->GetAttributes(), TPropertyAttributes{paReadOnly});
    }
    Owned<TPropertyEditor> system = Editor(engine, "SystemDB");
    EXPECT_EQ(system->GetAttributes(), TPropertyAttributes{paDialog});
    const TQXFileDialogSettings workgroup = Cast<TSystemDBProperty>(system.get()).DialogSettings();
    EXPECT_EQ(workgroup.FilterIndex, 2);
    EXPECT_EQ(workgroup.DefaultExt, "MDW");
    EXPECT_TRUE(workgroup.Options.Contains(ofFileMustExist));
    Owned<TPropertyEditor> file = Editor(database, "DatabaseFile");
    EXPECT_EQ(Cast<TDBNameProperty>(file.get()).DialogSettings().FilterIndex, 1);
    std::string title;
    {
        // Armed before Edit(), which does not return until the dialog is closed.
        const WhenBlocked blocked([&] {
            title = DialogCaption();
            ClickDialogButton("Cancel");
        });
        file->Edit();
    }
    EXPECT_EQ(title, "Select Database File");
    // Cancelling must not mark the form as changed.
    EXPECT_FALSE(designer.GetModified());

    Owned<TPropertyEditor> master = Editor(database, "DesignMasterID");
    EXPECT_EQ(master->ClassName(), "TDesignMasterIDProperty");
    EXPECT_EQ(master->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
    EXPECT_EQ(Editor(engine, "About")->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
}

TEST_F(DaoEditors, EachComponentShowsAboutThenItsTool) {
    const std::pair<TComponent*, const char*> cases[] = {{&engine, "Database Tools ..."},
                                                         {&workspace, "User Administration ..."},
                                                         {&database, "Database Design Editor ..."}};
    for (const auto& [component, tool] : cases) {
        SCOPED_TRACE(tool);
        Owned<TComponentEditor> editor = GetComponentEditor(*component, designer);
        // Stops here on a wrong count, before the verbs are fetched by index.
        ASSERT_EQ(editor->GetVerbCount(), 2);
        EXPECT_EQ(editor->GetVerb(0), QXDaoAboutCaption() + " ...");
        EXPECT_EQ(editor->GetVerb(1), tool);
    }
}

}  // namespace
}  // namespace qx::test
