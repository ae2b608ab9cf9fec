#pragma once

// Checked transfers and copies. A failed call throws EHrException, a short one EQXException; both name `callerName`.
// A null stream or lock bytes makes each of them do nothing.

#include <string>
#include <string_view>

#include "foundation/vocabulary.h"
#include "platform/com/stream_interfaces.h"
#include "platform/rtl/stream.h"

namespace qx {

/// What an `IStream` answers. A short transfer is a failure only when the caller cannot see its count.
constexpr HRESULT QXIStreamReadResult(const LongWord* count, bool allDone) {
    return allDone ? S_OK : count ? S_FALSE : E_FAIL;
}
constexpr HRESULT QXIStreamWriteResult(const LongWord* count, bool allDone) {
    return allDone ? S_OK : count ? S_FALSE : STG_E_CANTSAVE;
}

std::int64_t QXLockByteSize(ILockBytes* lockBytes);
std::int64_t QXStreamSize(IStream* stream);

void QXLockByteSafeReadAt(ILockBytes* lockBytes, std::int64_t offset, void* buffer, int count,
                          std::string_view callerName = {});
void QXLockByteSafeWriteAt(ILockBytes* lockBytes, std::int64_t offset, const void* buffer, int count,
                           std::string_view callerName = {});
void QXSafeStreamRead(IStream* stream, void* buffer, LongWord count, std::string_view callerName = {});
void QXSafeStreamWrite(IStream* stream, const void* buffer, LongWord count, std::string_view callerName = {});

/// The bytes from `startPos`, or for a negative one from the position, up to the size that `Stat` reports. The position
/// is put back where the stream can do that.
std::string QXIStreamContentAsString(IStream* stream, std::int64_t startPos, std::string_view callerName = {});

/// From the source's position to its end. Answers the number of bytes.
std::int64_t QXCopyStream(TStream* source, TStream* dest, int chunkSize);
/// Replaces the contents of `dest`, by no more than `maxBytes` when that is positive.
void QXCopyLockBytes(ILockBytes* source, ILockBytes* dest, int maxBytes, bool strictCheck);

/// From the source's position to its end, in chunks that aim at two reports a second. False when it was cancelled.
bool QXCopyIStream(IStream* source, IStream* dest, const TProgressCallbackProc& onProgress = {},
                   std::string_view callerName = {});
/// The same in chunks of one size.
bool QXCopyIStream2(IStream* source, IStream* dest, LongWord chunkSize, const TProgressCallbackProc& onProgress = {},
                    std::string_view callerName = {});

}  // namespace qx
