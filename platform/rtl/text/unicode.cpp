/*
 * Converts between UTF-8, code points and UTF-16. `NextCodePoint` is the one decoder: the
 * checking, counting, cutting and widening functions loop over it, and it turns each malformed
 * byte into a value above Unicode's range instead of failing. `AppendCodePoint` is its inverse, so
 * decoding and appending gives back the same bytes.
 */
#include "platform/rtl/text/unicode.h"

namespace qx {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

}  // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& offset) {
    // Steps over the lead byte at once, so a malformed sequence uses up one byte and the next call
    // starts at the byte after it.
    const auto lead = static_cast<unsigned char>(text[offset++]);
    if (lead < 0x80) return lead;
    const char32_t raw = kRawByteBase + lead;
    const std::size_t trail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // 0x80 to 0xC1 can't begin a valid sequence, and above 0xF4 lie values beyond Unicode. The
    // size test keeps the loop inside the text.
    if (lead < 0xC2 || lead > 0xF4 || text.size() - offset < trail) return raw;

    // Keeps the payload bits of the lead. For "é", C3 A9: 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 is
    // 0xE9.
    char32_t code = lead & (0x3F >> trail);
    for (const char c : text.substr(offset, trail)) {
        if ((c & 0xC0) != 0x80) return raw;
        code = code << 6 | (c & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms: E0 80 AF would decode to 0x2F, which is below the least value for
    // two trailing bytes, 0x800.
    if (code < kLeast[trail] || code >= kRawByteBase || IsSurrogate(code)) return raw;
    offset += trail;
    return code;
}

void AppendCodePoint(std::string& text, char32_t code) {
    if (code < 0x80 || code >= kRawByteBase) {
        // The low byte of `kRawByteBase` is 0, so 0x1100E9 gives back 0xE9.
        text += static_cast<char>(code & 0xFF);
        return;
    }
    int trail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    // The low byte of the shifted constant is the lead's marker: 0xC0, 0xE0 or 0xF0 for one, two
    // or three trailing bytes.
    text += static_cast<char>(0xFF80U >> trail | code >> 6 * trail);
    while (trail-- > 0) text += static_cast<char>(0x80 | (code >> 6 * trail & 0x3F));
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        if (NextCodePoint(text, offset) >= kRawByteBase) return false;
    }
    return true;
}

int Utf8Length(std::string_view text) {
    int length = 0;
    for (std::size_t offset = 0; offset < text.size(); ++length) NextCodePoint(text, offset);
    return length;
}

std::string Utf8Left(std::string_view text, int count) {
    std::size_t offset = 0;
    // Stops between characters, so no sequence is cut in two; a count of 0 or less gives "".
    for (; count > 0 && offset < text.size(); --count) NextCodePoint(text, offset);
    return std::string(text.substr(0, offset));
}

WideString ToWide(std::string_view text) {
    WideString result;
    result.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        // The remainder turns a raw 0x1100E9 into U+00E9 and leaves real code points unchanged.
        const char32_t code = NextCodePoint(text, offset) % kRawByteBase;
        if (code < 0x10000) {
            result += static_cast<char16_t>(code);
        } else {
            // U+1F600 becomes D83D DE00: 0xF600 >> 10 is 0x3D, and the low ten bits are 0x200.
            result += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            result += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
    }
    return result;
}

std::string ToUtf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if ((code & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00) {
            code = 0x10000 + ((code & 0x3FF) << 10 | (text[++i] & 0x3FF));
        }
        // Pairs have been joined above, so a surrogate that is left here has no partner.
        AppendCodePoint(result, IsSurrogate(code) ? kReplacement : code);
    }
    return result;
}

}  // namespace qx
