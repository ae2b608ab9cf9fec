/*
 * Supplies the functions that translated SQL calls while SQLite runs it. The table kFunctions
 * gives each a name, a result type, argument types and the code; FindFunction hands entries to the
 * translator, and RegisterFunctions makes them known to a connection under names starting with
 * "qx_". At run time CallFunction gets its entry back from SQLite, reads the arguments by their
 * declared types, computes and converts the result. Separately registered are qx_cast, qx_concat
 * and the aggregate qx_only. Errors are thrown as exceptions and become SQLite errors in Answer.
 */
#include "platform/jet/internal/sql/functions.h"

#include <algorithm>
#include <cmath>

#include "platform/jet/internal/failure.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"
#include "platform/rtl/types.h"

namespace qx::jet {
namespace {

using Args = std::span<const Variant>;

// Capitals make comparisons ignore case, and whole code points make one position one character,
// whatever its length in UTF-8.
std::u32string FoldedCharacters(const std::string& text) {
    const std::string capitals = AnsiUpperCase(text);
    std::u32string characters;
    for (std::size_t offset = 0; offset < capitals.size();) characters += NextCodePoint(capitals, offset);
    return characters;
}

/// Tests a character against the item of the pattern at `at`, and steps over that item.
bool MatchesItem(char32_t c, std::u32string_view pattern, std::size_t& at) {
    // The caller must make sure that `at` is inside the pattern. It moves on even if the character
    // does not match.
    const char32_t item = pattern[at++];
    if (item != '[') return item == '?' || (item == '#' ? c >= '0' && c <= '9' : c == item);
    const std::size_t end = pattern.find(']', at);
    if (end == pattern.npos) Fail("Invalid pattern string.");
    // "!" negates only if something follows it before the bracket closes, so "[!]" matches an
    // exclamation mark.
    const bool negated = pattern[at] == '!' && end > at + 1;
    bool found = false;
    for (at += negated; at < end; ++at) {
        const char32_t low = pattern[at];
        // In "A-F" this jumps to F, and the test below covers the range from `low` to there. A
        // hyphen at the end, as in "[A-]", has no upper bound and stands for itself. For a single
        // character both bounds are the same.
        if (at + 2 < end && pattern[at + 1] == '-') at += 2;
        found |= c >= low && c <= pattern[at];
    }
    ++at;
    return found != negated;
}

// Matches without recursion by remembering only the latest star. For "AAB" and "*AB" the star
// first covers nothing; A matches, B fails on the second A, so the star takes one more character,
// and then A and B match.
Variant Like(Args args) {
    const std::u32string text = FoldedCharacters(args[0].Text());
    const std::u32string pattern = FoldedCharacters(args[1].Text());
    std::size_t at = 0;
    std::size_t afterStar = 0;
    std::size_t retry = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (at < pattern.size() && pattern[at] == '*') {
            // The position after the star is at least 1, so 0 means that no star has been met.
            afterStar = ++at;
            retry = i;
        } else if (at < pattern.size() && MatchesItem(text[i], pattern, at)) {
            ++i;
        } else if (afterStar > 0) {
            // Goes back to just after the star and lets it cover one more character. This also
            // undoes the step that MatchesItem made on its failed try.
            at = afterStar;
            i = ++retry;
        } else {
            return false;
        }
    }
    // The text is used up, so only stars, which can match nothing, may be left in the pattern.
    return pattern.find_first_not_of('*', at) == pattern.npos;
}

// Raises an error for zero, where SQLite's own division would give NULL.
double Divisor(const Variant& value) {
    if (value.AsDouble() == 0) Fail("Division by zero.");
    return value.AsDouble();
}

// Rejects numbers below `least`, so that the text functions never work with a negative length or a
// start before 1.
int Count(const Variant& value, int least = 0) {
    if (value.AsInteger() < least) Fail(kInvalidArgument);
    return value.AsInteger();
}

// Counts characters but cuts bytes: the size of the first `count` characters is the offset of the
// rest.
std::string Skip(const std::string& text, int count) { return text.substr(Utf8Left(text, count).size()); }

Variant Mid(Args args) {
    // Positions start at 1. Mid of "abcdef" with 3 and 2 skips two characters and takes "cd".
    const std::string rest = Skip(args[0].Text(), Count(args[1], 1) - 1);
    return args.size() > 2 ? Utf8Left(rest, Count(args[2])) : rest;
}

// Gives the position in characters, counted from 1, or 0 if the text is not found. Case is
// ignored.
Variant InStr(Args args) {
    const std::size_t offset = FoldedCharacters(args[0].Text()).find(FoldedCharacters(args[1].Text()));
    return offset == std::string::npos ? 0 : static_cast<int>(offset) + 1;
}

Variant RoundTo(Args args) {
    const double scale = std::pow(10.0, args.size() > 1 ? Count(args[1]) : 0);
    // By default nearbyint rounds halves to the even neighbour, so 2.5 becomes 2 and 3.5 becomes
    // 4.
    return std::nearbyint(args[0].AsDouble() * scale) / scale;
}

/// Months and days beyond their range carry over.
TDateTime DateSerial(std::int64_t year, std::int64_t month, double day) {
    // Counts months from year 0, which makes the carry a plain division: year 2024 and month 14
    // give 24301, that is year 2025 with remainder 1, or February 2025.
    const std::int64_t months = std::clamp<std::int64_t>(year * 12 + month - 1, 0, 10000 * 12);
    // Days are added to the first of the month, so day 0 is the last day of the month before.
    return TDateTime(EncodeDate(static_cast<int>(months / 12), static_cast<int>(months % 12 + 1), 1) + day - 1);
}

/// Days on an even scale, which a TDateTime before 1899-12-30 is not.
double Linear(TDateTime value) { return std::trunc(value) + std::abs(value - std::trunc(value)); }
TDateTime FromLinear(double days) {
    return ComposeDateTime(TDateTime(std::floor(days)), TDateTime(days - std::floor(days)));
}

// Exactly one of `months` and `seconds` is nonzero. The date functions choose their way of
// counting by it, since months have no fixed length.
struct Interval {
    std::string_view name;
    int months;
    int seconds;
};

const Interval& IntervalOf(const Variant& name) {
    static constexpr Interval kIntervals[] = {
        {"yyyy", 12, 0},      {"q", 3, 0},    {"m", 1, 0},  {"ww", 0, 7 * SecsPerDay},
        {"d", 0, SecsPerDay}, {"h", 0, 3600}, {"n", 0, 60}, {"s", 0, 1}};
    for (const Interval& interval : kIntervals) {
        if (SameText(interval.name, name.Text())) return interval;
    }
    Fail(kInvalidArgument);
}

Variant DateAdd(Args args) {
    const Interval& interval = IntervalOf(args[0]);
    const TDateTime start = args[2].AsDateTime();
    // For example, 36 hours are 36 * 3600 / 86400, or 1.5 days.
    if (interval.months == 0) return FromLinear(Linear(start) + args[1].AsDouble() * interval.seconds / SecsPerDay);
    const auto [year, month, day] = DecodeDate(start);
    const std::int64_t target = month + args[1].AsInt64() * interval.months;
    // The earlier of the wanted day and the last day of the target month. One month after
    // 2024-01-31 would be February 31, which carries to March 2, so February 29 is taken.
    const TDateTime date(std::min<double>(DateSerial(year, target, day), DateSerial(year, target + 1, 0)));
    // Only the date has been computed so far; the time of day comes from the start.
    return ComposeDateTime(date, start);
}

/// Counts the boundaries that lie between two times. Weeks start on Sunday.
Variant DateDiff(Args args) {
    const Interval& interval = IntervalOf(args[0]);
    // Numbers the interval in which a time lies, so that the difference counts boundaries and not
    // elapsed time. From December 31 to January 1 is one "yyyy".
    const auto number = [&](const Variant& value) {
        const TDateParts date = DecodeDate(value.AsDateTime());
        if (interval.months > 0) return std::floor((date.Year * 12.0 + date.Month - 1) / interval.months);
        // Day 1 of the scale, 1899-12-31, was a Sunday, so subtracting 1 makes weeks change on
        // Sundays. For the shorter intervals the shift cancels out in the difference. Rounding to
        // whole seconds keeps a tiny error in the fraction from moving a time across a boundary.
        return std::floor(std::round((Linear(value.AsDateTime()) - 1) * SecsPerDay) / interval.seconds);
    };
    return number(args[2]) - number(args[1]);
}

// With the field as a template argument, each part gets a function of its own that fits into the
// table. TimePart and OnText work the same way.
template <int TDateParts::*Part>
Variant DatePart(Args args) {
    return DecodeDate(args[0].AsDateTime()).*Part;
}

template <int TTimeParts::*Part>
Variant TimePart(Args args) {
    return DecodeTime(args[0].AsDateTime()).*Part;
}

template <std::string (*Change)(std::string_view)>
Variant OnText(Args args) {
    return Change(args[0].Text());
}

constexpr Function kFunctions[] = {
    {"op like", dbBoolean, {dbMemo, dbMemo}, Like},
    {"op /", dbDouble, {dbDouble, dbDouble}, [](Args a) -> Variant { return a[0].AsDouble() / Divisor(a[1]); }},
    {"op \\", dbLong, {dbLong, dbLong}, [](Args a) -> Variant { return std::trunc(a[0].AsDouble() / Divisor(a[1])); }},
    {"op mod", dbLong, {dbLong, dbLong}, [](Args a) -> Variant { return std::fmod(a[0].AsDouble(), Divisor(a[1])); }},
    {"op ^",
     dbDouble,
     {dbDouble, dbDouble},
     [](Args a) -> Variant { return std::pow(a[0].AsDouble(), a[1].AsDouble()); }},
    {"UCase", dbText, {dbMemo}, OnText<AnsiUpperCase>},
    {"LCase", dbText, {dbMemo}, OnText<AnsiLowerCase>},
    {"Trim", dbText, {dbMemo}, OnText<Trim>},
    {"LTrim", dbText, {dbMemo}, OnText<TrimLeft>},
    {"RTrim", dbText, {dbMemo}, OnText<TrimRight>},
    {"Len", dbLong, {dbMemo}, [](Args a) -> Variant { return Utf8Length(a[0].Text()); }},
    {"Left", dbText, {dbMemo, dbLong}, [](Args a) -> Variant { return Utf8Left(a[0].Text(), Count(a[1])); }},
    {"Right",
     dbText,
     {dbMemo, dbLong},
     [](Args a) -> Variant { return Skip(a[0].Text(), std::max(Utf8Length(a[0].Text()) - Count(a[1]), 0)); }},
    {"Mid", dbText, {dbMemo, dbLong, dbLong}, Mid, 1},
    {"InStr", dbLong, {dbMemo, dbMemo}, InStr},
    {"Int", dbDouble, {dbDouble}, [](Args a) -> Variant { return std::floor(a[0].AsDouble()); }},
    {"Fix", dbDouble, {dbDouble}, [](Args a) -> Variant { return std::trunc(a[0].AsDouble()); }},
    {"Sgn", dbInteger, {dbDouble}, [](Args a) -> Variant { return (a[0].AsDouble() > 0) - (a[0].AsDouble() < 0); }},
    {"Sqr", dbDouble, {dbDouble}, [](Args a) -> Variant { return std::sqrt(a[0].AsDouble()); }},
    {"Round", dbDouble, {dbDouble, dbLong}, RoundTo, 1},
    {"Now", dbDate, {}, [](Args) -> Variant { return TDateTime(std::floor(Now() * SecsPerDay) / SecsPerDay); }},
    {"Date", dbDate, {}, [](Args) -> Variant { return Date(); }},
    {"Year", dbInteger, {dbDate}, DatePart<&TDateParts::Year>},
    {"Month", dbInteger, {dbDate}, DatePart<&TDateParts::Month>},
    {"Day", dbInteger, {dbDate}, DatePart<&TDateParts::Day>},
    {"Hour", dbInteger, {dbDate}, TimePart<&TTimeParts::Hour>},
    {"Minute", dbInteger, {dbDate}, TimePart<&TTimeParts::Minute>},
    {"Second", dbInteger, {dbDate}, TimePart<&TTimeParts::Second>},
    {"Weekday", dbInteger, {dbDate}, [](Args a) -> Variant { return DayOfWeek(a[0].AsDateTime()); }},
    {"DateValue", dbDate, {dbDate}, [](Args a) -> Variant { return TDateTime(std::trunc(a[0].AsDouble())); }},
    {"DateSerial",
     dbDate,
     {dbLong, dbLong, dbLong},
     [](Args a) -> Variant { return DateSerial(a[0].AsInt64(), a[1].AsInt64(), a[2].AsDouble()); }},
    {"DateAdd", dbDate, {dbText, dbLong, dbDate}, DateAdd},
    {"DateDiff", dbLong, {dbText, dbDate, dbDate}, DateDiff},
};

// SQLite calls these functions from C, and no exception may pass through its frames. Storing the
// result is inside the try as well, since it may fail too.
template <class Compute>
void Answer(sqlite3_context* context, Compute&& compute) noexcept {
    try {
        SetResult(context, compute());
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

void CallFunction(sqlite3_context* context, int count, sqlite3_value** values) {
    Answer(context, [&]() -> Variant {
        // The entry of kFunctions that RegisterFunctions passed along.
        const auto& function = *static_cast<const Function*>(sqlite3_user_data(context));
        Values arguments;
        for (int i = 0; i < count; ++i) {
            arguments.push_back(ReadValue(values[i], function.arguments.at(i)));
            // One Null argument makes the whole result Null, and the function is not called.
            if (arguments.back().IsNull()) return Null;
        }
        // The code may return another type than declared, such as the double from "\" that has to
        // become a dbLong.
        return ConvertValue(function.compute(arguments), function.result);
    });
}

void CastValue(sqlite3_context* context, int, sqlite3_value** values) {
    Answer(context, [&] {
        // The second argument tells how to read the stored value, the third what to make of it.
        return ConvertValue(ReadValue(values[0], sqlite3_value_int(values[1])), sqlite3_value_int(values[2]));
    });
}

void Concatenate(sqlite3_context* context, int, sqlite3_value** values) {
    Answer(context, [&] {
        const Variant a = ReadValue(values[0], dbMemo);
        const Variant b = ReadValue(values[1], dbMemo);
        // A Null on one side counts as empty text, and only two of them give Null.
        return a.IsNull() ? b : Variant(a.Text() + VarToStr(b));
    });
}

// SQLite returns the same memory for every call within one aggregation and fills it with zeros at
// first, so a null pointer inside means that no row has come yet.
sqlite3_value** OnlyValue(sqlite3_context* context) {
    return static_cast<sqlite3_value**>(sqlite3_aggregate_context(context, sizeof(sqlite3_value*)));
}

void KeepOnlyValue(sqlite3_context* context, int, sqlite3_value** values) {
    sqlite3_value** kept = OnlyValue(context);
    if (!kept) return sqlite3_result_error_nomem(context);
    // A row has been kept already. This holds even if its value was NULL, since the duplicate is
    // still an object. The duplicate is needed because SQLite's own argument is valid only during
    // the call.
    if (*kept)
        return sqlite3_result_error(context,
                                    ResourceString("At most one record can be returned by this subquery.").c_str(), -1);
    *kept = sqlite3_value_dup(values[0]);
}

void AnswerOnlyValue(sqlite3_context* context) {
    sqlite3_value** kept = OnlyValue(context);
    // Without a row no result is set, and SQLite then answers NULL.
    if (!kept || !*kept) return;
    sqlite3_result_value(context, *kept);
    // sqlite3_result_value has made its own copy, so the duplicate can go.
    sqlite3_value_free(*kept);
}

}  // namespace

// Ignores case and returns null for an unknown name. The entry belongs to the constant table, so
// the pointer stays valid.
const Function* FindFunction(std::string_view name) {
    const auto* function =
        std::find_if(std::begin(kFunctions), std::end(kFunctions), [&](auto& one) { return SameText(one.name, name); });
    return function == std::end(kFunctions) ? nullptr : function;
}

void RegisterFunctions(Sqlite& db) {
    // SQLITE_DIRECTONLY keeps the functions out of views, triggers and other parts of the schema.
    // SQLITE_DETERMINISTIC lets SQLite compute a call with constant arguments once instead of for
    // each row.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DIRECTONLY | SQLITE_DETERMINISTIC;
    for (const Function& function : kFunctions) {
        // The count of -1 accepts any number of arguments, as some are optional; Translator::Call
        // has checked it before. SQLite keeps the pointer to the entry, which therefore must
        // outlive the connection.
        sqlite3_create_function(db.Handle(), Format("qx_%s", function.name).c_str(), -1, flags,
                                const_cast<Function*>(&function), CallFunction, nullptr, nullptr);
    }
    sqlite3_create_function(db.Handle(), "qx_cast", 3, flags, nullptr, CastValue, nullptr, nullptr);
    sqlite3_create_function(db.Handle(), "qx_concat", 2, flags, nullptr, Concatenate, nullptr, nullptr);
    // An aggregate: it has no plain function but one for each row and one for the end.
    sqlite3_create_function(db.Handle(), "qx_only", 1, flags, nullptr, nullptr, KeepOnlyValue, AnswerOnlyValue);
}

}  // namespace qx::jet
