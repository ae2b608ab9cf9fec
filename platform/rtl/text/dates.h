#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/date_time.h"
#include "platform/rtl/text/format_settings.h"

namespace qx {

/// By a pattern, in either case: d to dddd (day), ddddd and dddddd (short and long date), m to mmmm (month; minutes
/// after an hour), yy, yyyy, h, hh, n, nn, s, ss, z, zzz, t and tt (short and long time), am/pm, a/p, ampm, c (as
/// `DateTimeToStr`, and the meaning of an empty pattern), "/" and ":" (the separators), and quoted texts.
std::string FormatDateTime(std::string_view pattern, TDateTime value,
                           const TFormatSettings& settings = FormatSettings());

std::string DateToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());
std::string TimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());
/// The short date, and the long time unless it is midnight.
std::string DateTimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());

/// A date is read in the order of `ShortDateFormat`, or as yyyy-mm-dd; a missing year is this one, and a year of two
/// digits lies within fifty years of it. A date-time is a date, a time, or both.
std::optional<TDateTime> TryStrToDate(std::string_view text, const TFormatSettings& settings = FormatSettings());
std::optional<TDateTime> TryStrToTime(std::string_view text, const TFormatSettings& settings = FormatSettings());
std::optional<TDateTime> TryStrToDateTime(std::string_view text, const TFormatSettings& settings = FormatSettings());
/// These throw EConvertError.
TDateTime StrToDate(std::string_view text, const TFormatSettings& settings = FormatSettings());
TDateTime StrToTime(std::string_view text, const TFormatSettings& settings = FormatSettings());
TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings = FormatSettings());

}  // namespace qx
