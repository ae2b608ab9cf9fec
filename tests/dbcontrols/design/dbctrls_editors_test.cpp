/*
 * Checks the design-time support of the database controls: the field names offered for their
 * properties, and the about entry in their menus and property lists. Registration runs once for
 * the suite and fills the palette and editor tables that the tests query. A root component owns
 * the dataset, the data source and the controls, and the designer works on that root.
 */
#include "dbcontrols/design/dbctrls_editors.h"

#include "dbcontrols/lookup_controls.h"
#include "dbcontrols/search_edit.h"
#include "platform/data/data_source.h"
#include "platform/ide/palette.h"
#include "tests/platform/data/support/memory_dataset.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

class DBCtrlsEditors : public testing::Test {
protected:
    static void SetUpTestSuite() { dbctrls_reg::Register(); }

    DBCtrlsEditors() {
        // Only definitions are added and the dataset is never opened, which is the situation the
        // field lists have to cope with.
        rows.GetFieldDefs().Add("Id", ftInteger);
        rows.GetFieldDefs().Add("Name", ftString, 20);
        source.SetDataSet(&rows);
    }

    std::vector<std::string> Values(TPersistent& object, const char* name) {
        // The property has to exist on the class, since the result of FindProperty is dereferenced
        // right here.
        Owned<TPropertyEditor> editor =
            CreatePropertyEditor(designer, {&object}, *object.ClassType().FindProperty(name));
        EXPECT_TRUE(editor->GetAttributes().ContainsAll({paValueList, paSortList}));
        std::vector<std::string> values;
        editor->GetValues([&](const std::string& value) { values.push_back(value); });
        return values;
    }

    // Declared first, because the members below take it as owner or designer root. Being destroyed
    // last, it outlives the designer.
    Owned<TComponent> root = New<TComponent>(nullptr);
    TMemoryDataSet& rows = *New<TMemoryDataSet>(root.get()).release();
    TDataSource& source = *New<TDataSource>(root.get()).release();
    TFormDesigner designer{*root};
};

TEST_F(DBCtrlsEditors, LookupFieldsComeFromTheListSourceAlsoWhileItsDataSetIsClosed) {
    auto& lookup = *New<TQXDBLookupComboBox>(root.get()).release();
    // Without a list source there is nowhere to take names from, and the list is empty rather than
    // an error.
    EXPECT_EQ(Values(lookup, "ListField"), std::vector<std::string>{});
    lookup.SetListSource(&source);
    const std::vector<std::string> fields{"Id", "Name"};
    EXPECT_FALSE(rows.GetActive());
    EXPECT_EQ(Values(lookup, "ListField"), fields);
    EXPECT_EQ(Values(lookup, "KeyField"), fields);

    auto& search = *New<TQXDBSearchEdit>(root.get()).release();
    EXPECT_EQ(Values(search, "SearchField"), std::vector<std::string>{});
    search.SetDataSource(&source);
    EXPECT_EQ(Values(search, "SearchField"), fields);
}

TEST_F(DBCtrlsEditors, TheAboutVerbIsTheLastOfEachControl) {
    const auto& pages = PalettePages();
    const auto page = std::ranges::find(pages, "QXDB", &TPalettePage::Name);
    // Stops the test before the iterator is dereferenced if the page was not registered.
    ASSERT_NE(page, pages.end());
    ASSERT_EQ(page->Classes.size(), 10u);
    EXPECT_EQ(page->Classes.front()->ClassName(), "TQXDBLookupComboBox");
    EXPECT_EQ(page->Classes.back()->ClassName(), "TQXDBWinMMPlayer");
    for (TComponentClass type : page->Classes) {
        SCOPED_TRACE(type->ClassName());
        TComponent& control = *type.New(root.get()).release();
        Owned<TComponentEditor> editor = GetComponentEditor(control, designer);
        // At least one verb is needed for the index of the last one, count - 1, to be valid.
        ASSERT_GE(editor->GetVerbCount(), 1);
        EXPECT_EQ(editor->GetVerb(editor->GetVerbCount() - 1), QXDBControlsAboutCaption() + " ...");
        Owned<TPropertyEditor> about =
            CreatePropertyEditor(designer, {&control}, *control.ClassType().FindProperty("About"));
        EXPECT_EQ(about->GetValue(), QXDBControlsAboutCaption());
    }
}

}  // namespace
}  // namespace qx::test
