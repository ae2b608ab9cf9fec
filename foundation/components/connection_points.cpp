/*
 * Keeps the connected sinks of each interface and lets callers walk them while they change. The
 * container finds or adds a point by interface; a point lists each sink under a new cookie,
 * removes it by that cookie and hands out enumerators over the live list. The list is also the
 * lock, taken through `Locked` or `SectionGuard`. These locks nest, as when
 * `CreateConnectionPoint` calls `FindConnectionPoint`, so one thread must be able to enter the
 * section again.
 */
#include "foundation/components/connection_points.h"

#include <algorithm>

#include "foundation/critical_section.h"
#include "foundation/queries.h"

namespace qx {
namespace {

Ref<IQXConnectedObjListEntry> EntryAt(TQXInterfaceList& connections, int index) {
    Ref<IQXConnectedObjListEntry> entry;
    QXCheckGetIntfByPosition(&connections, index, entry);
    return entry;
}

/// The body of a COM method that works on a list.
template <class Body>
HRESULT Locked(TQXInterfaceList& list, Body body) noexcept {
    // COM callers expect an `HRESULT`, so no exception may get out. The lock is taken inside the
    // `try`, so a failure to take it is answered too.
    try {
        const SectionGuard lock(list);
        return body();
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace

void TQXConnectedObjListEntry::Create(IUnknown* sink, int cookie) {
    inherited::Create(true);
    data_ = {sink, cookie};
}

void TQXEnumXxxxImpl::Create(TQXInterfaceList* list, int index) {
    inherited::Create(true);
    Assert(list != nullptr);
    list_ = list;
    const SectionGuard lock(*list_);
    const int last = list_->GetCount() - 1;
    // An empty list has a `last` of -1, which means the end. With 3 items, 7 becomes 2 and -5
    // becomes 0.
    MoveTo(index == -1 ? last : std::min(std::max(index, 0), last));
}

void TQXEnumXxxxImpl::MoveTo(std::int64_t index) {
    // The serial is kept because it survives deletions that shift the indexes. 0 lies below every
    // serial and marks the end.
    highest_serial_ = index < 0 ? 0 : SerialAt(static_cast<int>(index));
}

int TQXEnumXxxxImpl::Position() const {
    int low = 0;
    // Binary search for the last item whose serial is not above `highest_serial_`; it needs
    // serials that rise with the index. Say cookies 1, 2, 3, 4 are listed and 4 was handed out, so
    // the mark is 3. If 3 then goes and 5 comes, the list is 1, 2, 4, 5: `low` and `high` meet at
    // 2, and index 1 with cookie 2 is next.
    for (int high = highest_serial_ == 0 ? 0 : list_->GetCount(); low < high;) {
        const int middle = low + (high - low) / 2;
        SerialAt(middle) <= highest_serial_ ? low = middle + 1 : high = middle;
    }
    return low - 1;
}

template <class HandOut>
HRESULT TQXEnumXxxxImpl::NextItem(LongWord count, LongWord* fetched, HandOut handOut) {
    if (fetched) *fetched = 0;
    return Locked(*list_, [&] {
        const int position = Position();
        if (position < 0) return S_FALSE;
        if (count == 0) return S_OK;
        const HRESULT result = handOut(position);
        // Only a success moves on, so an item that failed comes again at the next call. At most
        // one item is handed out, even for a `count` of 5.
        if (Succeeded(result)) MoveTo(position - 1);
        if (fetched) *fetched = CEnumElementCount[Succeeded(result)];
        return result;
    });
}

HRESULT TQXEnumXxxxImpl::SkipItems(LongWord count) {
    return Locked(*list_, [&] {
        // In 64 bits, since `count` may exceed an `int`. Skipping 5 from index 2 gives -3, which
        // `MoveTo` takes as the end.
        MoveTo(Position() - std::int64_t{count});
        return S_OK;
    });
}

HRESULT TQXEnumXxxxImpl::ResetItems() {
    return Locked(*list_, [&] {
        MoveTo(list_->GetCount() - 1);
        return S_OK;
    });
}

HRESULT TQXEnumXxxxImpl::CloneAs(const IntfOut& clone) {
    return Locked(*list_, [&] {
        const auto copy = CreateCloneClass().New(list_);
        copy->highest_serial_ = highest_serial_;
        return copy->QueryInterface(clone);
    });
}

HRESULT TQXEnumConnectionPointsImpl::Next(LongWord count, Ref<IConnectionPoint>* items, LongWord* fetched) {
    return NextItem(count, fetched,
                    [&](int index) { return items ? list_->GetIntfByPosition(index, *items) : E_POINTER; });
}

HRESULT TQXEnumConnectionsImpl::Next(LongWord count, CONNECTDATA* items, LongWord* fetched) {
    return NextItem(count, fetched, [&](int index) {
        if (!items) return E_POINTER;
        EntryAt(*list_, index)->AssignTo(*items);
        return S_OK;
    });
}

// Cookies rise with each `Advise` and deleting keeps their order, which `Position` relies on.
// `SetCookie` on a listed entry could break that.
int TQXEnumConnectionsImpl::SerialAt(int index) const { return EntryAt(*list_, index)->GetCookie(); }

void TQXConnectionPointImpl::Create(IUnknown* container, const TGUID& iid, bool refLifeTime) {
    inherited::Create(refLifeTime);
    iid_ = iid;
    container_ = container;
    connections_ = NewRef<TQXInterfaceList>();
    enumerator_ = NewRef<TQXEnumConnectionsImpl>(connections_);
}

void TQXConnectionPointImpl::Destroy() {
    inherited::Destroy();
    for (int i = 0; connections_ && i < connections_->GetCount(); ++i) {
        Assert(!EntryAt(*connections_, i)->GetUnkIntf(), "A connection point is destroyed while a sink is connected");
    }
}

HRESULT TQXConnectionPointImpl::GetConnectionInterface(TGUID& iid) {
    iid = iid_;
    return S_OK;
}

HRESULT TQXConnectionPointImpl::GetConnectionPointContainer(Ref<IConnectionPointContainer>& container) {
    container.reset();
    return Locked(*connections_, [&] { return container_ ? container_->QueryInterface(container) : E_NOINTERFACE; });
}

HRESULT TQXConnectionPointImpl::Advise(IUnknown* sink, int& cookie) {
    return Locked(*connections_, [&] {
        if (!sink) return CONNECT_E_CANNOTCONNECT;
        Ref<IUnknown> answer;
        if (const HRESULT result = sink->QueryInterface({iid_, answer}); Failed(result)) return result;
        connections_->Add(NewRef<TQXConnectedObjListEntry>(sink, last_cookie_ + 1));
        connected_.store(connections_->GetCount(), std::memory_order_release);
        // Raised only once the sink is listed, so an `Advise` that fails earlier uses up no
        // number. After cookies 1 and 2, removing 2 still makes the next one 3.
        cookie = ++last_cookie_;
        return S_OK;
    });
}

HRESULT TQXConnectionPointImpl::Unadvise(int cookie) {
    Ref<IQXConnectedObjListEntry> entry;  // Outlives the lock, since it may hold the last reference to the sink.
    return Locked(*connections_, [&] {
        for (int i = connections_->GetCount() - 1; i >= 0; --i) {
            entry = EntryAt(*connections_, i);
            if (entry->GetCookie() != cookie) continue;
            connections_->Delete(i);
            connected_.store(connections_->GetCount(), std::memory_order_release);
            return S_OK;
        }
        return CONNECT_E_NOCONNECTION;
    });
}

HRESULT TQXConnectionPointImpl::EnumConnections(Ref<IEnumConnections>& connections) {
    connections.reset();
    return Locked(*connections_, [&] {
        // A count of 1 means that only this point holds the enumerator. Checking and taking it
        // under the lock keeps two threads from sharing it. It stands where its last user left it,
        // hence the `Reset`.
        connections = enumerator_->GetRefCount() == 1 ? enumerator_ : NewRef<TQXEnumConnectionsImpl>(connections_);
        return connections->Reset();
    });
}

void TQXConnectionPointContainerImpl::Create(OpenArray<TGUID> iids, bool refLifeTime) {
    inherited::Create(refLifeTime);
    points_ = NewRef<TQXInterfaceList>();
    for (const TGUID& iid : iids) CreateConnectionPoint(iid);
}

void TQXConnectionPointContainerImpl::OwnerIsAboutToDestroy() {
    const Ref<IUnknown> alive(this);  // The points may hold the last references.
    points_->Clear();
}

void TQXConnectionPointContainerImpl::CreateConnectionPoint(const TGUID& iid) {
    const SectionGuard lock(*points_);
    // The lock spans the search and the addition, so two threads cannot both add the same
    // interface. A search that fails for another reason adds nothing.
    if (Ref<IConnectionPoint> present; FindConnectionPoint(iid, present) == CONNECT_E_NOCONNECTION) {
        points_->Add(NewRef<TQXConnectionPointImpl>(this, iid));
    }
}

HRESULT TQXConnectionPointContainerImpl::EnumConnectionPoints(Ref<IEnumConnectionPoints>& points) {
    points.reset();
    return Locked(*points_, [&] { return NewRef<TQXEnumConnectionPointsImpl>(points_)->QueryInterface(points); });
}

HRESULT TQXConnectionPointContainerImpl::FindConnectionPoint(const TGUID& iid, Ref<IConnectionPoint>& point) {
    point.reset();
    return Locked(*points_, [&] {
        for (int i = 0, count = points_->GetCount(); i < count; ++i) {
            Ref<IConnectionPoint> candidate;
            TGUID served;
            if (Failed(points_->GetIntfByPosition(i, candidate))) continue;
            if (Failed(candidate->GetConnectionInterface(served)) || served != iid) continue;
            point = std::move(candidate);
            return S_OK;
        }
        return CONNECT_E_NOCONNECTION;
    });
}

}  // namespace qx
