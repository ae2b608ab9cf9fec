#pragma once

// Global memory: blocks that are handed around by handle. A failed call sets the last error.

#include <cstddef>

#include "platform/com/stream_interfaces.h"

namespace qx {

/// Its value fits in 32 bits.
using HGLOBAL = THandle;

inline constexpr LongWord GMEM_MOVEABLE = 0x0002;
inline constexpr LongWord GMEM_SHARE = 0x2000;

/// A zero-filled block of exactly `size` bytes, fewer than 2 GiB; 0 on failure. All flags give the same kind of block.
HGLOBAL GlobalAlloc(LongWord flags, std::size_t size);
/// The first byte; null for an empty block or an unknown handle.
void* GlobalLock(HGLOBAL handle);
/// Whether the block is still locked.
bool GlobalUnlock(HGLOBAL handle);
/// 0 for an unknown handle.
std::size_t GlobalSize(HGLOBAL handle);
/// 0, or the handle when it is unknown.
HGLOBAL GlobalFree(HGLOBAL handle);

/// Bytes in the block `handle`, or for 0 in a new one. The block keeps its handle, and always has the size of the
/// data; that size cannot change while the block is locked.
HRESULT CreateILockBytesOnHGlobal(HGLOBAL handle, bool deleteOnRelease, Ref<ILockBytes>& bytes);
/// E_INVALIDARG for bytes that `CreateILockBytesOnHGlobal` did not make.
HRESULT GetHGlobalFromILockBytes(ILockBytes* bytes, HGLOBAL& handle);

}  // namespace qx
