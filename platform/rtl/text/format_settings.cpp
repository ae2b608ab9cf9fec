#include "platform/rtl/text/format_settings.h"

#include <langinfo.h>

#include <clocale>
#include <string_view>

#include "platform/rtl/library.h"
#include "platform/rtl/scope.h"

namespace qx {

namespace {

struct UserSettings : TFormatSettings {
    UserSettings() : TFormatSettings(OfLocale("")) {}
};

constinit Global<UserSettings> userSettings;
constinit Global<TFormatSettings> invariantSettings;

/// Takes the order and the separator from a strftime pattern such as "%d.%m.%Y". Years always get four digits.
void ReadDatePattern(std::string_view pattern, TFormatSettings& settings) {
    if (pattern == "%F") pattern = "%Y-%m-%d";
    const std::size_t day = pattern.find_first_of("de");
    const std::size_t month = pattern.find_first_of("mbB");
    const std::size_t year = pattern.find_first_of("yY");
    if (day == pattern.npos || month == pattern.npos || year == pattern.npos) return;

    if (const std::size_t separator = pattern.find_first_of("./-", 2); separator != pattern.npos) {
        settings.DateSeparator = pattern[separator];
    }
    if (day < month || year < month) {
        settings.ShortDateFormat = year < day ? "yyyy/mm/dd" : "dd/mm/yyyy";
        settings.LongDateFormat = "dddd, d mmmm yyyy";
    }
}

}  // namespace

TFormatSettings TFormatSettings::OfLocale(const char* name) {
    TFormatSettings settings;
    const locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
    if (!locale) return settings;
    const ScopeExit release([locale] { freelocale(locale); });
    const auto info = [locale](int item) { return std::string(nl_langinfo_l(item, locale)); };

    if (info(RADIXCHAR).size() == 1) settings.DecimalSeparator = info(RADIXCHAR)[0];
    if (settings.DecimalSeparator == ',') settings.ThousandSeparator = ".";
    if (!info(THOUSEP).empty()) settings.ThousandSeparator = info(THOUSEP);
    if (!info(CURRENCY_SYMBOL).empty()) {
        const auto number = [locale](int item) { return *nl_langinfo_l(item, locale); };
        settings.CurrencyString = info(CURRENCY_SYMBOL);
        settings.CurrencyPrecedes = number(P_CS_PRECEDES) == 1;
        settings.CurrencySpaced = number(P_SEP_BY_SPACE) == 1;
        settings.CurrencyDecimals = number(FRAC_DIGITS);
    }

    ReadDatePattern(info(D_FMT), settings);
    const std::string time = info(T_FMT);
    if (time.find("%H.") != time.npos) settings.TimeSeparator = '.';
    if (time.find_first_of("rIl") != time.npos && !info(AM_STR).empty()) {
        settings.TimeAMString = info(AM_STR);
        settings.TimePMString = info(PM_STR);
        settings.ShortTimeFormat = "h:nn ampm";
        settings.LongTimeFormat = "h:nn:ss ampm";
    }
    for (int month = 0; month < 12; ++month) {
        settings.ShortMonthNames[month] = info(ABMON_1 + month);
        settings.LongMonthNames[month] = info(MON_1 + month);
    }
    for (int day = 0; day < 7; ++day) {
        settings.ShortDayNames[day] = info(ABDAY_1 + day);
        settings.LongDayNames[day] = info(DAY_1 + day);
    }
    return settings;
}

TFormatSettings& FormatSettings() { return *userSettings; }

const TFormatSettings& InvariantFormatSettings() { return *invariantSettings; }

}  // namespace qx
