#include "msi/msi_errors.h"

#include <algorithm>

#include "foundation/queries.h"
#include "foundation/system/environment.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/text/format.h"
#include "platform/system/last_error.h"

namespace qx {

namespace {

constexpr ResourceString RStrMsiAPIErrorFmt = "Installer API Error, Code Dez: %d, Code Hex: %x, %s";
constexpr ResourceString RStrMsiMessageFmt = "Message: %s";
constexpr ResourceString RStrMsiErrorRecord = ". Error Record: ";

std::string ErrorText(LongWord code, const std::string& errorRecord) {
    std::string text = QXModuleErrorMessage(CMsiModuleName, code);
    if (text.empty()) text = SysErrorMessage(code);
    return QXAppendWithSeparator(Format(RStrMsiAPIErrorFmt, code, code, Format(RStrMsiMessageFmt, text)),
                                 RStrMsiErrorRecord, errorRecord);
}

}  // namespace

EMsiError::EMsiError(LongWord errorCode, const IUnknown* raisor, const std::string& routineName, LongWord,
                     RaiseSite raisedAt)
    : EQXException(ErrorText(errorCode, New<TQXMsiRecord>(MsiGetLastErrorRecord(), raisor, false)->GetAsString()),
                   raisor, routineName, svError, 0, raisedAt),
      ErrorCode(errorCode) {}

EMsiError::EMsiError(LongWord errorCode, const std::string& errorRecord, const IUnknown* raisor,
                     const std::string& routineName, RaiseSite raisedAt)
    : EQXException(ErrorText(errorCode, errorRecord), raisor, routineName, svError, 0, raisedAt),
      ErrorCode(errorCode) {}

void MsiCheck(LongWord code, const IUnknown* raisor, std::string_view routineName, LongWord helpCtx) {
    if (code != 0)
        throw EMsiError(code, raisor, std::string(routineName), helpCtx, RaiseSite::Of(__builtin_return_address(0)));
}

void QXMsiRecordGetString(MSIHANDLE record, int field, const IUnknown* raisor, std::string& value,
                          std::string_view routineName) {
    if (record != 0) MsiCheck(MsiRecordGetStringA(record, field, value), raisor, routineName);
}

void TQXMsiRecord::Create(const IUnknown* owner, bool refLifeTime) {
    inherited::Create(refLifeTime);
    owner_ = owner;
}

void TQXMsiRecord::Create(const IUnknown* owner, MSICOLINFO columnInfo, bool refLifeTime) {
    Create(owner, refLifeTime);
    MsiCheck(MsiViewGetColumnInfo(QXHandleFromIntf(owner, "CreateFieldList"), columnInfo, handle_), owner,
             "CreateFieldList");
}

void TQXMsiRecord::Create(MSIHANDLE handle, const IUnknown* owner, bool refLifeTime) {
    handle_ = handle;
    Create(owner, refLifeTime);
}

void TQXMsiRecord::Destroy() {
    MsiCloseHandle(std::exchange(handle_, 0));
    inherited::Destroy();
}

int TQXMsiRecord::GetCount() { return std::max(MsiRecordGetFieldCount(handle_), 0); }

std::string TQXMsiRecord::GetString(int field, std::string_view routineName) const {
    std::string value;
    QXMsiRecordGetString(handle_, field, owner_, value, routineName);
    return value;
}

std::string TQXMsiRecord::GetAsString() {
    std::string text;
    for (int field = 0; field <= GetCount(); ++field)
        text = QXAppendWithSeparator(text, ", ", GetString(field, "GetAsString"));
    return text;
}

}  // namespace qx
