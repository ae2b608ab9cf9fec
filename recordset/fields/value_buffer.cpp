#include "recordset/fields/value_buffer.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "foundation/conversions.h"
#include "foundation/errors/checks.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/messages.h"
#include "foundation/guids.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/text/format.h"

namespace qx {

namespace {

constexpr ResourceString RStrFixedBufferTooSmallFmt =
    "Requested value buffer size (%d Bytes) of fixed buffer is larger than current buffer size (%d Bytes)";
constexpr ResourceString RStrValueDoesNotFitFmt = "The value %s does not fit the field data type %s";

constexpr int kBlobAlignment = 512;

Variant UnsignedVariant(std::uint64_t value) {
    return std::in_range<std::int64_t>(value) ? QXIntegerVariant(static_cast<std::int64_t>(value))
                                              : std::to_string(value);
}

std::u16string WideTextOf(std::string_view bytes) {
    std::u16string text;
    for (char16_t c; bytes.size() >= sizeof c && (std::memcpy(&c, bytes.data(), sizeof c), c != 0);
         bytes.remove_prefix(sizeof c))
        text += c;
    return text;
}

/// Whether a text that is cut before this unit would end in half a character.
bool ContinuesCharacter(char unit) { return (unit & 0xC0) == 0x80; }
bool ContinuesCharacter(char16_t unit) { return (unit & 0xFC00) == 0xDC00; }

}  // namespace

void TQXValueBuffer::Create(TObject* owner, TQXFieldDataType dataType, bool zeroInit, bool freeMemoryOnDestroy,
                            bool refLifeTime) {
    owner_ = owner;
    data_type_ = dataType;
    const int size = IsFixedBufferSize() ? std::max(CalculateBufferSize(), 0) : 0;
    inherited::Create(IsBlobFieldDataType(dataType) ? kBlobAlignment : 1, zeroInit, freeMemoryOnDestroy, size,
                      refLifeTime);
    size_ = size;
    if (size > 0) std::memset(Memory(), 0, size);
}

OleVariant TQXValueBuffer::GetValue() {
    FetchData(false);
    return IsNull() ? Null : InternalGetValue();
}

void TQXValueBuffer::SetValue(const OleVariant& value) {
    value.IsNull() ? InternalSetNullValue() : InternalSetValue(value);
    InvalidateDisplayText();
    data_fetched_ = true;
    SetModified(true);
}

std::string TQXValueBuffer::GetDisplayText() {
    if (!display_text_valid_) {
        FetchData(true);
        display_text_ = BuildDisplayText();
        display_text_valid_ = true;
    }
    return display_text_;
}

void TQXValueBuffer::FetchData(bool forDisplay) {
    if (!data_fetched_) InternalFetchData(forDisplay);
}

void TQXValueBuffer::Invalidate(bool resetOffset) {
    if (resetOffset && offset_ != 0) SetOffset(0);
    ForgetValue();
}

void TQXValueBuffer::InvalidateDisplayText() {
    display_text_.clear();
    display_text_valid_ = false;
}

bool TQXValueBuffer::DataIsCompressed() {
    return Bytes().size() >= sizeof(TQXCompressedBlobHeaderData) &&
           QXIsCompressedBlobHeaderData(Load<TQXCompressedBlobHeaderData>());
}

HRESULT TQXValueBuffer::WriteAt(std::int64_t offset, const void* buffer, int count, int* bytesWritten) {
    const HRESULT result = inherited::WriteAt(offset, buffer, count, bytesWritten);
    SetModified(true);
    InvalidateDisplayText();
    return result;
}

void TQXValueBuffer::AssignFromIntf(IUnknown* source) {
    const auto ask = [source](TQXAskBoolValueId id) { return QXCheckAskBoolean(source, id, "AssignFromIntf"); };
    null_value_ = ask(bvIsNULL);
    if (!null_value_) inherited::AssignFromIntf(source);
    InvalidateDisplayText();
    data_fetched_ = ask(bvDataFetched);
    SetModified(ask(bvModified));
}

void TQXValueBuffer::AssignFromObj(TObject* source) { AssignFromIntf(CheckedQuery<IUnknown>(source, "AssignFromObj")); }

int TQXValueBuffer::AskBoolean(int valueId) {
    switch (static_cast<TQXAskBoolValueId>(valueId)) {
        case bvDataFetched: return Ord(QXBoolAskResult(data_fetched_));
        case bvDisplayText: return Ord(QXBoolAskResult(display_text_valid_));
        case bvIsNULL: return Ord(QXBoolAskResult(IsNull()));
        case bvModified: return Ord(QXBoolAskResult(GetModified()));
        default: return inherited::AskBoolean(valueId);
    }
}

bool TQXValueBuffer::ExecuteOperation(int operation, IUnknown*) {
    if (operation != Ord(opInvalidate)) return false;
    Invalidate(true);
    return true;
}

void TQXValueBuffer::InternalSetSize(int newSize) {
    if (!IsFixedBufferSize()) return inherited::InternalSetSize(newSize);
    const std::int64_t allocated = memory_buffer_->GetSizeInBytes();
    if (newSize > allocated)
        throw EQXException(Format(RStrFixedBufferTooSmallFmt, newSize, allocated), this, "InternalSetSize");
}

OleVariant TQXValueBuffer::InternalGetValue() {
    switch (data_type_) {
        case fdtBoolean: return Load<Byte>() != 0;
        case fdtInt8: return int{Load<std::int8_t>()};
        case fdtUInt8: return int{Load<std::uint8_t>()};
        case fdtInt16: return int{Load<std::int16_t>()};
        case fdtUInt16: return int{Load<std::uint16_t>()};
        case fdtInt32: return Load<std::int32_t>();
        case fdtUInt32: return QXIntegerVariant(Load<std::uint32_t>());
        case fdtInt64: return QXIntegerVariant(Load<std::int64_t>());
        case fdtUInt64: return UnsignedVariant(Load<std::uint64_t>());
        case fdtSingle: return double{Load<float>()};
        case fdtDouble:
        case fdtNumeric: return Load<double>();
        case fdtDate:
        case fdtTime:
        case fdtDateTime: return TDateTime(Load<double>());
        case fdtString:
        case fdtMemo: {
            const std::string_view bytes = Bytes();
            return bytes.substr(0, bytes.find('\0'));
        }
        case fdtWideString:
        case fdtWideMemo: return WideTextOf(Bytes());
        case fdtGUID: return QXGuidToString(Load<TGUID>());
        case fdtBinary:
            if (GetDataSize() == 2) return int{Load<std::int16_t>()};
            if (GetDataSize() == 4) return Load<std::int32_t>();
            if (GetDataSize() == 8) return QXIntegerVariant(Load<std::int64_t>());
    }
    return {};
}

template <class Integer>
void TQXValueBuffer::StoreInteger(const Variant& value) {
    if (std::is_same_v<Integer, std::uint64_t> && value.IsText()) {  // The only form of its upper half.
        const std::string& text = value.Text();
        Integer number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size()) return Store(number);
    }
    const std::int64_t number = value.AsInt64();
    if (!std::in_range<Integer>(number))
        throw EVariantError(Format(RStrValueDoesNotFitFmt, value.AsString(), CQXFieldDataTypeNames[data_type_]));
    Store(static_cast<Integer>(number));
}

template <class Char>
void TQXValueBuffer::StoreText(std::basic_string<Char> text) {
    const std::size_t room =
        IsFixedBufferSize() ? (memory_buffer_->GetSizeInBytes() - GetOffset()) / sizeof(Char) : text.size() + 1;
    if (room == 0) return SetDataLength(-1);  // Not even the terminator fits.
    std::size_t length = std::min(text.size(), room - 1);
    while (length > 0 && ContinuesCharacter(text[length])) --length;
    text.resize(length);
    StoreBytes({reinterpret_cast<const char*>(text.c_str()), (length + 1) * sizeof(Char)});
    SetDataLength(static_cast<int>(length));
}

void TQXValueBuffer::InternalSetValue(const OleVariant& value) {
    switch (data_type_) {
        case fdtBoolean: Store<Byte>(value.AsBoolean()); break;
        case fdtInt8: StoreInteger<std::int8_t>(value); break;
        case fdtUInt8: StoreInteger<std::uint8_t>(value); break;
        case fdtInt16: StoreInteger<std::int16_t>(value); break;
        case fdtUInt16: StoreInteger<std::uint16_t>(value); break;
        case fdtInt32: StoreInteger<std::int32_t>(value); break;
        case fdtUInt32: StoreInteger<std::uint32_t>(value); break;
        case fdtInt64: StoreInteger<std::int64_t>(value); break;
        case fdtUInt64: StoreInteger<std::uint64_t>(value); break;
        case fdtSingle: Store(static_cast<float>(value.AsType(varSingle).AsDouble())); break;
        case fdtDouble:
        case fdtNumeric: Store(value.AsDouble()); break;
        case fdtDate:
        case fdtTime:
        case fdtDateTime: Store<double>(value.AsDateTime()); break;
        case fdtString:
        case fdtMemo: StoreText(value.AsString()); break;
        case fdtWideString:
        case fdtWideMemo: StoreText(value.AsWideString()); break;
        case fdtGUID:
            Store(
                QXStringToGUID(QXStrip(value.AsString(), "0123456789abcdefABCDEF-", true), owner_, "InternalSetValue"));
            break;
        case fdtBinary: {
            const std::string bytes = value.AsString();
            StoreBytes(bytes);
            SetDataLength(static_cast<int>(bytes.size()));
            break;
        }
        default: throw EQXException(MsgUnsupportedFieldDataType(Ord(data_type_)), owner_, "InternalSetValue");
    }
    null_value_ = false;
}

void TQXValueBuffer::StoreBytes(std::string_view bytes) {
    if (std::ssize(bytes) != GetDataSize()) HRCheckObj(SetSize(std::ssize(bytes)), this, "InternalSetValue");
    bytes.copy(static_cast<char*>(Memory()), bytes.size());
}

std::string TQXValueBuffer::BuildDisplayText() {
    if (IsNull()) return {};
    switch (data_type_) {
        case fdtBoolean: return QXBoolToStr(GetValue().AsBoolean(), "", "");
        case fdtDate:
        case fdtTime:
        case fdtDateTime: return QXDateTimeToStr(GetValue().AsDateTime());
        case fdtBinary: return Format(RStrBinaryDataFmt, GetDataSize());
        default: return VarToStr(GetValue());
    }
}

void TQXFieldValueBuffer::Create(TObject* owner, TQXFieldDataType dataType, int position, const std::string& fieldName,
                                 int sizeInBytes, THandle handle) {
    position_ = position;
    field_name_ = fieldName;
    handle_ = handle;
    size_in_bytes_ = sizeInBytes;
    Create(owner, dataType, false, true, false);
}

}  // namespace qx
