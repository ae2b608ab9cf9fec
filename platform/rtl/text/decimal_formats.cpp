// Writes floating-point numbers and amounts. Both become decimal digits first, and are rounded and laid out as such.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/rtl/text/numbers.h"

namespace qx {

namespace {

constexpr int kDoubleDigits = 15;
constexpr int kCurrencyDigits = 19;

/// The number 0.digits times ten to the power of `point`. Zero has no digits; no other number ends in a 0.
class Decimal {
public:
    Decimal(double value, int precision) : negative_(value < 0) {
        char buffer[48];
        char* end = std::to_chars(buffer, std::end(buffer), std::abs(value), std::chars_format::scientific,
                                  std::max(precision, kDoubleDigits) - 1)
                        .ptr;
        char* exponent = std::find(buffer, end, 'e');
        digits_ = buffer[0] + std::string(buffer + 2, exponent);
        point_ = std::stoi(std::string(exponent + 1, end)) + 1;
        KeepDigits(precision);
    }

    explicit Decimal(Currency value) : negative_(value.Scaled < 0), digits_(std::to_string(value.Scaled), negative_) {
        point_ = Length() - 4;
        KeepDigits(Length());
    }

    bool IsZero() const { return digits_.empty(); }
    bool IsNegative() const { return negative_; }
    int Length() const { return static_cast<int>(digits_.size()); }
    int Point() const { return point_; }

    void KeepDecimals(int decimals) { KeepDigits(point_ + decimals); }

    void KeepDigits(int count) {
        const bool carry = count >= 0 && count < Length() && digits_[count] >= '5';
        digits_.resize(std::clamp(count, 0, Length()));
        digits_.erase(digits_.find_last_not_of(carry ? '9' : '0') + 1);
        if (carry && digits_.empty()) {
            digits_ = "1";
            ++point_;
        } else if (carry) {
            ++digits_.back();
        } else if (digits_.empty()) {
            negative_ = false;
            point_ = 0;
        }
    }

    /// Moves the point behind the first `whole` digits, and answers the exponent that makes up for it.
    int Normalize(int whole) { return IsZero() ? 0 : std::exchange(point_, whole) - whole; }

    /// The digits before the point, at least `least` of them.
    std::string Whole(int least) const { return Digits(std::min(0, point_ - least), point_); }
    /// The digits behind the point, at least `least` of them.
    std::string Fraction(int least) const { return Digits(point_, std::max(Length(), point_ + least)); }

private:
    std::string Digits(int from, int to) const {
        std::string text;
        for (int i = from; i < to; ++i) text += i >= 0 && i < Length() ? digits_[i] : '0';
        return text;
    }

    bool negative_;
    std::string digits_;
    int point_ = 0;
};

std::string Sign(const Decimal& number) { return number.IsNegative() ? "-" : ""; }

std::string Grouped(std::string whole, const TFormatSettings& settings) {
    for (auto at = std::ssize(whole) - 3; at > 0; at -= 3) whole.insert(at, settings.ThousandSeparator);
    return whole;
}

std::string Magnitude(const Decimal& number, int decimals, bool grouped, const TFormatSettings& settings) {
    const std::string whole = grouped ? Grouped(number.Whole(1), settings) : number.Whole(1);
    const std::string fraction = number.Fraction(decimals);
    return fraction.empty() ? whole : whole + settings.DecimalSeparator + fraction;
}

std::string Exponent(int exponent, int digits, bool plus) {
    const std::string text = std::to_string(std::abs(exponent));
    return (exponent < 0 ? "-"
            : plus       ? "+"
                         : "") +
           std::string(std::max<std::ptrdiff_t>(0, digits - std::ssize(text)), '0') + text;
}

std::string Lay(Decimal number, TFloatFormat format, int precision, int digits, const TFormatSettings& settings) {
    digits = std::clamp(digits, 0, 18);
    if (format == ffGeneral && number.Point() <= precision && number.Point() >= -4) {
        return Sign(number) + Magnitude(number, 0, false, settings);
    }
    if (format == ffGeneral || format == ffExponent) {
        const int exponent = number.Normalize(1);
        return Sign(number) + Magnitude(number, format == ffExponent ? precision - 1 : 0, false, settings) + 'E' +
               Exponent(exponent, digits, format == ffExponent);
    }
    number.KeepDecimals(digits);
    const std::string text = Magnitude(number, digits, format != ffFixed, settings);
    if (format != ffCurrency) return Sign(number) + text;
    const std::string gap = settings.CurrencySpaced ? " " : "";
    return Sign(number) +
           (settings.CurrencyPrecedes ? settings.CurrencyString + gap + text : text + gap + settings.CurrencyString);
}

/// One of the up to three parts of a `FormatFloat` pattern.
struct Section {
    enum class Slot { Literal, Whole, Point, Fraction, Exponent };
    struct Piece {
        Slot slot;
        std::string text;
    };

    /// Reads the section at the start of `pattern`, and takes it and its ";" off.
    explicit Section(std::string_view& pattern) {
        while (!pattern.empty()) {
            const char c = pattern.front();
            pattern.remove_prefix(1);
            if (c == ';') break;
            Read(c, pattern);
        }
    }

    void Read(char c, std::string_view& rest) {
        if (c == '0' || c == '#') {
            pieces.push_back({has_point ? Slot::Fraction : Slot::Whole, {}});
            ++(has_point ? decimals : whole);
            if (has_point && c == '0') least_decimals = decimals;
            if (!has_point && (c == '0' || least_whole > 0)) ++least_whole;
        } else if (c == '.') {
            if (!std::exchange(has_point, true)) pieces.push_back({Slot::Point, {}});
        } else if (c == ',') {
            grouped = true;
        } else if ((c == 'E' || c == 'e') && (rest.starts_with('+') || rest.starts_with('-'))) {
            const std::size_t end = std::min(rest.find_first_not_of('0', 1), rest.size());
            pieces.push_back({Slot::Exponent, c + std::string(rest.substr(0, end))});
            rest.remove_prefix(end);
            scientific = true;
        } else if (c == '"' || c == '\'') {
            const std::string_view text = rest.substr(0, rest.find(c));
            pieces.push_back({Slot::Literal, std::string(text)});
            rest.remove_prefix(std::min(text.size() + 1, rest.size()));
        } else {
            pieces.push_back({Slot::Literal, {c}});
        }
    }

    void RoundToFit(Decimal& number) const {
        scientific ? number.KeepDigits(std::max(whole + decimals, 1)) : number.KeepDecimals(decimals);
    }

    std::string Fill(Decimal number, const TFormatSettings& settings) const {
        const int exponent = scientific ? number.Normalize(whole) : 0;
        const std::string digits = number.Whole(least_whole);
        const std::string fraction = number.Fraction(least_decimals);
        std::string text;
        std::ptrdiff_t digitsLeft = std::ssize(digits);
        const auto writeWhole = [&](int slotsLeft) {  // The first slot takes all digits that the others cannot.
            while (digitsLeft > slotsLeft) {
                text += digits[digits.size() - digitsLeft--];
                if (grouped && digitsLeft > 0 && digitsLeft % 3 == 0) text += settings.ThousandSeparator;
            }
        };
        int wholeSlots = whole;
        std::size_t nextDecimal = 0;
        for (const auto& [slot, literal] : pieces) {
            switch (slot) {
                case Slot::Literal: text += literal; break;
                case Slot::Whole: writeWhole(--wholeSlots); break;
                case Slot::Point:
                    writeWhole(0);
                    if (!fraction.empty()) text += settings.DecimalSeparator;
                    break;
                case Slot::Fraction:
                    if (nextDecimal < fraction.size()) text += fraction[nextDecimal++];
                    break;
                case Slot::Exponent:
                    text += literal[0] + Exponent(exponent, static_cast<int>(literal.size()) - 2, literal[1] == '+');
                    break;
            }
        }
        return text;
    }

    std::vector<Piece> pieces;
    int whole = 0;
    int least_whole = 0;
    int decimals = 0;
    int least_decimals = 0;
    bool has_point = false;
    bool grouped = false;
    bool scientific = false;
};

std::string LayByPattern(std::string_view pattern, Decimal number, int precision, const TFormatSettings& settings) {
    const Section positive(pattern);
    const Section negative(pattern);
    const Section zero(pattern);
    const bool ownSign = number.IsNegative() && !negative.pieces.empty();
    const Section& section = ownSign ? negative : positive;
    if (!section.pieces.empty()) section.RoundToFit(number);
    if (number.IsZero() && !zero.pieces.empty()) return zero.Fill(number, settings);
    if (ownSign && !number.IsZero()) return negative.Fill(number, settings);
    if (positive.pieces.empty()) return Lay(number, ffGeneral, precision, 0, settings);
    return Sign(number) + positive.Fill(number, settings);
}

std::string NotFinite(double value) { return std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF"; }

}  // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings) {
    if (!std::isfinite(value)) return NotFinite(value);
    precision = std::clamp(precision, 1, 17);
    return Lay(Decimal(value, precision), format, precision, digits, settings);
}

std::string FloatToStr(double value, const TFormatSettings& settings) {
    return FloatToStrF(value, ffGeneral, kDoubleDigits, 0, settings);
}

std::string FloatToExactStr(double value) {
    char buffer[32];
    return {buffer, std::to_chars(buffer, std::end(buffer), value).ptr};
}

std::string FormatFloat(std::string_view pattern, double value, const TFormatSettings& settings) {
    if (!std::isfinite(value)) return NotFinite(value);
    return LayByPattern(pattern, Decimal(value, kDoubleDigits), kDoubleDigits, settings);
}

std::string CurrToStr(Currency value, const TFormatSettings& settings) {
    return CurrToStrF(value, ffGeneral, 0, settings);
}

std::string CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings) {
    return Lay(Decimal(value), format, kCurrencyDigits, digits, settings);
}

std::string FormatCurr(std::string_view pattern, Currency value, const TFormatSettings& settings) {
    return LayByPattern(pattern, Decimal(value), kCurrencyDigits, settings);
}

}  // namespace qx
