#pragma once

#include <string_view>

#include "foundation/open_array.h"
#include "foundation/vocabulary.h"
#include "platform/com/connection_point.h"
#include "platform/rtl/variant.h"

// Connecting sinks to a source, and calling them.

namespace qx {

/// Whether the sink is to be called: it has the interface, which `intf` receives, and notifications are enabled or it
/// asks for them always (`bvAlwaysNotify`).
bool QXDoNotifySink(bool notificationsEnabled, IUnknown* sink, const IntfOut& intf);

using TSinkParams = std::span<const OleVariant>;
/// Turns the general call into one of a sink's interface.
using TCPCNotifyProc = void (*)(IUnknown* sink, TSinkParams params);

/// Calls the sinks of the point `iid`, or for GUID_NULL of all points, the newest first. A sink may connect and
/// disconnect others meanwhile; an exception from one ends the walk and passes on.
void QXCpcCallNotifySinks(IConnectionPointContainer* container, const TGUID& iid, TCPCNotifyProc callProc,
                          bool notificationsEnabled, OpenArray<OleVariant> params = {});
void QXCpcCallNotifySinksObj(IConnectionPointContainer* container, const TGUID& iid, const TCPCNotifyProcObj& callProc,
                             bool notificationsEnabled, OpenArray<OleVariant> params = {});

/// Asks every sink that has `IQXConnectedObject` to disconnect itself.
void QXRequestCPCDisconnect(IConnectionPointContainer* container);

/// Throws EQXException unless the sink gets connected. These two do nothing when the sink or the source is null.
void QXInterfaceConnect(IUnknown* sink, IUnknown* source, const TGUID& iid, int& cookie, const IUnknown* raisor,
                        std::string_view callingName);
/// Names the sink as the raiser.
void QXInterfaceConnect(IUnknown* sink, IUnknown* source, const TGUID& iid, int& cookie,
                        std::string_view callingName = {});
/// Leaves the cookie 0 when it fails.
void QXQuietInterfaceConnect(IUnknown* sink, IUnknown* source, const TGUID& iid, int& cookie);
/// Sets the cookie to 0 when it succeeds.
void QXInterfaceDisconnect(IUnknown* source, const TGUID& iid, int& cookie);

// The sink callers. Each skips a sink that lacks its interface.

/// `SetActive(false)`.
void QXCallSinkClose(IUnknown* sink, TSinkParams params);
/// These two take the new state.
void QXCallSinkBeforeActiveChange(IUnknown* sink, TSinkParams params);
void QXCallSinkAfterActiveChange(IUnknown* sink, TSinkParams params);
void QXCallSinkBeforePositionChange(IUnknown* sink, TSinkParams params);
void QXCallSinkAfterPositionChange(IUnknown* sink, TSinkParams params);
/// These two take the ordinal of the operation, and perhaps an interface.
void QXCallSinkBeforeOperation(IUnknown* sink, TSinkParams params);
void QXCallSinkAfterOperation(IUnknown* sink, TSinkParams params);
/// Takes the name.
void QXCallSinkAfterFieldValueChange(IUnknown* sink, TSinkParams params);
/// Ignores the answer: a sink rejects by throwing.
void QXCallSinkValidateValue(IUnknown* sink, TSinkParams params);
void QXCallSinkAfterSQLChange(IUnknown* sink, TSinkParams params);

}  // namespace qx
