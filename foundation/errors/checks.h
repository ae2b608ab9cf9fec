#pragma once

#include <string>
#include <string_view>

#include "foundation/errors/exceptions.h"

// Each check throws an EQXException or a descendant that names `raisor` (an object, an interface or null) and the
// routine. Passing costs nothing but the comparison.

namespace qx {

/// `callerName`, or `defaultName` when that is empty.
std::string BuildCallingName(std::string_view callerName, std::string_view defaultName);

constexpr bool HRSucceeded(HRESULT result) { return Succeeded(result); }

/// Throws EHrException for a failure code, and when `strict` for anything but S_OK.
void HRCheckObj(HRESULT result, const IUnknown* raisor, std::string_view routineName, std::string_view msg = {},
                bool strict = false, int helpCtx = 0);
void HRCheckIntf(HRESULT result, const IUnknown* raisor, std::string_view routineName, std::string_view msg = {},
                 bool strict = false, int helpCtx = 0);

/// Throws EApiException with the last error unless `success`.
void QXApiCheckObj(bool success, const IUnknown* raisor, std::string_view routineName, std::string_view msg = {},
                   int helpCtx = 0);

void QXCheckPointer(const void* pointer, std::string_view name, const IUnknown* raisor = nullptr,
                    std::string_view callerName = {});
/// Both bounds are included.
void QXCheckIntRange(std::string_view name, std::int64_t value, std::int64_t min, std::int64_t max,
                     const IUnknown* raisor = nullptr, std::string_view callerName = {});
void QXCheckMemorySize(std::string_view name, std::int64_t size, std::int64_t requiredSize,
                       const IUnknown* raisor = nullptr, std::string_view callerName = {});

/// Throws EOSError for the last error.
[[noreturn]] void QXRaiseLastError();

}  // namespace qx
