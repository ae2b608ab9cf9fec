/*
 * Gives a component its connection points and a nested count that silences notifications. The
 * container made in `Create` manages the points; this class forwards to it and tells the notifying
 * code whether the count is 0. At destruction the sinks are first asked to disconnect, and only
 * then are the points let go.
 */
#include "foundation/components/connectable_component.h"

#include "foundation/components/connection_points.h"
#include "foundation/components/interface_connector.h"
#include "foundation/queries.h"

namespace qx {

void TQXConnectableComponent::Create(TComponent* owner) {
    inherited::Create(owner);
    container_ = NewRef<TQXConnectionPointContainerImpl>(OpenArray<TGUID>{IQXConnectedObject::IID});
    interface_connector_ = New<TQXObjInterfaceConnector>(this);
}

void TQXConnectableComponent::Destroy() {
    // The request needs the points, so it comes before they are cleared. Even if it throws, the
    // cycle between container and points is still broken.
    TryFinally([this] { QXRequestCPCDisconnect(container_); },
               [this] {
                   if (container_) container_->OwnerIsAboutToDestroy();
                   interface_connector_.reset();
                   inherited::Destroy();
               });
}

HRESULT TQXConnectableComponent::GetPropertyIntf(const std::string& propertyName, const IntfOut& intf) {
    return QXGetPropertyIntf(this, propertyName, intf);
}

void TQXConnectableComponent::CreateConnectionPoint(const TGUID& iid) { container_->CreateConnectionPoint(iid); }

HRESULT TQXConnectableComponent::EnumConnectionPoints(Ref<IEnumConnectionPoints>& points) {
    points.reset();
    return container_ ? container_->EnumConnectionPoints(points) : E_UNEXPECTED;
}

HRESULT TQXConnectableComponent::FindConnectionPoint(const TGUID& iid, Ref<IConnectionPoint>& point) {
    point.reset();
    return container_ ? container_->FindConnectionPoint(iid, point) : E_UNEXPECTED;
}

int TQXConnectableComponent::DisableNotifications(int argument) {
    // Runs while the count is still 0, so the hook can notify sinks itself. Its exception is
    // dropped, so the count still rises.
    if (notify_disable_count_ == 0) TryIgnore([&] { NotifyConnectedObjectsOnFirstDisable(argument); });
    return ++notify_disable_count_;
}

int TQXConnectableComponent::EnableNotifications(int argument) {
    if (notify_disable_count_ > 0) --notify_disable_count_;
    // Two disables need two enables: the count goes 2, 1, 0, and the hook runs at 0. The count is
    // lowered first, so the hook can notify again.
    if (notify_disable_count_ == 0) NotifyConnectedObjectsOnReEnable(argument);
    return notify_disable_count_;
}

bool TQXConnectableComponent::DoNotifySink(IUnknown* sink, const IntfOut& intf) const {
    return QXDoNotifySink(notify_disable_count_ == 0, sink, intf);
}

void TQXConnectableComponent::NotifySinks(const TGUID& iid, TCPCNotifyProc callProc, OpenArray<OleVariant> params) {
    QXCpcCallNotifySinks(container_, iid, callProc, GetNotifyDisableCount() == 0, params);
}

void TQXConnectableComponent::InternalClose() { NotifySinks(GUID_NULL, QXCallSinkClose); }

void TQXConnectableComponent::ConnectInterface(IUnknown* source, const TGUID& iid, int& cookie,
                                               std::string_view routineName) {
    QXInterfaceConnect(this, source, iid, cookie, BuildCallingName(routineName, "ConnectInterface"));
}

void TQXConnectableComponent::DisconnectInterface(IUnknown* source, const TGUID& iid, int& cookie) {
    // Each point counts its cookies from 1, so a cookie identifies a connection only together with
    // its source and `iid`.
    QXInterfaceDisconnect(source, iid, cookie);
}

}  // namespace qx
