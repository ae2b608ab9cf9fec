/*
 * Converts between the raw bytes in a dataset's record buffer and variants, display text and edit
 * text, with one class for each kind of value. Writing runs from SetAsString through SetVarValue,
 * which converts the value, checks its range where the class has one, and passes the raw bytes to
 * SetData. Reading runs from GetAsVariant or GetText, where a pattern takes precedence over the
 * default format. Each Create calls the inherited one first and then sets its own data type and
 * limits, so that the more derived class has the last word.
 */
#include "platform/data/typed_fields.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/properties.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

constexpr int kDefaultStringSize = 20;
// The longest UTF-8 sequence for one character.
constexpr int kMaxBytesPerCharacter = 4;
constexpr int kDefaultFloatPrecision = 15;
constexpr TCharSet kIntegerChars = "+-0123456789";

TCharSet FractionChars() {
    TCharSet chars = kIntegerChars | "Ee";
    // The separator is read when a field is created, so a later change to the format settings does
    // not reach the valid characters of existing fields.
    chars.Include(FormatSettings().DecimalSeparator);
    return chars;
}

template <class Field>
void PublishBounds(Publisher<Field> published) {
    published.Property("MinValue", &Field::GetMinValue, &Field::SetMinValue).Default(0);
    published.Property("MaxValue", &Field::GetMaxValue, &Field::SetMaxValue).Default(0);
}

template <class Field>
void PublishFraction(Publisher<Field> published, int precision) {
    PublishBounds(published);
    published.Property("Currency", &Field::GetCurrency, &Field::SetCurrency).Default(false);
    // The default has to equal what the class starts with: TFloatField sets 15 in Create, while
    // TBCDField keeps the initial 0.
    published.Property("Precision", &Field::GetPrecision, &Field::SetPrecision).Default(precision);
}

TFloatFormat MoneyFormat(bool displayText) { return displayText ? ffCurrency : ffFixed; }

}  // namespace

void TStringField::Publish(Publisher<TStringField> published) {
    published.Property("Size", &TField::GetSize, &TField::SetSize).Default(kDefaultStringSize);
}

void TStringField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetDataType(ftString);
    SetSize(kDefaultStringSize);
}

void TStringField::CheckTypeSize(int size) const {
    if (size < 1) throw EDatabaseError(SInvalidFieldSize);
}

// Size counts characters, the buffer counts bytes: a Size of 20 needs 20 * 4 + 1 = 81, the last
// for the terminating zero.
int TStringField::GetDataSize() const { return GetSize() * kMaxBytesPerCharacter + 1; }

Variant TStringField::GetAsVariant() const {
    std::string text(static_cast<std::size_t>(GetDataSize()), '\0');
    if (!GetData(text.data())) return Null;
    // Going through c_str drops the zero padding, because the text ends at the first zero byte.
    return text.c_str();
}

void TStringField::SetVarValue(const Variant& value) {
    // Cuts by characters, so a multibyte character is not split. The result has at most 4 * Size
    // bytes, so the resize below only pads with zeros and leaves a terminator. With Size 2, "abc"
    // becomes "ab" in a 9-byte buffer.
    std::string text = Utf8Left(value.AsString(), GetSize());
    text.resize(static_cast<std::size_t>(GetDataSize()));
    SetData(text.data());
}

void CheckFieldRange(const TField& field, long double value, long double minValue, long double maxValue) {
    // The bounds work as a pair. Once one of them differs from 0, both apply: 0 and 10 reject -1,
    // and a minimum of 1 with the maximum left at 0 rejects every number. The bounds themselves
    // are allowed values.
    if ((minValue == 0 && maxValue == 0) || (value >= minValue && value <= maxValue)) return;
    throw EDatabaseError(Format(SFieldRangeError, static_cast<double>(value), field.GetDisplayName(),
                                static_cast<double>(minValue), static_cast<double>(maxValue)));
}

std::string FloatFieldText(double value, int precision, bool isCurrency, bool displayText) {
    if (!isCurrency) return FloatToStrF(value, ffGeneral, precision, 0);
    return FloatToStrF(value, MoneyFormat(displayText), precision, FormatSettings().CurrencyDecimals);
}

std::string CurrencyFieldText(Currency value, bool isCurrency, bool displayText) {
    if (!isCurrency) return CurrToStr(value);
    return CurrToStrF(value, MoneyFormat(displayText), FormatSettings().CurrencyDecimals);
}

void TNumericField::Publish(Publisher<TNumericField> published) {
    published.Inherited("Alignment").Default(taRightJustify);
    published.Property("DisplayFormat", &TNumericField::GetDisplayFormat, &TNumericField::SetDisplayFormat);
    published.Property("EditFormat", &TNumericField::GetEditFormat, &TNumericField::SetEditFormat);
}

void TNumericField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetAlignment(taRightJustify);
    // Fits whole numbers. TFloatField and TBCDField replace the set after this Create has run, to
    // admit the separator and the exponent.
    SetValidChars(kIntegerChars);
}

const std::string& TNumericField::FormatOfText(bool displayText) const {
    // The fallback goes one way. A lone display pattern serves both texts, but a lone edit pattern
    // leaves the display text without one.
    return displayText || edit_format_.empty() ? display_format_ : edit_format_;
}

std::string TNumericField::GetText(bool displayText) const {
    const std::string& format = FormatOfText(displayText);
    return format.empty() || GetIsNull() ? GetAsString() : FormatFloat(format, GetAsFloat());
}

void TIntegerField::Publish(Publisher<TIntegerField> published) { PublishBounds(published); }

void TIntegerField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetDataType(ftInteger);
}

// Empty text makes the field null instead of failing as a number. SetVarValue is virtual, so text
// entered into a TSmallintField passes its 16-bit check too.
void TIntegerField::SetAsString(const std::string& value) { value.empty() ? Clear() : SetVarValue(StrToInt(value)); }

void TIntegerField::SetVarValue(const Variant& value) {
    const int number = value.AsInteger();
    CheckFieldRange(*this, number, GetMinValue(), GetMaxValue());
    SetData(&number);
}

void TSmallintField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetDataType(ftSmallint);
}

void TSmallintField::SetVarValue(const Variant& value) {
    const bool isWord = GetDataType() == ftWord;
    // Checks the limits of the data type first; the inherited method then applies MinValue and
    // MaxValue. 40000 passes for ftWord, whose range is 0 to 65535, but throws for ftSmallint,
    // which ends at 32767. The raw value stays a full int in the buffer.
    CheckFieldRange(*this, value.AsInteger(), isWord ? 0 : INT16_MIN, isWord ? UINT16_MAX : INT16_MAX);
    inherited::SetVarValue(value);
}

void TLargeintField::Publish(Publisher<TLargeintField> published) { PublishBounds(published); }

void TLargeintField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetDataType(ftLargeint);
}

void TLargeintField::SetAsString(const std::string& value) { value.empty() ? Clear() : SetVarValue(StrToInt64(value)); }

void TLargeintField::SetVarValue(const Variant& value) {
    const std::int64_t number = value.AsInt64();
    CheckFieldRange(*this, number, GetMinValue(), GetMaxValue());
    SetData(&number);
}

void TFloatField::Publish(Publisher<TFloatField> published) { PublishFraction(published, kDefaultFloatPrecision); }

void TFloatField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetDataType(ftFloat);
    SetPrecision(kDefaultFloatPrecision);
    SetValidChars(FractionChars());
}

std::string TFloatField::GetText(bool displayText) const {
    // A pattern overrides both Currency and Precision. Without one, the inherited method would
    // return GetAsString and ignore those two properties, so that case is handled here.
    if (GetIsNull() || !FormatOfText(displayText).empty()) return inherited::GetText(displayText);
    return FloatFieldText(GetAsFloat(), GetPrecision(), GetCurrency(), displayText);
}

void TFloatField::SetVarValue(const Variant& value) {
    const double number = value.AsDouble();
    CheckFieldRange(*this, number, GetMinValue(), GetMaxValue());
    SetData(&number);
}

void TBCDField::Publish(Publisher<TBCDField> published) { PublishFraction(published, 0); }

void TBCDField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetDataType(ftBCD);
    SetValidChars(FractionChars());
}

std::string TBCDField::GetText(bool displayText) const {
    if (GetIsNull()) return {};
    const std::string& format = FormatOfText(displayText);
    // Formats the Currency value itself, where the inherited GetText would go through a double.
    // Precision plays no part in either branch.
    if (!format.empty()) return FormatCurr(format, GetAsCurrency());
    return CurrencyFieldText(GetAsCurrency(), GetCurrency(), displayText);
}

void TBCDField::SetVarValue(const Variant& value) {
    const Currency amount = value.AsCurrency();
    // Only the comparison uses doubles; the amount is stored unconverted.
    CheckFieldRange(*this, amount.ToDouble(), GetMinValue().ToDouble(), GetMaxValue().ToDouble());
    SetData(&amount);
}

void TDateTimeField::Publish(Publisher<TDateTimeField> published) {
    published.Property("DisplayFormat", &TDateTimeField::GetDisplayFormat, &TDateTimeField::SetDisplayFormat);
}

void TDateTimeField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetDataType(ftDateTime);
}

std::string TDateTimeField::GetText(bool displayText) const {
    if (GetIsNull()) return {};
    const TDateTime value = GetAsDateTime();
    // The pattern affects the display text alone. Edit text, and GetAsString with it, keeps the
    // standard form for the data type, whatever DisplayFormat says.
    if (displayText && !display_format_.empty()) return FormatDateTime(display_format_, value);
    if (GetDataType() == ftDate) return DateToStr(value);
    return GetDataType() == ftTime ? TimeToStr(value) : DateTimeToStr(value);
}

void TDateTimeField::SetAsString(const std::string& value) {
    value.empty() ? Clear() : SetVarValue(StrToDateTime(value));
}

void TDateTimeField::SetVarValue(const Variant& value) {
    const TDateTime moment = value.AsDateTime();
    SetData(&moment);
}

void TBooleanField::Publish(Publisher<TBooleanField> published) {
    published.Property("DisplayValues", &TBooleanField::GetDisplayValues, &TBooleanField::SetDisplayValues)
        .Default("True;False");
}

void TBooleanField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetDataType(ftBoolean);
}

std::string TBooleanField::GetTextValues(bool value) const {
    // "Yes;No" gives "Yes" for true and "No" for false. Without a separator the whole string is
    // the text for true, and false has an empty one.
    const std::size_t separator = display_values_.find(';');
    if (value) return display_values_.substr(0, separator);
    return separator == std::string::npos ? "" : display_values_.substr(separator + 1);
}

std::optional<bool> TBooleanField::MatchText(const std::string& text) const {
    for (const bool value : {false, true}) {
        const std::string name = GetTextValues(value);
        // Compares the input with an equally long beginning of each name, ignoring case: with
        // "True;False", "t" means true and "fa" means false, while "Truest" matches neither. Empty
        // input needs its own test, since an empty beginning would match any name.
        if (text.empty() ? name.empty() : AnsiSameText(text, Utf8Left(name, Utf8Length(text)))) return value;
    }
    return std::nullopt;
}

int TBooleanField::GetDefaultWidth() const {
    // Wide enough for the longer text, so 5 for "True;False".
    return std::max(Utf8Length(GetTextValues(false)), Utf8Length(GetTextValues(true)));
}

std::string TBooleanField::GetAsString() const { return GetIsNull() ? "" : GetTextValues(GetAsBoolean()); }

void TBooleanField::SetAsString(const std::string& value) {
    // Matching comes before the test for empty input, because empty text is a real value where one
    // of the names is empty: with "Yes" alone it stores false. Otherwise it makes the field null.
    if (const auto match = MatchText(value)) return SetVarValue(*match);
    if (!value.empty()) throw EDatabaseError(Format(SInvalidBoolValue, value, GetDisplayName()));
    Clear();
}

void TBooleanField::SetVarValue(const Variant& value) {
    const bool flag = value.AsBoolean();
    SetData(&flag);
}

}  // namespace qx
