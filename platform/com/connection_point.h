#pragma once

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

// The interfaces through which a sink connects to a source of notifications. None of their methods throws.

namespace qx {

inline constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHResult(0x80040200);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHResult(0x80040202);

struct IConnectionPoint;
struct IConnectionPointContainer;

/// One connection: the sink, and the number that stands for it at its point.
struct CONNECTDATA {
    Ref<IUnknown> pUnk;
    int dwCookie = 0;
};

struct IEnumConnections : virtual IUnknown {
    static constexpr TGUID IID = "{B196B287-BAB4-101A-B69C-00AA00341D07}"_guid;
    /// S_FALSE at the end. `fetched` may be null.
    virtual HRESULT Next(LongWord count, CONNECTDATA* items, LongWord* fetched) = 0;
    virtual HRESULT Skip(LongWord count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(Ref<IEnumConnections>& clone) = 0;
};

struct IEnumConnectionPoints : virtual IUnknown {
    static constexpr TGUID IID = "{B196B285-BAB4-101A-B69C-00AA00341D07}"_guid;
    /// S_FALSE at the end. `fetched` may be null.
    virtual HRESULT Next(LongWord count, Ref<IConnectionPoint>* items, LongWord* fetched) = 0;
    virtual HRESULT Skip(LongWord count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(Ref<IEnumConnectionPoints>& clone) = 0;
};

/// The sinks of one interface.
struct IConnectionPoint : virtual IUnknown {
    static constexpr TGUID IID = "{B196B286-BAB4-101A-B69C-00AA00341D07}"_guid;
    virtual HRESULT GetConnectionInterface(TGUID& iid) = 0;
    virtual HRESULT GetConnectionPointContainer(Ref<IConnectionPointContainer>& container) = 0;
    virtual HRESULT Advise(IUnknown* sink, int& cookie) = 0;
    virtual HRESULT Unadvise(int cookie) = 0;
    virtual HRESULT EnumConnections(Ref<IEnumConnections>& connections) = 0;
};

/// A source of notifications, with one point for each interface that it calls.
struct IConnectionPointContainer : virtual IUnknown {
    static constexpr TGUID IID = "{B196B284-BAB4-101A-B69C-00AA00341D07}"_guid;
    virtual HRESULT EnumConnectionPoints(Ref<IEnumConnectionPoints>& points) = 0;
    virtual HRESULT FindConnectionPoint(const TGUID& iid, Ref<IConnectionPoint>& point) = 0;
};

}  // namespace qx
