#include <algorithm>
#include <random>

#include "tests/platform/jet/fixture.h"

namespace qx::dao {
namespace {

using Recordsets = JetTest;

class EditableRecordsets : public JetTest, public ::testing::WithParamInterface<int> {
protected:
    Ref<Recordset> Open(const char* table = "People") { return db->OpenRecordset(table, GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(TableAndDynaset, EditableRecordsets, ::testing::Values(dbOpenTable, dbOpenDynaset));

TEST_P(EditableRecordsets, EveryTypeSurvivesTheFile) {
    std::string large(200'000, '\0');
    std::generate(large.begin(), large.end(), std::minstd_rand());
    const std::pair<const char*, Variant> values[] = {
        {"BIT", true},
        {"BYTE", std::uint8_t{255}},
        {"SHORT", std::int16_t{-32768}},
        {"LONG", -5},
        {"BIGINT", INT64_MAX},
        {"CURRENCY", Currency{INT64_MAX}},
        {"SINGLE", 1.1F},
        {"DOUBLE", 0.1 + 0.2},
        {"DATETIME", TDateTime(-1.25)},
        {"TEXT", Variant::OleStr("")},
        {"MEMO", Variant::OleStr(std::string(70'000, 'm') + "é")},
        {"BINARY", Variant::Bytes(std::string(3, '\0'))},
        {"LONGBINARY", Variant::Bytes(large)},
        {"GUID", Variant::OleStr("{0A0B0C0D-0000-0000-0000-00000000000F}")},
    };
    std::vector<std::string> columns;
    for (const auto& [type, value] : values) columns.push_back(Format("[%s] %s", type, type));
    db->Execute("CREATE TABLE T (" + Join(columns, ", ") + ")");
    const auto rows = Open("T");
    rows->AddNew();
    for (const auto& [type, value] : values) rows->SetCollect(type, value);
    rows->Update();

    const auto fields = db->OpenRecordset("T");
    const auto read = OpenElsewhere()->OpenRecordset("SELECT * FROM T WHERE [SINGLE] = 1.1", dbOpenSnapshot);
    for (const auto& [type, value] : values) {
        EXPECT_EQ(read->GetCollect(type).Type(), value.Type()) << type;
        EXPECT_TRUE(read->GetCollect(type) == value) << type;
    }
    EXPECT_EQ(fields->GetFields()->GetItem("LONGBINARY")->GetFieldSize(), 200'000);
}

TEST_P(EditableRecordsets, AnAddedRowShowsWhatTheFileHolds) {
    const std::string bytes("a\0\xff\xc3(", 5);  // A NUL byte and no valid UTF-8.
    const std::pair<const char*, Variant> given[] = {
        {"BIT", 7},
        {"BYTE", 200.0},
        {"SHORT", "-12"},
        {"LONG", 2.5},
        {"BIGINT", "9007199254740993"},
        {"CURRENCY", 0.1},
        {"SINGLE", 0.1},
        {"DOUBLE", 3},
        {"DATETIME", "2020-01-02 03:04:05"},
        {"TEXT", 5},
        {"MEMO", Variant::OleStr(bytes)},
        {"BINARY", "ab"},
        {"LONGBINARY", Variant::Bytes(bytes)},
        {"GUID", "{0a0b0c0d-0000-0000-0000-00000000000f}"},
    };
    std::vector<std::string> columns{"Id COUNTER", "Unset LONG", "Defaulted TEXT(9) DEFAULT 'x' & 'y'"};
    for (const auto& [type, value] : given) columns.push_back(Format("[%s] %s", type, type));
    db->Execute("CREATE TABLE T (" + Join(columns, ", ") + ")");
    const auto rows = Open("T");
    for (int row = 0; row < 3; ++row) {
        if (row > 0) rows->MoveLast();  // So that the recordset's rows reach the end, where the new one goes.
        rows->AddNew();
        for (const auto& [type, value] : given) rows->SetCollect(type, value);
        rows->Update();
        rows->SetBookmark(rows->GetLastModified());
        std::vector<Variant> shown;
        for (int i = 0; i < rows->GetFields()->GetCount(); ++i) shown.push_back(rows->GetCollect(i));
        const auto file = OpenElsewhere()->OpenRecordset("T", dbOpenDynaset);
        file->MoveLast();
        for (int i = 0; i < std::ssize(shown); ++i) {
            SCOPED_TRACE(Format("row %d, field %s", row, file->GetFields()->GetItem(i)->GetName()));
            EXPECT_EQ(shown[i].Type(), file->GetCollect(i).Type());
            EXPECT_TRUE(shown[i] == file->GetCollect(i)) << Show(shown[i]);
        }
    }
}

TEST_P(EditableRecordsets, AFailedUpdateStaysPendingUntilAMove) {
    const auto rows = Open();
    EXPECT_FAILS(rows->SetCollect("Age", 1), "without AddNew or Edit");
    rows->AddNew();
    EXPECT_FAILS(rows->SetCollect("Name", "elevenchars"), "too small");
    EXPECT_FAILS(rows->SetCollect("Id", 9), "cannot be updated");
    EXPECT_FAILS(rows->Update(), "Null");
    EXPECT_EQ(rows->GetEditMode(), dbEditAdd);
    EXPECT_THAT(engine->GetErrors()->GetItem(0)->GetDescription(), ::testing::HasSubstr("'People.Name'"));
    rows->SetCollect("Name", "éééééééééé");
    rows->Update();
    EXPECT_EQ(rows->GetCollect("Id"), 1);
    rows->GetProperties()->GetItem("Bookmark")->SetValue(rows->GetProperties()->GetItem("LastModified")->GetValue());
    EXPECT_EQ(rows->GetCollect("Id"), 5);

    rows->Edit();
    rows->SetCollect("Age", 1);
    rows->SetBookmark(rows->GetBookmark());
    EXPECT_EQ(rows->GetEditMode(), dbEditNone);
    EXPECT_TRUE(rows->GetCollect("Age").IsNull());

    rows->Edit();
    for (const char* chunk : {"ab", "cd"}) rows->GetFields()->GetItem("Name")->AppendChunk(chunk);
    rows->Update();
    EXPECT_EQ(rows->GetCollect("Name"), "abcd");
}

TEST_P(EditableRecordsets, DeletedRowsAreGoneForGood) {
    const auto rows = Open();
    rows->MoveLast();
    const Variant last = rows->GetBookmark();
    EXPECT_EQ(last.Text().size(), 4U);
    rows->Delete();
    EXPECT_FAILS(rows->GetCollect("Id"), "deleted");
    db->Execute("INSERT INTO People (Name) VALUES ('new')");
    db->Execute("DELETE FROM People WHERE Id = 2");
    rows->MoveFirst();
    EXPECT_FAILS(rows->SetBookmark(last), "bookmark");
    EXPECT_FAILS(rows->SetBookmark(Variant::Bytes("x")), "bookmark");
    rows->MoveNext();
    EXPECT_EQ(rows->GetCollect("Id"), 3);

    for (rows->MoveFirst(); rows->GetRecordCount() > 0; rows->MoveNext()) {
        EXPECT_FALSE(rows->GetBOF());
        rows->Delete();
        EXPECT_EQ(rows->GetBOF() && rows->GetEOF(), rows->GetRecordCount() == 0);
    }
    EXPECT_TRUE(rows->GetBOF() && rows->GetEOF());
    EXPECT_FAILS(rows->MoveNext(), "No current record");
}

TEST_P(EditableRecordsets, ARollbackBringsTheRowsBack) {
    const auto rows = Open();
    const std::string before = Rest(rows->Clone());
    for (int round = 0; round < 2; ++round) {
        db->BeginTrans();
        rows->MoveFirst();
        Change(rows, "Age", 1);
        rows->MoveNext();
        rows->Delete();
        rows->AddNew();
        rows->SetCollect("Name", "new");
        rows->Update();
        rows->MoveFirst();
        EXPECT_EQ(Rest(rows), "1,Smith,1|3,Émile,null|4,SMITH,50|5,new,null");
        db->Rollback();
        EXPECT_EQ(rows->GetRecordCount(), 4);
        rows->MoveFirst();
        EXPECT_EQ(Rest(rows), before);
    }
}

TEST_P(EditableRecordsets, WriteConflictsAreErrors) {
    const auto mine = Open();
    const auto theirs = OpenElsewhere()->OpenRecordset("People");
    mine->Edit();
    EXPECT_FAILS(theirs->Edit(), "locked");
    EXPECT_FAILS(theirs->GetParent()->Execute("DELETE FROM People"), "locked");
    mine->CancelUpdate();

    mine->SetLockEdits(false);
    mine->Edit();
    mine->SetCollect("Age", 43);
    Change(theirs, "Age", 44);
    EXPECT_FAILS(mine->Update(), "changed by another user");
    mine->CancelUpdate();
    EXPECT_EQ(mine->GetCollect("Age"), 44);

    const auto guard = db->OpenRecordset("People", GetParam(), dbDenyWrite);
    EXPECT_FAILS(Change(theirs, "Age", 45), "locked");
    guard->Close();
    Change(theirs, "Age", 45);
}

TEST_P(EditableRecordsets, WritingTransactionsAndTableLocksExcludeEachOther) {
    const auto other = OpenElsewhere();
    const auto theirs = other->OpenRecordset("People", GetParam());
    const auto append = [&] {
        theirs->AddNew();
        theirs->SetCollect("Name", "new");
        theirs->Update();
    };
    const auto refused = [&] {
        EXPECT_FAILS(append(), "locked");
        theirs->CancelUpdate();
    };
    {
        const auto guard = db->OpenRecordset("People", GetParam(), dbDenyWrite);
        refused();
        other->BeginTrans();
        refused();
        other->Rollback();
    }
    // A transaction that has appended holds the table until it ends, however it ends.
    for (const bool commit : {true, false}) {
        other->BeginTrans();
        append();
        EXPECT_FAILS(db->OpenRecordset("People", GetParam(), dbDenyWrite), "locked");
        append();
        commit ? other->CommitTrans() : other->Rollback();
        const auto guard = db->OpenRecordset("People", GetParam(), dbDenyWrite);
        refused();
    }
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM People WHERE Name = 'new'"), "2");
    other->BeginTrans();
    other->Execute("UPDATE People SET Age = 1 WHERE Id = 1");
    EXPECT_FAILS(db->OpenRecordset("People", GetParam(), dbDenyRead), "locked");
    other->Rollback();
}

TEST_F(Recordsets, ATableFollowsAModelThroughRandomSteps) {
    struct Entry {
        Variant a, b;
        int id;
    };
    const auto before = [](const Entry& x, const Entry& y) {
        return x.a != y.a ? x.a < y.a : x.b != y.b ? x.b > y.b : x.id < y.id;
    };
    std::mt19937 random(7);
    const auto pick = [&](int count) { return static_cast<int>(random() % count); };
    const auto key = [&] { return pick(4) == 0 ? Variant(Null) : Variant(pick(6)); };
    db->Execute("CREATE TABLE T (A LONG, B LONG, Id COUNTER)");
    db->Execute("CREATE INDEX AB ON T (A, B DESC)");
    db->BeginTrans();
    const auto rows = db->OpenRecordset("T");
    rows->SetIndex("ab");
    std::vector<Entry> model;
    int position = 0;
    for (int step = 0, nextId = 1; step < 2500; ++step) {
        const int count = static_cast<int>(model.size());
        const int action = step < 500 ? 0 : pick(8);
        if (action <= 1) {
            const Entry entry{key(), key(), action == 0 ? nextId++ : model[position].id};
            action == 0 ? rows->AddNew() : rows->Edit();
            rows->SetCollect("A", entry.a);
            rows->SetCollect("B", entry.b);
            rows->Update();
            rows->SetBookmark(rows->GetLastModified());
            if (action == 1) model.erase(model.begin() + position);
            const auto place = std::lower_bound(model.begin(), model.end(), entry, before);
            position = static_cast<int>(place - model.begin());
            model.insert(place, entry);
        } else if (action == 2 && position > 0) {
            rows->Delete();
            rows->MovePrevious();
            model.erase(model.begin() + position--);
        } else if (action == 3) {
            position = pick(count);
            rows->SetPercentPosition(static_cast<float>(position * 100.0 / (count - 1)));
        } else {
            const int target = pick(count);
            rows->Move(target - std::exchange(position, target));
        }
        ASSERT_EQ(rows->GetCollect("Id"), model[position].id) << step;
        ASSERT_EQ(rows->GetRecordCount(), std::ssize(model));
        if (pick(2) == 0) {
            ASSERT_EQ(rows->GetAbsolutePosition(), position) << step;
        }
    }
}

TEST_F(Recordsets, SeekUsesTheLeadingFieldsOfTheIndex) {
    const auto rows = db->OpenRecordset("People");
    const Variant first = rows->GetBookmark();
    EXPECT_FAILS(rows->Seek("=", std::vector<Variant>{1}), "current index");
    EXPECT_FAILS(rows->SetIndex("None"), "not an index");
    rows->SetIndex("ByName");
    EXPECT_EQ(rows->GetIndexes()->GetItem("byname")->GetFields(), "+Name;-Age");
    const struct {
        const char* comparison;
        std::vector<Variant> keys;
        int id;
    } cases[] = {
        {"=", {"smith"}, 4}, {"=", {"smith", 42}, 1}, {"=", {"smi"}, 0},         {"=", {"smith", 42.5}, 0},
        {">=", {"smi"}, 4},  {">", {"smith"}, 3},     {">", {"smith", 50}, 1},   {"<=", {"smith"}, 1},
        {"<", {"smith"}, 2}, {"<", {"ann"}, 0},       {"=", {"émile", Null}, 3},
    };
    for (const auto& [comparison, keys, id] : cases) {
        rows->Seek(comparison, keys);
        EXPECT_EQ(rows->GetNoMatch() ? 0 : rows->GetCollect("Id"), id) << comparison << Show(keys[0]);
    }
    rows->SetBookmark(first);
    EXPECT_EQ(rows->GetCollect("Id"), 1);

    const std::u16string_view names[] = {u"Seek", u"Comparison", u"Key1", u"Key13"};
    DISPID ids[4];
    const auto dispatch = Query<IDispatch>(rows);
    ASSERT_EQ(dispatch->GetIDsOfNames(names, ids), S_OK);
    Variant arguments[] = {">=", "a"};
    EXCEPINFO info;
    EXPECT_EQ(dispatch->Invoke(ids[0], DISPATCH_METHOD, {arguments, {ids + 1, 2}}, nullptr, &info), S_OK);
    EXPECT_EQ(rows->GetCollect("Id"), 2);
    arguments[0] = "<>";
    EXPECT_EQ(dispatch->Invoke(ids[0], DISPATCH_METHOD, {arguments, {ids + 1, 2}}, nullptr, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(info.Description, "Invalid argument.");
}

// Criteria on fields alone are looked up in the table at once; the rows found are still those the recordset shows.
TEST_F(Recordsets, FindOnFieldsSeesTheRowsAsTheyAreNow) {
    const auto rows = db->OpenRecordset("SELECT Id, Name AS Who FROM People ORDER BY Age DESC", dbOpenDynaset);
    const auto found = [&] { return rows->GetNoMatch() ? 0 : rows->GetCollect("Id").AsInteger(); };
    rows->FindFirst("Who = 'smith'");
    EXPECT_EQ(found(), 4);
    rows->FindNext("Who = 'smith'");
    EXPECT_EQ(found(), 1);
    rows->FindLast("Who LIKE 's*'");
    EXPECT_EQ(found(), 1);
    rows->FindPrevious("Id > 1");
    EXPECT_EQ(found(), 4);
    const auto elsewhere = OpenElsewhere();
    elsewhere->Execute("UPDATE People SET Name = 'Ann' WHERE Id = 4");
    elsewhere->Execute("DELETE FROM People WHERE Id = 2");
    rows->FindFirst("Who = 'ann'");
    EXPECT_EQ(found(), 4);
    rows->FindNext("Who = 'ann'");
    EXPECT_EQ(found(), 0);
    rows->FindFirst("Id = 2");
    EXPECT_EQ(found(), 0);
}

TEST_F(Recordsets, FindWalksInTheRecordsetsOrder) {
    for (const int type : {dbOpenDynaset, dbOpenSnapshot}) {
        const auto rows =
            db->OpenRecordset("SELECT Id, Name, Age + 1 AS Next FROM People ORDER BY Id DESC", type, dbForwardOnly);
        const auto found = [&] { return rows->GetNoMatch() ? 0 : rows->GetCollect("Id").AsInteger(); };
        const std::string criteria = "([Name] = 'smith') AND ([Next] >= 43)";
        rows->FindFirst(criteria);
        EXPECT_EQ(found(), 4);
        rows->FindNext(criteria);
        EXPECT_EQ(found(), 1);
        rows->FindNext(criteria);
        EXPECT_EQ(found(), 0);
        rows->FindPrevious("Next IS NULL");
        EXPECT_EQ(found(), 3);
        rows->FindLast("Id > 1");
        EXPECT_EQ(found(), 2);
        EXPECT_EQ(rows->GetAbsolutePosition(), 2);
        EXPECT_FAILS(rows->FindFirst("Age = 1"), "'Age' as a valid field");
        EXPECT_EQ(rows->GetUpdatable(), type == dbOpenDynaset);
        EXPECT_FALSE(rows->GetFields()->GetItem("Next")->GetDataUpdatable());
    }
}

TEST_F(Recordsets, RequeryKeepsTheFields) {
    const auto rows = db->OpenRecordset("SELECT Name FROM People WHERE Age > 40", dbOpenSnapshot);
    const auto name = rows->GetFields()->GetItem(0);
    db->Execute("DELETE FROM People WHERE Id = 1");
    EXPECT_EQ(name->GetValue(), "Smith");
    rows->Requery();
    EXPECT_EQ(name->GetValue(), "SMITH");
    EXPECT_EQ(rows->GetRows(5).Items()[0].Items().size(), 1U);
    EXPECT_FAILS(rows->Edit(), "read-only");
    EXPECT_FAILS(db->OpenRecordset("People", dbOpenTable, 0, dbReadOnly)->AddNew(), "read-only");
    db->Close();
    EXPECT_FAILS(name->GetValue(), "no longer set");
    EXPECT_FAILS(rows->MoveFirst(), "no longer set");
    EXPECT_FAILS(db->Execute("DELETE FROM People"), "no longer set");
}

}  // namespace
}  // namespace qx::dao
