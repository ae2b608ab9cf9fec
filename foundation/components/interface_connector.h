#pragma once

#include <string_view>
#include <vector>

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/notification.h"
#include "foundation/interfaces/operations.h"
#include "foundation/open_array.h"

namespace qx {

/// One connection point of the source to connect to.
struct TQXIntfConnectData {
    TGUID IID;
    /// 0 while not connected.
    int Cookie = 0;
    /// Whether a source without that point is refused.
    bool Strict = false;
};

constexpr TQXIntfConnectData QXIntfConnectData(const TGUID& iid, bool strict) { return {iid, 0, strict}; }

using TQXIntfSourceChangeEvent = Event<void(IUnknown* oldSource, IUnknown* newSource)>;
using TQXIntfSourceObjChangeEvent = Event<void(TObject* oldSource, TObject* newSource)>;
using TQXIntfProc = Event<void(IUnknown* intf)>;

/// Binds its owner to a source. It checks that the source has the interfaces that are needed, connects itself as a
/// sink, and leaves when the source goes. A source that closes, closes the owner through it.
class TQXObjInterfaceConnector
    : public Implements<TQXInterfacedPersistent, IQXAskBoolean, IQXConnectedObject, IQXGetActive, IQXGetSetActive> {
    QX_CLASS(TQXObjInterfaceConnector, TQXInterfacedPersistent);

public:
    TObject* GetOwnerObject() const { return owner_; }
    TPersistent* GetOwner() const override { return As<TPersistent>(owner_); }

    Ref<IUnknown> GetInterfaceSource() const { return source_; }
    /// When the source is refused or cannot be connected to, this throws and the old one stays.
    void SetInterfaceSource(IUnknown* source);
    /// Null when the source was set as an interface.
    TObject* GetInterfaceSourceObject() const { return source_object_; }
    /// While the owner is being loaded, a failure is shown instead of thrown.
    void SetInterfaceSourceObject(TObject* source);
    TComponent* GetInterfaceSourceComponent() const;
    void SetInterfaceSourceComponent(TComponent* source) { SetInterfaceSourceObject(source); }

    /// Whether the source is to notify this sink while its notifications are disabled.
    bool GetAlwaysNotify() const { return always_notify_; }
    void SetAlwaysNotify(bool value) { always_notify_ = value; }

    virtual bool IsConnected() const { return source_ != nullptr; }
    virtual bool GetSourceIntf(const IntfOut& intf) const;
    /// An interface of one of the source's published objects.
    virtual HRESULT GetPropertyIntf(const std::string& propertyName, const IntfOut& intf) const;
    virtual bool SourceIsActive() const;
    /// -1 for a source without `IQXGetState`.
    virtual int SourceState() const;

    virtual void CheckInterfaceCanBeConnected(IUnknown* intf);
    virtual bool InterfaceCanBeConnected(IUnknown* intf);

    // The two lists hold each identifier once, and cannot be changed while there is a source.
    const std::vector<TGUID>& GetNeededIIDs() const { return needed_iids_; }
    virtual void AddNeededIntfID(const TGUID& iid);
    void AddNeededIntfIDs(OpenArray<TGUID> iids);
    const std::vector<TQXIntfConnectData>& GetConnectData() const { return connect_data_; }
    virtual void AddIntfIDToConnect(const TGUID& iid, bool strict);
    void AddIntfIDsToConnect(OpenArray<TQXIntfConnectData> data);

    /// Takes the lists and the source object of another connector, and makes connections of its own.
    void Assign(TPersistent* source) override;

    /// These two are the owner's.
    bool GetActive() const override;
    void SetActive(bool value) override;
    /// Leaves the source altogether, whichever point asks.
    void DisconnectFromConnectionPoint(IUnknown* container, const TGUID& iid, int cookie) override;
    int AskBoolean(int valueId) override;

    /// Exceptions of the two after-events are dropped.
    TQXIntfSourceChangeEvent OnBeforeIntfSourceChange;
    TQXIntfSourceChangeEvent OnAfterIntfSourceChange;
    TQXIntfSourceObjChangeEvent OnBeforeIntfSourceObjChange;
    TQXIntfSourceObjChangeEvent OnAfterIntfSourceObjChange;
    /// Refuses a source by throwing.
    TQXIntfProc OnCheckIntfCanBeConnected;

    static void Publish(Publisher<TQXObjInterfaceConnector> published);

protected:
    void Create(TObject* owner, OpenArray<TGUID> neededIIDs = {}, OpenArray<TQXIntfConnectData> connectData = {});
    void Destroy() override;

    virtual void ConnectInterface(IUnknown* source, TQXIntfConnectData& data, std::string_view routineName);
    virtual void DisconnectInterface(IUnknown* source, const TGUID& iid, int& cookie);
    void ConnectAllInterfaces(IUnknown* source);
    void DisconnectAllInterfaces(IUnknown* source);
    void CheckNotConnected(std::string_view routineName = {}) const;

private:
    void Reconnect(IUnknown* oldSource, IUnknown* newSource);

    Weak<TObject> owner_;
    Ref<IUnknown> source_;
    Weak<TObject> source_object_;
    std::vector<TGUID> needed_iids_;
    std::vector<TQXIntfConnectData> connect_data_;
    bool always_notify_ = false;
};

using TQXActiveChangeNotifyEvent = Event<void(bool newActive)>;

/// A connector for sources that open and close, which it tells in events.
class TQXActivatableIntfSource : public Implements<TQXObjInterfaceConnector, IQXActiveChangeNotifications> {
    QX_CLASS(TQXActivatableIntfSource, TQXObjInterfaceConnector);

public:
    void BeforeActiveChange(bool newActive) override { OnBeforeActiveChange(newActive); }
    void AfterActiveChange(bool newActive) override { OnAfterActiveChange(newActive); }

    TQXActiveChangeNotifyEvent OnBeforeActiveChange;
    TQXActiveChangeNotifyEvent OnAfterActiveChange;

    static void Publish(Publisher<TQXActivatableIntfSource> published);

protected:
    void Create(TObject* owner, OpenArray<TGUID> neededIIDs = {}, OpenArray<TQXIntfConnectData> connectData = {});
};

}  // namespace qx
