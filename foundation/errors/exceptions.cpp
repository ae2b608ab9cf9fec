#include "foundation/errors/exceptions.h"

#include "foundation/errors/hooks.h"
#include "foundation/errors/trace.h"
#include "foundation/queries.h"
#include "foundation/text/words.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"
#include "platform/system/module.h"

namespace qx {
namespace {

constexpr ResourceString kNoInformation = "No exception information assgined";
constexpr ResourceString kInApplication = "Exeption in Application";
constexpr ResourceString kSuppressQuestion = "\rSuppress Further Messages ?\r";

constinit bool gSuppressLoadErrorMessages = false;

ExceptionFacts FactsOf(const IQXExceptionInformation& info) {
    return {info.GetMessage(),         info.GetExceptionClassName(), info.GetExceptAddress(), info.GetRaisorName(),
            info.GetRaisorClassName(), info.GetRoutineName(),        info.GetSeverityLevel(), info.GetHelpCtx()};
}

std::string OrUnknown(const std::string& text) { return text.empty() ? RStrUnknown.str() : text; }

std::string Report(const ExceptionFacts& facts, const std::string& application, const std::string& severity) {
    const auto line = [](ResourceString label, const std::string& value) { return Format("%s: %s\r\n", label, value); };
    const auto address = reinterpret_cast<std::uintptr_t>(facts.exceptAddress);
    return line(kInApplication, application) + sLineBreak +
           line(RStrExceptionClass, OrUnknown(facts.exceptionClassName)) + line(RStrSeverityLevel, severity) +
           line(RStrObjectName, facts.raisorName) + line(RStrObjectClass, OrUnknown(facts.raisorClassName)) +
           line(RStrRoutineName, OrUnknown(facts.routineName)) +
           line(RStrExceptAddr, Format("$%x (%d)", address, address)) +
           Format("\r\n%s:\r\n---------------\r\n%s\r\n\r\n", RStrMessage, facts.message);
}

std::string Report(const ExceptionFacts& facts) {
    return Report(facts, AnsiUpperCase(QXLastWord(ExecutableFileName(), "/")), CSeverityNames[facts.severity]);
}

bool IsVerbose() { return QXVerboseExceptionMessages && QXVerboseExceptionMessages(); }

}  // namespace

EQXException::EQXException(const std::string& msg, const IUnknown* raisor, const std::string& routineName,
                           TSeverityLevel severity, int helpCtx, RaiseSite raisedAt)
    : WithExceptionFacts(msg, helpCtx, raisedAt) {
    EQXException::SetupInformation(msg, QXObjName(raisor), QXObjClassName(raisor), routineName, severity, helpCtx);
}

EQXException::~EQXException() {
    if (GetRefCount() == 0) return;
    TryReport([this] {
        AssertionFailed(Format(RStrRefCountFmt, facts_.exceptionClassName, static_cast<const void*>(this),
                               QXObjName(this), GetRefCount()));
    });
}

void EQXException::SetupInformation(const std::string& msg, const std::string& raisorName,
                                    const std::string& raisorClassName, const std::string& routineName,
                                    TSeverityLevel severity, int helpCtx) {
    facts_ = {msg, ClassName(), nullptr, raisorName, raisorClassName, routineName, severity, helpCtx};
    Message = msg;
    HelpContext = helpCtx;
    NoteClass();
}

void EQXException::NoteClass() {
    facts_.exceptionClassName = ClassName();
    if (IsVerbose()) Message = Report(facts_);
}

EHrException::EHrException(HRESULT errorCode, const IUnknown* raisor, const std::string& routineName,
                           const std::string& msg, int helpCtx, RaiseSite raisedAt)
    : Implements(msg + HRErrorMsg(errorCode), raisor, routineName, CHRSeverity[Failed(errorCode)], helpCtx, raisedAt),
      ErrorCode(errorCode) {}

EApiException::EApiException(LongWord errorCode, const IUnknown* raisor, const std::string& routineName,
                             const std::string& msg, int helpCtx, RaiseSite raisedAt)
    : Implements(msg + HRErrorMsg(MakeHResult(errorCode)), raisor, routineName, svError, helpCtx, raisedAt),
      ErrorCode(errorCode) {}

void TQXExceptionInformation::Create(TObject* exceptObject, bool refLifeTime) {
    inherited::Create(refLifeTime);
    facts_.message = kNoInformation.str();
    facts_.exceptAddress = const_cast<void*>(ExceptAddr());
    AssignFromObj(exceptObject);
}

void TQXExceptionInformation::Create(bool refLifeTime, const std::string& message,
                                     const std::string& exceptionClassName, void* exceptAddress,
                                     const std::string& raisorName, const std::string& raisorClassName,
                                     const std::string& routineName, TSeverityLevel severity, int helpCtx) {
    inherited::Create(refLifeTime);
    facts_ = {message, exceptionClassName, exceptAddress, raisorName, raisorClassName, routineName, severity, helpCtx};
}

void TQXExceptionInformation::AssignFromObj(TObject* source) {
    if (const auto info = Query<IQXExceptionInformation>(source)) {
        void* ownAddress = facts_.exceptAddress;
        facts_ = FactsOf(*info);
        if (!facts_.exceptAddress) facts_.exceptAddress = ownAddress;
    } else if (const auto* error = As<Exception>(source)) {
        facts_.message = error->Message;
        facts_.exceptionClassName = error->ClassName();
        facts_.helpCtx = error->HelpContext;
    }
}

std::string QXBuildExceptionMsg(const IQXExceptionInformation* exceptInfo, bool alwaysVerbose) {
    if (!alwaysVerbose && !IsVerbose()) return exceptInfo ? exceptInfo->GetMessage() : RStrExceptInfoNil.str();
    if (exceptInfo) return Report(FactsOf(*exceptInfo));
    return Report({.message = RStrExceptInfoNil, .raisorName = RStrUnknown}, RStrUnknown, RStrUnknown);
}

bool QXAskExceptionContinue(const Exception* error, TQXErrorAction errorAction, const std::string& question) {
    if (!error) return false;
    if (errorAction != eaAskUser) return errorAction == eaContinue;
    const std::string text = Format("%s\r\r%s ?", error->Message, question.empty() ? RStrContinue.str() : question);
    return QXMessageBox(text, svWarning, MB_YESNO) == IDYES;
}

void QXHandleExceptionDuringLoad() {
    const Exception* error = ExceptObject();
    if (!error || gSuppressLoadErrorMessages) return;
    const int answer = QXMessageBox(error->Message + kSuppressQuestion.str(), svWarning, MB_YESNO | MB_ICONWARNING);
    gSuppressLoadErrorMessages = answer == IDYES;
}

HRESULT HRHandleException(TObject* error, HRESULT defaultResult) noexcept {
    try {
        QXTraceException(error, true);
        const auto coded = Query<IQXGetErrorCode>(error);
        const HRESULT code = coded ? coded->GetErrorCode() : S_OK;
        if (Failed(code)) return code;
        if (code != S_OK && As<EApiException>(error)) return HResultFromWin32(static_cast<LongWord>(code));
        return defaultResult;
    } catch (...) {
        return defaultResult;
    }
}

}  // namespace qx
