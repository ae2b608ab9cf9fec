/*
 * Connects sinks to the connection points of a source, disconnects them, and walks the connected
 * sinks to call them. A notification passes from a public function to NotifySinks, which picks the
 * points, filters the sinks with QXDoNotifySink and hands each remaining one to a sink caller.
 * That caller queries its own interface and unpacks the parameters. The cookie is the state that a
 * caller keeps between connecting and disconnecting, and 0 means not connected.
 */
#include "foundation/components/sinks.h"

#include "foundation/interfaces/notification.h"
#include "foundation/interfaces/operations.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

template <class Visit>
void ForEachPoint(IConnectionPointContainer& container, Visit visit) {
    Ref<IEnumConnectionPoints> points;
    // A container that cannot enumerate counts as one without points, and the caller is not told.
    if (Failed(container.EnumConnectionPoints(points))) return;
    for (Ref<IConnectionPoint> point; points->Next(1, &point, nullptr) == S_OK;) visit(*point);
}

template <class Visit>
void ForEachConnection(IConnectionPoint& point, Visit visit) {
    Ref<IEnumConnections> connections;
    if (Failed(point.EnumConnections(connections))) return;
    // Each sink is let go before the next step, so that none is freed under the enumerator's lock.
    for (CONNECTDATA connection; connections->Next(1, &connection, nullptr) == S_OK; connection = {}) visit(connection);
}

Ref<IConnectionPoint> FindPoint(IConnectionPointContainer* container, const TGUID& iid) {
    Ref<IConnectionPoint> point;
    // Accepts null, so callers can pass the result of a Query straight in.
    if (!container || Failed(container->FindConnectionPoint(iid, point))) return nullptr;
    return point;
}

template <class CallProc>
void NotifySinks(IConnectionPointContainer* container, const TGUID& iid, const CallProc& callProc, bool enabled,
                 TSinkParams params) {
    if (!container || !callProc) return;
    const auto notifyPoint = [&](IConnectionPoint& point) {
        ForEachConnection(point, [&](const CONNECTDATA& connection) {
            // The query for IUnknown does not sort sinks by interface; that is left to callProc.
            // What decides here is the enabled flag or the sink's own wish. The reference in sink
            // also keeps it alive during the call.
            if (Ref<IUnknown> sink; QXDoNotifySink(enabled, connection.pUnk, sink)) callProc(connection.pUnk, params);
        });
    };
    // A sink connected to two points is called twice in this case, once for each connection.
    if (iid == GUID_NULL) {
        ForEachPoint(*container, notifyPoint);
    } else if (const auto point = FindPoint(container, iid)) {
        notifyPoint(*point);
    }
}

void CheckParamCount(TSinkParams params, std::size_t most, const char* routineName) {
    // At least one parameter is required: with most = 2, counts 1 and 2 pass, while 0 and 3 throw.
    if (!params.empty() && params.size() <= most) return;
    throw EQXException(Format(RStrInvalidParamCountFmt, params.size()), nullptr, routineName);
}

template <class I, class Result>
void Call(IUnknown* sink, Result (I::*method)()) {
    if (const auto typed = Query<I>(sink)) (*typed.*method)();
}

void CallActiveChange(IUnknown* sink, void (IQXActiveChangeNotifications::*method)(bool), TSinkParams params) {
    const auto typed = Query<IQXActiveChangeNotifications>(sink);
    // Missing parameters skip the call silently here, where CallOperation throws.
    if (typed && !params.empty()) (*typed.*method)(params[0].AsBoolean());
}

void CallOperation(IUnknown* sink, void (IQXOperationNotifications::*method)(int, IUnknown*), TSinkParams params,
                   const char* routineName) {
    const auto typed = Query<IQXOperationNotifications>(sink);
    if (!typed) return;
    // Checked only after the query, so a wrong count goes unnoticed as long as no sink has the
    // interface.
    CheckParamCount(params, 2, routineName);
    // The second parameter is optional: {3} calls the method with 3 and null. The reference holds
    // the interface until the method returns.
    const Ref<IUnknown> parameter = params.size() == 2 ? params[1].AsUnknown() : nullptr;
    (*typed.*method)(params[0].AsInteger(), parameter);
}

}  // namespace

bool QXDoNotifySink(bool notificationsEnabled, IUnknown* sink, const IntfOut& intf) {
    // The sink is asked only when notifications are disabled. In that case intf may be filled
    // although the answer is false, so callers must go by the answer.
    return QXQueryInterface(sink, intf) && (notificationsEnabled || QXAskBoolean(sink, bvAlwaysNotify, false));
}

void QXCpcCallNotifySinks(IConnectionPointContainer* container, const TGUID& iid, TCPCNotifyProc callProc,
                          bool notificationsEnabled, OpenArray<OleVariant> params) {
    NotifySinks(container, iid, callProc, notificationsEnabled, params);
}

void QXCpcCallNotifySinksObj(IConnectionPointContainer* container, const TGUID& iid, const TCPCNotifyProcObj& callProc,
                             bool notificationsEnabled, OpenArray<OleVariant> params) {
    NotifySinks(container, iid, callProc, notificationsEnabled, params);
}

// The sinks do the disconnecting, and the connection list changes during the walk:
// TQXObjInterfaceConnector ignores the point and cookie it is given and leaves its source
// completely when first asked.
void QXRequestCPCDisconnect(IConnectionPointContainer* container) {
    if (!container) return;
    ForEachPoint(*container, [&](IConnectionPoint& point) {
        TGUID iid;
        point.GetConnectionInterface(iid);
        ForEachConnection(point, [&](const CONNECTDATA& connection) {
            const auto sink = Query<IQXConnectedObject>(connection.pUnk);
            if (sink) sink->DisconnectFromConnectionPoint(container, iid, connection.dwCookie);
        });
    });
}

void QXInterfaceConnect(IUnknown* sink, IUnknown* source, const TGUID& iid, int& cookie, const IUnknown* raisor,
                        std::string_view callingName) {
    if (!sink || !source) return;
    // Cleared before the steps that can throw, so a missing container or point does not leave an
    // old cookie that looks like a connection. The early return above leaves the cookie as it was.
    cookie = 0;
    const std::string routineName = BuildCallingName(callingName, "QXInterfaceConnect");
    const auto container = Query<IConnectionPointContainer>(source);
    if (!container)
        throw EQXException(MsgIntfNotSupported(RStrCPC, IConnectionPointContainer::IID), raisor, routineName);
    const auto point = FindPoint(container, iid);
    if (!point) throw EQXException(Format(RStrNoCPForIntf, RStrCPC, GUIDToString(iid)), raisor, routineName);
    // Having the point is not enough, as Advise can still refuse the sink; that failure is thrown
    // as well.
    HRCheckObj(point->Advise(sink, cookie), raisor, routineName);
}

void QXInterfaceConnect(IUnknown* sink, IUnknown* source, const TGUID& iid, int& cookie, std::string_view callingName) {
    QXInterfaceConnect(sink, source, iid, cookie, sink, callingName);
}

void QXQuietInterfaceConnect(IUnknown* sink, IUnknown* source, const TGUID& iid, int& cookie) {
    if (!sink || !source) return;
    cookie = 0;
    // A missing container, a missing point and a failed Advise are all passed over, so the cookie
    // is the caller's only sign of the outcome.
    if (const auto point = FindPoint(Query<IConnectionPointContainer>(source), iid)) point->Advise(sink, cookie);
}

void QXInterfaceDisconnect(IUnknown* source, const TGUID& iid, int& cookie) {
    if (cookie == 0) return;
    const auto point = FindPoint(Query<IConnectionPointContainer>(source), iid);
    // The cookie is kept here, because nothing was disconnected.
    if (!point) return;
    // The cookie may lie in a sink that the point is the last to hold, so it is not touched after a success.
    const int connected = std::exchange(cookie, 0);
    // After a failure the point still holds the sink, so the cookie can be written again: 7
    // becomes 0 before the call and 7 once more if Unadvise(7) fails.
    if (Failed(point->Unadvise(connected))) cookie = connected;
}

// For a TQXObjInterfaceConnector as sink, its SetActive passes the false on to the owner.
void QXCallSinkClose(IUnknown* sink, TSinkParams) { QXTrySetObjActive(sink, false); }

void QXCallSinkBeforeActiveChange(IUnknown* sink, TSinkParams params) {
    CallActiveChange(sink, &IQXActiveChangeNotifications::BeforeActiveChange, params);
}

void QXCallSinkAfterActiveChange(IUnknown* sink, TSinkParams params) {
    CallActiveChange(sink, &IQXActiveChangeNotifications::AfterActiveChange, params);
}

void QXCallSinkBeforePositionChange(IUnknown* sink, TSinkParams) {
    Call(sink, &IQXPositionChangeNotifications::BeforePositionChange);
}

void QXCallSinkAfterPositionChange(IUnknown* sink, TSinkParams) {
    Call(sink, &IQXPositionChangeNotifications::AfterPositionChange);
}

void QXCallSinkBeforeOperation(IUnknown* sink, TSinkParams params) {
    CallOperation(sink, &IQXOperationNotifications::BeforeOperation, params, "QXCallSinkBeforeOperation");
}

void QXCallSinkAfterOperation(IUnknown* sink, TSinkParams params) {
    CallOperation(sink, &IQXOperationNotifications::AfterOperation, params, "QXCallSinkAfterOperation");
}

void QXCallSinkAfterFieldValueChange(IUnknown* sink, TSinkParams params) {
    const auto typed = Query<IQXNamedValueChange>(sink);
    if (!typed) return;
    // With a maximum of 1, exactly one parameter is accepted, which makes params[0] valid below.
    CheckParamCount(params, 1, "QXCallSinkAfterFieldValueChange");
    typed->AfterValueChange(params[0].AsString());
}

// A throwing sink ends the walk in NotifySinks, so after one rejection the sinks that follow are
// not asked.
void QXCallSinkValidateValue(IUnknown* sink, TSinkParams) { Call(sink, &IQXValidateValues::ValidateValues); }

void QXCallSinkAfterSQLChange(IUnknown* sink, TSinkParams) { Call(sink, &IQXSQLChangeNotifications::AfterSQLChange); }

}  // namespace qx
