#pragma once

#include <cstring>

#include "foundation/interfaces/operations.h"
#include "foundation/interfaces/values.h"
#include "foundation/streams/lock_bytes.h"
#include "recordset/fields/data_types.h"

namespace qx {

inline constexpr ResourceString RStrBinaryDataFmt = "<Binary Data, Size: %d>";

/// One value of one column in binary form, with its NULL, fetched and modified flags and its display text. A scalar is
/// read and written as a variant, a BLOB through `ILockBytes`.
class TQXValueBuffer : public Implements<TQXMemoryLockBytes, IQXGetDisplayText, IQXExecuteOperation, IQXGetValue,
                                         IQXGetSetValue, IQXGetModified, IQXGetSetModified> {
    QX_CLASS(TQXValueBuffer, TQXMemoryLockBytes);

public:
    TQXFieldDataType GetDataType() const { return data_type_; }

    /// Fetches first. An integer is a varInteger when it fits and else a varInt64; an `fdtUInt64` beyond that is its
    /// decimal text. A binary value reads as an integer when it has 2, 4 or 8 bytes, and else as Empty.
    OleVariant GetValue() override;
    /// Throws EVariantError for a value that does not convert to the type, or does not fit it. Only text is cut, by a
    /// buffer of fixed size.
    void SetValue(const OleVariant& value) override;
    std::string GetDisplayText() override;
    virtual bool IsNull() const { return null_value_; }
    bool GetModified() const override { return modified_; }
    void SetModified(bool value) override { modified_ = value; }

    /// Reads the value from its source, unless that has been done. For display alone, part of it may do.
    virtual void FetchData(bool forDisplay);
    /// Back to NULL, not fetched and not modified. The bytes stay.
    virtual void Invalidate(bool resetOffset);
    virtual void InvalidateDisplayText();

    virtual bool IsFixedBufferSize() const { return IsFixedLengthDataType(data_type_); }
    virtual int GetDataLength() const { return GetDataSize(); }
    virtual bool DataIsCompressed();

    /// Marks the value as modified, but leaves the NULL flag alone.
    HRESULT WriteAt(std::int64_t offset, const void* buffer, int count, int* bytesWritten) override;
    /// Copies another value buffer with its flags.
    void AssignFromIntf(IUnknown* source) override;
    virtual void AssignFromObj(TObject* source);
    int AskBoolean(int valueId) override;
    /// Knows `opInvalidate`.
    bool ExecuteOperation(int operation, IUnknown* parameter) override;

protected:
    virtual void Create(TObject* owner, TQXFieldDataType dataType, bool zeroInit, bool freeMemoryOnDestroy,
                        bool refLifeTime);

    /// The size of a fixed buffer.
    virtual int CalculateBufferSize() const { return QXValueBufferSizeOfFieldDataType(data_type_); }
    /// A fixed buffer keeps its size, and throws when asked for more.
    void InternalSetSize(int newSize) override;
    virtual void InternalFetchData(bool /*forDisplay*/) {}
    virtual OleVariant InternalGetValue();
    virtual void InternalSetValue(const OleVariant& value);
    virtual void InternalSetNullValue() { null_value_ = true; }
    /// Hears the length of a text in characters, without its terminator, or of a binary value in bytes.
    virtual void SetDataLength(int /*length*/) {}
    virtual std::string BuildDisplayText();
    /// What `Invalidate` does but for the offset: NULL, not fetched, not modified, no display text. Subclasses that
    /// reset more after each row build their reset from this one.
    void ForgetValue() {
        modified_ = false;
        if (display_text_valid_ || !display_text_.empty()) TQXValueBuffer::InvalidateDisplayText();
        data_fetched_ = false;
        null_value_ = true;
    }

    /// The data as a `T`; bytes that it lacks count as zeros.
    template <class T>
    T Load() const {
        return LoadFrom<T>(Bytes());
    }
    /// `bytes` as a `T`, as `Load` reads the data.
    template <class T>
    static T LoadFrom(std::string_view bytes) {
        T value{};
        if (bytes.size() >= sizeof value) {
            std::memcpy(&value, bytes.data(), sizeof value);
        } else {
            bytes.copy(reinterpret_cast<char*>(&value), bytes.size());
        }
        return value;
    }
    /// Makes the value the data, growing a buffer that is not fixed.
    template <class T>
    void Store(const T& value) {
        StoreBytes({reinterpret_cast<const char*>(&value), sizeof value});
    }
    std::string_view Bytes() const {
        return {static_cast<const char*>(Memory()), static_cast<std::size_t>(GetDataSize())};
    }
    void StoreBytes(std::string_view bytes);

    /// Borrowed; most errors name it.
    Weak<TObject> owner_;
    TQXFieldDataType data_type_ = fdtBoolean;
    bool null_value_ = true;
    bool data_fetched_ = false;
    std::string display_text_;
    bool display_text_valid_ = false;

private:
    template <class Integer>
    void StoreInteger(const Variant& value);
    template <class Char>
    void StoreText(std::basic_string<Char> text);

    bool modified_ = false;
};

/// The buffer of a column of a recordset, which is its owner.
class TQXFieldValueBuffer : public TQXValueBuffer {
    QX_CLASS(TQXFieldValueBuffer, TQXValueBuffer);

public:
    int GetPosition() const { return position_; }
    const std::string& GetFieldName() const { return field_name_; }
    /// The recordset's.
    THandle GetHandle() const { return handle_; }
    /// The column's.
    int GetSizeInBytes() const { return size_in_bytes_; }

protected:
    using TQXValueBuffer::Create;
    virtual void Create(TObject* owner, TQXFieldDataType dataType, int position, const std::string& fieldName,
                        int sizeInBytes, THandle handle);

    int position_ = 0;
    std::string field_name_;
    THandle handle_ = 0;
    int size_in_bytes_ = 0;
};

/// The buffer of a saved field state, which takes a value of any size.
class TQXFieldStateBuffer : public TQXValueBuffer {
    QX_CLASS(TQXFieldStateBuffer, TQXValueBuffer);

public:
    bool IsFixedBufferSize() const override { return false; }
};

}  // namespace qx
