/*
 * Counts COM initialisations per thread, where the first fixes the threading model until the count
 * is back at 0, and wraps malloc and free as task memory.
 */
#include "platform/com/com_runtime.h"

#include <cstdlib>

namespace qx {
namespace {

constinit thread_local int initializations = 0;
constinit thread_local LongWord threadingModel = COINIT_MULTITHREADED;

}  // namespace

HRESULT CoInitializeEx(LongWord flags) {
    // Other flag bits are ignored: 6 gives 2, the apartment model.
    const LongWord model = flags & COINIT_APARTMENTTHREADED;
    if (initializations > 0 && model != threadingModel) return RPC_E_CHANGED_MODE;
    threadingModel = model;
    return ++initializations == 1 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (initializations > 0) --initializations;
}

void* CoTaskMemAlloc(std::size_t size) { return std::malloc(size); }

void CoTaskMemFree(void* memory) { std::free(memory); }

}  // namespace qx
