/*
 * Moves field values between an ODBC cursor and the buffers of a recordset. Short columns and
 * bookmarks are bound, so the driver writes them during a fetch; long columns are read on demand,
 * first a small piece that tells NULL, length and compression, then the rest directly or through a
 * decompressing stream. For updates, long values are prepared as outgoing bytes and sent in pieces
 * while the statement executes. The indicator data_length_ is shared by driver and buffer, so
 * resizing, binding and updating have to save or restore it in a fixed order.
 */
#include "odbc/value_buffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "foundation/compression/compression_streams.h"
#include "foundation/conversions.h"
#include "foundation/errors/checks.h"
#include "foundation/operations.h"
#include "foundation/streams/transfers.h"
#include "foundation/system/system_objects.h"
#include "foundation/text/string_utils.h"
#include "odbc/recordset_base.h"
#include "platform/odbc/statement_cursor.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/unicode.h"

namespace qx {

namespace {

// The size of the pieces in which long values are sent and decompressed data is copied.
constexpr int kCopyChunkSize = 65536;
// These bytes lie uncompressed in front of a compressed value, so reading them is enough to
// recognize one.
constexpr int kCompressedHeaderSize = sizeof(TQXCompressedBlobHeaderData);
// The least room for a piece when the total is not known. As the room is never smaller than what
// has been read, the pieces grow: 65536, 65536, then 131072 bytes.
constexpr SQLLEN kFirstUnknownPiece = 65536;

constexpr ResourceString RStrBinaryDataInfo =
    "<binary data, size: %d bytes, stored size: %d bytes, compression ratio: %d%%>";
constexpr ResourceString RStrUnsupportedStreamOp = "Unsupported Stream Operation: %s";
constexpr ResourceString RStrUnsupportedSeek = "Unsupported Seek operation Offset: %d, Origin: %d";

/// A text as it lies in a buffer, without the terminator that follows it; it may hold NUL characters of its own.
std::string_view WithoutTerminator(std::string_view bytes, std::size_t charSize) {
    // Drops an incomplete last character: 5 bytes at 2 bytes a character become 4.
    bytes.remove_suffix(bytes.size() % charSize);
    // At most one terminator is removed. The single-byte text "ab" followed by two NUL characters
    // keeps the first of them.
    if (bytes.size() >= charSize && bytes.find_first_not_of('\0', bytes.size() - charSize) == std::string_view::npos)
        bytes.remove_suffix(charSize);
    return bytes;
}

/// The driver's UTF-16 characters as UTF-8; most texts are ASCII, which takes one pass.
std::string WideToUtf8(std::string_view bytes) {
    const std::size_t count = bytes.size() / 2;
    std::string text(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        char16_t unit;
        // Copied by memcpy because the bytes need not be aligned for a 16-bit read.
        std::memcpy(&unit, bytes.data() + 2 * i, sizeof unit);
        // The first character beyond ASCII ends the quick way, and the whole text is converted
        // again from its start.
        if (unit >= 0x80) {
            std::u16string wide(count, u'\0');
            std::memcpy(wide.data(), bytes.data(), count * 2);
            return ToUtf8(wide);
        }
        text[i] = static_cast<char>(unit);
    }
    return text;
}

}  // namespace

// Saved states and the common part.

void TODBCFieldStateValueBuffer::Create(TObject* owner, TQXFieldDataType dataType, int position,
                                        const std::string& fieldName, int sizeInBytes, THandle handle) {
    // Set before the inherited Create so that an override running during it already finds the
    // recordset.
    recordset_ = As<TQXOdbcRecordsetBase>(owner);
    inherited::Create(owner, dataType, position, fieldName, sizeInBytes, handle);
    // A new buffer counts as NULL until a value arrives. This stands last so that sizing during
    // creation cannot leave another length.
    data_length_ = SQL_NULL_DATA;
}

int TODBCFieldStateValueBuffer::CalculateBufferSize() const {
    return ODBCCalculateValueBufferSize(data_type_, 0, "CalculateBufferSize");
}

void TODBCFieldStateValueBuffer::InternalSetSize(int newSize) {
    if (IsFixedBufferSize()) {
        inherited::InternalSetSize(newSize);  // Refuses more than there is.
        // The size never falls below the offset: with an offset of 8, a new size of 5 gives 8,
        // which means no data.
        size_ = GetOffset() + std::max(newSize - GetOffset(), 0);
    } else {
        inherited::InternalSetSize(newSize);
    }
    // A size without data means NULL, so each ordinary resize overwrites the indicator.
    data_length_ = GetDataSize() == 0 ? SQL_NULL_DATA : GetDataSize();
}

void TODBCFieldStateValueBuffer::ResizeKeepingLength(int size) {
    // SetSize derives the indicator from the new size, which would lose the length that the driver
    // announced. The size passed in does not include the offset.
    const SQLLEN length = data_length_;
    HRCheckObj(SetSize(GetOffset() + size), this, "ResizeKeepingLength");
    data_length_ = length;
}

HRESULT TODBCFieldStateValueBuffer::WriteAt(std::int64_t offset, const void* buffer, int count, int* bytesWritten) {
    const HRESULT result = inherited::WriteAt(offset, buffer, count, bytesWritten);
    // The indicator follows the size that the buffer has after the call, whatever the result code
    // says.
    data_length_ = GetDataSize() == 0 ? SQL_NULL_DATA : GetDataSize();
    return result;
}

int TODBCFieldStateValueBuffer::AskInteger(int valueId) {
    const int answer = inherited::AskInteger(valueId);
    // The inherited answer takes precedence; the two lengths are supplied only for questions that
    // it leaves open.
    if (answer != CUnknownInteger) return answer;
    if (valueId == Ord(ivDataLength)) return static_cast<int>(data_length_);
    if (valueId == Ord(ivStoredDataLength)) return static_cast<int>(stored_data_length_);
    return answer;
}

void TODBCFieldStateValueBuffer::Invalidate(bool resetOffset) {
    inherited::Invalidate(resetOffset);
    ForgetStoredData();
}

void TODBCFieldStateValueBuffer::AssignFromIntf(IUnknown* source) {
    // The length is needed twice: before the inherited copy, so that NULL is known while it runs,
    // and after it, because resizing the buffer overwrites the indicator.
    data_length_ = QXCheckAskInteger(source, ivDataLength, "AssignFromIntf");
    inherited::AssignFromIntf(source);
    data_length_ = QXCheckAskInteger(source, ivDataLength, "AssignFromIntf");
    stored_data_length_ = QXCheckAskInteger(source, ivStoredDataLength, "AssignFromIntf");
}

OleVariant TODBCFieldStateValueBuffer::InternalGetValue() {
    switch (data_type_) {
        // Dates and times lie in the buffer as ODBC structures and need converting. Texts lose
        // their terminator, and wide texts are turned into UTF-8 first.
        case fdtDate: return DateTimeFromODBCDate(Load<SQL_DATE_STRUCT>());
        case fdtTime: return DateTimeFromODBCTime(Load<SQL_TIME_STRUCT>());
        case fdtDateTime: return DateTimeFromODBCTimestamp(Load<SQL_TIMESTAMP_STRUCT>());
        case fdtString:
        case fdtMemo: return std::string(TextBytes());
        case fdtWideString:
        case fdtWideMemo: return Variant::OleStr(WideToUtf8(TextBytes()));
        default: return inherited::InternalGetValue();
    }
}

std::string_view TODBCFieldStateValueBuffer::TextBytes() const {
    // Data without characters may have a character size of 0, which must not reach the division in
    // WithoutTerminator.
    return WithoutTerminator(Bytes(), std::max(CharSize(), 1));
}

void TODBCFieldStateValueBuffer::InternalSetValue(const OleVariant& value) {
    data_length_ = GetDataSize();
    switch (data_type_) {
        case fdtDate: {
            SQL_DATE_STRUCT date;
            ODBCDateFromDateTime(value.AsDateTime(), date);
            Store(date);
            break;
        }
        case fdtTime: {
            SQL_TIME_STRUCT time;
            ODBCTimeFromDateTime(value.AsDateTime(), time);
            Store(time);
            break;
        }
        case fdtDateTime: {
            SQL_TIMESTAMP_STRUCT stamp;
            ODBCTimeStampFromDateTime(value.AsDateTime(), stamp);
            Store(stamp);
            break;
        }
        default: {
            const bool exactLength = IsStringFieldDataType(data_type_) || IsLong();
            const SQLLEN before = data_length_;
            // Strings and long values get their exact length during this call. The other types
            // keep at least the length from before, so a stored value does not shrink the
            // indicator.
            inherited::InternalSetValue(value);
            // The framework has told the exact length through `SetDataLength`.
            if (!exactLength) data_length_ = std::max(before, SQLLEN{GetDataSize()});
            return;
        }
    }
    data_length_ = GetDataSize();
}

void TODBCFieldStateValueBuffer::SetDataLength(int length) {
    // Text in bytes without its terminator, whatever the size of a character.
    data_length_ = length < 0 ? SQL_NULL_DATA : SQLLEN{length} * std::max(CharSize(), 1);
}

void TODBCFieldStateValueBuffer::InternalSetNullValue() {
    // A long value gives up its contents. A short one may be bound memory that the driver writes
    // to, so only its indicator changes.
    if (IsLong()) {
        Clear(false);
    } else {
        data_length_ = SQL_NULL_DATA;
    }
    inherited::InternalSetNullValue();
}

void TODBCFieldStateValueBuffer::SetValue(const OleVariant& value) {
    inherited::SetValue(value);
    // Marks the first piece as read, so that a later ReadFirstData cannot overwrite the new value
    // with the one from the data source.
    first_data_read_ = true;
    stored_data_length_ = 0;
}

void TODBCFieldStateValueBuffer::AccessBufferContents(TQXValueBufferAccessMode mode, int size) {
    // Reading, and any access to a short field, needs the present contents and loads them.
    if (!IsLong() || mode == baRead) return FetchData(false);
    HRCheckObj(SetSize(GetOffset() + size), this, "AccessBufferContents");
    // Writing to a long field replaces the whole value, so it counts as read and fetched and the
    // old contents are not loaded from the data source.
    first_data_read_ = true;
    data_fetched_ = true;
    stored_data_length_ = 0;
    SetModified(true);
    InvalidateDisplayText();
}

std::string TODBCFieldStateValueBuffer::BuildDisplayText() {
    TQXOdbcRecordsetBase& recordset = OwnerRecordset();
    // A value can be shown when the row was fetched or is just being inserted. Otherwise a
    // scrollable recordset shows the fetch error in angle brackets, and a forward-only one shows
    // nothing.
    if (recordset.ODBCFetchSucess() || recordset.GetState() == Ord(rsInserting)) {
        if (IsNull()) return {};
        if (data_type_ != fdtBinary) return inherited::BuildDisplayText();
        if (IsBookmarkColumn()) {
            // A bookmark of 2, 4 or 8 bytes is shown as a number; other sizes use the inherited
            // text.
            switch (GetDataSize()) {
                case 2: return std::to_string(Load<std::uint16_t>());
                case 4: return std::to_string(Load<std::uint32_t>());
                case 8: return std::to_string(Load<std::int64_t>());
                default: return inherited::BuildDisplayText();
            }
        }
        const SQLLEN length = std::max<SQLLEN>(data_length_, 0);
        // With 1000 bytes of data and 250 stored, the ratio is 75. It turns negative when the
        // stored form is larger: 100 bytes stored as 120 give -20. An empty value gives 0, which
        // avoids a division by zero.
        const int ratio =
            length == 0 ? 0 : static_cast<int>(std::nearbyint((1.0 - double(stored_data_length_) / length) * 100));
        return Format(RStrBinaryDataInfo, length, stored_data_length_, ratio);
    }
    if (!recordset.IsForwardOnly()) {
        if (recordset.IsEmpty()) return {};
        const TQXFetchResult& fetch = recordset.FetchResult();
        return "<" + QXAppendWithSeparator(ODBCReturnCodeAsString(fetch.ReturnCode), ": ", fetch.ErrorText) + ">";
    }
    return {};
}

// The bound buffer.

void TODBCFieldValueBuffer::Create(TObject* owner, TQXFieldDataType dataType, int position,
                                   const std::string& fieldName, int sizeInBytes, THandle handle) {
    // These three are set before the inherited Create so that they hold for anything it calls.
    // Binary fields begin with a piece as large as the compression header; the others need no data
    // in the first piece.
    first_piece_size_ = dataType == fdtBinary ? kCompressedHeaderSize : 0;
    direct_ = ReadsBoundMemoryDirectly();
    direct_short_ = direct_ && !IsBlobFieldDataType(dataType);
    inherited::Create(owner, dataType, position, fieldName, sizeInBytes, handle);
    // Points into the fetch result of the recordset, so it must not be used after the recordset is
    // gone.
    fetch_code_ = &OwnerRecordset().FetchResult().ReturnCode;
}

// True for exactly this class. A descendant may override how values are read, and the short cut
// would bypass that.
bool TODBCFieldValueBuffer::ReadsBoundMemoryDirectly() const { return typeid(*this) == typeid(TODBCFieldValueBuffer); }

void TODBCFieldValueBuffer::Destroy() {
    try {
        inherited::Destroy();
    } catch (const Exception&) {
        // The check on the reference count may raise when a control still holds the value: the buffer goes on all
        // the same, and releasing that reference later is harmless.
    }
}

OleVariant TODBCFieldValueBuffer::GetValue() { return direct_ ? DirectValue() : inherited::GetValue(); }

OleVariant TODBCFieldValueBuffer::DirectValue() {
    const char* data = BoundData();
    // Without bound memory the value takes the general path.
    if (data == nullptr) return inherited::GetValue();
    if (!data_fetched_) FetchBound();
    // Tested after the fetch, because the indicator has its meaning only then.
    if (data_length_ == SQL_NULL_DATA) return Null;
    const std::string_view bytes(data, std::max(size_ - offset_, 0));
    switch (data_type_) {
        case fdtInt16: return int{LoadFrom<std::int16_t>(bytes)};
        case fdtInt32: return LoadFrom<std::int32_t>(bytes);
        case fdtInt64: return QXIntegerVariant(LoadFrom<std::int64_t>(bytes));
        case fdtDouble:
        // Numeric columns are held as doubles in the buffer, the same as floating-point ones.
        case fdtNumeric: return LoadFrom<double>(bytes);
        case fdtString: return std::string(WithoutTerminator(bytes, 1));
        default: return InternalGetValue();
    }
}

// Long values grow with their data. A bookmark is classed as long but is bound at a fixed size.
bool TODBCFieldValueBuffer::IsFixedBufferSize() const { return !IsLong() || IsBookmarkColumn(); }

int TODBCFieldValueBuffer::CalculateBufferSize() const {
    // Without a handle or a column there is nothing to receive, so no memory is needed.
    if (handle_ == 0 || position_ == -1) return 0;
    if (IsBookmarkColumn()) return size_in_bytes_;
    return ODBCCalculateValueBufferSize(data_type_, size_in_bytes_, "CalculateBufferSize");
}

void TODBCFieldValueBuffer::Invalidate(bool resetOffset) {
    inherited::Invalidate(resetOffset);
    // The contents of a long value belong to one row and are dropped. Short fields keep their
    // memory, because the driver goes on writing to it.
    if (IsLong() && !IsBookmarkColumn()) Clear(resetOffset);
}

void TODBCFieldValueBuffer::OnAfterRealloc(TObject& sender) {
    inherited::OnAfterRealloc(sender);
    // The driver still holds the old address after the memory has moved. Without a new binding,
    // the next fetch would write to released memory.
    if (bound_ && memory_buffer_) BindBuffer(true);
}

void TODBCFieldValueBuffer::AssignFromIntf(IUnknown* source) {
    inherited::AssignFromIntf(source);
    // A value copied in full must not be replaced by a later read of the first piece.
    if (data_fetched_) first_data_read_ = true;
}

void TODBCFieldValueBuffer::AssignFromBuffer(const TODBCFieldValueBuffer& source) {
    null_value_ = source.IsNull();
    if (!null_value_) {
        // The header in front of the data too, and the offset.
        SetOffset(0);
        InternalSetSize(source.size_);
        if (source.size_ > 0)
            std::memcpy(memory_buffer_->GetMemory(), source.memory_buffer_->GetMemory(), source.size_);
        SetOffset(source.offset_);
    }
    InvalidateDisplayText();
    data_fetched_ = source.data_fetched_;
    SetModified(source.GetModified());
    // Copied after the resize, which has set the indicator from the size alone.
    data_length_ = source.data_length_;
    stored_data_length_ = source.stored_data_length_;
    if (data_fetched_) first_data_read_ = true;
}

void TODBCFieldValueBuffer::InvalidateAndReadFirstData(bool resetOffset) {
    // Once for each field and row.
    if (resetOffset && ResetQuickly()) return;
    Invalidate(resetOffset);
    ReadFirstData();
}

SQLSMALLINT TODBCFieldValueBuffer::CType() const { return ODBCTypeFromFieldDataType(data_type_, "BindBuffer"); }

void TODBCFieldValueBuffer::BindBuffer(bool bind) {
    TQXOdbcRecordsetBase& recordset = OwnerRecordset();
    const auto column = static_cast<SQLUSMALLINT>(position_);
    // The bookmark column is bound like a short one, as bytes.
    if (IsLong() && !IsBookmarkColumn()) {
        // A null target leaves the data unbound while the indicator is still passed. The contents
        // are fetched later by GetData.
        ODBCCheck(recordset.Cursor().BindCol(column, CType(), nullptr, 0, &data_length_), &recordset, "BindBuffer");
        return;
    }
    const SQLSMALLINT cType = IsBookmarkColumn() ? SQL_C_VARBOOKMARK : CType();
    // The driver may use only the memory behind the offset.
    const int room = memory_buffer_ ? static_cast<int>(memory_buffer_->GetSizeInBytes()) - GetOffset() : 0;
    char* const memory = bind ? static_cast<char*>(Memory()) : nullptr;
    // Cleared before the call, so that a failed binding does not leave an address that looks
    // bound.
    bound_memory_ = nullptr;
    ODBCCheck(recordset.Cursor().BindCol(column, cType, memory, bind ? room : 0, &data_length_), &recordset,
              "BindBuffer");
    bound_ = bind;
    bound_memory_ = memory;
    // The place and room of the binding are noted as they were told to the driver; TrimFetchedText
    // relies on that room.
    bound_offset_ = GetOffset();
    bound_room_ = room;
}

void TODBCFieldValueBuffer::BindBlobBuffer(bool bind) {
    if (!IsLong() || IsBookmarkColumn()) return;
    TQXOdbcRecordsetBase& recordset = OwnerRecordset();
    // For data sent during execution the driver hands back the bound address instead of reading a
    // value there. The token behind that address holds the column number.
    column_token_ = position_;
    ODBCCheck(recordset.Cursor().BindCol(static_cast<SQLUSMALLINT>(position_), CType(), bind ? &column_token_ : nullptr,
                                         bind ? sizeof column_token_ : 0, &data_length_),
              &recordset, "BindBlobBuffer");
}

void TODBCFieldValueBuffer::SetupDataLengthForUpdate(TQXCompressionType compressionType) {
    saved_data_length_ = data_length_;  // First: restoring must not bring back an older length.
    BindBlobBuffer(true);
    outgoing_.clear();
    if (!GetModified()) {
        // An unmodified column is left out of the update, so its value in the data source stays
        // untouched.
        data_length_ = SQL_COLUMN_IGNORE;
        return;
    }
    if (!IsLong() || IsBookmarkColumn()) return;
    // A long value that consists of no more than its terminator is sent as NULL.
    if (IsNull() || GetDataSize() <= CharSize()) {
        data_length_ = SQL_NULL_DATA;
        return;
    }
    // The terminator belongs to the buffer and is not sent.
    const std::string_view value = Bytes().substr(0, GetDataSize() - CharSize());
    if (data_type_ == fdtBinary && compressionType != ctNone) {
        const auto compressed = New<TMemoryStream>();
        const TQXCompressedBlobHeaderData header = QXCompressedBlobHeaderData(0);
        // The header goes in uncompressed, ahead of the compressor, so that a reader can recognize
        // the value before decompressing it.
        compressed->Write(&header, sizeof header);
        {
            const auto compressor = New<TQXCompressorStream>(compressed.get(), compressionType);
            compressor->WriteBytes(value);
            // Flushes the last compressed bytes; the result is taken from the memory stream only
            // after this.
            compressor->FinishCompression();
        }
        outgoing_ = compressed->GetBytes();
    } else {
        outgoing_.assign(value);
    }
    // Announces that the data follows during execution, together with its size. ODBC encodes this
    // as a negative number, so 5000 bytes become -5100.
    data_length_ = OdbcDataLenAtExec(static_cast<SQLLEN>(outgoing_.size()));
}

void TODBCFieldValueBuffer::RestoreDataLength() {
    // Belongs after each SetupDataLengthForUpdate. Until then the indicator holds an instruction
    // for the update and not the length of the value.
    data_length_ = saved_data_length_;
    BindBlobBuffer(false);
}

void TODBCFieldValueBuffer::PutBlobData() {
    if (!IsLong()) return;
    TQXOdbcRecordsetBase& recordset = OwnerRecordset();
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    const auto destination = New<TOdbcBlobWriteStream>(&recordset);
    // A value of 150000 bytes goes out as 65536, 65536 and 18928 bytes.
    for (std::size_t sent = 0; sent < outgoing_.size(); sent += kCopyChunkSize)
        destination->WriteBytes(std::string_view(outgoing_).substr(sent, kCopyChunkSize));
    // What the data source now holds: the header and the compressed bytes, or the value as it is.
    stored_data_length_ = static_cast<SQLLEN>(outgoing_.size());
    InvalidateDisplayText();
}

void TODBCFieldValueBuffer::ReadFirstData() {
    // Short fields arrive through their binding, and a second call for the same row does nothing.
    if (!IsLong() || first_data_read_) return;
    if (!IsBookmarkColumn()) {
        TQXOdbcRecordsetBase& recordset = OwnerRecordset();
        // Without a fetched row there is nothing to ask the driver for, and the field counts as a
        // completely read NULL.
        if (!recordset.ODBCFetchSucess()) {
            Clear(false);
            data_length_ = SQL_NULL_DATA;
            data_fetched_ = true;
        } else {
            // For text this is room for the terminator alone, so the call yields the length
            // without any characters. For binary data it is the room for the compression header.
            const int pieceSize = CharSize() + first_piece_size_;
            ResizeKeepingLength(pieceSize);
            data_length_ = 0;
            ODBCCheck(recordset.Cursor().GetData(static_cast<SQLUSMALLINT>(position_), CType(), Memory(), pieceSize,
                                                 &data_length_),
                      &recordset, "ReadFirstData");
            // The first announced length is what the data source stores. It is kept apart, because
            // data_length_ changes when the value is decompressed.
            stored_data_length_ = std::max<SQLLEN>(data_length_, 0);
            if (data_length_ == SQL_NULL_DATA) {
                ResizeKeepingLength(0);
                data_fetched_ = true;
            } else if (data_length_ != SQL_NO_TOTAL && GetDataSize() >= CharSize() + data_length_) {
                ResizeKeepingLength(static_cast<int>(CharSize() + data_length_));
                // An empty binary value is NULL, as is a compressed one that holds nothing.
                if (GetDataSize() == 0 || DataIsCompressed()) {
                    ResizeKeepingLength(0);
                    data_length_ = SQL_NULL_DATA;
                }
                data_fetched_ = true;
            }
        }
    }
    first_data_read_ = true;
}

void TODBCFieldValueBuffer::ReadRest(std::size_t have) {
    TQXOdbcRecordsetBase& recordset = OwnerRecordset();
    const auto column = static_cast<SQLUSMALLINT>(position_);
    // Kept aside, since it decides on the room of the first piece and on the driver's way of
    // continuing.
    const SQLLEN total = data_length_;
    const std::size_t terminator = CharSize();
    bool first = true;
    for (;;) {
        // With 16 of 5000 bytes read, the first request has room for exactly the other 4984. At
        // least 1 byte is asked for, so that the driver is never given an empty buffer.
        const std::size_t room = total >= 0 && first
                                     ? std::max<std::size_t>(total - std::min<std::size_t>(have, total), 1)
                                     : std::max<std::size_t>(have, kFirstUnknownPiece);
        ResizeKeepingLength(static_cast<int>(have + room + terminator));
        SQLLEN left = 0;
        // Writes directly behind the data read so far, over the terminator of the previous piece.
        // The extra room takes the terminator that the driver adds to each piece of text.
        const SQLRETURN result = recordset.Cursor().GetData(column, CType(), static_cast<char*>(Memory()) + have,
                                                            static_cast<SQLLEN>(room + terminator), &left);
        if (result == SQL_NO_DATA) break;
        ODBCCheck(result, &recordset, "FetchBlobData");
        if (left == SQL_NULL_DATA) {
            have = 0;
            break;
        }
        // A driver that starts over at the first byte announces the whole length again.
        if (first && have > 0 && total > 0 && left == total) {
            const std::size_t got = std::min<std::size_t>(room, left);
            // The new piece begins at the first byte of the value, so it moves to the front and
            // replaces what was read earlier.
            std::memmove(Memory(), static_cast<char*>(Memory()) + have, got);
            have = got;
            first = false;
            if (result == SQL_SUCCESS) break;
            continue;
        }
        first = false;
        // The indicator tells what was left before this call, which can be more than the piece
        // holds. If the driver cannot tell, the piece counts as full.
        const std::size_t got = left == SQL_NO_TOTAL ? room : std::min<std::size_t>(room, left);
        have += got;
        // SQL_SUCCESS means that nothing was cut off, so this was the last piece; a cut piece
        // comes with SQL_SUCCESS_WITH_INFO.
        if (result == SQL_SUCCESS) break;
    }
    ResizeKeepingLength(static_cast<int>(have + terminator));
    // Ends the text in any case, even when the loop stopped without a further piece.
    if (terminator > 0) std::memset(static_cast<char*>(Memory()) + have, 0, terminator);
    data_length_ = have == 0 && total == SQL_NULL_DATA ? SQL_NULL_DATA : static_cast<SQLLEN>(have);
    // A driver that did not tell the total stores what it delivered.
    if (stored_data_length_ <= 0) stored_data_length_ = std::max<SQLLEN>(data_length_, 0);
}

void TODBCFieldValueBuffer::Decompress() {
    TQXOdbcRecordsetBase& recordset = OwnerRecordset();
    // Saved before Clear, which may change the indicator. The stream needs it to notice a driver
    // that starts over.
    const SQLLEN total = data_length_;
    Clear(false);
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    // The header has already been taken from the driver, so the stream is told how many bytes lie
    // behind it.
    const auto source =
        New<TOdbcBlobReadStream>(&recordset, data_type_, position_, SQLLEN{kCompressedHeaderSize}, total);
    // Decompressed bytes go straight into this buffer, starting behind its offset.
    const auto destination = NewRef<TQXLockBytesStream>(this, GetOffset());
    {
        const auto decompressor = New<TQXDecompressorStream>(source.get());
        QXCopyStream(decompressor.get(), destination.get(), kCopyChunkSize);
    }
    destination->ReleaseLockbytes();
    data_length_ = GetDataSize() == 0 ? SQL_NULL_DATA : GetDataSize();
    // Loading is no change.
    SetModified(false);
    InvalidateDisplayText();
}

void TODBCFieldValueBuffer::FetchBlobData() {
    if (!IsLong() || data_fetched_) return;
    ReadFirstData();
    // A NULL or a short value is complete after the first piece.
    if (data_fetched_) return;
    if (DataIsCompressed()) {
        Decompress();
    } else {
        // The first piece is full at this point, so reading goes on behind it: after the header
        // size for binary data, at 0 for text.
        ReadRest(std::min<std::size_t>(first_piece_size_, std::max<SQLLEN>(data_length_, first_piece_size_)));
    }
    data_fetched_ = true;
    OwnerRecordset().AfterValueChange(field_name_);
}

void TODBCFieldValueBuffer::InternalFetchData(bool forDisplay) {
    if (IsLong() && !IsBookmarkColumn() && OwnerRecordset().ODBCFetchSucess()) {
        // The display of a binary value tells sizes and not contents, so the first piece is enough
        // and a large value is not loaded just to be shown.
        if (forDisplay && data_type_ == fdtBinary) return ReadFirstData();
        return FetchBlobData();
    }
    FetchBound();
}

void TODBCFieldValueBuffer::TrimFetchedText() {
    const int charSize = CharSize();
    char* const bound = BoundData();
    // For a bound column the room is the one given to the driver at binding time.
    const int room = bound            ? bound_room_
                     : memory_buffer_ ? static_cast<int>(memory_buffer_->GetSizeInBytes()) - GetOffset()
                                      : 0;
    // The memory stays where the driver writes it; only the size of the data follows the value.
    if (IsNull() || room < charSize) {
        size_ = GetOffset();
        return;
    }
    char* const bytes = bound ? bound : static_cast<char*>(Memory());
    // Characters of one or two bytes: no division on every row.
    const auto trim = [&]<class Char>(Char blank) {
        // A cut value announces more than its buffer holds.
        const std::size_t roomChars = (room - sizeof(Char)) / sizeof(Char);
        // A cut value that announces 50 characters counts as 20 here, and a negative indicator
        // counts as 0.
        const std::size_t length = std::min<std::size_t>(std::max<SQLLEN>(data_length_, 0) / sizeof(Char), roomChars);
        std::size_t end = length;
        while (end > 0 && std::memcmp(bytes + (end - 1) * sizeof(Char), &blank, sizeof(Char)) == 0) --end;
        // "ab" with three blanks behind it ends at 2; the terminator goes there, and the data size
        // becomes 3 characters.
        std::memset(bytes + end * sizeof(Char), 0, sizeof(Char));
        // The text ends at its terminator; it may hold NUL characters of its own.
        size_ = GetOffset() + static_cast<int>((end + 1) * sizeof(Char));
    };
    // The type of the blank selects the character width at which the text is examined.
    charSize == 1 ? trim(' ') : trim(u' ');
}

// Streams.

void TOdbcBlobStreamBase::Create(TQXOdbcRecordsetBase* owner) { owner_ = owner; }

void TOdbcBlobReadStream::Create(TQXOdbcRecordsetBase* owner, TQXFieldDataType dataType, int column, SQLLEN alreadyRead,
                                 SQLLEN total) {
    inherited::Create(owner);
    data_type_ = dataType;
    column_ = column;
    // The bytes that the caller has already taken from this column, and the total that the driver
    // announced then, let Read recognize a driver that begins again.
    already_read_ = alreadyRead;
    total_ = total;
}

SQLRETURN TOdbcBlobReadStream::GetData(void* buffer, SQLLEN count, SQLLEN& indicator) {
    indicator = 0;
    const SQLRETURN result =
        owner_->Cursor().GetData(static_cast<SQLUSMALLINT>(column_), SQL_C_BINARY, buffer, count, &indicator);
    // The end of the data is passed on to Read as a result; other failures raise here.
    if (result != SQL_NO_DATA) ODBCCheck(result, owner_.get(), "TOdbcBlobReadStream.Read");
    return result;
}

std::int64_t TOdbcBlobReadStream::Read(void* buffer, std::int64_t count) {
    if (ended_ || (size_ >= 0 && position_ >= size_) || count <= 0) return 0;
    SQLLEN indicator = 0;
    SQLRETURN result = GetData(buffer, static_cast<SQLLEN>(count), indicator);
    if (result == SQL_NO_DATA || indicator == SQL_NULL_DATA) {
        ended_ = true;
        return 0;
    }
    // A negative size marks the first read, on which the remaining length becomes known.
    if (size_ < 0) {
        // A driver that starts over announces the whole length again: skip what was read before.
        if (total_ > 0 && indicator == total_ && already_read_ > 0) {
            std::int64_t got = std::min<std::int64_t>(count, indicator);
            std::int64_t skip = already_read_;
            // Pieces that lie wholly in the part already read are thrown away. With 12 bytes to
            // skip and pieces of 5, two pieces go, and the third loses its first 2 bytes and
            // delivers 3.
            while (got <= skip && result == SQL_SUCCESS_WITH_INFO) {
                skip -= got;
                result = GetData(buffer, static_cast<SQLLEN>(count), indicator);
                got = indicator == SQL_NO_TOTAL ? count : std::min<std::int64_t>(count, indicator);
            }
            std::memmove(buffer, static_cast<char*>(buffer) + skip, got - skip);
            // The size counts what this stream delivers, without the bytes that were read before
            // it.
            size_ = total_ - already_read_;
            position_ = got - skip;
            if (result == SQL_SUCCESS) ended_ = true;
            return position_;
        }
        // An unknown length is treated as practically unlimited, and the driver's answers then end
        // the stream.
        size_ = indicator == SQL_NO_TOTAL ? std::numeric_limits<std::int64_t>::max() : indicator;
    }
    // The last piece is limited to what is left: at position 90 of 100, a request for 64 bytes
    // yields 10.
    const std::int64_t got = indicator == SQL_NO_TOTAL ? count : QXBoundedInt64(count, 0, size_ - position_);
    position_ += got;
    if (result == SQL_SUCCESS) ended_ = true;
    return got;
}

std::int64_t TOdbcBlobReadStream::Write(const void*, std::int64_t) {
    throw EQXException(Format(RStrUnsupportedStreamOp, "TOdbcBlobReadStream.Write"), owner_.get(),
                       "TOdbcBlobReadStream.Write");
}

std::int64_t TOdbcBlobReadStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    // GetData moves forward only, so the one supported seek is the question for the current
    // position.
    if (offset != 0 || origin != soFromCurrent)
        throw EQXException(Format(RStrUnsupportedSeek, offset, Ord(origin)), owner_.get(), "TOdbcBlobReadStream.Seek");
    return position_;
}

std::int64_t TOdbcBlobWriteStream::Read(void*, std::int64_t) {
    throw EQXException(Format(RStrUnsupportedStreamOp, "TOdbcBlobWriteStream.Read"), owner_.get(),
                       "TOdbcBlobWriteStream.Read");
}

std::int64_t TOdbcBlobWriteStream::Write(const void* buffer, std::int64_t count) {
    // Each call hands one further piece of the value to the driver. It is valid only while the
    // driver is waiting for data during execution. The const_cast is needed because ODBC declares
    // the parameter as non-const.
    ODBCCheck(owner_->Cursor().PutData(const_cast<void*>(buffer), static_cast<SQLLEN>(count)), owner_.get(),
              "TOdbcBlobWriteStream.Write");
    position_ += count;
    return count;
}

std::int64_t TOdbcBlobWriteStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    // Pieces already sent cannot be revisited, so only the question for the position is answered
    // here as well.
    if (offset != 0 || origin != soFromCurrent)
        throw EQXException(Format(RStrUnsupportedSeek, offset, Ord(origin)), owner_.get(), "TOdbcBlobWriteStream.Seek");
    return position_;
}

}  // namespace qx
