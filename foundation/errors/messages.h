#pragma once

#include <string>

#include "foundation/vocabulary.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/guid.h"
#include "platform/rtl/text/resource_string.h"

// The texts that all libraries share, and the builders of their error messages.

namespace qx {

inline constexpr ResourceString RStrUnknown = "?";
inline constexpr ResourceString RStrMessage = "Message";
inline constexpr ResourceString RStrError = "Error";
inline constexpr ResourceString RStrInformation = "Information";
inline constexpr ResourceString RStrWarning = "Warning";
inline constexpr ResourceString RStrConfirm = "Confirm";
inline constexpr ResourceString RStrAboutCaptionFmt = "About %s";
inline constexpr ResourceString RStrPassword = "Password";
inline constexpr ResourceString RStrUsername = "Username";
inline constexpr ResourceString RStrYes = "Yes";
inline constexpr ResourceString RStrNo = "No";
inline constexpr ResourceString RStrTrue = "True";
inline constexpr ResourceString RStrFalse = "False";
inline constexpr ResourceString RStrOperationCanceled = "Operation canceled";
inline constexpr ResourceString RStrOperationError = "Operation Error";
inline constexpr ResourceString RStrWriteErrorFmt = "Write Error, bytes to write %d, bytes that have been written %d";
inline constexpr ResourceString RStrReadErrorFmt = "Read Error, bytes to read %d, bytes that have been read %d";
inline constexpr ResourceString RStrContinue = "Continue Operation";
inline constexpr ResourceString RStrAskUser = "Ask User";
inline constexpr ResourceString RStrAbort = "Abort Operation";
inline constexpr ResourceString RStrExceptInfoNil = "The Exception Information Object was nil";
inline constexpr ResourceString RStrExceptionClass = "Exception Class";
inline constexpr ResourceString RStrSeverityLevel = "Severity Level";
inline constexpr ResourceString RStrObjectName = "Object Name";
inline constexpr ResourceString RStrObjectClass = "Object Class";
inline constexpr ResourceString RStrRoutineName = "Routine Name";
inline constexpr ResourceString RStrExceptAddr = "Exception Address";
inline constexpr ResourceString RStrUnknownError = "Unknown Error";
inline constexpr ResourceString RStrFileNotExists = "File \"%s\" doesn't exist";
inline constexpr ResourceString RStrFileReadonlyFmt =
    "The file \"%s\" is readonly and can only be opened in read only mode";
inline constexpr ResourceString RStrValueBoundsHint = "The value must be between %d and %d";

inline constexpr EnumArray<svError, ResourceString> CSeverityNames{
    {RStrInformation, RStrConfirm, RStrWarning, RStrError}};

std::string MsgInconsistentClassSize(const std::string& className);
std::string MsgUnsupportedFieldDataType(int dataType);
std::string MsgUnknownFieldDataType(int dataType);
std::string MsgUnknownValue(const std::string& name, std::int64_t value);
std::string MsgUnsupportedValue(const std::string& name, std::int64_t value);
std::string MsgUnknownPropVal(const std::string& propName, int value);
std::string MsgIntfNotSupported(const std::string& name, const TGUID& iid);
/// Ends with ": ", for the text of an HRESULT to follow.
std::string MsgNoItemIntfPrefix(const std::string& itemName, const TGUID& iid);
std::string MsgNoOwnerClass(const std::string& className);
std::string MsgOutOfRange(const std::string& name, std::int64_t value, std::int64_t min, std::int64_t max);
std::string MsgUnsupportedOperation(int operation);
std::string MsgInvalidStateTransition(int oldState, int newState);
std::string MsgUnknownQestionOrdinal(int questionId);
std::string MsgMemoryTooSmall(const std::string& name, std::int64_t size, std::int64_t requiredSize);
std::string MsgPointerIsNil(const std::string& name);
/// The last two may be empty.
std::string MsgModuleNotInstalled(const std::string& moduleName, const std::string& systemErrorText,
                                  const std::string& downloadLocation);

/// The system's text for the code, or the code in figures when it has none.
std::string HRErrorMsg(HRESULT result);

}  // namespace qx
