#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "foundation/interfaced_object.h"
#include "platform/system/files.h"

namespace qx {

/// A snapshot of one entry of a folder, which threads may share. Times from a find record are in UTC.
class TQXFileEntry : public Implements<TQXInterfacedObject, IQXAssignFromIntf, IQXGetSetFileName, IQXFileEntry> {
    QX_CLASS(TQXFileEntry, TQXInterfacedObject);

public:
    std::string GetFileName() const override { return Snapshot().fileName; }
    void SetFileName(const std::string& value) override;
    std::string GetDisplayName() const override { return GetFileName(); }
    TFileAttributes GetAttributes() const override { return Snapshot().attributes; }
    TDateTime GetCreationTime() const override { return Snapshot().creationTime; }
    TDateTime GetLastAccessTime() const override { return Snapshot().lastAccessTime; }
    TDateTime GetLastWriteTime() const override { return Snapshot().lastWriteTime; }
    /// -1 when it is not known.
    std::int64_t GetSizeInBytes() const override { return Snapshot().sizeInBytes; }

    /// Copies an `IQXFileEntry`, and ignores anything else.
    void AssignFromIntf(IUnknown* source) override;

protected:
    void Create(const std::string& fileName, TFileAttributes attributes, std::int64_t sizeInBytes,
                TDateTime creationTime, TDateTime lastWriteTime, TDateTime lastAccessTime, bool refLifeTime = false);
    /// An empty file name takes that of the record.
    void Create(const WIN32_FIND_DATA& findData, const std::string& fileName, bool refLifeTime = false);
    /// Looks the file up; one that is missing has no attributes, times or size.
    void Create(const std::string& fileName, bool refLifeTime = false);

private:
    struct Values {
        std::string fileName;
        TFileAttributes attributes;
        std::int64_t sizeInBytes = -1;
        TDateTime creationTime;
        TDateTime lastWriteTime;
        TDateTime lastAccessTime;
    };

    Values Snapshot() const;

    mutable std::mutex mutex_;
    Values values_;
};

/// Throws EOSError when there is no such entry.
Ref<IQXFileEntry> QXFileSystemEntry(const std::string& fileName);
/// The name, time of change, size and attributes, as far as they are known; empty for null.
std::string QXFileEntryAsString(const IQXFileEntry* entry, std::string_view separator);

/// These two do not convert between UTC and local time, and throw EOSError outside the years 1601 to 9999.
TDateTime QXFileTimeToDateTime(FILETIME time);
FILETIME QXDateTimeToFileTime(TDateTime time);

std::int64_t QXFindDataFileSize(const WIN32_FIND_DATA& findData);
TFileAttributes QXDWordToFileAttributes(LongWord bits);
LongWord QXFileAttributesToDWORD(TFileAttributes attributes);

std::string QXIntWithThousandSep(std::int64_t value);
/// In Bytes, KB, MB or GB.
std::string QXFileSizeAsString(std::int64_t size);

}  // namespace qx
