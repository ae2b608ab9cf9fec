/*
 * Checks the dialogs that show engine errors and object properties in a grid, and the names given
 * to field types. Shown opens such a dialog, copies its caption and rows while it is up, and
 * closes it through its own button. The dialogs are fed from a real database made for each test,
 * and from fake properties where a case such as an unreadable value has to be forced.
 */
#include "controls/dialogs/standard_dialogs.h"
#include "dao/dao_database.h"
#include "dao/dialogs/dao_info_dialogs.h"
#include "foundation/interfaced_object.h"
#include "tests/dao/dialogs/dialog_steps.h"

namespace qx::test {
namespace {

/// The rows that the grid dialog shows, each as its cells joined by "|".
std::vector<std::string> GridRows(TQXGridDlg& dialog) {
    TQXListView2& list = *dialog.GetListView();
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::string text;
        // The separator goes before each column but the first, so a row with an empty last cell
        // still ends in "|".
        for (int column = 0; column < list.GetColumnCount(); ++column)
            text += (column ? "|" : "") + list.GetItemText(row, column);
        rows.push_back(text);
    }
    return rows;
}

/// The dialog's close button, wherever it lies.
TQXStandardBtn* CloseButton(const TWinControl& parent) {
    // Searches depth first and stops at the first match. A button of another kind is not taken,
    // but if it is itself a container its children are still searched.
    for (TControl* control : parent.GetControls()) {
        if (auto* button = As<TQXStandardBtn>(control); button && button->GetKind() == bnClose) return button;
        if (auto* inner = As<TWinControl>(control))
            if (TQXStandardBtn* found = CloseButton(*inner)) return found;
    }
    return nullptr;
}

/// Shows the dialog that `show` opens, and answers its caption and rows.
std::pair<std::string, std::vector<std::string>> Shown(const std::function<void()>& show,
                                                       const std::string& screenshot = {}) {
    std::pair<std::string, std::vector<std::string>> seen;
    const WhenBlocked step([&] {
        auto* dialog = As<TQXGridDlg>(ModalForm());
        ASSERT_TRUE(dialog);
        // Copied into plain strings now, because the dialog and its list cannot be read once the
        // call that opened them has returned.
        seen = {dialog->GetCaption(), GridRows(*dialog)};
        if (!screenshot.empty()) Screenshot(screenshot, dialog);
        TQXStandardBtn* close = CloseButton(*dialog);
        ASSERT_TRUE(close);
        Click(*close);
    });
    // Blocks until the step has clicked the close button, so the result is filled in by the time
    // it is returned.
    show();
    return seen;
}

/// A property of the engine's kind whose value may fail to be read.
class TFakeProperty : public Implements<TQXInterfacedObject, dao::Property> {
    QX_CLASS(TFakeProperty, TQXInterfacedObject);

public:
    std::string name;
    std::int16_t type = dao::dbText;
    std::optional<Variant> value;  // None: reading it fails.

    std::string GetName() override { return name; }
    std::int16_t GetType() override { return type; }
    Variant GetValue() override {
        // Raises the kind of exception a failing COM call gives, so that the list must cope with
        // it and carry on with the next property.
        if (!value) throw EOleException("Property value not available", E_FAIL, "DAO.Property");
        return *value;
    }
    void SetValue(const Variant& newValue) override { value = newValue; }
};

// A collection built by hand, so that a test decides the names, types and values and their order.
// Items are found by position only, counted from zero, and a position out of range throws. The
// calls that would change the collection do nothing.
class TFakeProperties : public Implements<TQXInterfacedObject, dao::Properties> {
    QX_CLASS(TFakeProperties, TQXInterfacedObject);

public:
    void Add(const std::string& name, std::int16_t type, std::optional<Variant> value) {
        const auto property = NewRef<TFakeProperty>(true);
        property->name = name;
        property->type = type;
        property->value = std::move(value);
        items.push_back(property);
    }

    std::int16_t GetCount() override { return static_cast<std::int16_t>(items.size()); }
    Ref<dao::Property> GetItem(const Variant& item) override { return items.at(item.AsInteger()); }
    void Refresh() override {}
    void Append(dao::Property*) override {}
    void Delete(const std::string&) override {}

    std::vector<Ref<TFakeProperty>> items;
};

TEST(DaoFieldTypeNames, NameTheEngineTypesAndNothingElse) {
    // Besides the known types, the cases probe the edges: 0 and -1 below the first, 24 above the
    // last, and the gap at 13 and 14 between dbMemo and dbGUID.
    const std::vector<std::pair<int, std::string>> cases{
        {1, "dbBoolean"},        {4, "dbLong"},           {10, "dbText"},         {12, "dbMemo"},
        {15, "dbGUID"},          {23, "dbTimeStamp"},     {0, "Unkown DAO Type"}, {13, "Unkown DAO Type"},
        {14, "Unkown DAO Type"}, {24, "Unkown DAO Type"}, {-1, "Unkown DAO Type"}};
    for (const auto& [type, name] : cases) EXPECT_EQ(DaoFieldTypeName(type), name) << type;
}

struct InfoDialogs : DaoFiles {
    // The order matters: the engine must be open to create the file, and the file must exist
    // before the component can open it.
    InfoDialogs() {
        engine->Open();
        engine->CreateDatabase(path, slSortGeneral, cpCodePageWesternEurope, "", cyUndefined, dvVersionUndefined);
        database->SetDatabaseFile(path);
        database->Open();
    }

    // Can use the folder here because the base class is constructed before the members of this
    // one.
    std::string path = folder / "shop.mdb";
    Owned<TQXDaoDataBase> database = New<TQXDaoDataBase>(nullptr);
};

TEST_F(InfoDialogs, ErrorGridListsWhatTheEngineReported) {
    // Without an engine the dialog still opens, with an empty grid.
    EXPECT_EQ(Shown([] { ShowDaoEngineErrors(nullptr); }).second, std::vector<std::string>{});
    // The failing statement gives the engine something to report. The grid is shown straight after
    // it, since a later DAO failure would replace the errors.
    EXPECT_THROW(database->Execute("SELECT * FROM Nowhere", 0), Exception);
    const auto [caption, rows] = Shown([&] { ShowDaoEngineErrors(engine->COMEngine()); }, "engine_errors");
    EXPECT_EQ(caption, "DAO Database Engine Errors");
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(rows[0].find("Nowhere"), std::string::npos) << rows[0];
}

TEST_F(InfoDialogs, PropertyListShowsAnOpenDatabase) {
    const auto [caption, rows] =
        Shown([&] { ShowDAOProperties(database->COMDatabase()->GetProperties(), "Shop"); }, "database_properties");
    EXPECT_EQ(caption, "Properties of: Shop");
    // Looked up anywhere in the list, since the engine decides which properties there are and in
    // what order. A row reads name, field type, variant type, value.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Name|dbText|varOleStr|" + path), rows.end())
        << ::testing::PrintToString(rows);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "CollatingOrder|dbLong|varInteger|1033"), rows.end());

    // Anything but a Properties collection has none, and no name is "?".
    std::string message;
    {
        // A message box comes up instead of the grid, so Shown, which expects a grid dialog,
        // cannot be used.
        const WhenBlocked box([&] {
            message = MessageBoxText();
            ClickDialogButton("OK");
        });
        ShowDAOProperties(database->COMDatabase(), "");
    }
    EXPECT_EQ(message, "Object '?' has no Property List");
}

TEST(PropertyList, ReadsEachCellOnItsOwnAndMasksPasswords) {
    const auto properties = NewRef<TFakeProperties>(true);
    // Reading this value throws. Both cells that depend on it must say so, while name and type are
    // still shown.
    properties->Add("Broken", dao::dbLong, std::nullopt);
    properties->Add("Odd", 13, Variant(1));
    properties->Add("Password", dao::dbText, Variant(std::string("secret")));
    // Only the part between "PWD=" and the next semicolon is masked; the user name and the rest
    // stay readable. The mask has eight stars for the six letters of "secret", so it does not give
    // away the length.
    properties->Add("Connect", dao::dbText, Variant(std::string("ODBC;DSN=shop;UID=ann;PWD=secret;APP=x")));
    const auto [caption, rows] = Shown([&] { ShowDAOProperties(properties.get(), ""); });
    EXPECT_EQ(caption, "Properties of: ?");
    EXPECT_EQ(rows, (std::vector<std::string>{"Broken|dbLong|Value not Accessible|Value not Accessible",
                                              "Odd|Unkown DAO Type|varInteger|1", "Password|dbText|varString|********",
                                              "Connect|dbText|varString|ODBC;DSN=shop;UID=ann;PWD=********;APP=x"}));
}

}  // namespace
}  // namespace qx::test
