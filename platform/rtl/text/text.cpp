/*
 * Works on strings held as bytes, in two ways. The ASCII functions map or compare single bytes,
 * and so never change a length. The Ansi functions take each text apart with `NextCodePoint`, map
 * the code points through one shared locale and write them back with `AppendCodePoint`, so stray
 * bytes survive the trip. The functions for searching, cutting and joining compare plain bytes and
 * return new strings.
 */
#include "platform/rtl/text/text.h"

#include <algorithm>
#include <clocale>
#include <cwctype>

#include "platform/rtl/text/resource_string.h"
#include "platform/rtl/text/unicode.h"

namespace qx {

// Initialized at compile time, so a `ResourceString` can be read even while other static objects
// are being built.
const char* (*TranslateResourceString)(const char*) = nullptr;

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// Without the cast, bytes from 0x80 up would be negative where `char` is signed, and trimming
// would eat UTF-8 letters at the ends.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

/// Knows Unicode's letter cases whatever the process's locale is.
locale_t UnicodeLocale() {
    // Made once, at first use, and kept until the process ends. The "C" locale stands in where
    // C.UTF-8 is not installed.
    static const locale_t locale = [] {
        const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        return unicode ? unicode : newlocale(LC_CTYPE_MASK, "C", nullptr);
    }();
    return locale;
}

char32_t Upper(char32_t code) {
    if (code < 0x80) return static_cast<char32_t>(AsciiUpper(static_cast<char>(code)));
    // A stray byte 0xE9 arrives as 0x1100E9 and passes unmapped, so that `AppendCodePoint` can
    // write the same byte back.
    return code < kRawByteBase ? towupper_l(code, UnicodeLocale()) : code;
}

char32_t Lower(char32_t code) { return code < kRawByteBase ? towlower_l(code, UnicodeLocale()) : code; }

std::string MapBytes(std::string_view text, char (*map)(char)) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), map);
    return result;
}

std::string MapCharacters(std::string_view text, char32_t (*map)(char32_t)) {
    std::string result;
    result.reserve(text.size());
    // The result may differ in length from the text: the two bytes of "ı" become the single byte
    // "I". The reserved size is just a first guess.
    for (std::size_t offset = 0; offset < text.size();) AppendCodePoint(result, map(NextCodePoint(text, offset)));
    return result;
}

}  // namespace

std::string UpperCase(std::string_view text) { return MapBytes(text, AsciiUpper); }
std::string LowerCase(std::string_view text) { return MapBytes(text, AsciiLower); }

int CompareText(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up sort after ASCII. As capitals are compared, "_"
        // sorts after the letters.
        const int difference =
            static_cast<unsigned char>(AsciiUpper(a[i])) - static_cast<unsigned char>(AsciiUpper(b[i]));
        if (difference != 0) return difference;
    }
    // One text begins with the other, so the shorter sorts first. Subtracting the unsigned sizes
    // could wrap.
    return (a.size() > b.size()) - (a.size() < b.size());
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

bool StartsText(std::string_view prefix, std::string_view text) {
    // `substr` stops at the end of a short text, which then fails the size test in `SameText`.
    return SameText(prefix, text.substr(0, prefix.size()));
}

bool EndsText(std::string_view suffix, std::string_view text) {
    // The size test must come first, or the subtraction would wrap and `substr` would throw.
    return text.size() >= suffix.size() && SameText(suffix, text.substr(text.size() - suffix.size()));
}

std::string AnsiUpperCase(std::string_view text) { return MapCharacters(text, Upper); }
std::string AnsiLowerCase(std::string_view text) { return MapCharacters(text, Lower); }

int AnsiCompareText(std::string_view a, std::string_view b) {
    std::size_t inA = 0;
    std::size_t inB = 0;
    while (inA < a.size() && inB < b.size()) {
        const char32_t first = Upper(NextCodePoint(a, inA));
        const char32_t second = Upper(NextCodePoint(b, inB));
        if (first != second) return first < second ? -1 : 1;
    }
    // At least one text is used up here; one with characters left sorts after the other. Byte
    // sizes can't decide this, as equal capitals may come from sequences of different lengths.
    return (inA < a.size()) - (inB < b.size());
}

bool AnsiSameText(std::string_view a, std::string_view b) { return a == b || AnsiCompareText(a, b) == 0; }

// The temporary from `TrimRight` lives until `TrimLeft` has made its own copy.
std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string TrimLeft(std::string_view text) {
    return {std::find_if_not(text.begin(), text.end(), IsBlank), text.end()};
}

std::string TrimRight(std::string_view text) {
    // `base()` points just behind the last byte to keep; for a text of blanks it is the beginning,
    // which gives "".
    return {text.begin(), std::find_if_not(text.rbegin(), text.rend(), IsBlank).base()};
}

int Pos(std::string_view part, std::string_view text) {
    // `npos + 1` wraps to 0, the answer for no match. An empty part would be found at once and
    // give 1.
    return part.empty() ? 0 : static_cast<int>(text.find(part) + 1);
}

std::string Copy(std::string_view text, int index, int count) {
    // An index below 1 counts as 1 without shortening the count: `Copy("abc", -1, 2)` gives "ab".
    const auto start = static_cast<std::size_t>(std::max(index, 1) - 1);
    if (count <= 0 || start >= text.size()) return {};
    return std::string(text.substr(start, static_cast<std::size_t>(count)));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match at the start forever, so it skips the loop. Matches don't
    // overlap: replacing "aa" by "b" in "aaa" gives "ba".
    for (std::size_t found; !from.empty() && (found = text.find(from)) != text.npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

std::string QuotedStr(std::string_view text, char quote) {
    return quote + ReplaceAll(text, {&quote, 1}, std::string(2, quote)) + quote;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    // Without this, the last step would add one empty part. "a," still gives two parts, "a" and
    // "".
    if (text.empty()) return parts;
    for (std::size_t found; (found = text.find(separator)) != text.npos; text.remove_prefix(found + 1)) {
        parts.emplace_back(text.substr(0, found));
    }
    parts.emplace_back(text);
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string result;
    for (const std::string& part : parts) {
        // Compares addresses, not contents, to recognize the first part, so empty parts get their
        // separators too.
        if (&part != parts.data()) result += separator;
        result += part;
    }
    return result;
}

bool IsValidIdent(std::string_view text) {
    // A letter is a byte whose two cases differ. Bytes from 0x80 up have no case here, so "é" is
    // refused.
    const auto isLetter = [](char c) { return c == '_' || AsciiUpper(c) != AsciiLower(c); };
    return !text.empty() && isLetter(text[0]) &&
           std::all_of(text.begin(), text.end(), [&](char c) { return isLetter(c) || (c >= '0' && c <= '9'); });
}

}  // namespace qx
