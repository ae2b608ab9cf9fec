#include <map>
#include <random>

#include "tests/odbc/odbc_fixture.h"

namespace qx::test {
namespace {

using Model = OdbcTest;

INSTANTIATE_TEST_SUITE_P(Drivers, Model, ::testing::ValuesIn(kAllDbms), ::testing::PrintToStringParamName());

// Random edits, inserts, deletes, cancels and moves agree with a plain model of the rows and with what another
// connection reads.
TEST_P(Model, AgreeWithAPlainModelOfTheRows) {
    MakeTable("modelled", 8);
    std::map<int, std::string> model;  // By id; the recordset is sorted by id, new rows last.
    for (int id = 1; id <= 8; ++id) model[id] = "n" + std::to_string(id);
    std::vector<int> shown;
    for (const auto& [id, name] : model) shown.push_back(id);

    TQXOdbcRecordset& rows = Open("SELECT id, name FROM modelled ORDER BY id");
    std::minstd_rand random(20261229);
    int next = 100;
    for (int step = 0; step < 120; ++step) {
        const int position = rows.GetPosition();
        ASSERT_EQ(rows.GetCount(), std::ssize(shown));
        if (!shown.empty()) {
            ASSERT_EQ(rows.GetFieldValue("id"), Variant(shown[position - 1])) << "step " << step;
            ASSERT_EQ(rows.GetFieldValue("name"), Variant(model[shown[position - 1]])) << "step " << step;
        }
        const std::string name = "v" + std::to_string(step);
        switch (random() % 6) {
            case 0:  // Edit and save by moving.
                if (shown.empty()) break;
                rows.SetFieldValue("name", name);
                model[shown[position - 1]] = name;
                rows.SetPosition(static_cast<int>(random() % shown.size()) + 1);
                if (rows.GetState() == Ord(rsEditing)) rows.Applychanges();  // It stayed on the row.
                break;
            case 1:  // Edit and cancel.
                if (shown.empty()) break;
                rows.SetFieldValue("name", "cancelled");
                rows.CancelChanges();
                break;
            case 2:  // Insert.
                rows.Insert(nullptr);
                rows.SetFieldValue("id", next);
                rows.SetFieldValue("name", name);
                rows.Applychanges();
                model[next] = name;
                shown.push_back(next++);
                break;
            case 3:  // Delete.
                if (shown.empty()) break;
                rows.Delete();
                model.erase(shown[position - 1]);
                shown.erase(shown.begin() + (position - 1));
                break;
            case 4: rows.MoveToFirst(); break;
            default: rows.SetPosition(static_cast<int>(random() % (shown.size() + 1)) + 1); break;
        }
    }
    rows.Close();
    const auto seen = Read("SELECT id, name FROM modelled ORDER BY id");
    ASSERT_EQ(seen.size(), model.size());
    auto expected = model.begin();
    for (const odbc::Values& row : seen) {
        EXPECT_EQ(row[0], Variant(expected->first));
        EXPECT_EQ(row[1], Variant(expected->second));
        ++expected;
    }
}

}  // namespace
}  // namespace qx::test
