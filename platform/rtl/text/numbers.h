#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/currency.h"
#include "platform/rtl/text/format_settings.h"

namespace qx {

std::string IntToStr(std::int64_t value);
/// In capitals, padded with zeros to `digits`.
std::string IntToHex(std::uint64_t value, int digits = 1);

/// Decimal, or hexadecimal after "$" or "0x", with an optional sign and blanks around. Hexadecimal may fill all bits.
std::optional<int> TryStrToInt(std::string_view text);
std::optional<std::int64_t> TryStrToInt64(std::string_view text);
/// These throw EConvertError.
int StrToInt(std::string_view text);
std::int64_t StrToInt64(std::string_view text);

/// Two capital hexadecimal digits for each byte.
std::string BinToHex(std::string_view bytes);
/// Nothing unless the text is pairs of hexadecimal digits.
std::optional<std::string> HexToBin(std::string_view text);

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
using enum TFloatFormat;

/// The value with `precision` significant digits. `digits` is the number of decimals, or for ffGeneral and ffExponent
/// the least number of digits in the exponent. Digits are cut as people expect of a shown number: a 5 rounds up.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings = FormatSettings());
/// The shortest form with up to 15 significant digits.
std::string FloatToStr(double value, const TFormatSettings& settings = FormatSettings());
/// The shortest form, always with ".", that reads back as exactly this value.
std::string FloatToExactStr(double value);

/// By a pattern of "0", "#", ".", ",", "E+00" and quoted texts; ";" starts the patterns for negative values and zero.
std::string FormatFloat(std::string_view pattern, double value, const TFormatSettings& settings = FormatSettings());

/// Takes a sign, the decimal separator, an exponent and blanks around; no thousand separators.
std::optional<double> TryStrToFloat(std::string_view text, const TFormatSettings& settings = FormatSettings());
double StrToFloat(std::string_view text, const TFormatSettings& settings = FormatSettings());

// The same for amounts, exact to the last digit.
std::string CurrToStr(Currency value, const TFormatSettings& settings = FormatSettings());
std::string CurrToStrF(Currency value, TFloatFormat format, int digits,
                       const TFormatSettings& settings = FormatSettings());
std::string FormatCurr(std::string_view pattern, Currency value, const TFormatSettings& settings = FormatSettings());
std::optional<Currency> TryStrToCurr(std::string_view text, const TFormatSettings& settings = FormatSettings());
Currency StrToCurr(std::string_view text, const TFormatSettings& settings = FormatSettings());

}  // namespace qx
