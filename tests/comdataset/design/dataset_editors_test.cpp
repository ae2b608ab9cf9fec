/*
 * Checks the design-time property editors for datasets and the registration of the field classes.
 * The suite registers the design-time code once, then each test gets a fresh form designer with
 * two selected datasets whose names differ by prefix, so a listed name shows which dataset
 * supplied it. The editor is looked up through the published property, asked for its values, and
 * the result is compared with the names that suit the record set type.
 */
#include "comdataset/design/dataset_editors.h"

#include "comdataset/db_error.h"
#include "platform/ide/palette.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/properties.h"
#include "tests/comdataset/test_datasets.h"

namespace qx::test {
namespace {

/// A dataset with a name of each kind, which publishes its table and index as the DAO dataset does.
class TNamedDataset : public TAdoDataset {
    QX_CLASS(TNamedDataset, TAdoDataset);

public:
    std::string prefix;
    std::string index;

    static void Publish(Publisher<TNamedDataset> published) {
        // The editors are found through published properties, so both names must be published here
        // for FindProperty to return them.
        published.Property("TableName", &TNamedDataset::GetTableName, &TNamedDataset::SetTableName);
        published.Property("Index", &TNamedDataset::index);
    }

    void GetIndexNames(const TGetNameProc& proc) override { proc(prefix + "index"); }
    void GetTableNames(const TGetNameProc& proc) override { proc(prefix + "table"); }
    void GetStoredProcNames(const TGetNameProc& proc) override { proc(prefix + "procedure"); }
    void GetViewNames(const TGetNameProc& proc) override { proc(prefix + "view"); }
};

class DatasetEditors : public testing::Test {
protected:
    static void SetUpTestSuite() { dbcom_reg::Register(); }

    DatasetEditors() {
        first.prefix = "first ";
        second.prefix = "second ";
    }

    // Selects both datasets but takes the property from the first. It also requires a sorted value
    // list, and returns the names in the order in which the editor passes them to the callback.
    std::vector<std::string> Values(const char* name) {
        Owned<TPropertyEditor> editor =
            CreatePropertyEditor(designer, {&first, &second}, *first.ClassType().FindProperty(name));
        EXPECT_TRUE(editor->GetAttributes().ContainsAll({paValueList, paSortList}));
        std::vector<std::string> values;
        editor->GetValues([&](const std::string& value) { values.push_back(value); });
        return values;
    }

    // The root owns both datasets, which is why their Owned handles are released at once. It is
    // declared first, so it outlives the designer that refers to it.
    Owned<TComponent> root = New<TComponent>(nullptr);
    TNamedDataset& first = *New<TNamedDataset>(root.get()).release();
    TNamedDataset& second = *New<TNamedDataset>(root.get()).release();
    TFormDesigner designer{*root};
};

TEST_F(DatasetEditors, TheTableNamesFitTheTypeOfTheFirstDataset) {
    using Names = std::vector<std::string>;
    const std::pair<TRecordSetType, Names> cases[] = {
        {rtTable, {"first table"}},
        {rtTableDirect, {"first table"}},
        {rtStoredProcedure, {"first procedure"}},
        {rtView, {"first view"}},
        {rtCommand, {}},
        {rtSchema, {}},
        {rtQuery, {"first table", "first view", "first procedure"}},
        {rtSnapshot, {"first table", "first view", "first procedure"}},
        {rtDynamic, {"first table", "first view", "first procedure"}},
    };
    // One dataset passes through the types in turn, so each step also shows that the list follows
    // a change of type. With rtView only "first view" is offered, while rtQuery offers table, view
    // and procedure in that order.
    for (const auto& [type, names] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        first.SetRecordSetType(type);
        EXPECT_EQ(Values("TableName"), names);
    }
    EXPECT_EQ(Values("Index"), Names{"first index"});
    // A schema dataset refuses a table name all the same.
    first.SetRecordSetType(rtSchema);
    EXPECT_THROW(first.SetTableName("x"), Exception);
}

TEST_F(DatasetEditors, TheFieldClassesAreKnownToFormFilesAndDesigners) {
    const auto& fields = RegisteredFields();
    // This has to be an assertion that stops the test, since front() and back() are undefined on
    // an empty list.
    ASSERT_EQ(fields.size(), 15u);
    EXPECT_EQ(fields.front()->ClassName(), "TQXDBStringField");
    EXPECT_EQ(fields.back()->ClassName(), "TQXDBGraphicField");
    for (TComponentClass type : fields) EXPECT_EQ(GetClass(type->ClassName()), type);
}

}  // namespace
}  // namespace qx::test
