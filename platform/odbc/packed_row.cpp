/*
 * Packs a row of variants into one string of bytes and reads it back. The constructor writes a
 * kind byte for a value and then its payload: nothing, one byte, a number of variable length, a
 * raw double, or a size followed by that many bytes. Stored walks the same layout from the front,
 * so the two must change together, and it gives views into the row. Unpacked goes through Stored
 * and turns those views into variants that own their text.
 */
#include "platform/odbc/packed_row.h"

#include <cstring>

namespace qx::odbc {
namespace {

using Kind = StoredValue::Kind;

/// The kind and a number of 64 bits take at most this many bytes.
constexpr std::size_t kMostHead = 1 + 10;

// Seven bits go into a byte, lowest first, and the high bit says that more follow. 300 becomes
// 0xAC 0x02: its low seven bits are 0x2C, marked with 0x80, and 300 >> 7 leaves 2.
void PutNumber(std::string& bytes, std::uint64_t number) {
    for (; number >= 0x80; number >>= 7) bytes += static_cast<char>(number | 0x80);
    bytes += static_cast<char>(number);
}

// Takes the number off the front and moves the view past it. It stops at the first byte below 0x80
// and does not look at the length, so the view must begin with a number that PutNumber wrote.
std::uint64_t TakeNumber(std::string_view& bytes) {
    std::uint64_t number = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes.front());
        bytes.remove_prefix(1);
        number |= std::uint64_t{byte & 0x7Fu} << shift;
        if (byte < 0x80) return number;
    }
}

// Signed numbers near zero take few bytes either way.
std::uint64_t ZigZag(std::int64_t number) {
    // The sign moves to the lowest bit: 0, -1, 1, -2 become 0, 1, 2, 3. Without this, -1 would
    // have all its high bits set and take ten bytes.
    return (static_cast<std::uint64_t>(number) << 1) ^ static_cast<std::uint64_t>(number >> 63);
}

std::int64_t UnZigZag(std::uint64_t number) {
    return static_cast<std::int64_t>(number >> 1) ^ -static_cast<std::int64_t>(number & 1);
}

void PutDouble(std::string& bytes, double number) {
    // The double lies in the row at any offset, so it is copied as raw bytes and never read
    // through a pointer.
    char raw[sizeof number];
    std::memcpy(raw, &number, sizeof number);
    bytes.append(raw, sizeof raw);
}

double TakeDouble(std::string_view& bytes) {
    double number = 0;
    std::memcpy(&number, bytes.data(), sizeof number);
    bytes.remove_prefix(sizeof number);
    return number;
}

}  // namespace

Variant StoredValue::ToVariant() const {
    switch (kind) {
        case Kind::Empty: return {};
        case Kind::Null: return Null;
        case Kind::Boolean: return integer != 0;
        case Kind::Integer: return integer;
        case Kind::Double: return number;
        case Kind::Date: return TDateTime(number);
        case Kind::Text: return std::string(bytes);
        case Kind::Bytes: return Variant::Bytes(std::string(bytes));
    }
    return {};
}

PackedRow::PackedRow(const Values& values) {
    // Room for the most that the values may take, so that a long one is copied once.
    std::size_t most = 0;
    // Text that AsString makes for other kinds is not counted here; the string then simply grows.
    for (const Variant& value : values)
        most += kMostHead + (value.IsText() || value.IsBytes() ? value.Text().size() : 0);
    std::string& bytes = bytes_;
    bytes.reserve(most);
    for (const Variant& value : values) {
        const auto put = [&](Kind kind) { bytes += static_cast<char>(kind); };
        if (value.IsEmpty()) {
            put(Kind::Empty);
        } else if (value.IsNull()) {
            // The first test that matches decides the kind, so Boolean and date are asked for
            // before the wider number tests.
            put(Kind::Null);
        } else if (value.Type() == varBoolean) {
            put(Kind::Boolean);
            bytes += static_cast<char>(value.AsBoolean());
        } else if (value.IsInteger()) {
            put(Kind::Integer);
            PutNumber(bytes, ZigZag(value.AsInt64()));
        } else if (value.Type() == varDate) {
            put(Kind::Date);
            PutDouble(bytes, value.AsDateTime());
        } else if (value.IsNumber()) {
            put(Kind::Double);
            PutDouble(bytes, value.AsDouble());
        } else {
            const bool isBytes = value.IsBytes();
            // Text and bytes are copied once, from where the variant holds them.
            const std::string converted = isBytes || value.IsText() ? std::string() : value.AsString();
            // The view may point into `converted`, which must therefore live until the text is
            // appended.
            const std::string_view text = isBytes || value.IsText() ? std::string_view(value.Text()) : converted;
            put(isBytes ? Kind::Bytes : Kind::Text);
            PutNumber(bytes, text.size());
            bytes += text;
        }
    }
    // Short rows are many: they take no more memory than they need.
    if (bytes.capacity() - bytes.size() > bytes.size() / 8) bytes.shrink_to_fit();
}

std::vector<StoredValue> PackedRow::Stored() const {
    std::vector<StoredValue> values;
    Stored(values);
    return values;
}

void PackedRow::Stored(std::vector<StoredValue>& values) const {
    // Clearing keeps the vector's capacity, which is what a caller gains by passing the same one
    // again.
    values.clear();
    for (std::string_view rest = bytes_; !rest.empty();) {
        StoredValue& value = values.emplace_back();
        value.kind = static_cast<Kind>(rest.front());
        rest.remove_prefix(1);
        switch (value.kind) {
            case Kind::Empty:
            case Kind::Null: break;
            case Kind::Boolean:
                value.integer = rest.front() != 0;
                rest.remove_prefix(1);
                break;
            case Kind::Integer: value.integer = UnZigZag(TakeNumber(rest)); break;
            case Kind::Double:
            case Kind::Date: value.number = TakeDouble(rest); break;
            case Kind::Text:
            case Kind::Bytes: {
                const auto size = static_cast<std::size_t>(TakeNumber(rest));
                value.bytes = rest.substr(0, size);
                rest.remove_prefix(size);
                break;
            }
        }
    }
}

Values PackedRow::Unpacked() const {
    const std::vector<StoredValue> stored = Stored();
    Values values;
    values.reserve(stored.size());
    for (const StoredValue& value : stored) values.push_back(value.ToVariant());
    return values;
}

}  // namespace qx::odbc
