#pragma once

#include <string>

#include "foundation/errors/messages.h"
#include "foundation/interfaced_object.h"
#include "foundation/interfaces/exception_info.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/exception.h"

namespace qx {

/// What `IQXExceptionInformation` tells.
struct ExceptionFacts {
    std::string message;
    std::string exceptionClassName;
    void* exceptAddress = nullptr;
    std::string raisorName;
    std::string raisorClassName;
    std::string routineName;
    TSeverityLevel severity = svError;
    int helpCtx = 0;
};

/// Adds `IQXExceptionInformation` to `Base`, and answers it from `facts_`.
template <class Base>
class WithExceptionFacts : public Implements<Base, IQXExceptionInformation> {
public:
    std::string GetMessage() const override { return facts_.message; }
    std::string GetExceptionClassName() const override { return facts_.exceptionClassName; }
    void* GetExceptAddress() const override { return facts_.exceptAddress; }
    std::string GetRaisorName() const override { return facts_.raisorName; }
    std::string GetRaisorClassName() const override { return facts_.raisorClassName; }
    std::string GetRoutineName() const override { return facts_.routineName; }
    TSeverityLevel GetSeverityLevel() const override { return facts_.severity; }
    int GetHelpCtx() const override { return facts_.helpCtx; }

protected:
    using Implements<Base, IQXExceptionInformation>::Implements;

    ExceptionFacts facts_;
};

/// A failure, with the object and the routine that met it. `GetMessage` is the text as given; `Message` is the same,
/// or the whole report while `QXVerboseExceptionMessages` answers true.
class EQXException : public WithExceptionFacts<Exception> {
    QX_EXCEPTION(EQXException, Exception);

public:
    /// Keeps the names of `raisor`, which may be null, and no reference to it.
    EQXException(const std::string& msg, const IUnknown* raisor, const std::string& routineName,
                 TSeverityLevel severity = svError, int helpCtx = 0, RaiseSite raisedAt = RaiseSite::Here());
    EQXException(const EQXException&) = default;
    /// Reports a failed assertion when references to the exception remain.
    ~EQXException() override;

    /// Replaces the facts, and `Message` with them. A constructor cannot reach an override: a descendant that composes
    /// its own text calls this from its own.
    virtual void SetupInformation(const std::string& msg, const std::string& raisorName,
                                  const std::string& raisorClassName, const std::string& routineName,
                                  TSeverityLevel severity, int helpCtx);

protected:
    void NoteClass();
};

/// A COM-style call failed. The text of the code follows `msg` without a separator.
class EHrException : public Implements<EQXException, IQXGetErrorCode> {
    QX_EXCEPTION(EHrException, EQXException);

public:
    EHrException(HRESULT errorCode, const IUnknown* raisor, const std::string& routineName, const std::string& msg = {},
                 int helpCtx = 0, RaiseSite raisedAt = RaiseSite::Here());

    int GetErrorCode() const override { return ErrorCode; }

    HRESULT ErrorCode;
};

/// A call of the system failed. The text of the code follows `msg` without a separator.
class EApiException : public Implements<EQXException, IQXGetErrorCode> {
    QX_EXCEPTION(EApiException, EQXException);

public:
    EApiException(LongWord errorCode, const IUnknown* raisor, const std::string& routineName,
                  const std::string& msg = {}, int helpCtx = 0, RaiseSite raisedAt = RaiseSite::Here());

    int GetErrorCode() const override { return static_cast<int>(ErrorCode); }

    LongWord ErrorCode;
};

/// A copy of what an exception tells, which outlives it.
class TQXExceptionInformation : public Implements<WithExceptionFacts<TQXInterfacedObject>, IQXAssignFromObj> {
    QX_CLASS(TQXExceptionInformation, TQXInterfacedObject);

public:
    /// Takes what any exception, or any object with `IQXExceptionInformation`, has to tell.
    void AssignFromObj(TObject* source) override;

protected:
    void Create(TObject* exceptObject, bool refLifeTime = false);
    void Create(bool refLifeTime, const std::string& message, const std::string& exceptionClassName,
                void* exceptAddress, const std::string& raisorName, const std::string& raisorClassName,
                const std::string& routineName, TSeverityLevel severity, int helpCtx);
};

/// The message alone, or a report with all the facts when `alwaysVerbose` or `QXVerboseExceptionMessages` says so.
std::string QXBuildExceptionMsg(const IQXExceptionInformation* exceptInfo, bool alwaysVerbose = false);

enum class TQXErrorAction { eaContinue, eaAskUser, eaAbort };
using enum TQXErrorAction;

inline constexpr EnumArray<eaAbort, ResourceString> CQXErrorActionNames{{RStrContinue, RStrAskUser, RStrAbort}};

/// Whether to go on after the exception. An empty question is "Continue Operation".
bool QXAskExceptionContinue(const Exception* error, TQXErrorAction errorAction, const std::string& question = {});

/// For a `catch` while a form loads: shows the exception, until the user asks to see no more of them.
void QXHandleExceptionDuringLoad();

/// Traces an exception and turns it into a failure code: its own when it has one, else `defaultResult`.
HRESULT HRHandleException(TObject* error, HRESULT defaultResult) noexcept;

/// The body of a COM-style method: answers what `body` answers, or `HRHandleException` of what it throws.
template <class Body>
HRESULT HRGuard(Body&& body, HRESULT defaultResult = E_UNEXPECTED) noexcept {
    try {
        return body();
    } catch (...) {
        return HRHandleException(ExceptObject(), defaultResult);
    }
}

}  // namespace qx
