#pragma once

#include <sql.h>

#include "platform/rtl/date_time.h"

// ODBC's date and time records and TDateTime, both ways. A record that names no day, or no time of day, reads as 0
// for that part: some servers hold a "zero date". Milliseconds travel in the fraction of a time stamp.

namespace qx::odbc {

TDateTime TimestampToDateTime(const SQL_TIMESTAMP_STRUCT& stamp);
TDateTime DateToDateTime(const SQL_DATE_STRUCT& date);
TDateTime TimeToDateTime(const SQL_TIME_STRUCT& time);

SQL_TIMESTAMP_STRUCT DateTimeToTimestamp(TDateTime value);
SQL_DATE_STRUCT DateTimeToDate(TDateTime value);
SQL_TIME_STRUCT DateTimeToTime(TDateTime value);

}  // namespace qx::odbc
