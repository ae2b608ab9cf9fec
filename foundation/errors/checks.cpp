#include "foundation/errors/checks.h"

#include "platform/system/last_error.h"

namespace qx {

std::string BuildCallingName(std::string_view callerName, std::string_view defaultName) {
    return std::string(callerName.empty() ? defaultName : callerName);
}

void HRCheckObj(HRESULT result, const IUnknown* raisor, std::string_view routineName, std::string_view msg, bool strict,
                int helpCtx) {
    if (strict ? result == S_OK : Succeeded(result)) return;
    throw EHrException(result, raisor, BuildCallingName(routineName, "HRCheckObj"), std::string(msg), helpCtx,
                       RaiseSite::Of(__builtin_return_address(0)));
}

void HRCheckIntf(HRESULT result, const IUnknown* raisor, std::string_view routineName, std::string_view msg,
                 bool strict, int helpCtx) {
    HRCheckObj(result, raisor, routineName.empty() ? "HRCheckIntf" : routineName, msg, strict, helpCtx);
}

void QXApiCheckObj(bool success, const IUnknown* raisor, std::string_view routineName, std::string_view msg,
                   int helpCtx) {
    if (success) return;
    const LongWord code = GetLastError();
    throw EApiException(code, raisor, BuildCallingName(routineName, "QXApiCheckObj"), std::string(msg), helpCtx,
                        RaiseSite::Of(__builtin_return_address(0)));
}

void QXCheckPointer(const void* pointer, std::string_view name, const IUnknown* raisor, std::string_view callerName) {
    if (pointer) return;
    throw EQXException(MsgPointerIsNil(std::string(name)), raisor, BuildCallingName(callerName, "QXCheckPointer"),
                       svError, 0, RaiseSite::Of(__builtin_return_address(0)));
}

void QXCheckIntRange(std::string_view name, std::int64_t value, std::int64_t min, std::int64_t max,
                     const IUnknown* raisor, std::string_view callerName) {
    if (value >= min && value <= max) return;
    throw EQXException(MsgUnsupportedValue(std::string(name), value), raisor,
                       BuildCallingName(callerName, "QXCheckIntRange"), svError, 0,
                       RaiseSite::Of(__builtin_return_address(0)));
}

void QXCheckMemorySize(std::string_view name, std::int64_t size, std::int64_t requiredSize, const IUnknown* raisor,
                       std::string_view callerName) {
    if (requiredSize <= size) return;
    throw EQXException(MsgMemoryTooSmall(std::string(name), size, requiredSize), raisor,
                       BuildCallingName(callerName, "QXCheckMemorySize"), svError, 0,
                       RaiseSite::Of(__builtin_return_address(0)));
}

void QXRaiseLastError() { RaiseLastOSError(); }

}  // namespace qx
