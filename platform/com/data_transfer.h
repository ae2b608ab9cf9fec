#pragma once

// The records with which OLE describes data that is handed over.

#include <variant>

#include "platform/com/global_memory.h"

namespace qx {

struct TDVTargetDevice;

/// A format, and how data in it is to be rendered and carried.
struct TFormatEtc {
    Word cfFormat = 0;
    TDVTargetDevice* ptd = nullptr;
    int dwAspect = 0;
    int lindex = 0;
    int tymed = 0;
};

/// What carries the data: by `tymed`, a handle, a stream or storage, or a file's name. Its pointers borrow.
struct TStgMedium {
    int tymed = 0;
    std::variant<THandle, IUnknown*, WideString> data;
    IUnknown* pUnkForRelease = nullptr;
};

/// The contents of a global memory block that carries a metafile picture.
struct METAFILEPICT {
    int mm = 0;
    int xExt = 0;
    int yExt = 0;
    /// A global memory block with the metafile's bytes.
    THandle hMF = 0;
};

inline bool DeleteMetaFile(THandle metafile) { return metafile != 0 && GlobalFree(metafile) == 0; }

}  // namespace qx
