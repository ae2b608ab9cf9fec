/*
 * Stores simple values, texts and variants in streams and reads them back. Numbers and variant
 * records go through WriteRaw and ReadRaw as memory images, while texts are a length followed by
 * bytes. Reading must follow the order of writing, because apart from the variant's type code
 * nothing in the stream tells what comes next. The text readers share one routine that fetches the
 * bytes in parts.
 */
#include "foundation/streams/stream_values.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/streams/transfers.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

static_assert(std::endian::native == std::endian::little, "stored values are copied as they lie in memory");

constexpr ResourceString kCannotWriteVariant = "Stream write error: a variant of type %d cannot be stored";
constexpr ResourceString kCannotReadVariant = "Stream read error: a variant of type %d cannot be stored";

template <class T>
void WriteRaw(TStream& stream, const T& value) {
    stream.WriteBuffer(&value, sizeof value);
}

template <class T>
T ReadRaw(TStream& stream) {
    T value{};
    stream.ReadBuffer(&value, sizeof value);
    return value;
}

/// Grows the text as its bytes arrive, so that a damaged length does not claim gigabytes.
template <class ReadPart>
std::string ReadText(std::size_t length, ReadPart readPart) {
    // A part is 16 MiB at most, so a text of 40 MiB arrives as 16, 16 and 8. If the stream ends
    // early, the read of the current part throws before more memory is claimed.
    constexpr std::size_t kPartSize = 1 << 24;
    std::string text;
    while (text.size() < length) {
        const std::size_t start = text.size();
        text.resize(std::min(length, start + kPartSize));
        // The address is taken after the resize, which may move the text.
        readPart(text.data() + start, static_cast<LongWord>(text.size() - start));
    }
    return text;
}

std::string ReadText(TStream& stream, int length) {
    // A negative stored length gives an empty text.
    return ReadText(std::max(length, 0), [&](char* part, LongWord count) { stream.ReadBuffer(part, count); });
}

struct VariantRecord {
    template <class T>
    T Get() const {
        T value;
        // Copying the bytes lets any stored type be taken from the byte array without alignment or
        // aliasing trouble.
        std::memcpy(static_cast<void*>(&value), data, sizeof value);
        return value;
    }

    template <class T>
    void Put(T value) {
        std::memcpy(data, &value, sizeof value);
    }

    TVarType type;
    // Fills the space between the type code and the value, so that the value starts at byte 8.
    Word reserved[3];
    Byte data[8];
};
static_assert(sizeof(VariantRecord) == 16);

}  // namespace

void StreamWriteByte(TStream& stream, Byte value) { WriteRaw(stream, value); }

Byte StreamReadByte(TStream& stream) { return ReadRaw<Byte>(stream); }

void QXStreamWriteBoolean(TStream& stream, bool value) { StreamWriteByte(stream, value); }

// Any byte other than 0 reads as true.
bool QXStreamReadBoolean(TStream& stream) { return StreamReadByte(stream) != 0; }

void QXStreamWriteLongInt(TStream& stream, std::int32_t value) { WriteRaw(stream, value); }

std::int32_t QXStreamReadLongInt(TStream& stream) { return ReadRaw<std::int32_t>(stream); }

void QXStreamWriteStr(TStream& stream, std::string_view text) {
    text = text.substr(0, 255);
    StreamWriteByte(stream, static_cast<Byte>(text.size()));
    stream.WriteBytes(text);
}

std::string QXStreamReadStr(TStream& stream) { return ReadText(stream, StreamReadByte(stream)); }

void QXStreamWriteLongStr(TStream& stream, std::string_view text) {
    // Checked before the length goes out, so a text that is too long leaves the stream untouched.
    // "abc" is stored as 03 00 00 00 61 62 63.
    Assert(text.size() <= INT32_MAX, "the text is too long for its length field");
    QXStreamWriteLongInt(stream, static_cast<std::int32_t>(text.size()));
    stream.WriteBytes(text);
}

std::string QXStreamReadLongStr(TStream& stream) { return ReadText(stream, QXStreamReadLongInt(stream)); }

void QXStreamWriteVariant(TStream& stream, const Variant& value) {
    // The members not named here start as zeros. An empty or null variant therefore still takes 16
    // bytes, and a short value is followed by zeros instead of stray memory.
    VariantRecord record{value.Type()};
    switch (value.Type()) {
        case varEmpty:
        case varNull: break;
        case varByte: record.Put(static_cast<Byte>(value.AsInteger())); break;
        // A boolean takes 16 bits here, unlike the single byte of QXStreamWriteBoolean, and the
        // reader must fetch the same width.
        case varBoolean:
        case varSmallint: record.Put(static_cast<std::int16_t>(value.AsInteger())); break;
        case varError:
        case varInteger: record.Put(value.AsType(varInteger).AsInteger()); break;
        case varInt64: record.Put(value.AsInt64()); break;
        case varSingle: record.Put(static_cast<float>(value.AsDouble())); break;
        case varDate:
        case varDouble: record.Put(value.AsDouble()); break;
        case varCurrency: record.Put(value.AsCurrency()); break;
        // Thrown before WriteRaw, so an unsupported type writes nothing.
        default: throw EWriteError(Format(kCannotWriteVariant, value.Type()));
    }
    WriteRaw(stream, record);
}

Variant QXStreamReadVariant(TStream& stream) {
    const auto record = ReadRaw<VariantRecord>(stream);
    switch (record.type) {
        case varEmpty: return {};
        case varNull: return Null;
        case varByte: return record.Get<Byte>();
        case varBoolean: return record.Get<std::int16_t>() != 0;
        case varSmallint: return record.Get<std::int16_t>();
        case varError: return Variant::Error(record.Get<HRESULT>());
        case varInteger: return record.Get<std::int32_t>();
        case varInt64: return record.Get<std::int64_t>();
        case varSingle: return record.Get<float>();
        // Stored with the same bytes as a double; the separate type code is what lets it come back
        // as a date.
        case varDate: return record.Get<TDateTime>();
        case varDouble: return record.Get<double>();
        case varCurrency: return record.Get<Currency>();
        // The whole record has been consumed by now, so the stream stands 16 bytes further on.
        default: throw EReadError(Format(kCannotReadVariant, record.type));
    }
}

void QXIStrmWriteStr(IStream* stream, std::string_view text) {
    Assert(text.size() <= UINT32_MAX, "the text is too long for its length field");
    const auto length = static_cast<LongWord>(text.size());
    QXSafeStreamWrite(stream, &length, sizeof length, "QXIStrmWriteStr");
    QXSafeStreamWrite(stream, text.data(), length, "QXIStrmWriteStr");
}

std::string QXIStrmReadStr(IStream* stream) {
    const auto read = [&](void* part, LongWord count) { QXSafeStreamRead(stream, part, count, "QXIStrmReadStr"); };
    // Must start at 0: for a null stream the read returns without touching it, and the text comes
    // out empty.
    LongWord length = 0;
    read(&length, sizeof length);
    return ReadText(length, read);
}

}  // namespace qx
