/*
 * Declares the contracts for byte streams and for byte arrays addressed by offset, with the result
 * codes and flags that go with them. A stream keeps a position that Read, Write and Seek share,
 * whereas a byte array gets the offset with each call. Both describe themselves through a STATSTG.
 * Success or failure comes back as an HRESULT, and counts go to optional out parameters, which
 * SetOptionalOut fills.
 */
#pragma once

// COM's streams and byte arrays. Their methods never throw, and a pointer that receives a count may be null.

#include <cstdint>

#include "platform/rtl/object.h"
#include "platform/rtl/text/unicode.h"
#include "platform/rtl/types.h"
#include "platform/system/file_time.h"

namespace qx {

// Each of these codes has the top bit set, which marks an HRESULT as a failure.
inline constexpr HRESULT CO_E_NOT_SUPPORTED = MakeHResult(0x80004021);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHResult(0x80030001);
inline constexpr HRESULT STG_E_FILENOTFOUND = MakeHResult(0x80030002);
inline constexpr HRESULT STG_E_ACCESSDENIED = MakeHResult(0x80030005);
inline constexpr HRESULT STG_E_INVALIDPOINTER = MakeHResult(0x80030009);
inline constexpr HRESULT STG_E_WRITEFAULT = MakeHResult(0x8003001D);
inline constexpr HRESULT STG_E_READFAULT = MakeHResult(0x8003001E);
inline constexpr HRESULT STG_E_SHAREVIOLATION = MakeHResult(0x80030020);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = MakeHResult(0x80030050);
inline constexpr HRESULT STG_E_MEDIUMFULL = MakeHResult(0x80030070);
inline constexpr HRESULT STG_E_INVALIDHEADER = MakeHResult(0x800300FB);
inline constexpr HRESULT STG_E_INVALIDNAME = MakeHResult(0x800300FC);
inline constexpr HRESULT STG_E_REVERTED = MakeHResult(0x80030102);
inline constexpr HRESULT STG_E_CANTSAVE = MakeHResult(0x80030103);
inline constexpr HRESULT STG_E_DOCFILECORRUPT = MakeHResult(0x80030109);

// Access modes.
inline constexpr int STGM_READ = 0;
// Reading is 0 and so has no bit to test; a mode is read-only when neither STGM_WRITE nor
// STGM_READWRITE is set. STGM_READWRITE with STGM_CREATE is 0x1002.
inline constexpr int STGM_WRITE = 1;
inline constexpr int STGM_READWRITE = 2;
inline constexpr int STGM_SHARE_EXCLUSIVE = 0x10;
inline constexpr int STGM_CREATE = 0x1000;

// Kinds of element.
inline constexpr int STGTY_STORAGE = 1;
inline constexpr int STGTY_STREAM = 2;
inline constexpr int STGTY_LOCKBYTES = 3;

// Compound streams use these three as indexes into a table of base positions, so they must stay 0,
// 1 and 2.
inline constexpr int STREAM_SEEK_SET = 0;
inline constexpr int STREAM_SEEK_CUR = 1;
inline constexpr int STREAM_SEEK_END = 2;

inline constexpr int STATFLAG_DEFAULT = 0;
inline constexpr int STATFLAG_NONAME = 1;

inline constexpr int STGC_DEFAULT = 0;
inline constexpr int STGC_OVERWRITE = 1;
inline constexpr int STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE = 4;

/// A kind of region lock. The C library has taken its usual name, LOCK_WRITE.
inline constexpr int LOCKTYPE_WRITE = 1;

/// Describes a stream, a byte array or a storage.
struct STATSTG {
    /// Empty under STATFLAG_NONAME.
    WideString Name;
    int Type = 0;
    // In bytes; compound storages report 0, as only streams hold bytes.
    std::int64_t Size = 0;
    FILETIME ModificationTime;
    FILETIME CreationTime;
    FILETIME AccessTime;
    int Mode = 0;
    int LocksSupported = 0;
    TGUID ClassId;
};

struct ISequentialStream : virtual IUnknown {
    static constexpr TGUID IID = "{0C733A30-2A1C-11CE-ADE5-00AA0044773D}"_guid;

    // Compound streams answer S_OK at the end too, with fewer bytes or none, so a reader has to
    // look at the count.
    virtual HRESULT Read(void* buffer, LongWord count, LongWord* bytesRead) = 0;
    virtual HRESULT Write(const void* buffer, LongWord count, LongWord* bytesWritten) = 0;
};

struct IStream : virtual ISequentialStream {
    static constexpr TGUID IID = "{0000000C-0000-0000-C000-000000000046}"_guid;

    virtual HRESULT Seek(std::int64_t move, int origin, std::int64_t* newPosition) = 0;
    virtual HRESULT SetSize(std::int64_t newSize) = 0;
    /// `count` is taken as unsigned, so -1 copies everything.
    virtual HRESULT CopyTo(IStream* dest, std::int64_t count, std::int64_t* bytesRead, std::int64_t* bytesWritten) = 0;
    // On a compound stream this saves the whole document, not just the stream.
    virtual HRESULT Commit(int flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(std::int64_t offset, std::int64_t count, int lockType) = 0;
    virtual HRESULT UnlockRegion(std::int64_t offset, std::int64_t count, int lockType) = 0;
    virtual HRESULT Stat(STATSTG* stat, int flags) = 0;
    // The copy of a compound stream shares the bytes and starts at the same position, but then
    // moves on its own.
    virtual HRESULT Clone(Ref<IStream>& clone) = 0;
};

/// Bytes that are addressed by offset.
struct ILockBytes : virtual IUnknown {
    static constexpr TGUID IID = "{0000000A-0000-0000-C000-000000000046}"_guid;

    // Unlike a stream's, these counts are signed, and the global memory implementation refuses
    // negative ones.
    virtual HRESULT ReadAt(std::int64_t offset, void* buffer, int count, int* bytesRead) = 0;
    virtual HRESULT WriteAt(std::int64_t offset, const void* buffer, int count, int* bytesWritten) = 0;
    virtual HRESULT Flush() = 0;
    virtual HRESULT SetSize(std::int64_t newSize) = 0;
    virtual HRESULT LockRegion(std::int64_t offset, std::int64_t count, int lockType) = 0;
    virtual HRESULT UnlockRegion(std::int64_t offset, std::int64_t count, int lockType) = 0;
    virtual HRESULT Stat(STATSTG* stat, int flags) = 0;
};

/// Stores a result that the caller need not have asked for.
template <class T, class Value>
void SetOptionalOut(T* target, Value value) {
    // The cast may narrow, so the value must fit the target.
    if (target) *target = static_cast<T>(value);
}

}  // namespace qx
