#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/enum_array.h"
#include "platform/rtl/object.h"

namespace qx {

enum class TQXTracePrefix {
    tpNone,
    tpInformation,
    tpWarning,
    tpError,
    tpException,
    tpCall,
    tpExecute,
    tpSQL,
    tpHttp,
    tpSOAP,
    tpTime,
    tpInterface,
    tpXML,
    tpINet,
};
using enum TQXTracePrefix;

inline constexpr EnumArray<tpINet, std::string_view> CQXTracePrefixes{{"", "INFORMATION", "WARNING", "ERROR",
                                                                       "EXCEPTION", "CALL", "EXECUTE", "SQL", "HTTP",
                                                                       "SOAP", "TIME", "INTERFACE", "XML", "INET"}};

// Hooks. The application sets them at start-up, on the main thread.

/// Whether anything is traced.
extern bool (*QXDoTracing)();
/// Takes a text of any number of lines.
extern void (*QXTrace)(const std::string& text, TQXTracePrefix prefix);
/// Takes one finished line.
extern void (*QXTraceLine)(const std::string& line);

/// Answers false.
bool QXDfltDoTracing();
/// While `QXDoTracing` answers true, hands each line that is not blank to `QXTraceLine`, stripped and behind its
/// prefix. The lines of one call stay together whatever other threads trace.
void QXDfltTrace(const std::string& text, TQXTracePrefix prefix);
/// Writes to stderr.
void QXDfltTraceLine(const std::string& line);

void QXTraceMethod(const TObject* object, std::string_view methodName, std::string_view text = {});
/// Does nothing unless `error` is an exception.
void QXTraceException(const TObject* error, bool singleLine);
/// Traces a query that was not answered with S_OK.
void QXTraceQueryInterface(const TObject* object, const TGUID& iid, HRESULT result);
/// Traces those of the interfaces named in the registry that `intf` answers.
void QXTraceAllInterfaces(const IUnknown* intf, const std::string& name);

}  // namespace qx
