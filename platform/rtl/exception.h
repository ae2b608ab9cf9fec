#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/rtl/object.h"

/// Opens the body of an exception class, as `QX_CLASS` does for others. Exceptions are values: they have ordinary
/// constructors, are thrown by value and caught by reference. What follows is private.
#define QX_EXCEPTION(Class, Parent) \
    QX_CLASS_INFO(Class, Parent)    \
private:                            \
    [[maybe_unused]] bool class_noted_ = (Parent::NoteClass(), true)

/// Defines an exception class that adds nothing to its parent but its name.
#define QX_DEFINE_EXCEPTION(Class, Parent) \
    class Class : public Parent {          \
        QX_EXCEPTION(Class, Parent);       \
                                           \
    public:                                \
        using Parent::Parent;              \
    }

namespace qx {

/// Where an exception is raised. As the default of a constructor's last parameter, `Here()` is the code that makes
/// the exception; a constructor of an exception class passes its own on, so that the site stays that of its caller.
class RaiseSite {
public:
    constexpr RaiseSite() = default;
    constexpr explicit RaiseSite(const void* address) : address_(address) {}

    /// The code address just after the call of it.
    [[gnu::noinline]] static RaiseSite Here() noexcept;
    /// The caller's site, for a function that raises on its behalf: `RaiseSite::Of(__builtin_return_address(0))`.
    static RaiseSite Of(void* returnAddress) { return RaiseSite(__builtin_extract_return_addr(returnAddress)); }

    const void* Address() const { return address_; }

private:
    const void* address_ = nullptr;
};

/// The root of all exceptions of the library.
class Exception : public TObject, public std::exception {
    QX_CLASS_INFO(Exception, TObject)

public:
    explicit Exception(std::string message, int helpContext = 0, RaiseSite raisedAt = RaiseSite::Here())
        : Message(std::move(message)), HelpContext(helpContext), raised_at_(raisedAt) {}

    const char* what() const noexcept override { return Message.c_str(); }
    /// The code that raised the exception; see `ExceptAddr`.
    const void* RaiseAddress() const { return raised_at_.Address(); }

    std::string Message;
    int HelpContext;

protected:
    /// Runs as the construction of each descendant begins, when `ClassName` has become that descendant's. An exception
    /// whose message names its class hides this with a function of its own.
    void NoteClass() {}

private:
    RaiseSite raised_at_;
};

/// Ends an operation without a message to the user.
QX_DEFINE_EXCEPTION(EAbort, Exception);
QX_DEFINE_EXCEPTION(EAbstractError, Exception);
QX_DEFINE_EXCEPTION(EAccessViolation, Exception);
QX_DEFINE_EXCEPTION(EAssertionFailed, Exception);
QX_DEFINE_EXCEPTION(EConvertError, Exception);
/// Stands for an exception that does not descend from `Exception`; see `ExceptObject`.
QX_DEFINE_EXCEPTION(EExternalException, Exception);
QX_DEFINE_EXCEPTION(EInvalidCast, Exception);
QX_DEFINE_EXCEPTION(EInvalidOp, Exception);
QX_DEFINE_EXCEPTION(EInvalidOperation, Exception);
QX_DEFINE_EXCEPTION(EListError, Exception);
QX_DEFINE_EXCEPTION(ERangeError, Exception);

/// Throws EAbort.
[[noreturn]] void Abort();

/// Throws EAssertionFailed with the text, the file and the line. Release builds check too.
[[noreturn]] void AssertionFailed(std::string_view message = {},
                                  std::source_location where = std::source_location::current());

inline void Assert(bool condition, std::string_view message = {},
                   std::source_location where = std::source_location::current()) {
    if (!condition) AssertionFailed(message, where);
}

/// Throws EListError unless 0 <= index < count.
void CheckListIndex(int index, std::size_t count);

/// Throws ERangeError.
[[noreturn]] void RaiseRangeError();

/// The exception being handled, valid until its handler ends; null outside a handler. Any other C++ exception appears
/// as an EExternalException with its text.
Exception* ExceptObject();

/// The address of the code that raised the exception being handled; null outside a handler, and for an exception that
/// does not descend from `Exception`.
const void* ExceptAddr();

/// Shows the exception being handled to the user. Writes it to stderr until the application points it elsewhere.
extern void (*ApplicationHandleException)();

/// For a `catch` in code that must not throw: hands the exception to `ApplicationHandleException`.
void ReportException() noexcept;

/// Runs `body`; an exception is reported and goes no further. For callbacks from C and from the event loop.
template <class Body>
void TryReport(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
        ReportException();
    }
}

/// Runs `body`; an exception is dropped.
template <class Body>
void TryIgnore(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

/// Runs `body`, then `cleanup` whatever happened, and answers what `body` answered. `cleanup` may throw; when both do,
/// its exception is the one that passes on.
template <class Body, class Cleanup>
auto TryFinally(Body&& body, Cleanup&& cleanup) {
    const auto run = [&] {
        try {
            return body();
        } catch (...) {
            cleanup();
            throw;
        }
    };
    if constexpr (std::is_void_v<decltype(body())>) {
        run();
        cleanup();
    } else {
        auto result = run();
        cleanup();
        return result;
    }
}

}  // namespace qx
