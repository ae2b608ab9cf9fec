#pragma once

// The checks around every internet call, the internet exception, and the table of HTTP status codes.

#include <span>
#include <string>
#include <string_view>

#include "foundation/errors/exceptions.h"
#include "foundation/open_array.h"

namespace qx {

inline constexpr ResourceString RStrApiFail = "A Win32 API function failed";
inline constexpr ResourceString RStrINetAPIErrorFmt = "Windows Internet API Error, Code Dez: %d, Code Hex: %x, %s";
inline constexpr ResourceString RStrHttpErrorFmt =
    "HTTP Error, Code Dez: %d, Code Hex: %x, Symbolic name: %s, Message: %s";
inline constexpr ResourceString RStrUnknownHttpCode = "Unknown Http status code";

/// A failed internet call or an unwanted HTTP status. `ErrorCode` is the internet error code, or E_FAIL for a text.
class EQXInetException : public Implements<EQXException, IQXGetErrorCode> {
    QX_EXCEPTION(EQXInetException, EQXException);

public:
    /// `raisor` may be an object, an interface or null.
    EQXInetException(const std::string& msg, const IUnknown* raisor, const std::string& routineName,
                     TSeverityLevel severity = svError, int helpCtx = 0, RaiseSite raisedAt = RaiseSite::Here());
    /// The message tells the code, its name and its text; for ERROR_INTERNET_EXTENDED_ERROR it is the server's reply.
    /// Positive codes have the severity `svInformation`.
    EQXInetException(int errorCode, const IUnknown* raisor, const std::string& routineName, int helpCtx = 0,
                     RaiseSite raisedAt = RaiseSite::Here());

    int GetErrorCode() const override { return ErrorCode; }

    int ErrorCode;
};

/// Answers `result` when it is not 0, and throws the last error otherwise. That error is read before anything else.
int INetCheck(int result, const IUnknown* raisor, std::string_view routineName, int helpCtx = 0);

/// Throws EQXInetException when the text holds CR, LF or NUL, which would end the header or command line it goes into
/// and start another. `name` says what the text is.
void QXCheckOneLine(std::string_view name, std::string_view text, const IUnknown* raisor, std::string_view routineName);

/// The text of an internet error code, as the exception has it.
std::string BuildErrorMessage(int errorCode);
/// The name of the constant of an internet error code; empty for codes that have none.
std::string_view QXInetErrorSymbolicName(int errorCode);

struct THttpStatusInfo {
    int Code;
    std::string_view SymbolicName;
    ResourceString Message;
};

extern const std::span<const THttpStatusInfo> CHttpStati;
inline constexpr THttpStatusInfo CUnknownHttpStatus{0, "", RStrUnknownHttpCode};
/// What a PUT may answer.
inline constexpr int CPutSuccessCodes[] = {200, 201, 204};

/// Always `svError`.
TSeverityLevel HTTPSeverity(int statusCode);
/// The row of the status code, or `CUnknownHttpStatus`.
const THttpStatusInfo& HttpStatusInfo(int statusCode);
/// Answers the status when it is one of the success codes; otherwise throws EQXInetException with its code's name and
/// text, `additionalText` on a line of its own, and the error code E_FAIL.
int HttpCheck(int statusCode, OpenArray<int> successCodes, std::string_view additionalText, const IUnknown* raisor,
              std::string_view routineName, int helpCtx = 0);

}  // namespace qx
