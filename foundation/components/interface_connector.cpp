/*
 * Keeps an owner attached to a source by connecting this object as a sink to the source's
 * connection points. Setting a source object goes through SetInterfaceSource, which checks the
 * candidate, raises the before-event, moves the connections in Reconnect and only then stores the
 * source. An entry of connect_data_ has room for one cookie, used for the old source and then the
 * new one, so the old connections are given up before new ones are made. The two lists are filled
 * first, because a stored source locks them.
 */
#include "foundation/components/interface_connector.h"

#include <algorithm>

#include "foundation/components/component_utils.h"
#include "foundation/components/sinks.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

constexpr ResourceString kListsAreFixed = "The Interface Lists cannot be changed while the Object is connected";

}  // namespace

void TQXObjInterfaceConnector::Publish(Publisher<TQXObjInterfaceConnector> published) {
    published.Property("AlwaysNotify", &ThisClass::GetAlwaysNotify, &ThisClass::SetAlwaysNotify).Default(false);
    published.Property("InterfaceSourceComponent", &ThisClass::GetInterfaceSourceComponent,
                       &ThisClass::SetInterfaceSourceComponent);
    published.Event("OnBeforeIntfSourceChange", &ThisClass::OnBeforeIntfSourceChange);
    published.Event("OnAfterIntfSourceChange", &ThisClass::OnAfterIntfSourceChange);
    published.Event("OnBeforeIntfSourceObjChange", &ThisClass::OnBeforeIntfSourceObjChange);
    published.Event("OnAfterIntfSourceObjChange", &ThisClass::OnAfterIntfSourceObjChange);
    published.Event("OnCheckIntfCanBeConnected", &ThisClass::OnCheckIntfCanBeConnected);
}

void TQXObjInterfaceConnector::Create(TObject* owner, OpenArray<TGUID> neededIIDs,
                                      OpenArray<TQXIntfConnectData> connectData) {
    inherited::Create(false);
    owner_ = owner;
    AddNeededIntfIDs(neededIIDs);
    // Added ahead of connectData because the first entry for an identifier wins: a caller that
    // lists IQXConnectedObject as not strict still gets it strict.
    AddIntfIDToConnect(IQXConnectedObject::IID, true);
    AddIntfIDsToConnect(connectData);
}

void TQXObjInterfaceConnector::Destroy() {
    // The cookies mean something only to source_, so the connections go while it is still held. No
    // change events are raised on this path.
    DisconnectAllInterfaces(source_);
    source_object_.reset();
    source_.reset();
    inherited::Destroy();
}

void TQXObjInterfaceConnector::SetInterfaceSource(IUnknown* source) {
    if (source == source_.get()) return;
    // Held until the after-event has run, since storing newSource may release the last other
    // reference to the old source.
    const Ref<IUnknown> oldSource = source_;
    const Ref<IUnknown> newSource = source;
    // Null passes the check and later connects to nothing, which is how a source is dropped. The
    // check and the before-event precede Reconnect, so a throw from either leaves the connections
    // untouched.
    CheckInterfaceCanBeConnected(newSource);
    OnBeforeIntfSourceChange(oldSource, newSource);
    Reconnect(source_, newSource);
    source_ = newSource;
    TryIgnore([&] { OnAfterIntfSourceChange(oldSource, newSource); });
    // A source set as a bare interface has no object on record. SetInterfaceSourceObject stores
    // its object after this call, as it would be wiped here otherwise.
    source_object_.reset();
}

void TQXObjInterfaceConnector::Reconnect(IUnknown* oldSource, IUnknown* newSource) {
    DisconnectAllInterfaces(oldSource);
    try {
        ConnectAllInterfaces(newSource);
    } catch (...) {
        // The strict entries may fail halfway, so the points already joined at the new source are
        // left before the old one is joined again. Errors of this rollback are dropped, and the
        // caller sees the one that caused it.
        TryIgnore([&] {
            DisconnectAllInterfaces(newSource);
            ConnectAllInterfaces(oldSource);
        });
        throw;
    }
}

void TQXObjInterfaceConnector::SetInterfaceSourceObject(TObject* source) {
    if (source == source_object_.get()) return;
    const Ref<TObject> oldSource = source_object_;  // The after-event still gets one that only this connector held.
    try {
        OnBeforeIntfSourceObjChange(oldSource, source);
        // When the object is already the source as an interface, this returns at once and only
        // source_object_ and the after-event are left to do.
        SetInterfaceSource(source);
    } catch (...) {
        // During loading the method ends here without the after-event, and the previous source
        // object stays on record.
        if (!QXComponentIsLoading(As<TComponent>(owner_))) throw;
        QXHandleExceptionDuringLoad();
        return;
    }
    source_object_ = source;
    TryIgnore([&] { OnAfterIntfSourceObjChange(oldSource, source); });
}

TComponent* TQXObjInterfaceConnector::GetInterfaceSourceComponent() const {
    return source_object_ ? &Cast<TComponent>(source_object_) : nullptr;
}

bool TQXObjInterfaceConnector::GetSourceIntf(const IntfOut& intf) const { return QXQueryInterface(source_, intf); }

HRESULT TQXObjInterfaceConnector::GetPropertyIntf(const std::string& propertyName, const IntfOut& intf) const {
    return QXGetPropIntfFromIntf(source_, propertyName, intf);
}

bool TQXObjInterfaceConnector::SourceIsActive() const { return QXIntfIsActive(source_, false); }

int TQXObjInterfaceConnector::SourceState() const {
    const auto state = Query<IQXGetState>(source_);
    return state ? state->GetState() : -1;
}

void TQXObjInterfaceConnector::CheckInterfaceCanBeConnected(IUnknown* intf) {
    if (!intf) return;
    // Checked before the event, so that a handler can count on the needed interfaces being there.
    QXCheckAllInterfacesSupported(intf, needed_iids_, "CheckInterfaceCanBeConnected");
    OnCheckIntfCanBeConnected(intf);
}

// Runs the full check, event included, so an OnCheckIntfCanBeConnected handler may be asked about
// a source that is never set.
bool TQXObjInterfaceConnector::InterfaceCanBeConnected(IUnknown* intf) {
    try {
        CheckInterfaceCanBeConnected(intf);
        return true;
    } catch (...) {
        return false;
    }
}

void TQXObjInterfaceConnector::CheckNotConnected(std::string_view routineName) const {
    if (IsConnected()) throw EQXException(kListsAreFixed, this, BuildCallingName(routineName, "CheckNotConnected"));
}

void TQXObjInterfaceConnector::AddNeededIntfID(const TGUID& iid) {
    // Comes before the search, so even an identifier already listed throws while there is a
    // source.
    CheckNotConnected("AddNeededIntfID");
    if (std::find(needed_iids_.begin(), needed_iids_.end(), iid) == needed_iids_.end()) needed_iids_.push_back(iid);
}

void TQXObjInterfaceConnector::AddNeededIntfIDs(OpenArray<TGUID> iids) {
    for (const TGUID& iid : iids) AddNeededIntfID(iid);
}

void TQXObjInterfaceConnector::AddIntfIDToConnect(const TGUID& iid, bool strict) {
    CheckNotConnected("AddIntfIDToConnect");
    // A repeated identifier is ignored along with its strict flag: adding one as false and then as
    // true leaves it false.
    if (std::none_of(connect_data_.begin(), connect_data_.end(), [&](const auto& data) { return data.IID == iid; })) {
        connect_data_.push_back(QXIntfConnectData(iid, strict));
    }
}

void TQXObjInterfaceConnector::AddIntfIDsToConnect(OpenArray<TQXIntfConnectData> data) {
    for (const auto& entry : data) AddIntfIDToConnect(entry.IID, entry.Strict);
}

void TQXObjInterfaceConnector::ConnectInterface(IUnknown* source, TQXIntfConnectData& data,
                                                std::string_view routineName) {
    if (data.Strict) {
        QXInterfaceConnect(this, source, data.IID, data.Cookie, BuildCallingName(routineName, "ConnectInterface"));
    } else {
        // A source without this point leaves the cookie 0, which DisconnectAllInterfaces later
        // takes as nothing to undo.
        QXQuietInterfaceConnect(this, source, data.IID, data.Cookie);
    }
}

void TQXObjInterfaceConnector::DisconnectInterface(IUnknown* source, const TGUID& iid, int& cookie) {
    QXInterfaceDisconnect(source, iid, cookie);
}

void TQXObjInterfaceConnector::ConnectAllInterfaces(IUnknown* source) {
    if (!source) return;
    // Cookies left by a source that went without a farewell would stand for other sinks at this one.
    for (auto& data : connect_data_) data.Cookie = 0;
    // If the third entry throws, the first two keep their cookies, and from these Reconnect knows
    // what to undo.
    for (auto& data : connect_data_) ConnectInterface(source, data, "ConnectAllInterfaces");
}

void TQXObjInterfaceConnector::DisconnectAllInterfaces(IUnknown* source) {
    if (!source) return;
    for (auto& data : connect_data_) {
        if (data.Cookie != 0) DisconnectInterface(source, data.IID, data.Cookie);
    }
}

void TQXObjInterfaceConnector::Assign(TPersistent* source) {
    const auto* other = As<TQXObjInterfaceConnector>(source);
    if (!other) return inherited::Assign(source);
    if (other == this) return;

    // Has to precede the copying, which overwrites the cookies needed to leave the source.
    DisconnectAllInterfaces(source_);
    // Copied directly, because AddNeededIntfID and AddIntfIDToConnect would throw while source_ is
    // set.
    needed_iids_ = other->needed_iids_;
    connect_data_ = other->connect_data_;
    // The copied cookies stand for the other connector's connections, not for ones of this object.
    for (auto& data : connect_data_) data.Cookie = 0;

    // A source that stays, because it is the same or the other one is refused, has to be connected again.
    const auto connectAgain = [this] {
        const auto unconnected = [](const auto& data) { return data.Cookie == 0; };
        // Cookies are all 0 if the setter returned early or the check threw. After a successful
        // change, or a rollback in Reconnect, some are set, and connecting again would register
        // this sink twice.
        if (std::all_of(connect_data_.begin(), connect_data_.end(), unconnected)) ConnectAllInterfaces(source_);
    };
    TryFinally([&] { SetInterfaceSourceObject(other->source_object_); }, connectAgain);
}

bool TQXObjInterfaceConnector::GetActive() const { return QXObjIsActive(owner_, false); }

void TQXObjInterfaceConnector::SetActive(bool value) { QXTrySetObjActive(owner_, value); }

void TQXObjInterfaceConnector::DisconnectFromConnectionPoint(IUnknown*, const TGUID&, int) {
    // Without a source object, SetInterfaceSourceObject(nullptr) would see no change and return
    // with the source still connected. With one, that route is taken so that the object events are
    // raised too.
    source_object_ ? SetInterfaceSourceObject(nullptr) : SetInterfaceSource(nullptr);
}

int TQXObjInterfaceConnector::AskBoolean(int valueId) {
    // QXDoNotifySink asks for this value when notifications are disabled. Other values are
    // answered as unknown, which leaves the decision to the asker.
    return Ord(valueId == Ord(bvAlwaysNotify) ? QXBoolAskResult(always_notify_) : barUnknown);
}

void TQXActivatableIntfSource::Publish(Publisher<TQXActivatableIntfSource> published) {
    published.Event("OnBeforeActiveChange", &ThisClass::OnBeforeActiveChange);
    published.Event("OnAfterActiveChange", &ThisClass::OnAfterActiveChange);
}

void TQXActivatableIntfSource::Create(TObject* owner, OpenArray<TGUID> neededIIDs,
                                      OpenArray<TQXIntfConnectData> connectData) {
    inherited::Create(owner, neededIIDs, connectData);
    // Comes after the caller's connectData, so here an entry of the caller for the same identifier
    // keeps its own strict flag. The lists are still open, as no source has been set yet.
    AddIntfIDToConnect(IQXActiveChangeNotifications::IID, true);
    AddNeededIntfID(IQXGetSetActive::IID);
}

}  // namespace qx
