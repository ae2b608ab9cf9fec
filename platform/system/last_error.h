#pragma once

#include <string>

#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

// System error codes. Exceptions carry them, so they keep the numbers that they have on Windows.

namespace qx {

inline constexpr LongWord ERROR_SUCCESS = 0;
inline constexpr LongWord ERROR_FILE_NOT_FOUND = 2;
inline constexpr LongWord ERROR_PATH_NOT_FOUND = 3;
inline constexpr LongWord ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr LongWord ERROR_ACCESS_DENIED = 5;
inline constexpr LongWord ERROR_INVALID_HANDLE = 6;
inline constexpr LongWord ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr LongWord ERROR_INVALID_DATA = 13;
inline constexpr LongWord ERROR_WRITE_PROTECT = 19;
inline constexpr LongWord ERROR_GEN_FAILURE = 31;
inline constexpr LongWord ERROR_SHARING_VIOLATION = 32;
inline constexpr LongWord ERROR_NOT_SUPPORTED = 50;
inline constexpr LongWord ERROR_FILE_EXISTS = 80;
inline constexpr LongWord ERROR_INVALID_PARAMETER = 87;
inline constexpr LongWord ERROR_BROKEN_PIPE = 109;
inline constexpr LongWord ERROR_DISK_FULL = 112;
inline constexpr LongWord ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr LongWord ERROR_MOD_NOT_FOUND = 126;
inline constexpr LongWord ERROR_DIR_NOT_EMPTY = 145;
inline constexpr LongWord ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr LongWord ERROR_MORE_DATA = 234;
inline constexpr LongWord ERROR_NO_MORE_ITEMS = 259;
inline constexpr LongWord ERROR_IO_DEVICE = 1117;
inline constexpr LongWord ERROR_CANCELLED = 1223;
inline constexpr LongWord ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

/// The code of the last failure on this thread.
LongWord GetLastError();
void SetLastError(LongWord code);
/// Sets the code that comes closest to the C library's `errno`.
void SetLastErrorFromErrno();

/// The text for a system error code or an HRESULT; empty when there is none.
std::string SysErrorMessage(LongWord code);

/// A call of the system failed.
class EOSError : public Exception {
    QX_EXCEPTION(EOSError, Exception);

public:
    explicit EOSError(LongWord errorCode, RaiseSite raisedAt = RaiseSite::Here());

    LongWord ErrorCode;
};

/// Throws EOSError for `GetLastError`.
[[noreturn]] void RaiseLastOSError();

/// Writes one line to stderr.
void OutputDebugString(const std::string& line);

}  // namespace qx
