/*
 * Converts between ODBC's records and TDateTime. Reading encodes day and time separately, and a
 * part that can't be encoded becomes a default TDateTime instead of an error. Writing goes through
 * DateTimeToTimestamp, from whose record the date and time writers copy their fields.
 */
#include "platform/odbc/date_time_records.h"

namespace qx::odbc {

// The fraction counts billionths of a second, and the division drops what is below a millisecond:
// 123'456'789 gives 123.
TDateTime TimestampToDateTime(const SQL_TIMESTAMP_STRUCT& stamp) {
    // Composed so that a day before 30 December 1899 keeps its time too.
    return ComposeDateTime(
        TryEncodeDate(stamp.year, stamp.month, stamp.day).value_or(TDateTime()),
        TryEncodeTime(stamp.hour, stamp.minute, stamp.second, static_cast<int>(stamp.fraction / 1'000'000))
            .value_or(TDateTime()));
}

TDateTime DateToDateTime(const SQL_DATE_STRUCT& date) {
    return TryEncodeDate(date.year, date.month, date.day).value_or(TDateTime());
}

TDateTime TimeToDateTime(const SQL_TIME_STRUCT& time) {
    return TryEncodeTime(time.hour, time.minute, time.second).value_or(TDateTime());
}

// The way back multiplies: 250 milliseconds become a fraction of 250'000'000, and the largest,
// 999, still fits in 32 bits.
SQL_TIMESTAMP_STRUCT DateTimeToTimestamp(TDateTime value) {
    const auto [year, month, day] = DecodeDate(value);
    const auto [hour, minute, second, milliSecond] = DecodeTime(value);
    return {static_cast<SQLSMALLINT>(year),
            static_cast<SQLUSMALLINT>(month),
            static_cast<SQLUSMALLINT>(day),
            static_cast<SQLUSMALLINT>(hour),
            static_cast<SQLUSMALLINT>(minute),
            static_cast<SQLUSMALLINT>(second),
            static_cast<SQLUINTEGER>(milliSecond) * 1'000'000};
}

SQL_DATE_STRUCT DateTimeToDate(TDateTime value) {
    const SQL_TIMESTAMP_STRUCT stamp = DateTimeToTimestamp(value);
    return {stamp.year, stamp.month, stamp.day};
}

SQL_TIME_STRUCT DateTimeToTime(TDateTime value) {
    const SQL_TIMESTAMP_STRUCT stamp = DateTimeToTimestamp(value);
    return {stamp.hour, stamp.minute, stamp.second};
}

}  // namespace qx::odbc
