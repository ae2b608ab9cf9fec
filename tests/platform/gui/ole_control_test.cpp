/*
 * Hosts a fake COM object in a TOleControl and watches both sides of the connection. The fixture
 * registers the class, Put creates the host, and the object it creates leaves its address in a
 * static pointer for the test to pick up. Properties travel from host to object through Invoke,
 * events come back through the sink handed to Advise, and ambient properties are asked of the site
 * handed to SetClientSite.
 */
#include <map>

#include "platform/com/class_table.h"
#include "platform/com/connection_point.h"
#include "platform/com/ole_object.h"
#include "platform/gui/activex/ole_control.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

constexpr TGUID kClassId = "{7E5D0A61-3C2B-4F9E-8A17-5B6C4D3E2F10}"_guid;
constexpr TGUID kEventsId = "{7E5D0A62-3C2B-4F9E-8A17-5B6C4D3E2F10}"_guid;
// An event reaches InvokeEvent by its place in this list, not by its id: 7 arrives as index 0 and
// 3 as index 1. The ids are out of order so that the two cannot be confused.
constexpr DISPID kEventIds[] = {7, 3};
constexpr DISPID kFailing = 99;

/// Keeps any property, fails one, and raises events on request.
class TFakeObject : public Implements<TObject, IOleObject, IDispatch, IConnectionPointContainer, IConnectionPoint> {
    QX_CLASS(TFakeObject, TObject);

public:
    HRESULT SetClientSite(IUnknown* site) override {
        // Kept so that Ambient can ask the container later.
        site_ = site;
        return S_OK;
    }
    HRESULT GetIDsOfNames(std::span<const std::u16string_view>, std::span<DISPID>) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID member, int flags, const DISPPARAMS& params, Variant* result, EXCEPINFO* exception) override {
        if (member == kFailing) {
            // The caller may pass no exception record. The second text is the description, which
            // the host is to use as its error message.
            if (exception) *exception = {"Fake", "it broke"};
            return DISP_E_EXCEPTION;
        }
        if (flags & DISPATCH_PROPERTYPUT) {
            // In COM a property put names its one argument, the new value.
            EXPECT_EQ(params.NamedArgs.size(), 1U);
            values[member] = params.Args.front();
        } else if (result) {
            *result = values[member];
        }
        return S_OK;
    }
    HRESULT EnumConnectionPoints(Ref<IEnumConnectionPoints>&) override { return E_NOTIMPL; }
    // The object serves as its own connection point, so the container and the point are one and
    // the same reference.
    HRESULT FindConnectionPoint(const TGUID& iid, Ref<IConnectionPoint>& point) override {
        if (iid != kEventsId) return CONNECT_E_NOCONNECTION;
        point = this;
        return S_OK;
    }
    HRESULT GetConnectionInterface(TGUID& iid) override {
        iid = kEventsId;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(Ref<IConnectionPointContainer>& container) override {
        container = this;
        return S_OK;
    }
    // Holds one sink. A second call would replace the first, which is why one fixed cookie is
    // enough.
    HRESULT Advise(IUnknown* sink, int& cookie) override {
        sink_ = Query<IDispatch>(sink);
        cookie = 1;
        return S_OK;
    }
    HRESULT Unadvise(int) override {
        sink_.reset();
        return S_OK;
    }
    HRESULT EnumConnections(Ref<IEnumConnections>&) override { return E_NOTIMPL; }

    /// The arguments are given first to last.
    void Raise(DISPID event, std::vector<Variant> args) {
        // IDispatch takes arguments last to first, so {1, "two"} is sent as {"two", 1} and the
        // host has to turn it round again.
        std::ranges::reverse(args);
        // Needs a sink, so a host must have connected before.
        sink_->Invoke(event, DISPATCH_METHOD, {args, {}}, nullptr, nullptr);
    }
    Variant Ambient(DISPID id) {
        Variant value;
        Query<IDispatch>(site_.get())->Invoke(id, DISPATCH_PROPERTYGET, {}, &value, nullptr);
        return value;
    }

    // Reading goes through the map's operator[], so a property that was never written reads as an
    // empty Variant instead of failing.
    std::map<DISPID, Variant> values;
    // Points to the object created last without owning it. It is good only while a host keeps that
    // object alive.
    static inline TFakeObject* last = nullptr;

protected:
    void Create() {
        SetRefLifeTime(true);
        last = this;
    }

private:
    Ref<IUnknown> site_;
    Ref<IDispatch> sink_;
};

class THost : public TOleControl {
    QX_CLASS(THost, TOleControl);

public:
    Log events;

protected:
    const TControlData& InitControlData() const override {
        // Static, because the caller gets a reference that has to outlive the call. cfEnabled
        // makes the host pass its enabled state on to the object.
        static constexpr TControlData data{kClassId, kEventsId, kEventIds, {}, {cfEnabled}, 1};
        return data;
    }
    void InvokeEvent(int index, std::span<const Variant> args) override {
        std::string line = std::to_string(index);
        for (const Variant& arg : args) line += " " + arg.AsString();
        events.push_back(line);
        // Thrown after the event is logged, so a test can see both the arrival and the failure.
        if (index == 1) throw EInvalidOperation("handler failed");
    }
};

class OleControl : public testing::Test {
protected:
    OleControl() {
        // Has to happen before a host is put on the form, since that is when the object is
        // created.
        RegisterComClass(kClassId, "Fake.Object", [] { return Ref<IUnknown>(NewRef<TFakeObject>()); });
    }
    // Runs before the form is destroyed, so the class goes while a hosted object may still be
    // alive.
    ~OleControl() override { UnregisterComClass(kClassId); }

    Owned<TForm> form = New<TForm>(nullptr);
};

TEST_F(OleControl, TypedPropertiesGoThroughTheObject) {
    auto& host = Put<THost>(*form);
    // Stops the test here if no object was created, before the pointer below is followed.
    ASSERT_NE(host.GetDefaultDispatch(), nullptr);
    TFakeObject& object = *TFakeObject::last;
    // The host has passed on its enabled state by itself; the test has written nothing yet.
    EXPECT_EQ(object.values[DISPID_ENABLED], Variant(true));
    host.SetEnabled(false);
    EXPECT_EQ(object.values[DISPID_ENABLED], Variant(false));

    host.SetDoubleProp(3, 2.5);
    EXPECT_EQ(host.GetDoubleProp(3), 2.5);
    EXPECT_EQ(host.GetCompProp(3), 2);  // Half to even.
    // Too large for 32 bits, so it shows that the value is not narrowed on its way.
    host.SetCompProp(4, 1LL << 50);
    EXPECT_EQ(host.GetCompProp(4), 1LL << 50);
    host.SetStringProp(5, "Grüße");
    EXPECT_EQ(host.GetStringProp(5), "Grüße");
    EXPECT_EQ(host.GetWideStringProp(5), u"Grüße");
    host.SetWordBoolProp(6, true);
    EXPECT_TRUE(host.GetWordBoolProp(6));
    EXPECT_EQ(host.GetIntegerProp(42), 0);  // Never written: empty.
    EXPECT_EQ(host.GetStringProp(42), "");
    EXPECT_EQ(ThrownMessage<EOleException>([&] { host.GetIntegerProp(kFailing); }), "it broke");
}

TEST_F(OleControl, EventsArriveByTheirPlaceAndHandlerFailuresAreReported) {
    auto& host = Put<THost>(*form);
    TFakeObject& object = *TFakeObject::last;
    const ReportedExceptions reported;
    // The handler for this event throws. The error must be reported and not come back through
    // Invoke, and the next event must still arrive.
    object.Raise(3, {1, "two"});
    object.Raise(7, {});
    EXPECT_EQ(host.events, (Log{"1 1 two", "0"}));
    EXPECT_EQ(reported.Messages(), (Log{"handler failed"}));
}

TEST_F(OleControl, AmbientPropertiesFollowTheControl) {
    auto& host = Put<THost>(*form);
    TFakeObject& object = *TFakeObject::last;
    host.SetColor(clAqua);
    EXPECT_EQ(object.Ambient(DISPID_AMBIENT_USERMODE), Variant(true));
    EXPECT_EQ(object.Ambient(DISPID_AMBIENT_BACKCOLOR), Variant(static_cast<int>(clAqua)));
    // User mode is the opposite of designing, and the object sees the change when it asks again.
    host.SetDesigning(true);
    EXPECT_EQ(object.Ambient(DISPID_AMBIENT_USERMODE), Variant(false));
}

TEST_F(OleControl, AnUnknownClassCannotBeHosted) {
    // Takes back what the fixture registered, so that creating the host finds no class.
    UnregisterComClass(kClassId);
    EXPECT_EQ(ThrownMessage<EOleSysError>([&] { New<THost>(form.get()).release(); }), "Class not registered");
}

}  // namespace
}  // namespace qx::test
