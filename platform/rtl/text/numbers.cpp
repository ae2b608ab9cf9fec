// Integers as text, and reading numbers. Writing fractions is in decimal_formats.cpp.

#include "platform/rtl/text/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/rtl/exception.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

constexpr ResourceString RStrInvalidIntegerFmt = "'%s' is not a valid integer value";
constexpr ResourceString RStrInvalidFloatFmt = "'%s' is not a valid floating point value";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

/// Nothing unless all of the text is the number.
template <class Number, class... Base>
std::optional<Number> FromChars(std::string_view text, Base... base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base...);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

/// Takes a sign off the text, and answers whether it was a minus.
bool TakeSign(std::string_view& text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    return negative;
}

template <class Integer>
std::optional<Integer> ParseInteger(std::string_view padded) {
    using Unsigned = std::make_unsigned_t<Integer>;
    const std::string trimmed = Trim(padded);
    std::string_view text = trimmed;
    const bool negative = TakeSign(text);
    const std::size_t hexPrefix = text.starts_with('$') ? 1 : StartsText("0x", text) ? 2 : 0;
    const auto magnitude = FromChars<Unsigned>(text.substr(hexPrefix), hexPrefix ? 16 : 10);
    const Unsigned limit = static_cast<Unsigned>(std::numeric_limits<Integer>::max()) + negative;
    if (!magnitude || (!hexPrefix && *magnitude > limit)) return std::nullopt;
    return static_cast<Integer>(negative ? 0 - *magnitude : *magnitude);
}

template <class Number>
Number Required(std::optional<Number> value, ResourceString message, std::string_view text) {
    if (!value) throw EConvertError(Format(message, text));
    return *value;
}

/// A number's text as `from_chars` reads it; empty when it holds anything but a number's characters.
std::string Normalized(std::string_view padded, char separator) {
    std::string text = Trim(padded);
    if (text.find_first_not_of(std::string("0123456789eE+-") + separator) != text.npos || text.starts_with("+-"))
        return {};
    std::replace(text.begin(), text.end(), separator, '.');
    return text.starts_with('+') ? text.substr(1) : text;
}

}  // namespace

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

std::string IntToHex(std::uint64_t value, int digits) {
    std::string text;
    do {
        text += kHexDigits[value % 16];
        value /= 16;
    } while (value != 0 || std::ssize(text) < digits);
    return {text.rbegin(), text.rend()};
}

std::optional<int> TryStrToInt(std::string_view text) { return ParseInteger<int>(text); }
std::optional<std::int64_t> TryStrToInt64(std::string_view text) { return ParseInteger<std::int64_t>(text); }
int StrToInt(std::string_view text) { return Required(TryStrToInt(text), RStrInvalidIntegerFmt, text); }
std::int64_t StrToInt64(std::string_view text) { return Required(TryStrToInt64(text), RStrInvalidIntegerFmt, text); }

std::string BinToHex(std::string_view bytes) {
    std::string text;
    text.reserve(2 * bytes.size());
    for (const unsigned char byte : bytes) {
        text += kHexDigits[byte / 16];
        text += kHexDigits[byte % 16];
    }
    return text;
}

std::optional<std::string> HexToBin(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (; !text.empty(); text.remove_prefix(2)) {
        const auto byte = FromChars<unsigned char>(text.substr(0, 2), 16);
        if (!byte) return std::nullopt;
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

std::optional<double> TryStrToFloat(std::string_view text, const TFormatSettings& settings) {
    return FromChars<double>(Normalized(text, settings.DecimalSeparator));
}

double StrToFloat(std::string_view text, const TFormatSettings& settings) {
    return Required(TryStrToFloat(text, settings), RStrInvalidFloatFmt, text);
}

std::optional<Currency> TryStrToCurr(std::string_view text, const TFormatSettings& settings) {
    const auto approximate = TryStrToFloat(text, settings);
    if (!approximate || std::abs(*approximate) > 1e15) return std::nullopt;
    const std::string number = Normalized(text, settings.DecimalSeparator);
    const std::size_t point = std::min(number.find('.'), number.size());
    const std::string fraction = number.substr(std::min(point + 1, number.size()));
    if (fraction.size() > 4 || number.find_first_of("eE") != number.npos) {
        return std::abs(*approximate) < 9.2e14 ? std::optional(Currency::FromDouble(*approximate)) : std::nullopt;
    }
    const auto scaled =
        FromChars<std::int64_t>(number.substr(0, point) + fraction + std::string(4 - fraction.size(), '0'));
    return scaled ? std::optional(Currency{*scaled}) : std::nullopt;
}

Currency StrToCurr(std::string_view text, const TFormatSettings& settings) {
    return Required(TryStrToCurr(text, settings), RStrInvalidFloatFmt, text);
}

}  // namespace qx
