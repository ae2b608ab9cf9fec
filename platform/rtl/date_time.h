#pragma once

#include <cstdint>
#include <optional>

namespace qx {

/// Local time in days since 1899-12-30. The fraction is the time of day, also before that date: -1.25 is 06:00 on
/// the day before. A type of its own, so that a variant made from it is a date; it reads as a `double`.
class TDateTime {
public:
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double days) : days_(days) {}
    constexpr operator double() const { return days_; }

private:
    double days_ = 0;
};

inline constexpr int SecsPerDay = 24 * 60 * 60;
inline constexpr int MSecsPerDay = SecsPerDay * 1000;

struct TDateParts {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    friend constexpr bool operator==(TDateParts, TDateParts) = default;
};

struct TTimeParts {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int MilliSecond = 0;
    friend constexpr bool operator==(TTimeParts, TTimeParts) = default;
};

/// Nothing unless it is a day of the years 1 to 9999, or a time of day.
std::optional<TDateTime> TryEncodeDate(int year, int month, int day);
std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int milliSecond = 0);
/// These throw EConvertError.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int milliSecond = 0);
/// The day of `date` at the time of day of `time`. Unlike their sum, it is right before 1899-12-30 too.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

/// These round to the millisecond, and throw EConvertError outside the years 1 to 9999.
TDateParts DecodeDate(TDateTime value);
TTimeParts DecodeTime(TDateTime value);
/// 1 for Sunday to 7 for Saturday.
int DayOfWeek(TDateTime value);

/// The local time of an instant, given in seconds since 1970 in UTC.
TDateTime UnixTimeToDateTime(std::int64_t seconds, int milliSeconds = 0);
TDateTime Now();
/// Today at midnight.
TDateTime Date();

}  // namespace qx
