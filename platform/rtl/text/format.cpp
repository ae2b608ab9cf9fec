#include "platform/rtl/text/format.h"

#include <algorithm>
#include <optional>

#include "platform/rtl/exception.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/unicode.h"

namespace qx {

namespace {

using Kind = FormatArg::Kind;

constexpr ResourceString RStrInvalidFormatFmt = "Format '%s' invalid or incompatible with argument";
constexpr ResourceString RStrArgumentMissingFmt = "No argument for format '%s'";
constexpr int kMaxWidth = 100000;

bool IsInteger(const FormatArg& arg) { return arg.kind == Kind::Signed || arg.kind == Kind::Unsigned; }

std::string IntegerText(const FormatArg& arg, char type, int digits) {
    const bool negative = type == 'd' && arg.kind == Kind::Signed && static_cast<std::int64_t>(arg.bits) < 0;
    const std::uint64_t magnitude = negative ? 0 - arg.bits : arg.narrow ? arg.bits & 0xFFFFFFFF : arg.bits;
    const std::string text = type == 'x' ? IntToHex(magnitude) : std::to_string(magnitude);
    return (negative ? "-" : "") + std::string(std::max<std::ptrdiff_t>(0, digits - std::ssize(text)), '0') + text;
}

std::string FractionText(const FormatArg& arg, char type, std::optional<int> precision) {
    const double value = arg.kind == Kind::Float      ? arg.number
                         : arg.kind == Kind::Unsigned ? static_cast<double>(arg.bits)
                                                      : static_cast<double>(static_cast<std::int64_t>(arg.bits));
    const Currency amount{static_cast<std::int64_t>(arg.bits)};
    if (type == 'g' || type == 'e') {
        return FloatToStrF(arg.kind == Kind::Currency ? amount.ToDouble() : value, type == 'g' ? ffGeneral : ffExponent,
                           precision.value_or(15), type == 'g' ? 0 : 3);
    }
    const TFloatFormat format = type == 'f' ? ffFixed : type == 'n' ? ffNumber : ffCurrency;
    const int decimals = precision.value_or(type == 'm' ? FormatSettings().CurrencyDecimals : 2);
    return arg.kind == Kind::Currency ? CurrToStrF(amount, format, decimals) : FloatToStrF(value, format, 15, decimals);
}

std::optional<std::string> ArgumentText(const FormatArg& arg, char type, std::optional<int> precision) {
    const auto isOneOf = [type](std::string_view types) { return types.find(type) != types.npos; };
    if (type == 's' && arg.kind == Kind::Text)
        return precision ? Utf8Left(arg.text, *precision) : std::string(arg.text);
    if (type == 'p' && arg.kind == Kind::Pointer) return IntToHex(arg.bits, 2 * sizeof(void*));
    if (isOneOf("dux") && IsInteger(arg)) return IntegerText(arg, type, precision.value_or(0));
    if (isOneOf("efgnm") && arg.kind != Kind::Text && arg.kind != Kind::Pointer)
        return FractionText(arg, type, precision);
    return std::nullopt;
}

class Formatter {
public:
    Formatter(std::string_view pattern, std::span<const FormatArg> args)
        : pattern_(pattern), rest_(pattern), args_(args) {}

    std::string Run() {
        std::string result;
        for (std::size_t percent; (percent = rest_.find('%')) != rest_.npos;) {
            result += rest_.substr(0, percent);
            rest_.remove_prefix(percent + 1);
            result += Take('%') ? "%" : Field();
        }
        return result.append(rest_);
    }

private:
    std::string Field() {
        std::optional<int> width = Number();
        if (Take(':')) next_ = static_cast<std::size_t>(std::exchange(width, std::nullopt).value_or(0));
        const bool left = !width && Take('-');
        if (!width) width = Number();
        const std::optional<int> precision = Take('.') ? std::optional(Number().value_or(0)) : std::nullopt;
        if (rest_.empty()) Fail(RStrInvalidFormatFmt);
        const auto type = static_cast<char>(rest_.front() | 0x20);
        rest_.remove_prefix(1);

        const auto text = ArgumentText(NextArgument(), type, precision);
        if (!text) Fail(RStrInvalidFormatFmt);
        const std::string padding(width ? std::max(0, *width - Utf8Length(*text)) : 0, ' ');
        return left ? *text + padding : padding + *text;
    }

    std::optional<int> Number() {
        if (Take('*')) {
            const FormatArg& arg = NextArgument();
            if (!IsInteger(arg)) Fail(RStrInvalidFormatFmt);
            return std::clamp(static_cast<int>(arg.bits), 0, kMaxWidth);
        }
        std::optional<int> number;
        for (; !rest_.empty() && rest_.front() >= '0' && rest_.front() <= '9'; rest_.remove_prefix(1)) {
            number = std::min(number.value_or(0) * 10 + rest_.front() - '0', kMaxWidth);
        }
        return number;
    }

    bool Take(char c) {
        const bool found = rest_.starts_with(c);
        if (found) rest_.remove_prefix(1);
        return found;
    }

    const FormatArg& NextArgument() {
        if (next_ >= args_.size()) Fail(RStrArgumentMissingFmt);
        return args_[next_++];
    }

    [[noreturn]] void Fail(ResourceString message) const { throw EConvertError(Format(message, pattern_)); }

    std::string_view pattern_;
    std::string_view rest_;
    std::span<const FormatArg> args_;
    std::size_t next_ = 0;
};

}  // namespace

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args) {
    return Formatter(pattern, args).Run();
}

}  // namespace qx
