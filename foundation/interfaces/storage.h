/*
 * Declares the contracts for keeping texts and typed values: string lists, named values, binary
 * blocks and a tree of keys. The typed storage extends the string storage, so whoever holds the
 * first can also read and write plain texts. A key directory is a separate contract that selects
 * the current key, and it fills string lists supplied by the caller. Objects that load or store
 * themselves are handed a value storage and work by value name.
 */
#pragma once

// Capability interfaces: string lists and value storages.

#include <string>

#include "foundation/vocabulary.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/object.h"
#include "platform/rtl/variant.h"

namespace qx {

/// A list of texts counted from 0. `Find` and `IndexOfNearest` need a sorted one.
struct IQXStrings : virtual IUnknown {
    static constexpr TGUID IID = "{FA99E2AC-F393-417A-AA19-5C9501B200B5}"_guid;
    // Opens a run of changes that `EndUpdate` closes; keep the two paired, also when a change in
    // between throws.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual std::string Get(int index) const = 0;
    virtual bool GetSorted() const = 0;
    virtual void Put(int index, const std::string& text) = 0;
    virtual void SetSorted(bool value) = 0;
    virtual void Clear() = 0;
    virtual int GetCount() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual int Add(const std::string& text) = 0;
    virtual void Delete(int index) = 0;
    virtual int IndexOf(const std::string& text) const = 0;
    virtual int IndexOfNearest(const std::string& text) const = 0;
    // The result tells whether the text was found, and the position comes back through `index`.
    virtual bool Find(const std::string& text, int& index) const = 0;
    virtual std::string GetTextStr() const = 0;
};

struct IQXStringStorage : virtual IUnknown {
    static constexpr TGUID IID = "{6C1E6792-ED8D-4C16-A49E-12CB62F61E7E}"_guid;
    // The caller supplies the answer for a missing value, so a stored text equal to the default
    // looks the same as no text at all. Pass a default that cannot occur when the difference
    // matters.
    virtual std::string ReadString(const std::string& valueName, const std::string& defaultValue) = 0;
    virtual void WriteString(const std::string& valueName, const std::string& value) = 0;
};

/// Typed values, kept as texts. A read answers the default when the value is absent or does not convert.
struct IQXValueStorage : virtual IQXStringStorage {
    static constexpr TGUID IID = "{5B79A555-D8BA-4062-B84E-A08AD279194B}"_guid;
    // With the text "12" stored and a default of 5 this answers 12; with "abc" stored it answers
    // 5, and no error is raised.
    virtual int ReadInteger(const std::string& valueName, int defaultValue) = 0;
    virtual std::int64_t ReadInt64(const std::string& valueName, std::int64_t defaultValue) = 0;
    virtual bool ReadBoolean(const std::string& valueName, bool defaultValue) = 0;
    virtual TDateTime ReadDateTime(const std::string& valueName, TDateTime defaultValue) = 0;
    virtual double ReadDouble(const std::string& valueName, double defaultValue) = 0;
    virtual OleVariant ReadVariant(const std::string& valueName, const OleVariant& defaultValue) = 0;
    virtual void WriteInteger(const std::string& valueName, int value) = 0;
    virtual void WriteInt64(const std::string& valueName, std::int64_t value) = 0;
    virtual void WriteBoolean(const std::string& valueName, bool value) = 0;
    virtual void WriteDateTime(const std::string& valueName, TDateTime value) = 0;
    virtual void WriteDouble(const std::string& valueName, double value) = 0;
    virtual void WriteVariant(const std::string& valueName, const OleVariant& value) = 0;
};

/// `ReadBinary` answers the number of bytes read, or the stored size when `bufferSize` is 0.
struct IQXBinaryStorage : virtual IUnknown {
    static constexpr TGUID IID = "{EF4C4B29-EFEA-4E2D-B483-7EA3DAA608FA}"_guid;
    // To read a value of unknown length, call once with a `bufferSize` of 0, allocate the size
    // answered, and call again.
    virtual int ReadBinary(const std::string& valueName, void* buffer, int bufferSize, bool zeroFill) = 0;
    virtual void WriteBinary(const std::string& valueName, const void* buffer, int size) = 0;
};

/// A tree of keys with values, and a current key.
struct IQXKeyValueDirectory : virtual IUnknown {
    static constexpr TGUID IID = "{E8696A1E-B597-46CD-ABA3-0376EC82609D}"_guid;
    // Failure is answered as false; `QXOpenKey` turns it into an exception when the key was to be
    // created.
    virtual bool OpenKey(const std::string& keyPath, bool createIfMissing) = 0;
    virtual bool KeyExists(const std::string& keyPath) = 0;
    virtual void ReadSubKeyNames(IQXStrings* names) = 0;
    virtual void ReadValueNames(IQXStrings* names) = 0;
    virtual bool DeleteValue(const std::string& valueName) = 0;
    virtual bool DeleteKey(const std::string& keyPath) = 0;
    virtual std::string GetBaseKey() const = 0;
    virtual LongWord GetRootKey() const = 0;
    virtual void SetBaseKey(const std::string& value) = 0;
    virtual void SetRootKey(LongWord value) = 0;
    // `TQXKeyPathKeeper` saves this path and later hands it to `QXOpenAbsoluteKey`, so it must
    // lead back to the same key when read from the base key.
    virtual std::string CurrentKeyPath() const = 0;
};

struct IQXLoadStoreData : virtual IUnknown {
    static constexpr TGUID IID = "{D8D48DE1-AE80-4132-AE40-ECA66F9256C6}"_guid;
    // The parameter offers values but no keys, so the caller picks the key first. Use the same
    // value names here and in `StoreData`, or the data does not come back.
    virtual void LoadData(IQXValueStorage* storage) = 0;
    virtual void StoreData(IQXValueStorage* storage) = 0;
};

}  // namespace qx
