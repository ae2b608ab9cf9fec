#include <gmock/gmock.h>

#include <optional>
#include <random>

#include "dao/dao_dataset.h"
#include "platform/rtl/text/format.h"
#include "tests/comdataset/test_datasets.h"

namespace qx::test {
namespace {

/// A row of the table as the model holds it: a missing value is Null.
struct Row {
    int id = 0;
    std::optional<std::string> name, note, data;
    bool operator==(const Row&) const = default;
};

std::optional<std::string> Value(const Variant& value) {
    return value.IsNull() ? std::nullopt : std::optional(value.IsBytes() ? value.Text() : value.AsString());
}

std::ostream& operator<<(std::ostream& out, const Row& row) {
    const auto show = [](const std::optional<std::string>& value) {
        return value ? value->size() > 20 ? Format("<%d bytes>", value->size()) : *value : "null";
    };
    return out << row.id << '|' << show(row.name) << '|' << show(row.note) << '|' << show(row.data);
}

/// A table of names, memos and BLOBs in a file of the engine's, edited through a dataset at random.
class Model : public ::testing::TestWithParam<TRecordSetType> {
protected:
    Model() {
        CloseAllDAOComponents(dlDAO35);
        engine->Open();
        engine->CreateDatabase(path, slSortGeneral, cpCodePageWesternEurope, "", cyUndefined, dvVersionUndefined);
        database->SetDatabaseFile(path);
        database->Open();
        database->Execute("CREATE TABLE T (Id COUNTER PRIMARY KEY, Name TEXT(20), Note MEMO, Data LONGBINARY)", 0);
        rows->SetDAODatabase(database.get());
        rows->SetRecordSetType(GetParam());
        if (GetParam() == rtTable) {
            rows->SetTableName("T");
            rows->SetIndex("PrimaryKey");
        } else {
            rows->SetSQLText("SELECT * FROM T ORDER BY Id");
        }
    }
    ~Model() override { CloseAllDAOComponents(dlDAO35); }

    int Below(int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); }

    /// Null, or texts of every size up to a few pages, some with a zero byte; BLOBs with every byte value, zero among
    /// them.
    std::optional<std::string> NewValue(bool binary) {
        const int kind = Below(8);
        if (kind == 0) return std::nullopt;
        const std::size_t size = kind < 5 ? 1 + Below(40) : kind < 7 ? Below(5000) + 1 : 20000 + Below(100000);
        std::string value(size, '\0');
        for (char& c : value) c = static_cast<char>(binary ? Below(256) : 'a' + Below(26));
        if (!binary && Below(3) == 0) value[Below(static_cast<int>(size))] = '\0';
        return value;
    }

    /// The current record. A memo or BLOB field holds no Null apart from empty contents.
    Row Shown() {
        const auto contents = [this](const char* name) {
            const TField& field = rows->FieldByName(name);
            return field.GetIsNull() ? std::nullopt : std::optional(field.GetAsString());
        };
        return {rows->FieldByName("Id").GetAsInteger(), Value(rows->FieldByName("Name").GetValue()), contents("Note"),
                contents("Data")};
    }

    /// What the file holds, read past the dataset.
    std::vector<Row> Stored() {
        std::vector<Row> stored;
        for (const auto all = database->OpenRecordset("SELECT * FROM T ORDER BY Id", {}, {}, {}); !all->GetEOF();
             all->MoveNext()) {
            stored.push_back({all->GetCollect("Id").AsInteger(), Value(all->GetCollect("Name")),
                              Value(all->GetCollect("Note")), Value(all->GetCollect("Data"))});
        }
        return stored;
    }

    void Fill(TField& field, const std::optional<std::string>& value) {
        value ? field.SetAsString(*value) : field.Clear();
    }

    /// Changes the record being edited or entered, as the model's row says, and posts it or cancels.
    bool Enter(Row& row) {
        if (Below(2) == 0) row.name = Format("Name %d", Below(1000));
        if (Below(2) == 0) row.note = NewValue(false);
        if (Below(2) == 0) row.data = NewValue(true);
        Fill(rows->FieldByName("Name"), row.name);
        Fill(rows->FieldByName("Note"), row.note);
        Fill(rows->FieldByName("Data"), row.data);
        if (Below(5) == 0) {
            rows->Cancel();
            return false;
        }
        rows->Post();
        return true;
    }

    TempFolder folder;
    std::string path = folder / "model.mdb";
    Owned<TQXDaoEngine> engine = New<TQXDaoEngine>(nullptr);
    Owned<TQXDaoDataBase> database = New<TQXDaoDataBase>(nullptr);
    Owned<TQXDaoDataset> rows = New<TQXDaoDataset>(nullptr);
    std::mt19937 random{20261229};
};

INSTANTIATE_TEST_SUITE_P(Kinds, Model, ::testing::Values(rtTable, rtQuery),
                         [](const auto& info) { return info.param == rtTable ? "Table" : "Query"; });

// Edits, appends, deletes, cancels and moves agree with a plain list of the rows, in the dataset and in the file.
TEST_P(Model, EditingAgreesWithAListOfTheRows) {
    rows->Open();
    std::vector<Row> model;  // In the order of Id: new rows come last.
    int at = 0;              // The position of the current record in the model.
    for (int step = 0; step < 2000 && !HasFailure(); ++step) {
        SCOPED_TRACE(Format("step %d", step));
        const int count = std::ssize(model);
        const int op = count == 0 ? 0 : Below(10);
        switch (op) {
            case 0:
            case 1: {
                Row row;
                const bool append = Below(2) == 0;
                append ? rows->Append() : rows->Insert();
                if (!Enter(row)) {
                    if (append) at = count - 1;  // Appending went to the last record first.
                    break;
                }
                row.id = rows->FieldByName("Id").GetAsInteger();
                ASSERT_TRUE(model.empty() || row.id > model.back().id);
                model.push_back(row);
                at = count;
                break;
            }
            case 2:
            case 3: {
                rows->Edit();
                Row row = model[at];
                if (Enter(row)) model[at] = row;
                break;
            }
            case 4:
                rows->Delete();
                model.erase(model.begin() + at);
                at = std::min(at, std::max(count - 2, 0));
                break;
            case 5:
                at = Below(count);
                ASSERT_TRUE(rows->Locate("Id", model[at].id));
                break;
            case 6:
                at = Below(count);
                rows->SetRecNo(at + 1);
                break;
            default: {
                const int distance = Below(21) - 10;
                const int to = std::clamp(at + distance, 0, count - 1);
                ASSERT_EQ(rows->MoveBy(distance), to - at);
                at = to;
            }
        }
        ASSERT_EQ(rows->IsEmpty(), model.empty());
        ASSERT_EQ(rows->GetRecordCount(), std::ssize(model));
        if (!model.empty()) {
            ASSERT_EQ(rows->GetRecNo(), at + 1);
            ASSERT_EQ(Shown(), model[at]);
        }
        if (step % 200 == 0) {
            ASSERT_EQ(Stored(), model);
        }
    }
    EXPECT_EQ(Stored(), model);
    rows->Close();
    rows->Open();
    std::vector<Row> shown;
    for (rows->First(); !rows->GetEOF(); rows->Next()) shown.push_back(Shown());
    EXPECT_EQ(shown, model);
}

// A memo with a zero byte in it, written by the engine, reads back whole through the dataset and stays whole when
// another field of its record is posted, and when it is written itself.
TEST_P(Model, AMemoKeepsItsZeroBytes) {
    const std::string memo("abc\0def\0ghij", 12);
    {
        const auto table = database->OpenRecordset("T", {}, {}, {});
        table->AddNew();
        table->SetCollect("Name", "first");
        table->SetCollect("Note", Variant::OleStr(memo));
        table->Update();
    }
    const auto stored = [&] { return Value(database->OpenRecordset("SELECT Note FROM T", {}, {}, {})->GetCollect(0)); };
    ASSERT_EQ(stored(), memo);
    rows->Open();
    EXPECT_EQ(rows->FieldByName("Note").GetAsString(), memo);
    rows->Edit();
    rows->FieldByName("Name").SetAsString("second");
    rows->Post();
    EXPECT_EQ(stored(), memo);
    rows->Edit();
    rows->FieldByName("Note").SetAsString(memo + '\0');
    rows->Post();
    EXPECT_EQ(stored(), memo + '\0');
}

}  // namespace
}  // namespace qx::test
