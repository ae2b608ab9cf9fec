#include "foundation/errors/messages.h"

#include "platform/rtl/text/format.h"
#include "platform/system/last_error.h"

namespace qx {
namespace {

constexpr char kFieldDataType[] = "TQXFieldDataType";

constexpr ResourceString kInconsistentClassSize = "Inconsistent class Size: %s";
constexpr ResourceString kUnknownValue = "Unknown Value (%d) for \"%s\"";
constexpr ResourceString kUnsupportedValue = "Unsupported value (%d) for \"%s\"";
constexpr ResourceString kUnknownPropVal = "Unknown Value of Property \"%s\", value: %d";
constexpr ResourceString kIntfNotSupported = "%s doesn't support the Interface: %s";
constexpr ResourceString kNoOwnerClass = "No owner Component with class \"%s\" found";
constexpr ResourceString kOutOfRange = "%s out of range: %d. The Value must be in Interval [%d, %d]";
constexpr ResourceString kUnsupportedOperation = "Operation not supported, Ord(Operation): %d";
constexpr ResourceString kInvalidStateTransition = "Invalid State transition, Ord(OldState): %d, Ord(NewState): %d";
constexpr ResourceString kUnknownQuestion = "Unknown Ordinal Value for Boolean Question: %d";
constexpr ResourceString kMemoryTooSmall = "%s size too small (%d Bytes), must be at least %d Bytes";
constexpr ResourceString kPointerIsNil = "%s Pointer is nil";
constexpr ResourceString kNotInstalled = "The '%s' has not been installed on this System.";
constexpr ResourceString kDownloadFrom = "It can be downloaded from: %s.";
constexpr ResourceString kSystemErrorWas =
    "The System Error Message was:\r---------------------------------------------------\r%s";

}  // namespace

std::string MsgInconsistentClassSize(const std::string& className) { return Format(kInconsistentClassSize, className); }

std::string MsgUnsupportedFieldDataType(int dataType) { return MsgUnsupportedValue(kFieldDataType, dataType); }

std::string MsgUnknownFieldDataType(int dataType) { return MsgUnknownValue(kFieldDataType, dataType); }

std::string MsgUnknownValue(const std::string& name, std::int64_t value) { return Format(kUnknownValue, value, name); }

std::string MsgUnsupportedValue(const std::string& name, std::int64_t value) {
    return Format(kUnsupportedValue, value, name);
}

std::string MsgUnknownPropVal(const std::string& propName, int value) {
    return Format(kUnknownPropVal, propName, value);
}

std::string MsgIntfNotSupported(const std::string& name, const TGUID& iid) {
    return Format(kIntfNotSupported, name, GUIDToString(iid));
}

std::string MsgNoItemIntfPrefix(const std::string& itemName, const TGUID& iid) {
    return Format(RStrNoItemIntf, GUIDToString(iid), itemName) + ": ";
}

std::string MsgNoOwnerClass(const std::string& className) { return Format(kNoOwnerClass, className); }

std::string MsgOutOfRange(const std::string& name, std::int64_t value, std::int64_t min, std::int64_t max) {
    return Format(kOutOfRange, name, value, min, max);
}

std::string MsgUnsupportedOperation(int operation) { return Format(kUnsupportedOperation, operation); }

std::string MsgInvalidStateTransition(int oldState, int newState) {
    return Format(kInvalidStateTransition, oldState, newState);
}

std::string MsgUnknownQestionOrdinal(int questionId) { return Format(kUnknownQuestion, questionId); }

std::string MsgMemoryTooSmall(const std::string& name, std::int64_t size, std::int64_t requiredSize) {
    return Format(kMemoryTooSmall, name, size, requiredSize);
}

std::string MsgPointerIsNil(const std::string& name) { return Format(kPointerIsNil, name); }

std::string MsgModuleNotInstalled(const std::string& moduleName, const std::string& systemErrorText,
                                  const std::string& downloadLocation) {
    std::string text = Format(kNotInstalled, moduleName) + "\r\r";
    if (!downloadLocation.empty()) text += Format(kDownloadFrom, downloadLocation) + "\r\r";
    if (!systemErrorText.empty()) text += Format(kSystemErrorWas, systemErrorText);
    return text;
}

std::string HRErrorMsg(HRESULT result) {
    const std::string text = SysErrorMessage(static_cast<LongWord>(result));
    return text.empty() ? Format(RStrHResultErrorCode, result, result) : text;
}

}  // namespace qx
