/*
 * Converts variants to the form in which a field of a given type holds them, and holds them to the
 * column's size. ConvertValue is the centre: it turns Null and Empty into Null, hands back what
 * InForm accepts, and sends the rest through Convert, reporting the conversion exceptions it
 * catches as one failure. FitValue, FitInto and FitInPlace add CheckSize and differ in where the
 * result goes. The helpers for optional arguments use the same conversion, and the parser of date
 * literals shares its canonical form for dates.
 */
#include "platform/jet/internal/values.h"

#include <cfloat>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/jet/internal/failure.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"

namespace qx::jet {
namespace {

constexpr ResourceString kConversionError = "Data type conversion error.";

struct TypeTraits {
    Kind kind;
    int size;
};

/// By type number.
constexpr TypeTraits kTypes[] = {
    {Kind::None, 0},     {Kind::Boolean, 1}, {Kind::Integer, 1},  {Kind::Integer, 2}, {Kind::Integer, 4},
    {Kind::Currency, 8}, {Kind::Real, 4},    {Kind::Real, 8},     {Kind::Date, 8},    {Kind::Binary, 510},
    {Kind::Text, 255},   {Kind::Binary, 0},  {Kind::Text, 0},     {Kind::None, 0},    {Kind::None, 0},
    {Kind::Text, 16},    {Kind::Integer, 8}, {Kind::Binary, 510}, {Kind::Text, 255},  {Kind::Real, 8},
    {Kind::Real, 8},     {Kind::Real, 8},    {Kind::Date, 8},     {Kind::Date, 8},
};

// A number outside the table falls back to entry 0, which has no kind and size 0.
const TypeTraits& TraitsOf(int type) { return kTypes[type >= 0 && type < std::ssize(kTypes) ? type : 0]; }

template <class T>
T Narrow(const Variant& value) {
    const std::int64_t number = value.AsInt64();
    // Compared in 64 bits before the cast, so that 300 for a byte or -32769 for a 16-bit integer
    // fails instead of wrapping.
    if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) Fail(kOverflow);
    return static_cast<T>(number);
}

double Finite(const Variant& value, double most) {
    const double number = value.AsDouble();
    // Negated so that NaN, for which the comparison is false, fails together with the infinities
    // and numbers that are too large.
    if (!(std::abs(number) <= most)) Fail(kOverflow);
    return number;
}

/// One number for each millisecond, so that equal times compare as equal however they were computed.
TDateTime Canonical(TDateTime value) {
    const auto [year, month, day] = DecodeDate(value);
    const auto [hour, minute, second, milliSecond] = DecodeTime(value);
    return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, minute, second, milliSecond));
}

Variant ToGuid(const Variant& value) {
    const std::string text = value.AsString();
    // Text without an opening brace gets both braces, so either spelling ends up as the same text.
    const auto guid = TryStringToGUID(text.starts_with('{') ? text : "{" + text + "}");
    if (!guid) Fail(kConversionError);
    return Variant::OleStr(GUIDToString(*guid));
}

Variant Convert(const Variant& value, int type) {
    // These types need a check or a form that their kind alone does not give, so they are handled
    // before it.
    switch (type) {
        case dbByte: return Narrow<std::uint8_t>(value);
        case dbInteger: return Narrow<std::int16_t>(value);
        case dbLong: return Narrow<std::int32_t>(value);
        case dbSingle: return static_cast<float>(Finite(value, FLT_MAX));
        case dbGUID: return ToGuid(value);
    }
    switch (KindOf(type)) {
        case Kind::Boolean: return value.AsBoolean();
        case Kind::Integer: return value.AsInt64();
        case Kind::Currency: return value.AsCurrency();
        case Kind::Real: return Finite(value, DBL_MAX);
        case Kind::Date: return Canonical(value.AsDateTime());
        case Kind::Text: return Variant::OleStr(value.AsString());
        case Kind::Binary: return value.IsBytes() ? value : Variant::Bytes(value.Text());
        case Kind::None: break;
    }
    return value;
}

bool IsLeftOut(const Variant& argument) { return argument.IsMissing() || argument.IsNullOrEmpty(); }

/// The numbers between the separators; none unless all parts are numbers.
std::vector<int> SplitNumbers(std::string_view text, char separator) {
    std::vector<int> numbers;
    for (const std::string& part : Split(text, separator)) {
        // Four digits at most keep StrToInt far from overflow. A sign, a blank or an empty part
        // makes the whole result empty, which the callers notice by its size.
        if (part.empty() || part.size() > 4 || part.find_first_not_of("0123456789") != std::string::npos) return {};
        numbers.push_back(StrToInt(part));
    }
    return numbers;
}

std::optional<TDateTime> ParseDay(const std::string& text) {
    const auto parts = SplitNumbers(ReplaceAll(text, "-", "/"), '/');
    if (parts.size() != 3) return std::nullopt;
    // A separator at index 4 means that the year comes first, as in "2024-03-05"; otherwise the
    // order is month, day, year.
    if (text.find_first_of("/-") == 4) return TryEncodeDate(parts[0], parts[1], parts[2]);
    // The length counts the last separator, so 3 means a year of two digits: "3/5/29" becomes 2029
    // and "3/5/30" becomes 1930.
    const bool shortYear = text.size() - text.find_last_of("/-") <= 3;
    return TryEncodeDate(parts[2] + (!shortYear ? 0 : parts[2] < 30 ? 2000 : 1900), parts[0], parts[1]);
}

std::optional<TDateTime> ParseTimeOfDay(std::string text) {
    const bool afternoon = EndsText("PM", text);
    const bool halfDay = afternoon || EndsText("AM", text);
    if (halfDay) text.resize(text.size() - 2);
    auto parts = SplitNumbers(Trim(text), ':');
    // Hours above 12 are refused here just for AM and PM; TryEncodeTime judges the other ranges.
    if (parts.size() < 2 || parts.size() > 3 || (halfDay && parts[0] > 12)) return std::nullopt;
    parts.resize(3);
    // The remainder makes 12 AM hour 0 and 12 PM hour 12, while 5 PM becomes 5 + 12 = 17.
    return TryEncodeTime(halfDay ? parts[0] % 12 + (afternoon ? 12 : 0) : parts[0], parts[1], parts[2]);
}

}  // namespace

Kind KindOf(int type) { return TraitsOf(type).kind; }

int NaturalSize(int type) { return TraitsOf(type).size; }

int TypeOfValue(const Variant& value) {
    switch (value.Type()) {
        case varBoolean: return dbBoolean;
        case varByte:
        case varSmallint:
        case varInteger: return dbLong;
        case varInt64: return dbBigInt;
        case varSingle:
        case varDouble: return dbDouble;
        case varCurrency: return dbCurrency;
        case varDate: return dbDate;
    }
    // A text of 255 characters is still dbText, one of 256 is dbMemo.
    if (value.IsText()) return Utf8Length(value.Text()) > kMostTextSize ? dbMemo : dbText;
    if (value.IsBytes()) return dbLongBinary;
    if (!value.IsNullOrEmpty()) Fail(kConversionError);
    return kNoType;
}

Column MakeColumn(std::string name, int type) { return {std::move(name), type, NaturalSize(type)}; }

int FindColumn(const std::vector<Column>& columns, std::string_view name) {
    for (int i = 0; i < std::ssize(columns); ++i) {
        if (AnsiSameText(columns[i].name, name)) return i;
    }
    return -1;
}

bool InForm(const Variant& value, int type) {
    switch (type) {
        case dbByte: return value.Type() == varByte;
        case dbInteger: return value.Type() == varSmallint;
        case dbLong: return value.Type() == varInteger;
        // An infinity or NaN counts as out of form, so that it reaches the range check in Convert
        // and fails there.
        case dbSingle: return value.Type() == varSingle && std::isfinite(value.AsDouble());
        case dbGUID: return false;
    }
    switch (KindOf(type)) {
        // A boolean variant that holds a number other than 0 and -1 goes through AsBoolean
        // instead.
        case Kind::Boolean: return value.Type() == varBoolean && (value.AsInt64() == 0 || value.AsInt64() == -1);
        case Kind::Integer: return value.Type() == varInt64;
        case Kind::Currency: return value.Type() == varCurrency;
        case Kind::Real: return value.Type() == varDouble && std::isfinite(value.AsDouble());
        case Kind::Text: return value.Type() == varOleStr;
        case Kind::Binary: return value.IsBytes();
        default: return false;
    }
}

Variant ConvertValue(const Variant& value, int type) {
    if (value.IsNullOrEmpty()) return Null;
    if (value.Type() == varError) Fail(kConversionError);
    if (InForm(value, type)) return value;
    try {
        return Convert(value, type);
    } catch (const EVariantError&) {
    } catch (const EConvertError&) {
    } catch (const EInvalidOp&) {
    }
    // The empty handlers above fall through to here; a conversion that succeeds has already
    // returned.
    Fail(kConversionError);
}

Variant FitValue(const Variant& value, const Column& column) {
    Variant result = ConvertValue(value, column.type);
    CheckSize(result, column);
    return result;
}

void FitInto(const Variant& value, const Column& column, Variant& into) {
    // The new value is complete before the assignment, and one already in form is checked before
    // it is copied, so a failure leaves the target alone.
    if (!InForm(value, column.type)) return void(into = FitValue(value, column));
    CheckSize(value, column);
    into = value;
}

void FitInPlace(Variant& value, const Column& column) {
    if (!InForm(value, column.type)) value = ConvertValue(value, column.type);
    CheckSize(value, column);
}

void CheckSize(const Variant& value, const Column& column) {
    // Size 0 means no limit. A GUID is exempt because its text is longer than its natural size of
    // 16.
    if (column.size == 0 || column.type == dbGUID || !(value.IsText() || value.IsBytes())) return;
    // A text has no more characters than bytes, so only a long one needs counting.
    const std::string& bytes = value.Text();
    // At size 3, three characters of two bytes each take 6 bytes, miss the first test and pass the
    // second, while 6 raw bytes fail.
    if (static_cast<int>(bytes.size()) <= column.size || (value.IsText() && Utf8Length(bytes) <= column.size)) return;
    Fail("The field '%s' is too small to accept the amount of data you attempted to add.", column.name);
}

int IntegerOr(const Variant& argument, int fallback) {
    return IsLeftOut(argument) ? fallback : ConvertValue(argument, dbLong).AsInteger();
}

std::string TextOr(const Variant& argument, std::string fallback) {
    return IsLeftOut(argument) ? std::move(fallback) : ConvertValue(argument, dbText).Text();
}

bool IsTrue(const Variant& argument) { return !IsLeftOut(argument) && ConvertValue(argument, dbBoolean).AsBoolean(); }

TDateTime ParseDateLiteral(std::string_view text) {
    const std::string whole = Trim(text);
    const std::string first = whole.substr(0, whole.find(' '));
    // A first word with a colon is a time. The whole text is then parsed as one, which keeps the
    // "PM" of "5:30 PM" with its hour.
    const bool hasDay = first.find(':') == std::string::npos;
    const std::string rest = hasDay ? Trim(whole.substr(first.size())) : whole;
    // A part left out becomes a default TDateTime, which differs from nullopt, the mark of a part
    // that did not parse. Empty text counts as a day and so fails.
    const auto day = hasDay ? ParseDay(first) : TDateTime();
    const auto time = rest.empty() ? TDateTime() : ParseTimeOfDay(rest);
    if (!day || !time) Fail("Syntax error in date '#%s#'.", text);
    return Canonical(ComposeDateTime(*day, *time));
}

}  // namespace qx::jet
