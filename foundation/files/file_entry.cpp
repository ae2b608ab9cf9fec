#include "foundation/files/file_entry.h"

#include <cmath>

#include "foundation/errors/checks.h"
#include "foundation/files/paths.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/format.h"
#include "platform/system/last_error.h"

namespace qx {
namespace {

constexpr ResourceString kModified = "Modified %s";
constexpr ResourceString kSize = "Size %s";
constexpr ResourceString kAttributes = "Attributes [%s]";
constexpr ResourceString kBytes = "%d Bytes";

constexpr std::pair<TFileAttribute, LongWord> kAttributeBits[] = {
    {faArchive, FILE_ATTRIBUTE_ARCHIVE},
    {faCompressed, FILE_ATTRIBUTE_COMPRESSED},
    {faDirectory, FILE_ATTRIBUTE_DIRECTORY},
    {faEncrypted, FILE_ATTRIBUTE_ENCRYPTED},
    {faHidden, FILE_ATTRIBUTE_HIDDEN},
    {faNormal, FILE_ATTRIBUTE_NORMAL},
    {faOffline, FILE_ATTRIBUTE_OFFLINE},
    {faReadOnly, FILE_ATTRIBUTE_READONLY},
    {faReparsePoint, FILE_ATTRIBUTE_REPARSE_POINT},
    {faSparse, FILE_ATTRIBUTE_SPARSE_FILE},
    {faSystem, FILE_ATTRIBUTE_SYSTEM},
    {faTemporary, FILE_ATTRIBUTE_TEMPORARY},
};

constexpr std::int64_t kTicksPerMilliSecond = 10'000;
/// The first days of the years 1601 and 10000.
constexpr double kFirstDay = -109'205;
constexpr double kEndDay = 2'958'466;

void CheckDay(double day) {
    if (day >= kFirstDay && day < kEndDay) return;
    SetLastError(ERROR_INVALID_PARAMETER);
    QXRaiseLastError();
}

}  // namespace

void TQXFileEntry::Create(const std::string& fileName, TFileAttributes attributes, std::int64_t sizeInBytes,
                          TDateTime creationTime, TDateTime lastWriteTime, TDateTime lastAccessTime, bool refLifeTime) {
    inherited::Create(refLifeTime);
    values_ = {fileName, attributes, sizeInBytes, creationTime, lastWriteTime, lastAccessTime};
}

void TQXFileEntry::Create(const WIN32_FIND_DATA& findData, const std::string& fileName, bool refLifeTime) {
    Create(fileName.empty() ? findData.cFileName : fileName, QXDWordToFileAttributes(findData.dwFileAttributes),
           QXFindDataFileSize(findData), QXFileTimeToDateTime(findData.ftCreationTime),
           QXFileTimeToDateTime(findData.ftLastWriteTime), QXFileTimeToDateTime(findData.ftLastAccessTime),
           refLifeTime);
}

void TQXFileEntry::Create(const std::string& fileName, bool refLifeTime) {
    if (const auto found = FindFirstFile(fileName)) return Create(*found, fileName, refLifeTime);
    Create(fileName, {}, -1, {}, {}, {}, refLifeTime);
}

TQXFileEntry::Values TQXFileEntry::Snapshot() const {
    const std::lock_guard lock(mutex_);
    return values_;
}

void TQXFileEntry::SetFileName(const std::string& value) {
    const std::lock_guard lock(mutex_);
    values_.fileName = value;
}

void TQXFileEntry::AssignFromIntf(IUnknown* source) {
    const auto other = Query<IQXFileEntry>(source);
    if (!other) return;
    // Read before locking, so that two entries may copy each other at once.
    Values values{other->GetFileName(),     other->GetAttributes(),    other->GetSizeInBytes(),
                  other->GetCreationTime(), other->GetLastWriteTime(), other->GetLastAccessTime()};
    const std::lock_guard lock(mutex_);
    values_ = std::move(values);
}

Ref<IQXFileEntry> QXFileSystemEntry(const std::string& fileName) {
    const auto found = FindFirstFile(fileName);
    if (!found) QXRaiseLastError();
    return NewRef<TQXFileEntry>(*found, fileName);
}

std::string QXFileEntryAsString(const IQXFileEntry* entry, std::string_view separator) {
    if (!entry) return {};
    std::string names;
    for (const auto attribute : {faCompressed, faHidden, faReadOnly, faSystem, faArchive, faEncrypted}) {
        if (!entry->GetAttributes().Contains(attribute)) continue;
        names = QXAppendWithSeparator(names, separator, CQXFileAttributeNames[attribute]);
    }
    const TDateTime written = entry->GetLastWriteTime();
    const std::int64_t size = entry->GetSizeInBytes();
    return QXSeparatedStrings(
        {QXExtractUNCFileName(entry->GetFileName()), written > 0 ? Format(kModified, DateTimeToStr(written)) : "",
         size >= 0 ? Format(kSize, QXFileSizeAsString(size)) : "", names.empty() ? "" : Format(kAttributes, names)},
        separator);
}

TDateTime QXFileTimeToDateTime(FILETIME time) {
    const std::int64_t milliSeconds = time.Ticks / kTicksPerMilliSecond;
    const double day = time.Ticks < 0 ? kFirstDay - 1 : kFirstDay + static_cast<double>(milliSeconds / MSecsPerDay);
    CheckDay(day);
    return ComposeDateTime(TDateTime(day), TDateTime(static_cast<double>(milliSeconds % MSecsPerDay) / MSecsPerDay));
}

FILETIME QXDateTimeToFileTime(TDateTime time) {
    const double day = std::trunc(time);
    CheckDay(day);
    return {(Round(day - kFirstDay) * MSecsPerDay + Round(std::abs(time - day) * MSecsPerDay)) * kTicksPerMilliSecond};
}

std::int64_t QXFindDataFileSize(const WIN32_FIND_DATA& findData) {
    return static_cast<std::int64_t>(std::uint64_t{findData.nFileSizeHigh} << 32 | findData.nFileSizeLow);
}

TFileAttributes QXDWordToFileAttributes(LongWord bits) {
    TFileAttributes attributes;
    for (const auto& [attribute, bit] : kAttributeBits) attributes.Put(attribute, (bits & bit) != 0);
    return attributes;
}

LongWord QXFileAttributesToDWORD(TFileAttributes attributes) {
    LongWord bits = 0;
    for (const auto& [attribute, bit] : kAttributeBits) bits |= attributes.Contains(attribute) ? bit : 0;
    return bits;
}

std::string QXIntWithThousandSep(std::int64_t value) {
    // Grouped here, since a floating-point format would lose the last digits of a large value.
    std::string text = std::to_string(value);
    for (auto place = std::ssize(text) - 3; place > (value < 0 ? 1 : 0); place -= 3) {
        text.insert(static_cast<std::size_t>(place), FormatSettings().ThousandSeparator);
    }
    return text;
}

std::string QXFileSizeAsString(std::int64_t size) {
    constexpr std::int64_t kKilo = 1 << 10;
    constexpr std::int64_t kMega = 1 << 20;
    constexpr std::int64_t kGiga = 1 << 30;
    if (size < kKilo) return Format(kBytes, size);
    if (size < kMega) return Format("%d KB", size / kKilo);
    return size < kGiga ? Format("%f MB", static_cast<double>(size) / kMega)
                        : Format("%f GB", static_cast<double>(size) / kGiga);
}

}  // namespace qx
