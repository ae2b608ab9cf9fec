/*
 * Checks the links that stand between recordsets and their listeners, and the container of named
 * values that can follow a recordset. A link is given its recordset through
 * `GetInterfaceSource()`; calls then pass down to the recordset, and its notifications pass up to
 * whoever listens. The tests drive one end and compare what arrives at the other, mostly through
 * the log `heard`. `NamedValues` builds on the helpers of `Links` and adds a container with one
 * value, "Total".
 */
#include "foundation/operations.h"
#include "foundation/storage/persistent_data.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/system/message_loop.h"
#include "recordset/links/qualified_links.h"
#include "recordset/named_values_container.h"
#include "recordset/record_operations.h"
#include "tests/recordset/sample_source.h"

namespace qx::test {
namespace {

// Collects the names of an enumeration in the order they arrive; sender and number are ignored.
class TNames : public Implements<TObject, IQXTellEnumString> {
    QX_CLASS(TNames, TObject);

public:
    void TellEnumString(IUnknown*, int, const std::string& value) override { names.push_back(value); }
    Log names;
};

class Links : public RecordsetTest {
protected:
    template <class Link>
    Link& LinkTo(TRows& rows) {
        // The link belongs to `owner`, so the local handle must let go or it would delete the link
        // at the end of the statement.
        Link& link = *New<Link>(owner).release();
        link.GetInterfaceSource().SetInterfaceSourceComponent(&rows);
        return link;
    }

    TRows& Named(const std::string& name, const std::string& sql) {
        TRows& rows = Make(sql);
        // Links that join several recordsets use this name as the prefix of the fields, as in
        // "O.Id".
        rows.SetName(name);
        return rows;
    }

    static Log FieldNames(IQXEnumerateValues& source) {
        const auto sink = New<TNames>();
        source.EnumerateValues(Ord(eidFieldNames), sink);
        return sink->names;
    }
};

TEST_F(Links, ALinkRelaysBothWaysAndAnswersDefaultsOnceItsRecordsetIsGone) {
    TRows& rows = Make("SELECT * FROM T");
    auto& link = LinkTo<TQXInterfaceSourceLink>(rows);
    link.Open();
    Listen(link);
    link.OnBeforePositionChange = [&] { heard.push_back("event before"); };
    // An exception after the move comes too late to stop it and must not reach the caller:
    // `MoveToNext` returns, and the link stands on "b".
    link.OnAfterPositionChange = [&] {
        heard.push_back("event after");
        throw Exception("dropped");
    };
    link.MoveToNext();
    // The link's own events enclose the two notifications to its listeners.
    EXPECT_EQ(heard, (Log{"event before", "moving", "moved", "event after"}));
    EXPECT_EQ(QXGetItemValue(&link, "Name", false), "b");

    // Before an operation, by contrast, an exception reaches the caller and stops the delete; the
    // count of 5 below shows that no row went.
    link.OnBeforeOperation = [](int, IUnknown*) { throw Exception("veto"); };
    EXPECT_EQ(ThrownMessage([&] { QXExecuteOperation(&link, roDelete); }), "veto");
    link.Close();
    EXPECT_EQ(link.GetCount(), 5);

    // The link still refers to the recordset here. It has to notice the end, tell its listeners,
    // and from then on answer with defaults instead of calling a deleted object.
    rows.Free();
    EXPECT_EQ(heard.back(), "closed");
    EXPECT_EQ(link.GetPosition(), -1);
    EXPECT_EQ(link.GetState(), Ord(rsInactive));
    EXPECT_TRUE(link.GetEOF());
    EXPECT_EQ(link.AskInteger(Ord(ivFieldCount)), 0);
}

TEST_F(Links, WhileNotificationsAreOffOnlyThoseWhoAskHearOfAMove) {
    TRows& rows = Open();
    auto& link = LinkTo<TQXInterfaceSourceLink>(rows);
    // The request is needed at both stages: this one lets the link hear the recordset, and the one
    // on the second listener lets that listener hear the link. The "deaf " listener did not ask,
    // so no entry with its prefix appears.
    link.GetInterfaceSource().SetAlwaysNotify(true);
    Listen(link, "deaf ");
    Listen(link).SetAlwaysNotify(true);
    link.DisableNotifications(0);
    rows.MoveToNext();
    EXPECT_EQ(heard, (Log{"moving", "moved"}));
}

TEST_F(Links, AMultiLinkMovesNamesAndRestoresAllItsRecordsets) {
    // The descending order tells the recordsets apart: after one move the first stands on "b" and
    // this one on 4.
    TRows& further = Named("C", "SELECT Id FROM T ORDER BY Id DESC");
    auto& link = LinkTo<TQXInterfaceMultiSourceLink>(Named("O", "SELECT Id, Name FROM T"));
    link.Open();
    link.AddSourceObj(&further);
    EXPECT_EQ(FieldNames(link), (Log{"O.Id", "O.Name", "C.Id"}));

    const auto start = link.CaptureState();
    // Reads from the added recordset inside the event, which shows that it has moved before the
    // event is raised.
    link.OnAfterPositionChange = [&] { heard.push_back(QXGetItemValue(&link, "c.Id", false).AsString()); };
    link.MoveToNext();
    EXPECT_EQ(heard, Log{"4"});
    // Positions run on across the recordsets: 1 and 2 are O.Id and O.Name, 3 is C.Id, and 4 is out
    // of range. A bare "Id" is not found, since names here need their prefix.
    EXPECT_EQ(QXGetItemValue(&link, 2, false), "b");
    EXPECT_EQ(QXGetItemValue(&link, 3, false), 4);
    Ref<IUnknown> field;
    EXPECT_EQ(link.GetIntfByPosition(4, field), E_FAIL);
    EXPECT_EQ(link.GetIntfByName("Id", field), E_FAIL);

    link.RestoreState(start);
    // Both stand on position 1 again; if one had stayed behind, the sum would be 3.
    EXPECT_EQ(link.GetPosition() + further.GetPosition(), 2);
    link.RemoveSourceObj(&further);
    // The link still has its main recordset, so the count covers only those that were added.
    EXPECT_EQ(link.GetSourceCount(), 0);
}

TEST_F(Links, AGroupOpensItsColumnSetsOnDemandAndDeletesThemBeforeTheMaster) {
    TRows& master = Named("M", "SELECT Id FROM T");
    TRows& extra = Make("SELECT Id, Name FROM T WHERE Id = 5");
    auto& link = LinkTo<TQXInterfaceGroupSourceLink>(master);
    link.AddColumnSet("X.Y", &extra);
    // The name differs from the first only in case, so nothing is added and `extra` stays:
    // "X.Y.Name" reads "e", and X.Y appears once in the field list.
    link.AddColumnSet("x.y", &master);
    link.Open();
    // The test never opens `extra` itself. The name of the set contains a dot, so the field begins
    // after the last one.
    EXPECT_EQ(QXGetItemValue(&link, "X.Y.Name", false), "e");
    EXPECT_EQ(FieldNames(link), (Log{"M.Id", "X.Y.Id", "X.Y.Name"}));

    QXCheckExecRSOperation(&link, roDelete);
    EXPECT_EQ(database.executed, (Log{"DELETE FROM T WHERE Id = 5", "DELETE FROM T WHERE Id = 1"}));
    EXPECT_THROW(QXGetItemValue(&link, 1, false), EAssertionFailed);
}

TEST_F(Links, SourcesKnowTheirFields) {
    TRows& rows = Open();
    const auto field = New<TQXFieldIntfSource>(nullptr);
    field->OnAfterFieldNameChange = [&](IUnknown*, const std::string& from, const std::string& to) {
        heard.push_back(from + ">" + to);
    };
    field->SetFieldName("Name");
    // Setting the same name again is no change and must not raise the event.
    field->SetFieldName("Name");
    EXPECT_EQ(heard, Log{">Name"});
    // Without a recordset there is nothing to edit; once one is linked, the same call puts it into
    // the editing state.
    EXPECT_FALSE(field->Edit());
    field->SetInterfaceSourceComponent(&rows);
    EXPECT_EQ(field->DesignTimeDisplayText(), "T.Name");
    EXPECT_TRUE(field->Edit());
    EXPECT_EQ(rows.GetState(), Ord(rsEditing));

    const auto lookup = New<TQXLookupIntfSource>(nullptr);
    // Semicolons and commas both separate names, and brackets or quotes are taken off; the
    // brackets keep the blank inside "a b".
    lookup->SetDisplayFieldNames("[a b]; 'c', d");
    // An index past the three fields is held to the last one, 2.
    lookup->SetDisplaySearchFieldIdx(5);
    EXPECT_EQ(lookup->GetDisplayFields(), (Log{"a b", "c", "d"}));
    EXPECT_EQ(lookup->GetDisplaySearchFieldIdx(), 2);
    EXPECT_THROW(lookup->SetInterfaceSourceComponent(&rows), Exception);  // It cannot look values up.

    const auto tree = New<TQXTreeIntfSource>(nullptr);
    tree->SetKeyFieldName("Id");
    tree->SetInterfaceSourceComponent(&rows);
    const auto copy = New<TQXTreeIntfSource>(nullptr);
    copy->Assign(tree);
    // Both the key and the linked recordset have to come along in the copy, while the parent was
    // never set.
    EXPECT_TRUE(copy->DesignTimeDisplayText().starts_with("Table:\tT\r\rKey:\tId\rParent:\t\r"));
}

TEST_F(Links, LinksAndContainersLiveInFormFiles) {
    // The link names "Totals" before that object appears, so the reference can be settled only
    // after more of the text has been read.
    const std::string text = R"(object Data: TComponent
  object Link: TQXInterfaceSourceLink
    InterfaceSource.InterfaceSourceComponent = Totals
  end
  object Totals: TQXNamedValuesContainer
    ActivationProperties.Active = True
    ActivationProperties.StoreActive = True
    MasterSource.AutoActivate = False
    TimedReCalculationDelay = 0
  end
end
)";
    const auto form = New<TComponent>(nullptr);
    ReadForm(text, *form);
    EXPECT_TRUE(QXIntfIsActive(form->FindComponent("Link")));
    // The text must come back unchanged, so a property newly written for either class would break
    // this comparison.
    EXPECT_EQ(WriteForm(*form), text);
}

class NamedValues : public Links {
protected:
    // `values` is declared below but already initialised here, because members come before the
    // constructor body.
    NamedValues() { values.AddNamedValue("Total", 0); }

    TQXNamedValuesContainer& values = *New<TQXNamedValuesContainer>(owner).release();
};

TEST_F(NamedValues, FollowTheirMasterWithOneRecalculationForABurst) {
    TRows& rows = Make("SELECT * FROM T");
    // The delay gathers the opening and both moves into one recalculation, which sees the third
    // row; hence a single "changed Total" and the value 3.
    values.SetTimedReCalculationDelay(20);
    values.GetMasterSource().SetInterfaceSourceComponent(&rows);
    values.OnRecalculateValues = [&](auto& sender) { sender.SetValue("Total", rows.Field("Id").GetValue()); };
    Listen(values);
    rows.Open();
    rows.MoveToNext();
    rows.MoveToNext();
    // The recalculation runs from the message loop, so the test has to drive the loop until the
    // container becomes active.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return values.GetActive(); }, 30000));
    EXPECT_EQ(heard, (Log{"changed Total", "opened"}));
    EXPECT_EQ(values.GetValue(0), 3);

    // With this off, executing the master again leaves the container open; switched on again,
    // closing the master closes it too.
    values.GetMasterSource().SetAutoActivate(false);
    rows.Execute();
    EXPECT_TRUE(values.GetActive());
    values.GetMasterSource().SetAutoActivate(true);
    rows.Close();
    EXPECT_FALSE(values.GetActive());
}

TEST_F(NamedValues, ACancelRestoresWhatWasSavedAndNothingElse) {
    EXPECT_EQ(FieldNames(values), Log{"Total"});
    // Listing the names must not open the container.
    EXPECT_FALSE(values.GetActive());
    values.Open();
    // Starting to edit saves the values as they are, with Total at 0. "Late" is added afterwards,
    // so the cancel has nothing saved for it and leaves it alone.
    QXEditObject(&values);
    values.SetValue("total", 5);
    values.AddNamedValue("Late", "kept");
    QXCheckExecRSOperation(&values, roCancelChanges);
    // A second cancel, with no edit under way, must change nothing.
    values.ExecuteOperation(Ord(roCancelChanges), nullptr);
    EXPECT_EQ(values.GetValue("Total"), 0);
    EXPECT_EQ(values.GetValue("Late"), "kept");
    EXPECT_EQ(ThrownMessage([&] { values.GetValue("Nope"); }), "A value with name 'Nope' doesn't exist");
}

TEST_F(NamedValues, SurviveAnIniFile) {
    const TempFolder folder;
    const auto settings = New<TQXPersistentData>(nullptr);
    settings->SetFileName(folder / "values.ini");
    settings->SetBaseKey("Values");
    values.SetValue(0, 2.5);
    values.StoreData(Query<IQXValueStorage>(settings));
    // Overwrites the value in memory, so the 2.5 found at the end can only come from the file.
    values.SetValue(0, Null);
    values.LoadData(Query<IQXValueStorage>(settings));
    EXPECT_EQ(values.GetValue(0), 2.5);
}

}  // namespace
}  // namespace qx::test
