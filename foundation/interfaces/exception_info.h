#pragma once

// Capability interfaces: what exceptions tell of themselves, and locks.

#include <string>

#include "foundation/vocabulary.h"
#include "platform/rtl/object.h"

namespace qx {

struct IQXExceptionInformation : virtual IUnknown {
    static constexpr TGUID IID = "{E9D30915-FAF3-43B3-A3FA-B3AE9E24EA02}"_guid;
    virtual std::string GetMessage() const = 0;
    virtual std::string GetExceptionClassName() const = 0;
    virtual void* GetExceptAddress() const = 0;
    virtual std::string GetRaisorName() const = 0;
    virtual std::string GetRaisorClassName() const = 0;
    virtual std::string GetRoutineName() const = 0;
    virtual TSeverityLevel GetSeverityLevel() const = 0;
    virtual int GetHelpCtx() const = 0;
};

/// The HRESULT or system error code of an exception.
struct IQXGetErrorCode : virtual IUnknown {
    static constexpr TGUID IID = "{495089C8-9F5A-4A5D-A09B-C8AD83F08C77}"_guid;
    virtual int GetErrorCode() const = 0;
};

/// A lock.
struct IQXCriticalSection : virtual IUnknown {
    static constexpr TGUID IID = "{278BDF06-1387-4181-A83D-8DDF4E18CE03}"_guid;
    virtual void EnterCriticalSection() = 0;
    virtual void LeaveCriticalSection() = 0;
};

}  // namespace qx
