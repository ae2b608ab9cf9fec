#pragma once

#include <string_view>

#include "foundation/components/sinks.h"
#include "foundation/interfaced_object.h"
#include "foundation/interfaces/identity.h"
#include "foundation/interfaces/notification.h"

namespace qx {

class TQXConnectionPointContainerImpl;
class TQXObjInterfaceConnector;

/// A component to which sinks connect. Before it goes, it asks them to disconnect.
class TQXConnectableComponent : public Implements<TQXInterfacedComponent, IQXGetPropertyIntf, IQXEnableNotifications,
                                                  IQXCreateConnectionPoint, IConnectionPointContainer> {
    QX_CLASS(TQXConnectableComponent, TQXInterfacedComponent);

public:
    HRESULT GetPropertyIntf(const std::string& propertyName, const IntfOut& intf) override;

    void CreateConnectionPoint(const TGUID& iid) override;
    HRESULT EnumConnectionPoints(Ref<IEnumConnectionPoints>& points) override;
    HRESULT FindConnectionPoint(const TGUID& iid, Ref<IConnectionPoint>& point) override;

    /// While the count is above 0, no events fire and only the sinks that ask for it are called. The argument goes to
    /// the hooks of the first disable and the last enable. Both answer the new count.
    int GetNotifyDisableCount() const override { return notify_disable_count_; }
    int DisableNotifications(int argument) override;
    int EnableNotifications(int argument) override;
    /// Lets the events fire although notifications are disabled.
    bool GetCallEventsWhenDisabled() const { return call_events_when_disabled_; }
    void SetCallEventsWhenDisabled(bool value) { call_events_when_disabled_ = value; }

    /// Whether an event may fire now.
    virtual bool DoCallEvents() const { return call_events_when_disabled_ || notify_disable_count_ == 0; }
    /// Whether this sink may be called now; see `QXDoNotifySink`.
    virtual bool DoNotifySink(IUnknown* sink, const IntfOut& intf) const;

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;

    /// Asks every sink of every point to close.
    virtual void InternalClose();
    /// Connects this component as a sink. Does nothing for a null source.
    virtual void ConnectInterface(IUnknown* source, const TGUID& iid, int& cookie, std::string_view routineName = {});
    virtual void DisconnectInterface(IUnknown* source, const TGUID& iid, int& cookie);
    /// An exception from this one is dropped.
    virtual void NotifyConnectedObjectsOnFirstDisable(int /*argument*/) {}
    virtual void NotifyConnectedObjectsOnReEnable(int /*argument*/) {}

    /// `QXCpcCallNotifySinks` on this component, by `GetNotifyDisableCount`.
    void NotifySinks(const TGUID& iid, TCPCNotifyProc callProc, OpenArray<OleVariant> params = {});
    TQXObjInterfaceConnector& GetInterfaceConnector() const { return *interface_connector_; }

private:
    Owned<TQXObjInterfaceConnector> interface_connector_;
    Ref<TQXConnectionPointContainerImpl> container_;
    int notify_disable_count_ = 0;
    bool call_events_when_disabled_ = false;
};

}  // namespace qx
