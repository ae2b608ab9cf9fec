#include "platform/rtl/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/rtl/exception.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {

namespace {

namespace chrono = std::chrono;

constexpr ResourceString RStrDateEncodeError = "Invalid argument to date encode";
constexpr ResourceString RStrTimeEncodeError = "Invalid argument to time encode";
constexpr ResourceString RStrDateRangeError = "The date lies outside the years 1 to 9999";

constexpr chrono::sys_days kDayZero = chrono::year(1899) / 12 / 30;
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

struct Instant {
    chrono::sys_days day;
    int milliseconds;
};

Instant Split(TDateTime value) {
    double day = std::trunc(value);
    if (!(day >= kFirstDay && day <= kLastDay)) throw EConvertError(RStrDateRangeError);
    auto milliseconds = static_cast<int>(std::lround(std::abs(value - day) * MSecsPerDay));
    if (milliseconds == MSecsPerDay) {
        milliseconds = day < kLastDay ? 0 : MSecsPerDay - 1;
        if (day < kLastDay) ++day;
    }
    return {kDayZero + chrono::days(static_cast<int>(day)), milliseconds};
}

bool InRange(int value, int least, int most) { return value >= least && value <= most; }

}  // namespace

std::optional<TDateTime> TryEncodeDate(int year, int month, int day) {
    if (!InRange(year, 1, 9999) || !InRange(month, 1, 12) || !InRange(day, 1, 31)) return std::nullopt;
    const chrono::year_month_day date = chrono::year(year) / month / day;
    if (!date.ok()) return std::nullopt;
    return TDateTime(static_cast<double>((chrono::sys_days(date) - kDayZero).count()));
}

std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int milliSecond) {
    if (!InRange(hour, 0, 23) || !InRange(minute, 0, 59) || !InRange(second, 0, 59) || !InRange(milliSecond, 0, 999)) {
        return std::nullopt;
    }
    return TDateTime(static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + milliSecond) / MSecsPerDay);
}

TDateTime EncodeDate(int year, int month, int day) {
    const auto date = TryEncodeDate(year, month, day);
    if (!date) throw EConvertError(RStrDateEncodeError);
    return *date;
}

TDateTime EncodeTime(int hour, int minute, int second, int milliSecond) {
    const auto time = TryEncodeTime(hour, minute, second, milliSecond);
    if (!time) throw EConvertError(RStrTimeEncodeError);
    return *time;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    const double day = std::trunc(date);
    const double fraction = std::abs(time - std::trunc(time));
    return TDateTime(day < 0 ? day - fraction : day + fraction);
}

TDateParts DecodeDate(TDateTime value) {
    const chrono::year_month_day date(Split(value).day);
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

TTimeParts DecodeTime(TDateTime value) {
    const int time = Split(value).milliseconds;
    return {time / 3600000, time / 60000 % 60, time / 1000 % 60, time % 1000};
}

int DayOfWeek(TDateTime value) { return static_cast<int>(chrono::weekday(Split(value).day).c_encoding()) + 1; }

TDateTime UnixTimeToDateTime(std::int64_t seconds, int milliSeconds) {
    const std::time_t instant = seconds;
    std::tm local{};
    if (!localtime_r(&instant, &local)) throw EConvertError(RStrDateRangeError);
    return ComposeDateTime(EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), milliSeconds));
}

TDateTime Now() {
    const auto now = chrono::floor<chrono::milliseconds>(chrono::system_clock::now().time_since_epoch()).count();
    return UnixTimeToDateTime(now / 1000, static_cast<int>(now % 1000));
}

TDateTime Date() { return TDateTime(std::trunc(Now())); }

}  // namespace qx
