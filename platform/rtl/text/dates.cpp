/*
 * Converts dates and times to text and back under given format settings. `DateWriter` splits a
 * value into its parts once, then walks a pattern and writes each run of equal letters as a field;
 * some fields expand to patterns from the settings by calling `Write` again. Reading goes through
 * the `Try` functions, which answer nothing for a text they cannot take. The `StrTo` functions
 * wrap them with `Required`, which turns that into an `EConvertError`.
 */
#include "platform/rtl/text/dates.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/exception.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

constexpr ResourceString RStrInvalidDateFmt = "'%s' is not a valid date";
constexpr ResourceString RStrInvalidTimeFmt = "'%s' is not a valid time";
constexpr ResourceString RStrInvalidDateTimeFmt = "'%s' is not a valid date and time";

// Holds the settings by reference, so they must outlive the writer.
class DateWriter {
public:
    DateWriter(TDateTime value, const TFormatSettings& settings)
        : date_(DecodeDate(value)), time_(DecodeTime(value)), weekday_(DayOfWeek(value) - 1), settings_(settings) {}

    std::string Write(std::string_view pattern, int depth = 0) const {
        if (depth > 2) return {};  // The settings' own patterns must not call each other for ever.
        // Positions in `lower` are used in `pattern` as well, so lowering the case must not change
        // the length.
        const std::string lower = LowerCase(pattern);
        // Decided for the whole pattern in advance, because the hour usually stands before the
        // mark. A nested pattern decides for itself.
        const bool twelveHours =
            lower.find("am/pm") != lower.npos || lower.find("a/p") != lower.npos || lower.find("ampm") != lower.npos;
        std::string text;
        char lastLetter = 0;
        for (std::size_t at = 0; at < pattern.size();) {
            if (const std::size_t length = WriteFixed(pattern.substr(at), text)) {
                at += length;
                continue;
            }
            const char letter = lower[at];
            const std::size_t count = std::min(lower.find_first_not_of(letter, at), lower.size()) - at;
            // An "m" run means minutes when the last field was an hour: "hh:mm" gives minutes,
            // "mm/dd" the month. Separators and quoted text leave `lastLetter` alone, so they may
            // stand between.
            const auto field = Field(letter == 'm' && lastLetter == 'h' ? 'n' : letter, count, twelveHours, depth);
            // Characters that are no field, such as spaces, are copied from the pattern in their
            // own case.
            text += field ? *field : pattern.substr(at, count);
            if (field) lastLetter = letter;
            at += count;
        }
        return text;
    }

private:
    /// Writes a separator, a quoted text or the half of the day. Answers how much of the pattern that took.
    std::size_t WriteFixed(std::string_view pattern, std::string& text) const {
        const bool morning = time_.Hour < 12;
        const char c = pattern.front();
        if (c == '/' || c == ':') {
            text += c == '/' ? settings_.DateSeparator : settings_.TimeSeparator;
            return 1;
        }
        if (c == '"' || c == '\'') {
            // For "at" in quotes this takes 2 characters and answers 4. Without a closing quote it
            // takes the rest, and the answer, one more than what is left, still ends the loop in
            // `Write`.
            const std::string_view quoted = pattern.substr(1, pattern.find(c, 1) - 1);
            text += quoted;
            return quoted.size() + 2;
        }
        if (StartsText("ampm", pattern)) {
            text += morning ? settings_.TimeAMString : settings_.TimePMString;
            return 4;
        }
        // Taken as a whole, or else the "m" would be read as a month and the slash as a date
        // separator.
        for (const std::string_view halves : {"am/pm", "a/p"}) {
            if (!StartsText(halves, pattern)) continue;
            const std::size_t half = halves.size() / 2;
            // Copies the half from the pattern and so keeps its case: "AM/PM" writes "PM", where
            // the second half starts at 2 + 1 = 3.
            text += pattern.substr(morning ? 0 : half + 1, half);
            return halves.size();
        }
        return 0;
    }

    std::optional<std::string> Field(char letter, std::size_t count, bool twelveHours, int depth) const {
        const auto number = [count](int value, int digits = 2) {
            // A single letter writes no leading zeros, a longer run pads to `digits`: 5
            // milliseconds are "5" for "z" and "005" for "zzz".
            return Format("%.*d", count > 1 ? digits : 1, value);
        };
        const auto nested = [&](const std::string& pattern) { return Write(pattern, depth + 1); };
        switch (letter) {
            // Up to two letters give the year within its century, so 2024 is "24". Three or more
            // pad to four digits.
            case 'y': return count <= 2 ? Format("%.2d", date_.Year % 100) : number(date_.Year, 4);
            case 'm':
                if (count <= 2) return number(date_.Month);
                return (count == 3 ? settings_.ShortMonthNames : settings_.LongMonthNames)[date_.Month - 1];
            case 'd':
                if (count <= 2) return number(date_.Day);
                if (count <= 4) return (count == 3 ? settings_.ShortDayNames : settings_.LongDayNames)[weekday_];
                return nested(count == 5 ? settings_.ShortDateFormat : settings_.LongDateFormat);
            // On the twelve-hour clock 0 becomes 11 % 12 + 1 = 12, 12 stays 12 and 13 becomes 24 %
            // 12 + 1 = 1.
            case 'h': return number(twelveHours ? (time_.Hour + 11) % 12 + 1 : time_.Hour);
            case 'n': return number(time_.Minute);
            case 's': return number(time_.Second);
            case 'z': return number(time_.MilliSecond, 3);
            case 't': return nested(count == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat);
            case 'c':
                // The time is left out when its parts equal a default `TTimeParts`.
                return nested(settings_.ShortDateFormat) +
                       (time_ == TTimeParts{} ? "" : " " + nested(settings_.LongTimeFormat));
            default: return std::nullopt;
        }
    }

    TDateParts date_;
    TTimeParts time_;
    int weekday_;
    const TFormatSettings& settings_;
};

/// The parts of a text when each is one to four digits; otherwise none.
std::vector<std::string> DigitGroups(std::string_view text, char separator) {
    auto groups = Split(text, separator);
    const bool sound = std::all_of(groups.begin(), groups.end(), [](const std::string& group) {
        // One to four digits also keep `std::stoi` in the callers from throwing. One bad group
        // rejects the whole text.
        return !group.empty() && group.size() <= 4 && group.find_first_not_of("0123456789") == group.npos;
    });
    return sound ? groups : std::vector<std::string>();
}

int FullYear(const std::string& digits) {
    const int year = std::stoi(digits);
    if (digits.size() > 2) return year;
    // One or two digits mean a year in the hundred that begin 50 years ago. In 2024 that is 1974
    // to 2073, so "74" gives 1974 + 0 and "73" gives 1974 + 99 = 2073.
    const int first = DecodeDate(Now()).Year - 50;
    return first + (year - first % 100 + 100) % 100;
}

/// Takes "AM" or "PM" off the end, and answers the hours that it adds.
std::optional<int> TakeHalfOfDay(std::string& text, const TFormatSettings& settings) {
    const std::pair<std::string_view, int> halves[] = {
        {settings.TimeAMString, 0}, {settings.TimePMString, 12}, {"AM", 0}, {"PM", 12}};
    for (const auto& [name, hours] : halves) {
        // An empty name would match at the end of every text, so it is skipped.
        if (name.empty() || !EndsText(name, text)) continue;
        // The blank before the mark goes too: "3:15 PM" leaves "3:15", which `DigitGroups` can
        // split.
        text = TrimRight(text.substr(0, text.size() - name.size()));
        return hours;
    }
    return std::nullopt;
}

TDateTime Required(std::optional<TDateTime> value, ResourceString message, std::string_view text) {
    if (!value) throw EConvertError(Format(message, text));
    return *value;
}

}  // namespace

std::string FormatDateTime(std::string_view pattern, TDateTime value, const TFormatSettings& settings) {
    return DateWriter(value, settings).Write(pattern.empty() ? "c" : pattern);
}

std::string DateToStr(TDateTime value, const TFormatSettings& settings) {
    return FormatDateTime("ddddd", value, settings);
}
std::string TimeToStr(TDateTime value, const TFormatSettings& settings) {
    return FormatDateTime("tt", value, settings);
}
std::string DateTimeToStr(TDateTime value, const TFormatSettings& settings) {
    return FormatDateTime("c", value, settings);
}

std::optional<TDateTime> TryStrToDate(std::string_view padded, const TFormatSettings& settings) {
    const std::string text = Trim(padded);
    // A first hyphen at index 4, as in "2024-3-5", selects year, month, day whatever the settings
    // say.
    const bool iso = text.size() >= 8 && text.find('-') == 4;
    auto groups = DigitGroups(text, iso ? '-' : settings.DateSeparator);
    const std::string order = iso ? "ymd" : LowerCase(settings.ShortDateFormat);
    const bool yearFirst = order.find('y') < order.find('d');
    const bool dayFirst = order.find('d') < order.find('m');
    // Without a year the current one is added at the end where the pattern has it.
    if (groups.size() == 2)
        groups.insert(yearFirst ? groups.begin() : groups.end(), std::to_string(DecodeDate(Now()).Year));
    if (groups.size() != 3) return std::nullopt;
    // Brings the year to the back, so 2024, 03, 05 becomes 03, 05, 2024. After that only the order
    // of day and month is open.
    if (yearFirst) std::rotate(groups.begin(), groups.begin() + 1, groups.end());
    return TryEncodeDate(FullYear(groups[2]), std::stoi(groups[dayFirst ? 1 : 0]), std::stoi(groups[dayFirst ? 0 : 1]));
}

std::optional<TDateTime> TryStrToTime(std::string_view padded, const TFormatSettings& settings) {
    std::string text = Trim(padded);
    const std::optional<int> halfOfDay = TakeHalfOfDay(text, settings);

    int milliSeconds = 0;
    const std::size_t point = text.find_last_of(std::string{'.', settings.DecimalSeparator});
    // The point starts a fraction only after two time separators. If the separator is itself a
    // point, "12.30.15" therefore keeps its seconds.
    if (point != text.npos && std::count(text.begin(), text.begin() + point, settings.TimeSeparator) == 2) {
        if (text.find_first_not_of("0123456789", point + 1) != text.npos) return std::nullopt;
        // Pads on the right and cuts to three digits: "5" is 500 milliseconds and "1234" is 123.
        milliSeconds = std::stoi((text.substr(point + 1) + "000").substr(0, 3));
        text.erase(point);
    }

    auto groups = DigitGroups(text, settings.TimeSeparator);
    // A bare number counts as a time only with a half of the day: "3 PM" is taken, "15" is not.
    if (groups.empty() || groups.size() > 3 || (groups.size() == 1 && !halfOfDay)) return std::nullopt;
    groups.resize(3, "0");
    const int hour = std::stoi(groups[0]);
    if (halfOfDay && hour > 12) return std::nullopt;
    // The remainder makes 12 AM hour 0 and 12 PM hour 12, while 3 PM becomes 3 + 12 = 15.
    return TryEncodeTime(halfOfDay ? hour % 12 + *halfOfDay : hour, std::stoi(groups[1]), std::stoi(groups[2]),
                         milliSeconds);
}

std::optional<TDateTime> TryStrToDateTime(std::string_view padded, const TFormatSettings& settings) {
    const std::string text = Trim(padded);
    const std::size_t gap = text.find_first_of(" T");
    const auto date = TryStrToDate(text.substr(0, gap), settings);
    // The blank may belong to a time: "3:15 PM" is cut after "3:15", which is no date, so the
    // whole text is tried as a time.
    if (!date) return TryStrToTime(text, settings);
    if (gap == text.npos) return date;
    const auto time = TryStrToTime(text.substr(gap + 1), settings);
    // A valid date followed by an unreadable time fails as a whole.
    return time ? std::optional(ComposeDateTime(*date, *time)) : std::nullopt;
}

TDateTime StrToDate(std::string_view text, const TFormatSettings& settings) {
    return Required(TryStrToDate(text, settings), RStrInvalidDateFmt, text);
}

TDateTime StrToTime(std::string_view text, const TFormatSettings& settings) {
    return Required(TryStrToTime(text, settings), RStrInvalidTimeFmt, text);
}

TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings) {
    return Required(TryStrToDateTime(text, settings), RStrInvalidDateTimeFmt, text);
}

}  // namespace qx
