#include "platform/rtl/exception.h"

#include <cstdio>
#include <optional>

#include "platform/rtl/set.h"
#include "platform/rtl/text/format.h"

namespace qx {

namespace {

constexpr ResourceString RStrOperationAborted = "Operation aborted";
constexpr ResourceString RStrAssertionFailed = "Assertion failure";
constexpr ResourceString RStrAssertionFmt = "%s (%s, line %d)";
constexpr ResourceString RStrListIndexFmt = "List index out of bounds (%d)";
constexpr ResourceString RStrRangeError = "Range check error";
constexpr ResourceString RStrUnknownException = "Unknown exception";

void WriteExceptionToStderr() {
    const Exception* error = ExceptObject();
    if (error && !As<EAbort>(error)) std::fprintf(stderr, "%s: %s\n", error->ClassName().c_str(), error->what());
}

Exception* StandInFor(const char* text) {
    thread_local std::optional<EExternalException> standIn;
    if (!standIn || standIn->Message != text) standIn.emplace(text, 0, RaiseSite());
    return &*standIn;
}

}  // namespace

void (*ApplicationHandleException)() = &WriteExceptionToStderr;

RaiseSite RaiseSite::Here() noexcept { return Of(__builtin_return_address(0)); }

// The helpers below raise for their caller, and give its site.

void Abort() { throw EAbort(RStrOperationAborted, 0, RaiseSite::Of(__builtin_return_address(0))); }

void AssertionFailed(std::string_view message, std::source_location where) {
    std::string_view file = where.file_name();
    file.remove_prefix(file.rfind('/') + 1);
    throw EAssertionFailed(
        Format(RStrAssertionFmt, message.empty() ? RStrAssertionFailed.c_str() : message, file, where.line()), 0,
        RaiseSite::Of(__builtin_return_address(0)));
}

void CheckListIndex(int index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw EListError(Format(RStrListIndexFmt, index), 0, RaiseSite::Of(__builtin_return_address(0)));
}

void RaiseRangeError() { throw ERangeError(RStrRangeError, 0, RaiseSite::Of(__builtin_return_address(0))); }

Exception* ExceptObject() {
    if (!std::current_exception()) return nullptr;
    try {
        throw;
    } catch (Exception& error) {
        return &error;
    } catch (const std::exception& error) {
        return StandInFor(error.what());
    } catch (...) {
        return StandInFor(RStrUnknownException.c_str());
    }
}

const void* ExceptAddr() {
    const Exception* error = ExceptObject();
    return error ? error->RaiseAddress() : nullptr;
}

void ReportException() noexcept {
    try {
        (ApplicationHandleException ? ApplicationHandleException : WriteExceptionToStderr)();
    } catch (...) {
        WriteExceptionToStderr();
    }
}

}  // namespace qx
