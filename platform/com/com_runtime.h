#pragma once

#include <cstddef>
#include <memory>

#include "platform/rtl/hresult.h"
#include "platform/rtl/types.h"

namespace qx {

inline constexpr HRESULT CO_E_CLASSSTRING = MakeHResult(0x800401F3);
inline constexpr HRESULT DISP_E_BADINDEX = MakeHResult(0x8002000B);
inline constexpr HRESULT RPC_E_CHANGED_MODE = MakeHResult(0x80010106);

inline constexpr LongWord COINIT_MULTITHREADED = 0;
inline constexpr LongWord COINIT_APARTMENTTHREADED = 2;

// Where a class may run. All classes of the class table run in the process.
inline constexpr LongWord CLSCTX_INPROC_SERVER = 1;

/// Counts for this thread: S_OK the first time, then S_FALSE, or RPC_E_CHANGED_MODE for another threading model.
HRESULT CoInitializeEx(LongWord flags);
/// Undoes one `CoInitializeEx` that succeeded.
void CoUninitialize();

/// Memory that one side of an interface allocates and the other frees. Null when there is not enough.
void* CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(void* memory);

struct TaskMemDeleter {
    void operator()(void* memory) const { CoTaskMemFree(memory); }
};

/// Owns an array in task memory.
template <class T>
using TaskMem = std::unique_ptr<T[], TaskMemDeleter>;

}  // namespace qx
