/*
 * Exercises objects that can be opened and closed, the connection points they offer, the
 * connectors that follow them and their loading from form text. A component holding a real file
 * descriptor plays the source, and a sink connects itself to it on creation; both append to one
 * shared log, so a test can compare the order of calls across objects. Opening or closing walks
 * the sinks from the newest connection to the oldest, once before the change and once after it.
 * The connector tests join two such files as master and detail, and the form tests build them from
 * text and write them back.
 */
#include <fcntl.h>
#include <unistd.h>

#include "foundation/components/activatable_component.h"
#include "foundation/components/connection_points.h"
#include "foundation/components/interface_connector.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/properties.h"
#include "tests/foundation/hook_spies.h"
#include "tests/support/child_process.h"

namespace qx::test {
namespace {

// Source and sinks share this one log, which makes the order between objects visible. It outlives
// a test, so the Activation fixture clears it on construction, and a connector test that reads it
// must clear it itself.
Log steps;

/// Holds a file open, and follows a master.
class TOpenFile : public TQXHandleActivateComponent {
    QX_CLASS(TOpenFile, TQXHandleActivateComponent);

public:
    TQXActivatableIntfSource& GetMaster() const { return *master_; }

    static void Publish(Publisher<TOpenFile> published) {
        published.Property("Path", &TOpenFile::path);
        published.Property("Master", &TOpenFile::GetMaster);
    }

    // The default opens without any preparation. Setting a path that doesn't exist, in code or
    // through the published property, is how the tests make opening fail.
    std::string path = "/dev/null";

protected:
    void Create(TComponent* owner) override {
        inherited::Create(owner);
        master_ = New<TQXActivatableIntfSource>(this);
    }
    void AllocHandle() override {
        // Logged before the attempt, so a failed open still shows "alloc" but has no matching
        // "release".
        steps.push_back("alloc");
        const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) throw EInvalidOperation("no file");
        // Zero is the value ReleaseHandle leaves for "no handle", yet 0 is a valid descriptor.
        // Storing descriptor + 1 keeps the two apart: descriptor 0 becomes handle 1.
        handle_ = static_cast<THandle>(descriptor) + 1;
    }
    void ReleaseHandle() override {
        steps.push_back("release " + GetName());
        // The field is zeroed before the descriptor is closed, so the object no longer claims a
        // handle by then. Handle 6, for example, closes descriptor 5.
        close(static_cast<int>(std::exchange(handle_, 0) - 1));
    }
    void DoBeforeOpen() override { steps.push_back("DoBeforeOpen"); }
    void DoAfterOpen() override { steps.push_back("DoAfterOpen"); }
    void NotifyConnectedObjectsOnFirstDisable(int argument) override {
        steps.push_back("off " + std::to_string(argument));
        // Thrown after logging, to show that a failing hook doesn't stop the caller: the first
        // DisableNotifications still returns normally, and the fixture finds no reported message
        // at the end.
        throw Exception("dropped");
    }
    void NotifyConnectedObjectsOnReEnable(int argument) override { steps.push_back("on " + std::to_string(argument)); }

private:
    Owned<TQXActivatableIntfSource> master_;
};

class TSink : public Implements<TQXInterfacedObject, IQXActiveChangeNotifications, IQXOperationNotifications,
                                IQXGetSetActive, IQXAskBoolean, IQXConnectedObject> {
    QX_CLASS(TSink, TQXInterfacedObject);

public:
    void BeforeActiveChange(bool) override { steps.push_back(name_ + " before"); }
    void AfterActiveChange(bool) override {
        steps.push_back(name_ + " after");
        // Runs in the middle of the source's walk over its sinks, which lets a test throw, connect
        // or disconnect at that very point.
        if (afterwards) afterwards();
    }
    void BeforeOperation(int operation, IUnknown* parameter) override {
        steps.push_back(std::to_string(operation) + QXObjClassName(parameter));
    }
    void AfterOperation(int, IUnknown*) override {}
    bool GetActive() const override { return true; }
    void SetActive(bool) override { steps.push_back(name_ + " close"); }
    // The answer decides whether this sink is still told while the source's notifications are
    // disabled.
    int AskBoolean(int) override { return Ord(QXBoolAskResult(always)); }
    void DisconnectFromConnectionPoint(IUnknown* source, const TGUID& iid, int) override {
        // Called when the source goes away. The stored cookie names the connection to end, and the
        // tests expect it to be 0 afterwards.
        QXInterfaceDisconnect(source, iid, cookie);
    }

    int cookie = 0;
    bool always = false;
    std::function<void()> afterwards;

protected:
    void Create(const std::string& name, IUnknown* source) {
        name_ = name;
        // The connection exists as soon as the sink does, so the order in which sinks are created
        // is the order of their cookies, and the reverse of the order in which they are called.
        QXInterfaceConnect(this, source, IQXActiveChangeNotifications::IID, cookie);
    }

private:
    std::string name_;
};

std::vector<int> Cookies(const TQXObjInterfaceConnector& connector) {
    std::vector<int> cookies;
    // One entry per interface the connector wants, in the connector's own order; 0 marks an
    // interface that isn't connected.
    for (const auto& data : connector.GetConnectData()) cookies.push_back(data.Cookie);
    return cookies;
}

// Provides an ownerless file with two sinks, A with cookie 1 and B with cookie 2. `reported` is
// declared before `file` and so outlives it, which lets it cover whatever the file does while
// being destroyed.
class Activation : public testing::Test {
protected:
    Activation() {
        steps.clear();
        file->OnBeforeActiveChange = [](auto&, bool) { steps.push_back("before event"); };
        file->OnAfterActiveChange = [](auto&, bool) {
            steps.push_back("after event");
            // Open and Close must finish despite this exception: the tests call them without
            // expecting a throw, although the handler runs last in each complete change.
            throw Exception("dropped");
        };
    }
    void TearDown() override {
        // The file goes first, so that anything reported during its closing and destruction is
        // included in the check below.
        file.reset();
        EXPECT_EQ(reported.Messages(), Log{});
    }

    // Empties the log as it reads it, so each expectation covers just the steps since the previous
    // one.
    static Log Taken() { return std::exchange(steps, {}); }

    Ref<IConnectionPoint> Point() {
        Ref<IConnectionPoint> point;
        file->FindConnectionPoint(IQXActiveChangeNotifications::IID, point);
        return point;
    }

    ReportedExceptions reported;
    Owned<TOpenFile> file = New<TOpenFile>(nullptr);
    Ref<TSink> a = NewRef<TSink>("A", file);
    Ref<TSink> b = NewRef<TSink>("B", file);
};

TEST_F(Activation, RunsItsStepsInOrder) {
    file->Close();
    file->Open();
    // Opening an active file is a no-op: the expected log holds a single round of steps.
    file->Open();
    EXPECT_EQ(Taken(), (Log{"before event", "B before", "A before", "DoBeforeOpen", "alloc", "DoAfterOpen", "B after",
                            "A after", "after event"}));
    EXPECT_EQ(Raised([&] { file->CheckIsInactive("Path"); }),
              "QXCheckObjIsInActive: The Path cannot be changed while the Object is active");
    // Destroying an open file closes it first. Connected objects are told to close between the two
    // walks and before the handle is released, so they can still use the source while they shut
    // down.
    file.reset();
    EXPECT_EQ(Taken(), (Log{"before event", "B before", "A before", "B close", "A close", "release ", "B after",
                            "A after", "after event"}));
    // The cookies were 1 and 2, so a sum of 0 means that both sinks were disconnected by the dying
    // source.
    EXPECT_EQ(a->cookie + b->cookie, 0);
}

TEST_F(Activation, AFailedOpenClosesAndTellsNobodyAfterwards) {
    file->path = "/no/such/file";
    EXPECT_THROW(file->Open(), EInvalidOperation);
    // The sinks have already heard "before", so after the failure they are told to close instead
    // of getting an "after". There is no "release", since no handle was obtained.
    EXPECT_EQ(Taken(), (Log{"before event", "B before", "A before", "DoBeforeOpen", "alloc", "B close", "A close"}));
}

TEST_F(Activation, AnExceptionOfASinkEndsTheWalk) {
    // B is the newest connection and is called first, so its exception keeps A from being told.
    // The handle is already open by then, and the file stays active.
    b->afterwards = [] { throw EListError("sink"); };
    EXPECT_THROW(file->Open(), EListError);
    EXPECT_TRUE(file->GetActive());
    EXPECT_EQ(steps.back(), "B after");
    // Without this, closing the file in TearDown would call the throwing function again.
    b->afterwards = nullptr;
}

TEST_F(Activation, DisabledNotificationsReachOnlyThoseWhoAsk) {
    a->always = true;
    // Disabling nests: the hook logs the first call and not the second. While disabled, the file's
    // own event handlers stay silent and B hears nothing, but A still gets its calls because it
    // answers true when asked.
    file->DisableNotifications(1);
    EXPECT_EQ(file->DisableNotifications(2), 2);
    file->Open();
    EXPECT_EQ(Taken(), (Log{"off 1", "A before", "DoBeforeOpen", "alloc", "DoAfterOpen", "A after"}));
    // From here the event handlers run again although the sinks remain filtered. B isn't even told
    // to close.
    file->SetCallEventsWhenDisabled(true);
    file->Close();
    // Two disables are open. Argument 3 undoes one and logs nothing, 4 undoes the last and logs
    // "on 4", and the surplus 5 is passed to the hook as well.
    for (const int argument : {3, 4, 5}) file->EnableNotifications(argument);
    EXPECT_EQ(Taken(),
              (Log{"before event", "A before", "A close", "release ", "A after", "after event", "on 4", "on 5"}));
}

TEST_F(Activation, SinksMayConnectAndDisconnectDuringAWalk) {
    const auto c = NewRef<TSink>("C", file);
    const auto d = NewRef<TSink>("D", file);
    const auto notify = [&] {
        // Starts a walk directly, without opening the file, so the log holds nothing but the
        // "after" entries.
        QXCpcCallNotifySinks(file, IQXActiveChangeNotifications::IID, QXCallSinkAfterActiveChange, true, {true});
    };
    Ref<TSink> late;
    // The walk would be D, C, B, A. While D is being called, C and A leave and a new sink joins:
    // those who left are skipped, and the newcomer waits for the next walk.
    d->afterwards = [&] {
        Point()->Unadvise(c->cookie);
        Point()->Unadvise(a->cookie);
        late = NewRef<TSink>("late", file);
    };
    notify();
    EXPECT_EQ(Taken(), (Log{"D after", "B after"}));

    d->afterwards = [&] {
        // D must leave before it starts the nested walk, or it would be called again without end.
        // The outer walk calls late and D, the nested one late and B, and then the outer one goes
        // on with B.
        Point()->Unadvise(d->cookie);
        notify();
    };
    notify();
    EXPECT_EQ(Taken(), (Log{"late after", "D after", "late after", "B after", "B after"}));
}

TEST_F(Activation, KnowsWhetherAnySinkIsConnected) {
    const auto& point = Cast<TQXConnectionPointImpl>(Point().get());
    EXPECT_TRUE(point.HasConnections());
    // Cookies of removed sinks must not count as connections, so emptying the point has to be
    // noticed, and a later sink has to turn the answer back to true.
    for (const TSink* sink : {a.get(), b.get()}) Point()->Unadvise(sink->cookie);
    EXPECT_FALSE(point.HasConnections());
    const auto c = NewRef<TSink>("C", file);
    EXPECT_TRUE(point.HasConnections());
}

TEST_F(Activation, CookiesAreNeverReusedAndEnumeratorsGiveOneAtATime) {
    int cookie = 0;
    EXPECT_EQ(Point()->Advise(nullptr, cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(Point()->Advise(New<TObject>().get(), cookie), E_NOINTERFACE);
    // Removes B. C and D then get 3 and 4: the freed 2 isn't given out again, so an outdated
    // cookie can't end somebody else's connection.
    EXPECT_EQ(Point()->Unadvise(2), S_OK);
    EXPECT_EQ(Point()->Unadvise(2), CONNECT_E_NOCONNECTION);
    const auto c = NewRef<TSink>("C", file);
    const auto d = NewRef<TSink>("D", file);

    const auto rest = [](IEnumConnections* connections) {
        std::vector<int> cookies;
        CONNECTDATA items[5];
        // Five items are requested, but each successful call is expected to deliver one. The start
        // value 9 ends the loop at once if Next leaves the count unwritten.
        for (LongWord fetched = 9; connections->Next(5, items, &fetched) == S_OK && fetched == 1;) {
            cookies.push_back(items[0].dwCookie);
        }
        return cookies;
    };
    Ref<IEnumConnections> connections;
    Ref<IEnumConnections> clone;
    Point()->EnumConnections(connections);
    // A request for zero items succeeds and touches neither of the null pointers.
    EXPECT_EQ(connections->Next(0, nullptr, nullptr), S_OK);
    connections->Skip(1);
    // The clone takes over the current position. After skipping 4 it still yields 3 and 1, even
    // though the original is moved to the end before the clone is read.
    connections->Clone(clone);
    // Skipping far past the end succeeds and stops there, as the empty clone shows; Reset goes
    // back to the first connection.
    EXPECT_EQ(connections->Skip(0xFFFFFFFF), S_OK);
    EXPECT_EQ(rest(clone), (std::vector{3, 1}));
    connections->Clone(clone);
    EXPECT_TRUE(rest(clone).empty());
    connections->Reset();
    EXPECT_EQ(rest(connections), (std::vector{4, 3, 1}));
}

TEST_F(Activation, ConnectingAndCallingReportMisuse) {
    int cookie = 7;
    // A sink is no connection point container. The quiet variant doesn't throw, but it replaces
    // the stale 7 with 0, so the caller can't take it for a live cookie.
    QXQuietInterfaceConnect(a, b, GUID_NULL, cookie);
    EXPECT_EQ(cookie, 0);
    EXPECT_EQ(Raised([&] { QXInterfaceConnect(a, b, GUID_NULL, cookie); }),
              "QXInterfaceConnect: Connection Point Container doesn't support the Interface: " +
                  GUIDToString(IConnectionPointContainer::IID));
    // Here the source is a container but lacks a point for this interface, which gives a different
    // message. The last argument replaces the routine name in front of it.
    EXPECT_EQ(Raised([&] { QXInterfaceConnect(a, file, GUID_NULL, cookie, "R"); }),
              "R: Connection Point Container has no Connection Point for the Interface: " + GUIDToString(GUID_NULL));

    // The calls below pass the first one, two or three of these. One is an operation without a
    // parameter, logged as "4<nil>"; two add the object, logged as "4TSink".
    const Variant params[] = {4, Variant(b.get()), 0};
    // Without any parameter the sink isn't called, so the expected log has no "A before".
    QXCallSinkBeforeActiveChange(a, {});
    QXCallSinkBeforeOperation(a, {params, 1});
    QXCallSinkBeforeOperation(a, {params, 2});
    // The file doesn't take operation notifications, so it is passed over before the number of
    // parameters matters. The same three parameters raise an error for A.
    QXCallSinkBeforeOperation(file, params);
    EXPECT_EQ(Taken(), (Log{"4<nil>", "4TSink"}));
    EXPECT_EQ(Raised([&] { QXCallSinkBeforeOperation(a, params); }),
              "QXCallSinkBeforeOperation: Unsupported number of Parameter: 3");
}

TEST(Connector, ADetailClosesWithItsMasterAndOutlivesIt) {
    const TracedLines warnings;
    auto master = New<TOpenFile>(nullptr);
    const auto detail = New<TOpenFile>(nullptr);
    master->SetName("Master");
    detail->SetName("Detail");
    auto& link = detail->GetMaster();
    Log events;
    // The handler does nothing when the master closes. Closing the detail is the connector's own
    // work, as the release order below shows.
    link.OnAfterActiveChange = [&](bool active) { active ? detail->Open() : void(); };
    link.OnAfterIntfSourceObjChange = [&](TObject* from, TObject* to) {
        events.push_back(QXObjName(from) + QXObjName(to));
    };
    link.SetInterfaceSourceComponent(master);
    // Setting the same source again changes nothing, so a single change event is expected for both
    // calls.
    link.SetInterfaceSourceComponent(master);
    master->Open();
    EXPECT_TRUE(detail->GetActive() && link.SourceIsActive());

    steps.clear();
    master.reset();
    // The detail is released first, while its master is still open.
    EXPECT_EQ(steps, (Log{"release Detail", "release Master"}));
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(Cookies(link), (std::vector{0, 0}));
    EXPECT_EQ(events, (Log{"<nil>Master", "Master<nil>"}));
    EXPECT_EQ(warnings.lines, Log{});
}

TEST(Connector, KeepsAnOwnerlessSourceAlive) {
    const ReportedExceptions reported;
    for (const bool asObject : {true, false}) {
        auto detail = New<TOpenFile>(nullptr);
        Weak<TOpenFile> master;
        {
            // Created without an owner argument, so references decide its lifetime. When this
            // block ends, the connector's reference is what keeps it alive.
            const auto made = New<TOpenFile>();
            master = made;
            asObject ? detail->GetMaster().SetInterfaceSourceObject(made)
                     : detail->GetMaster().SetInterfaceSource(made);
        }
        master->Open();
        // The source is known as a component when it was set as an object, but not when it was set
        // as a plain interface.
        EXPECT_EQ(detail->GetMaster().GetInterfaceSourceComponent() != nullptr, asObject);
        // Shows both ways of letting go: clearing the source, or destroying the component that
        // owns the connector. Either must free the master.
        asObject ? detail->GetMaster().SetInterfaceSourceObject(nullptr) : detail.reset();
        EXPECT_FALSE(master);
    }
    EXPECT_EQ(reported.Messages(), Log{});
}

TEST(Connector, AssignMakesConnectionsOfItsOwn) {
    const ReportedExceptions reported;
    for (const bool sameSource : {true, false}) {
        auto master = New<TOpenFile>(nullptr);
        auto former = New<TOpenFile>(nullptr);
        const auto model = New<TOpenFile>(nullptr);
        auto copy = New<TOpenFile>(nullptr);
        model->GetMaster().SetInterfaceSourceObject(master);
        copy->GetMaster().SetInterfaceSourceObject(sameSource ? master.get() : former.get());
        copy->GetMaster().Assign(&model->GetMaster());
        former.reset();
        // Each connector makes two connections, numbered separately at each point. With a shared
        // master, the model takes 1, the copy takes 2 and Assign connects it anew as 3. Coming
        // from another source, the copy's first connection to the master is 2.
        EXPECT_EQ(Cookies(copy->GetMaster()), std::vector(2, sameSource ? 3 : 2));

        // The model must keep following the master after the copy is gone, which would fail if
        // Assign had shared or moved the model's connections.
        copy.reset();
        master->Open();
        model->Open();
        master->Close();
        EXPECT_FALSE(model->GetActive());
    }
    EXPECT_EQ(reported.Messages(), Log{});
}

TEST(Connector, StaysWithItsSourceWhenTheNewOneFails) {
    const auto first = New<TOpenFile>(nullptr);
    const auto second = New<TOpenFile>(nullptr);
    const TGUID extra = IQXAskBoolean::IID;
    // Gives `first` a point that `second` lacks, which is why the switch fails further down.
    first->CreateConnectionPoint(extra);
    // The flag tells a required interface from an optional one. Neither file has a point for the
    // second entry, yet connecting to `first` works because that entry is optional.
    const TQXIntfConnectData wanted[] = {QXIntfConnectData(extra, true), QXIntfConnectData(IQXGetHint::IID, false)};
    const auto link = New<TQXActivatableIntfSource>(nullptr, OpenArray<TGUID>{}, wanted);
    link->SetInterfaceSourceObject(first);
    EXPECT_THROW(link->SetInterfaceSourceObject(second), EQXException);
    // The failed switch gives up the old connections and then makes them again: they carry 2
    // instead of 1. The 0 belongs to the optional interface without a point.
    EXPECT_EQ(Cookies(*link), (std::vector{2, 2, 0, 2}));
    // The failed attempt must leave no reference to `second` behind.
    EXPECT_EQ(second->GetRefCount(), 0);
    EXPECT_FALSE(link->InterfaceCanBeConnected(New<TObject>().get()));
    // An exception from the handler reaches the caller with its own class, and the present source
    // stays connected.
    link->OnCheckIntfCanBeConnected = [](IUnknown*) { throw EListError("refused"); };
    EXPECT_THROW(link->SetInterfaceSourceObject(second), EListError);
    EXPECT_EQ(link->GetInterfaceSourceObject(), first.get());
    EXPECT_EQ(Raised([&] { link->AddNeededIntfID(extra); }),
              "AddNeededIntfID: The Interface Lists cannot be changed while the Object is connected");
}

class ActivationForms : public testing::Test {
protected:
    // The classes are named as text in the forms, so they must be registered before a form is
    // read.
    ActivationForms() { RegisterClasses({Class<TOpenFile>(), Class<TQXInterfacedComponent>()}); }

    TOpenFile& Load(const std::string& text, bool designing = false) {
        // Replaces the form of the previous call, so a reference returned earlier must not be used
        // afterwards. A nested `Load(WriteForm(*form))` works because the text is written before
        // the form is replaced.
        form = New<TComponent>(nullptr);
        // Set before reading, because it decides whether a failure during loading is thrown or
        // shown in a box.
        form->SetDesigning(designing);
        ReadForm(text, *form);
        return Cast<TOpenFile>(form->FindComponent("File"));
    }
    // The given properties follow `Active = True` in the text. A broken path after it still makes
    // loading fail, so opening has to wait until the remaining properties are read.
    static std::string FormWith(const std::string& properties) {
        return "object Form: TComponent\nobject File: TOpenFile\nActivationProperties.Active = True\n" + properties +
               "\nend\nobject Plain: TQXInterfacedComponent\nend\nend\n";
    }

    Owned<TComponent> form;
};

TEST_F(ActivationForms, HoldActiveOnlyOnRequest) {
    auto& file = Load(FormWith(""));
    EXPECT_TRUE(file.GetActive());
    // Being active isn't written by default, so the reloaded file is closed although the one that
    // was written was open.
    EXPECT_FALSE(Load(WriteForm(*form)).GetActive());

    Load(FormWith("ActivationProperties.StoreActive = True"));
    EXPECT_TRUE(Load(WriteForm(*form)).GetActive());
}

TEST_F(ActivationForms, FailuresAreThrownAtRunTimeAndShownInTheDesigner) {
    const std::string broken = FormWith("Path = \"/no/such/file\"");
    EXPECT_THROW(Load(broken), EInvalidOperation);
    // No form called Other is loaded, so the master can't be resolved and the file refuses to open
    // instead of running without it.
    EXPECT_EQ(Raised([&] { Load(FormWith("Master.InterfaceSourceComponent = Other.File")); }),
              "SetActive: Can't open Component File because it is linked to Components on other Forms that haven't "
              "been Created jet");

    ChildProcess suppressing([&] {  // The user's answer holds for the rest of a process.
        // No answers the question whether to suppress further messages, so the next failure shows
        // a box again. Yes to that second box silences the third failure, and the count stays at
        // 2.
        const MessageBoxes boxes(IDNO);
        EXPECT_FALSE(Load(broken, true).GetActive());
        EXPECT_EQ(boxes.texts, Log{"no file\rSuppress Further Messages ?\r"});
        boxes.answer = IDYES;
        EXPECT_FALSE(Load(FormWith("Master.InterfaceSourceComponent = Plain")).GetMaster().IsConnected());
        Load(broken, true);
        EXPECT_EQ(boxes.texts.size(), 2U);
    });
    // Expectations that fail inside the child have to be brought back through its result.
    EXPECT_TRUE(suppressing.Succeeds());
}

}  // namespace
}  // namespace qx::test
