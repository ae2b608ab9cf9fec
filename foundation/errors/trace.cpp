#include "foundation/errors/trace.h"

#include <mutex>

#include "foundation/guids.h"
#include "foundation/queries.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/rtl/library.h"
#include "platform/rtl/text/format.h"
#include "platform/system/last_error.h"
#include "platform/system/registry.h"

namespace qx {
namespace {

constexpr ResourceString kSupportsInterface = "\"%s\" Supports Interface: %s %s";

/// Never destroyed, since objects still trace while the libraries shut down.
constinit Global<std::recursive_mutex> gTraceLock;

}  // namespace

bool (*QXDoTracing)() = QXDfltDoTracing;
void (*QXTrace)(const std::string&, TQXTracePrefix) = QXDfltTrace;
void (*QXTraceLine)(const std::string&) = QXDfltTraceLine;

bool QXDfltDoTracing() { return false; }

void QXDfltTrace(const std::string& text, TQXTracePrefix prefix) {
    const std::lock_guard lock(*gTraceLock);
    if (!QXDoTracing()) return;
    const std::string_view word = CQXTracePrefixes[prefix];
    for (int pos = 1; pos <= std::ssize(text);) {
        const std::string line = QXStrip(QXNextWord(pos, text, "\r\n"));
        if (!line.empty()) QXTraceLine(word.empty() ? line : Format("[%s] %s", word, line));
    }
}

void QXDfltTraceLine(const std::string& line) { OutputDebugString(line); }

void QXTraceMethod(const TObject* object, std::string_view methodName, std::string_view text) {
    if (!QXDoTracing()) return;
    const char* pattern = text.empty() ? "%s[%p].%s" : "%s[%p].%s: %s";
    QXTrace(Format(pattern, QXObjClassName(object), static_cast<const void*>(object), methodName, text), tpCall);
}

void QXTraceException(const TObject* error, bool singleLine) {
    const auto* exception = As<Exception>(error);
    if (!exception || !QXDoTracing()) return;
    const std::string text = singleLine ? QXMakeSingleLine(exception->Message, ",") : exception->Message;
    QXTrace(Format("%s: %s", exception->ClassName(), text), tpException);
}

void QXTraceQueryInterface(const TObject* object, const TGUID& iid, HRESULT result) {
    if (result == S_OK) return;
    QXTrace(Format(RStrNoIntfFmt, QXObjClassName(object), static_cast<const void*>(object), QXObjName(object),
                   QXIntfIIDName(iid), QXGuidToString(iid)),
            tpInterface);
}

void QXTraceAllInterfaces(const IUnknown* intf, const std::string& name) {
    TRegistry registry(HKEY_CLASSES_ROOT);
    if (!intf || !registry.OpenKey("\\Interface")) return;
    for (const auto& key : registry.GetKeyNames()) {
        TryIgnore([&] {
            const TGUID iid = QXStringToGUID(key);
            if (Query(intf, iid)) QXTrace(Format(kSupportsInterface, name, QXIntfIIDName(iid), key), tpInterface);
        });
    }
}

}  // namespace qx
