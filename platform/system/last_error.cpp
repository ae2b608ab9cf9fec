#include "platform/system/last_error.h"

#include <cerrno>
#include <cstdio>

#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr ResourceString kSystemError = "System Error. Code: %u. %s";
constexpr ResourceString kUnknownError = "A call to the operating system failed";

struct SystemMessage {
    LongWord code;
    ResourceString text;
};

constexpr SystemMessage kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully"},
    {ERROR_FILE_NOT_FOUND, "The file was not found"},
    {ERROR_PATH_NOT_FOUND, "The path was not found"},
    {ERROR_TOO_MANY_OPEN_FILES, "Too many files are open"},
    {ERROR_ACCESS_DENIED, "Access is denied"},
    {ERROR_INVALID_HANDLE, "The handle is invalid"},
    {ERROR_NOT_ENOUGH_MEMORY, "There is not enough memory"},
    {ERROR_INVALID_DATA, "The data is invalid"},
    {ERROR_WRITE_PROTECT, "The medium is write protected"},
    {ERROR_GEN_FAILURE, "The system reported a general failure"},
    {ERROR_SHARING_VIOLATION, "The file is in use by another process"},
    {ERROR_NOT_SUPPORTED, "The request is not supported"},
    {ERROR_FILE_EXISTS, "The file exists"},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect"},
    {ERROR_BROKEN_PIPE, "The pipe has been closed"},
    {ERROR_DISK_FULL, "The disk is full"},
    {ERROR_INSUFFICIENT_BUFFER, "The buffer is too small"},
    {ERROR_MOD_NOT_FOUND, "The module was not found"},
    {ERROR_DIR_NOT_EMPTY, "The folder is not empty"},
    {ERROR_FILENAME_EXCED_RANGE, "The file name is too long"},
    {ERROR_MORE_DATA, "More data is available"},
    {ERROR_NO_MORE_ITEMS, "No more data is available"},
    {ERROR_IO_DEVICE, "The device reported an input or output error"},
    {ERROR_CANCELLED, "The operation was canceled by the user"},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "The resource was not found"},
    {0x80004001, "Not implemented"},
    {0x80004002, "No such interface supported"},
    {0x80004003, "Invalid pointer"},
    {0x80004004, "Operation aborted"},
    {0x80004005, "Unspecified error"},
    {0x80004021, "The operation is not supported"},
    {0x8000FFFF, "Unexpected failure"},
    {0x80010106, "The threading model of the thread cannot be changed"},
    {0x80020004, "Parameter not found"},
    {0x80020006, "Unknown name"},
    {0x80020009, "An exception occurred"},
    {0x8002000B, "Invalid index"},
    {0x80030001, "The storage cannot perform this operation"},
    {0x80030002, "The file or storage element was not found"},
    {0x80030003, "The path of the storage was not found"},
    {0x80030005, "Access to the storage is denied"},
    {0x80030008, "There is not enough memory for the storage"},
    {0x80030009, "Invalid pointer in a storage operation"},
    {0x80030019, "The position in the stream is invalid"},
    {0x8003001D, "The storage could not be written"},
    {0x8003001E, "The storage could not be read"},
    {0x80030020, "The storage is in use"},
    {0x80030021, "The storage is locked"},
    {0x80030050, "The file or storage element already exists"},
    {0x80030057, "Invalid parameter in a storage operation"},
    {0x80030070, "The medium of the storage is full"},
    {0x800300FB, "The file is not a compound file"},
    {0x800300FC, "The name of the storage element is invalid"},
    {0x800300FF, "Invalid flag in a storage operation"},
    {0x80030102, "The storage element is no longer valid"},
    {0x80030103, "The data could not be saved"},
    {0x80030109, "The compound file is damaged"},
    {0x80040154, "Class not registered"},
    {0x800401F3, "Invalid class string"},
    {0x80040200, "There is no such connection"},
    {0x80040202, "The sink cannot be connected"},
    {0x8007000E, "There is not enough memory"},
    {0x80090001, "The cryptographic provider is invalid"},
    {0x80090002, "The hash is invalid"},
    {0x80090003, "The key is invalid"},
    {0x80090004, "The length is invalid"},
    {0x80090008, "The algorithm is not supported"},
    {0x80090009, "The flags are invalid"},
    {0x8009000A, "The type of the parameter is invalid"},
    {0x80090017, "There is no cryptographic provider of that type"},
    {0x80090019, "There is no cryptographic provider of that name"},
};

constexpr std::pair<int, LongWord> kErrnoCodes[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EROFS, ERROR_WRITE_PROTECT},
    {EBUSY, ERROR_SHARING_VIOLATION},
    {ENOTSUP, ERROR_NOT_SUPPORTED},
    {EEXIST, ERROR_FILE_EXISTS},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EPIPE, ERROR_BROKEN_PIPE},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {EIO, ERROR_IO_DEVICE},
};

constinit thread_local LongWord lastError = ERROR_SUCCESS;

}  // namespace

LongWord GetLastError() { return lastError; }

void SetLastError(LongWord code) { lastError = code; }

void SetLastErrorFromErrno() {
    lastError = ERROR_GEN_FAILURE;
    for (const auto& [number, code] : kErrnoCodes) {
        if (number == errno) lastError = code;
    }
}

std::string SysErrorMessage(LongWord code) {
    for (const auto& message : kMessages) {
        if (message.code == code) return message.text;
    }
    const bool wrapsSystemCode = code >> 16 == 0x8007 && (code & 0xFFFF) != 0;
    return wrapsSystemCode ? SysErrorMessage(code & 0xFFFF) : "";
}

EOSError::EOSError(LongWord errorCode, RaiseSite raisedAt)
    : Exception(errorCode == ERROR_SUCCESS ? kUnknownError.str()
                                           : Format(kSystemError, errorCode, SysErrorMessage(errorCode)),
                0, raisedAt),
      ErrorCode(errorCode) {}

void RaiseLastOSError() { throw EOSError(lastError, RaiseSite::Of(__builtin_return_address(0))); }

void OutputDebugString(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace qx
