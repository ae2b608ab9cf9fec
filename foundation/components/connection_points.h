#pragma once

#include <atomic>

#include "foundation/collections/lists.h"
#include "foundation/interfaces/notification.h"
#include "foundation/open_array.h"
#include "platform/com/connection_point.h"

namespace qx {

struct IQXConnectedObjListEntry : virtual IUnknown {
    static constexpr TGUID IID = "{19601AE2-1EAA-11D5-AB38-000021DCAD19}"_guid;
    virtual void AssignTo(CONNECTDATA& connectData) const = 0;
    virtual Ref<IUnknown> GetUnkIntf() const = 0;
    virtual int GetCookie() const = 0;
    virtual void SetUnkIntf(IUnknown* value) = 0;
    virtual void SetCookie(int value) = 0;
};

/// One connection of a point.
class TQXConnectedObjListEntry : public Implements<TQXInterfacedObject, IQXConnectedObjListEntry> {
    QX_CLASS(TQXConnectedObjListEntry, TQXInterfacedObject);

public:
    void AssignTo(CONNECTDATA& connectData) const override { connectData = data_; }
    Ref<IUnknown> GetUnkIntf() const override { return data_.pUnk; }
    int GetCookie() const override { return data_.dwCookie; }
    void SetUnkIntf(IUnknown* value) override { data_.pUnk = value; }
    void SetCookie(int value) override { data_.dwCookie = value; }

protected:
    void Create(IUnknown* sink, int cookie);

private:
    CONNECTDATA data_;
};

/// Walks a live list from its newest item to its oldest, one item for each `Next`. Whatever comes or goes meanwhile,
/// it hands out exactly those items that were there at the start and still are.
class TQXEnumXxxxImpl : public TQXInterfacedObject {
    QX_CLASS(TQXEnumXxxxImpl, TQXInterfacedObject);

protected:
    /// Starts at `index`, or for -1 at the newest item.
    void Create(TQXInterfaceList* list, int index = -1);

    /// A number above 0 that stays with the item, and rises with its index.
    virtual int SerialAt(int index) const = 0;
    virtual ClassOf<TQXEnumXxxxImpl> CreateCloneClass() const { return ClassType(); }

    /// `handOut` fills the caller's first element from the item at an index.
    template <class HandOut>
    HRESULT NextItem(LongWord count, LongWord* fetched, HandOut handOut);
    HRESULT SkipItems(LongWord count);
    HRESULT ResetItems();
    HRESULT CloneAs(const IntfOut& clone);

    Ref<TQXInterfaceList> list_;

private:
    /// The index of the item that comes next; -1 at the end.
    int Position() const;
    void MoveTo(std::int64_t index);

    int highest_serial_ = 0;
};

class TQXEnumConnectionPointsImpl : public Implements<TQXEnumXxxxImpl, IEnumConnectionPoints> {
    QX_CLASS(TQXEnumConnectionPointsImpl, TQXEnumXxxxImpl);

public:
    HRESULT Next(LongWord count, Ref<IConnectionPoint>* items, LongWord* fetched) override;
    HRESULT Skip(LongWord count) override { return SkipItems(count); }
    HRESULT Reset() override { return ResetItems(); }
    HRESULT Clone(Ref<IEnumConnectionPoints>& clone) override { return CloneAs(clone); }

protected:
    /// Points are never removed one by one.
    int SerialAt(int index) const override { return index + 1; }
};

class TQXEnumConnectionsImpl : public Implements<TQXEnumXxxxImpl, IEnumConnections> {
    QX_CLASS(TQXEnumConnectionsImpl, TQXEnumXxxxImpl);

public:
    HRESULT Next(LongWord count, CONNECTDATA* items, LongWord* fetched) override;
    HRESULT Skip(LongWord count) override { return SkipItems(count); }
    HRESULT Reset() override { return ResetItems(); }
    HRESULT Clone(Ref<IEnumConnections>& clone) override { return CloneAs(clone); }

protected:
    int SerialAt(int index) const override;
};

/// The sinks of one interface. Its cookies count from 1 and are never given twice.
class TQXConnectionPointImpl : public Implements<TQXInterfacedObject, IConnectionPoint> {
    QX_CLASS(TQXConnectionPointImpl, TQXInterfacedObject);

public:
    HRESULT GetConnectionInterface(TGUID& iid) override;
    HRESULT GetConnectionPointContainer(Ref<IConnectionPointContainer>& container) override;
    HRESULT Advise(IUnknown* sink, int& cookie) override;
    HRESULT Unadvise(int cookie) override;
    HRESULT EnumConnections(Ref<IEnumConnections>& connections) override;
    /// Whether a sink is connected; cheaper than an enumeration, for sources that would notify nobody often.
    bool HasConnections() const { return connected_.load(std::memory_order_acquire) > 0; }

protected:
    void Create(IUnknown* container, const TGUID& iid, bool refLifeTime = false);
    /// Fails an assertion when a sink is still connected.
    void Destroy() override;

private:
    TGUID iid_;
    Ref<IUnknown> container_;
    Ref<TQXInterfaceList> connections_;
    Ref<TQXEnumConnectionsImpl> enumerator_;  // Used again while nobody else holds it: notifying allocates nothing.
    std::atomic<int> connected_ = 0;          // The count of `connections_`, read without taking its lock.
    int last_cookie_ = 0;
};

/// The points of one source. They and the container hold each other, so the owner must call `OwnerIsAboutToDestroy`,
/// after `QXRequestCPCDisconnect`.
class TQXConnectionPointContainerImpl : public Implements<TQXInterfacedObject, IQXCreateConnectionPoint,
                                                          IQXNotifyOwnerDestroy, IConnectionPointContainer> {
    QX_CLASS(TQXConnectionPointContainerImpl, TQXInterfacedObject);

public:
    void OwnerIsAboutToDestroy() override;
    /// Does nothing when there is such a point.
    void CreateConnectionPoint(const TGUID& iid) override;
    HRESULT EnumConnectionPoints(Ref<IEnumConnectionPoints>& points) override;
    HRESULT FindConnectionPoint(const TGUID& iid, Ref<IConnectionPoint>& point) override;

protected:
    void Create(OpenArray<TGUID> iids, bool refLifeTime = false);

private:
    Ref<TQXInterfaceList> points_;
};

}  // namespace qx
