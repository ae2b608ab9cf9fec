#pragma once

// Compound files: a tree of storages and streams in one file, or in an `ILockBytes`.
//
// An open document is held in memory. It is written out, when it has changed, by `Commit` of any of its elements and
// by the release of the last of them. A file is replaced in one step, and nobody else can open it meanwhile. One
// document is for one thread at a time.

#include <string>
#include <string_view>
#include <vector>

#include "platform/com/stream_interfaces.h"

namespace qx {

/// Names have 1 to 31 characters, none of them one of \ / : and !, and letter case does not tell them apart. An
/// element may be open several times; once it has been destroyed or replaced, it answers STG_E_REVERTED.
struct IStorage : virtual IUnknown {
    static constexpr TGUID IID = "{0000000B-0000-0000-C000-000000000046}"_guid;

    /// With STGM_CREATE these two replace an element of that name; without it they answer STG_E_FILEALREADYEXISTS.
    virtual HRESULT CreateStream(std::string_view name, int mode, Ref<IStream>& stream) = 0;
    virtual HRESULT CreateStorage(std::string_view name, int mode, Ref<IStorage>& storage) = 0;
    /// These three answer STG_E_FILENOTFOUND when there is no such element.
    virtual HRESULT OpenStream(std::string_view name, int mode, Ref<IStream>& stream) = 0;
    virtual HRESULT OpenStorage(std::string_view name, int mode, Ref<IStorage>& storage) = 0;
    virtual HRESULT DestroyElement(std::string_view name) = 0;

    /// The streams and storages directly in this one, ordered by name.
    virtual HRESULT EnumElements(std::vector<STATSTG>& elements) = 0;
    virtual HRESULT SetClass(const TGUID& classId) = 0;
    virtual HRESULT Commit(int flags) = 0;
    virtual HRESULT Stat(STATSTG* stat, int flags) = 0;
};

/// With STGM_CREATE an existing file is replaced.
HRESULT StgCreateDocfile(const std::string& fileName, int mode, Ref<IStorage>& storage);
/// STG_E_SHAREVIOLATION while the file is open elsewhere, STG_E_INVALIDHEADER when it is no compound file, and
/// STG_E_DOCFILECORRUPT when it is a damaged one.
HRESULT StgOpenStorage(const std::string& fileName, int mode, Ref<IStorage>& storage);
/// S_OK or S_FALSE by the file's signature, or a failure when it cannot be read.
HRESULT StgIsStorageFile(const std::string& fileName);

// The same on bytes, of which the document holds a reference.
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* bytes, int mode, Ref<IStorage>& storage);
HRESULT StgOpenStorageOnILockBytes(ILockBytes* bytes, int mode, Ref<IStorage>& storage);
HRESULT StgIsStorageILockBytes(ILockBytes* bytes);

}  // namespace qx
