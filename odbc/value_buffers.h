#pragma once

#include <algorithm>
#include <string>

#include "foundation/compression/compression_basics.h"
#include "odbc/odbc_api.h"
#include "platform/rtl/stream.h"
#include "recordset/fields/value_buffer.h"

namespace qx {

class TQXOdbcRecordsetBase;

/// The ODBC length of a value beside its bytes: SQL_NULL_DATA for NULL, else the length in bytes; for a long value
/// the total that the driver announced. It is the buffer of saved field states, and the base of the bound buffer.
class TODBCFieldStateValueBuffer : public TQXFieldValueBuffer {
    QX_CLASS(TODBCFieldStateValueBuffer, TQXFieldValueBuffer);

public:
    bool IsNull() const override { return data_length_ == SQL_NULL_DATA; }
    int AskInteger(int valueId) override;
    void Invalidate(bool resetOffset) override;
    void AssignFromIntf(IUnknown* source) override;
    void SetValue(const OleVariant& value) override;
    HRESULT WriteAt(std::int64_t offset, const void* buffer, int count, int* bytesWritten) override;
    /// Loads the value for reading, or makes room for `size` bytes to be written.
    void AccessBufferContents(TQXValueBufferAccessMode mode, int size);
    virtual void ReadFirstData() {}
    virtual bool IsBookmarkColumn() const { return false; }
    SQLLEN DataLength() const { return data_length_; }
    SQLLEN StoredDataLength() const { return stored_data_length_; }
    TQXOdbcRecordsetBase& OwnerRecordset() const {
        Assert(owner_ && recordset_, "The value buffer belongs to no recordset.");
        return *recordset_;
    }

protected:
    void Create(TObject* owner, TQXFieldDataType dataType, int position, const std::string& fieldName, int sizeInBytes,
                THandle handle) override;
    int CalculateBufferSize() const override;
    /// A fixed buffer keeps its memory; its data may be shorter.
    void InternalSetSize(int newSize) override;
    OleVariant InternalGetValue() override;
    void InternalSetValue(const OleVariant& value) override;
    void InternalSetNullValue() override;
    void SetDataLength(int length) override;
    std::string BuildDisplayText() override;
    bool IsLong() const { return IsBlobFieldDataType(data_type_); }
    int CharSize() const { return CharSizeInBytes(data_type_); }
    /// The bytes of a text without its terminator, NUL characters within it included.
    std::string_view TextBytes() const;
    /// Makes the data size `size` and keeps the length as it is.
    void ResizeKeepingLength(int size);
    /// What `Invalidate` adds for the ODBC lengths.
    void ForgetStoredData() {
        stored_data_length_ = 0;
        first_data_read_ = false;
    }

    /// Bound: the driver writes it.
    SQLLEN data_length_ = SQL_NULL_DATA;
    SQLLEN stored_data_length_ = 0;
    bool first_data_read_ = false;

private:
    /// The owner, found once: each fetch asks it.
    TQXOdbcRecordsetBase* recordset_ = nullptr;
};

/// The buffer of a field of an open recordset: short values are bound to their column, long ones read in pieces
/// and sent at execution, binary ones compressed.
class TODBCFieldValueBuffer : public TODBCFieldStateValueBuffer {
    QX_CLASS(TODBCFieldValueBuffer, TODBCFieldStateValueBuffer);

public:
    /// Reads a bound number or text straight from the memory that the driver fills, when the buffer is direct.
    OleVariant GetValue() override;
    /// Whether a short value is read straight from the memory bound to its column; see `ReadsBoundMemoryDirectly`.
    bool IsDirectShort() const { return direct_short_; }
    /// After each fetch: `InvalidateAndReadFirstData`(true), without a virtual call where the buffer allows.
    void ResetAfterFetch() {
        if (!ResetQuickly()) InvalidateAndReadFirstData(true);
    }
    /// `GetValue` of a direct buffer.
    OleVariant DirectValue();
    bool IsFixedBufferSize() const override;
    void Invalidate(bool resetOffset) override;
    void AssignFromIntf(IUnknown* source) override;
    /// What `AssignFromIntf` does with `source`, straight from its members: for buffers of this very class, which
    /// override none of the steps.
    void AssignFromBuffer(const TODBCFieldValueBuffer& source);
    bool IsBookmarkColumn() const override { return position_ == 0; }
    void ReadFirstData() override;
    virtual void InvalidateAndReadFirstData(bool resetOffset);
    virtual void FetchBlobData();
    virtual void BindBuffer(bool bind);
    void BindBlobBuffer(bool bind);
    /// Prepares the length for a positioned write; binary values are compressed here, so that the announced length
    /// is the one sent.
    void SetupDataLengthForUpdate(TQXCompressionType compressionType);
    void RestoreDataLength();
    void PutBlobData();
    bool IsBound() const { return bound_; }
    /// Whether the driver asks this buffer for its data at execution. The address is the token: a fetch into the
    /// bound column may overwrite what it holds.
    bool IsDataAtExecToken(SQLPOINTER token) const { return token == &column_token_; }

protected:
    void Create(TObject* owner, TQXFieldDataType dataType, int position, const std::string& fieldName, int sizeInBytes,
                THandle handle) override;
    void Destroy() override;
    /// For a direct short buffer at the start of its data, `Invalidate` comes to the resets it is made of, and
    /// `ReadFirstData` to nothing: does those and answers true, or answers false.
    bool ResetQuickly() {
        if (!direct_short_ || offset_ != 0) return false;
        ForgetValue();
        ForgetStoredData();
        return true;
    }
    /// Whether a bound short value may be read past the virtual steps of reading: `GetValue`, `InternalFetchData`,
    /// `InternalGetValue`, `IsNull`, `Invalidate` and `ReadFirstData` of this class are the ones that apply. True
    /// for this class; a subclass that overrides none of them may answer true, and keeps the fast path.
    virtual bool ReadsBoundMemoryDirectly() const;
    int CalculateBufferSize() const override;
    void OnAfterRealloc(TObject& sender) override;
    void InternalFetchData(bool forDisplay) override;

private:
    SQLSMALLINT CType() const;
    /// The bound bytes of a direct buffer when they are still the data: memory and offset as bound. Null when the
    /// general route must be taken.
    char* BoundData() const {
        return direct_ && bound_memory_ != nullptr && offset_ == bound_offset_ ? bound_memory_ : nullptr;
    }
    /// `InternalFetchData` of a bound short value: a text loses its trailing blanks.
    void FetchBound() {
        Assert(owner_ && fetch_code_, "The value buffer belongs to no recordset.");
        if (ODBCSucceeded(*fetch_code_)) {
            if (IsStringFieldDataType(data_type_)) TrimFetchedText();
            stored_data_length_ = std::max<SQLLEN>(data_length_, 0);
        }
        data_fetched_ = true;
    }
    /// Reads the rest of a long value in pieces, from `have` bytes on.
    void ReadRest(std::size_t have);
    /// Cuts the blanks at the end of a bound text.
    void TrimFetchedText();
    void Decompress();

    SQLLEN saved_data_length_ = 0;
    int first_piece_size_ = 0;
    bool bound_ = false;
    /// Where the driver writes a bound value, and how much room it has there; rebinding after a move updates them.
    char* bound_memory_ = nullptr;
    int bound_offset_ = 0;
    int bound_room_ = 0;
    bool direct_ = false;
    bool direct_short_ = false;
    /// The return code of the owner's last fetch, asked for each value of each row.
    const SQLRETURN* fetch_code_ = nullptr;
    /// What a positioned write sends of a long value.
    std::string outgoing_;
    /// Bound as the data of a long column during a positioned write, so that the driver hands its address back when
    /// the column needs its data. It holds the column's number, which an error names.
    SQLINTEGER column_token_ = 0;
};

/// A stream over one long column of a recordset's statement; the recordset raises its errors.
class TOdbcBlobStreamBase : public TStream {
    QX_CLASS(TOdbcBlobStreamBase, TStream);

protected:
    void Create(TQXOdbcRecordsetBase* owner);

    Weak<TQXOdbcRecordsetBase> owner_;
    std::int64_t position_ = 0;
};

/// Reads a long column as bytes from where an earlier read stopped, also when the driver starts over.
class TOdbcBlobReadStream : public TOdbcBlobStreamBase {
    QX_CLASS(TOdbcBlobReadStream, TOdbcBlobStreamBase);

public:
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

protected:
    /// `alreadyRead` bytes of a value of `total` bytes (or SQL_NO_TOTAL) have been read before.
    void Create(TQXOdbcRecordsetBase* owner, TQXFieldDataType dataType, int column, SQLLEN alreadyRead, SQLLEN total);

private:
    SQLRETURN GetData(void* buffer, SQLLEN count, SQLLEN& indicator);

    TQXFieldDataType data_type_ = fdtBinary;
    int column_ = 0;
    std::int64_t size_ = -1;
    SQLLEN already_read_ = 0;
    SQLLEN total_ = 0;
    bool ended_ = false;
};

/// Sends bytes as data at execution.
class TOdbcBlobWriteStream : public TOdbcBlobStreamBase {
    QX_CLASS(TOdbcBlobWriteStream, TOdbcBlobStreamBase);

public:
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

protected:
    using TOdbcBlobStreamBase::Create;
};

}  // namespace qx
