#pragma once

#include <array>
#include <string>

namespace qx {

/// How numbers and dates are written. The initial values are those of the "C" locale.
struct TFormatSettings {
    /// The settings of a locale by name; "" is the user's. One that is not installed gives the initial values.
    static TFormatSettings OfLocale(const char* name);

    char DecimalSeparator = '.';
    std::string ThousandSeparator = ",";
    std::string CurrencyString = "$";
    bool CurrencyPrecedes = true;
    bool CurrencySpaced = false;
    int CurrencyDecimals = 2;

    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "mm/dd/yyyy";
    std::string LongDateFormat = "dddd, mmmm d, yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                               "July",    "August",   "September", "October", "November", "December"};
    /// Sunday first, so the index is `DayOfWeek` - 1.
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
};

/// The settings that conversions use unless given others: the user's locale, until the application changes them.
TFormatSettings& FormatSettings();

/// Settings that never change: for SQL, protocols and stored formats.
const TFormatSettings& InvariantFormatSettings();

}  // namespace qx
