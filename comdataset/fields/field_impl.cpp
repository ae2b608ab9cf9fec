/*
 * Gives COM-bound fields their values: reads come from the COM column of the shown record or,
 * during an edit, from a cached Variant, and writes stay in that cache until `SetCOMValue` sends
 * them to the recordset. The typed getters pass through `ReadShown`, which picks the source, and
 * only convert what it hands them. Setters end in `SetAsVariant`, which checks, validates and
 * announces the change, or in `Clear`, which does not check. The subclasses add parsing,
 * formatting and range checks for their kind of value.
 */
#include "comdataset/fields/field_impl.h"

#include "comdataset/com_dataset.h"
#include "comdataset/db_helpers.h"
#include "comdataset/db_texts.h"
#include "platform/data/typed_fields.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

constexpr ResourceString kNoDataset = "Field is not attached to any Dataset";
constexpr ResourceString kStringTooLong =
    "String Value for field '%s' too long, allowed lentgh %d length of actual string %d";

constexpr TCharSet kFalseLetters = "0FfNn";
constexpr TCharSet kTrueLetters = "1TtYy";

}  // namespace

TDataSet& TQXDBFieldImpl::Dataset() const {
    if (!field_->GetDataSet()) throw EQXDBError(kNoDataset, field_, "GetDataset");
    return *field_->GetDataSet();
}

// Throws EQXDBError for a field without a dataset: nothing known can equal a null dataset, so the
// call goes on to `TakeComDataset` and its `Dataset()`.
TQXComDataset* TQXDBFieldImpl::ComDataset() const {
    // A dataset that was freed reads as null, so another one made where it stood is never taken for it.
    if (TQXComDataset* known = com_dataset_.get(); known && known == field_->GetDataSet()) [[likely]]
        return known;
    return TakeComDataset();
}

TQXComDataset* TQXDBFieldImpl::TakeComDataset() const {
    TDataSet& dataset = Dataset();
    // The class's own descriptor answers without the name comparisons of a cast across libraries.
    if (!dataset.InheritsFrom(TQXComDataset::StaticClass())) return nullptr;
    // Only a match is remembered. In a dataset of another class, each call repeats the test above.
    com_dataset_ = static_cast<TQXComDataset*>(&dataset);
    return com_dataset_.get();
}

Ref<dao::Fields> TQXDBFieldImpl::DAOFields() const { return DAOFieldsOf(Cast<TQXComDataset>(&Dataset())); }

Ref<ado::Fields> TQXDBFieldImpl::ADOFields() const { return ADOFieldsOf(Cast<TQXComDataset>(&Dataset())); }

void TQXDBFieldImpl::NotifyFieldchange() const {
    if (TQXComDataset* dataset = ComDataset()) dataset->NotifyFieldChange(*field_);
}

// The plain `auto` result is a copy even if `read` returns a reference, so it may outlast the
// value lent by the engine, which lasts only until the next call on the recordset.
template <class Read>
auto TQXDBFieldImpl::ReadShown(const Variant& whenEdited, Read read) const {
    static const Variant kNull = Null;
    TQXComDataset* dataset = ComDataset();
    if (!dataset) return read(kNull);
    // This call has to come before the column is touched, since `ComColumn` reads the row on which
    // the COM cursor stands.
    switch (dataset->SeekShownValues()) {
        case TQXComDataset::ShownValues::Edits: return read(whenEdited);
        case TQXComDataset::ShownValues::Cursor: {
            // `PeekValue` may return a reference into `held`, so it must live until `read` is
            // done.
            std::optional<Variant> held;
            return read(ComColumn(*dataset, *field_).PeekValue(held));
        }
        default: return read(kNull);
    }
}

template <class Read>
auto TQXDBFieldImpl::ReadShown(Read read) const {
    // The choice matters only when the dataset answers `Edits`. For a record read from the cursor,
    // both states give the column's value.
    const TDataSet* dataset = field_->GetDataSet();
    return ReadShown(dataset && dataset->GetState() == dsOldValue ? old_value_ : edit_value_, read);
}

template <class Read>
auto TQXDBFieldImpl::ReadNumber(Read read) const {
    return ReadShown([&](const Variant& value) {
        // The substitute passes through the same conversion as a real value, so a Null column
        // reads as 0 in each numeric type and as the date-time with the value 0.
        if (value.IsNull()) return read(Variant(0));
        return read(value);
    });
}

Variant TQXDBFieldImpl::GetAsVariant() const {
    return ReadShown([](const Variant& value) { return value; });
}

bool TQXDBFieldImpl::GetAsBoolean() const {
    // Null reaches `VarToBool` as it is, without the 0 that the number getters put in its place.
    return ReadShown([](const Variant& value) { return VarToBool(value).AsBoolean(); });
}

Currency TQXDBFieldImpl::GetAsCurrency() const {
    return ReadNumber([](const Variant& value) { return value.AsCurrency(); });
}

TDateTime TQXDBFieldImpl::GetAsDateTime() const {
    return ReadNumber([](const Variant& value) { return value.AsDateTime(); });
}

double TQXDBFieldImpl::GetAsFloat() const {
    return ReadNumber([](const Variant& value) { return value.AsDouble(); });
}

int TQXDBFieldImpl::GetAsInteger() const {
    return ReadNumber([](const Variant& value) { return value.AsInteger(); });
}

std::string TQXDBFieldImpl::GetAsString() const { return ReadShown(VarToStr); }

std::string TQXDBFieldImpl::GetText(bool displayText) const {
    return TextOrMessage([&] {
        // Names `edit_value_` itself, so the text follows the current edit even in dsOldValue,
        // where the typed getters answer with the old value.
        return ReadShown(edit_value_, [&](const Variant& value) {
            return value.IsNull() ? std::string() : FormatValue(value, displayText);
        });
    });
}

void TQXDBFieldImpl::CheckCanModify() const {
    if (ReadOnly() || !dsEditModes.Contains(Dataset().GetState())) {
        throw EQXDBError(Format(RStrCannotMofifyField, DisplayName(), Dataset().GetName()), this, "CheckCanModify");
    }
}

void TQXDBFieldImpl::SetAsVariant(const Variant& value) {
    CheckCanModify();
    // The new value goes in before validation, because `ValidateValue` takes no argument and finds
    // it in the cache.
    Variant previous = std::exchange(edit_value_, value);
    try {
        ValidateValue();
    } catch (...) {
        // The modified flag is not set yet and no control has been told, so putting the value back
        // undoes everything.
        edit_value_ = std::move(previous);
        throw;
    }
    modified_ = true;
    NotifyFieldchange();
}

void TQXDBFieldImpl::Clear() {
    // A new record clears each field twice: once before controls hear of it, and once before its handler runs.
    if (!edit_value_.IsNull()) edit_value_ = Null;
    // Set even if the value was Null already, so that the next `SetCOMValue` writes the Null out.
    modified_ = true;
    // `ComDataset` throws for a field without a dataset. Asking the field first lets such a field
    // be cleared.
    TQXComDataset* dataset = field_->GetDataSet() ? ComDataset() : nullptr;
    if (!dataset) return;
    // The dataset tells nobody of the fields that it clears for a new record.
    if (dataset->IsClearingRecord()) {
        // The new record begins with Null, so dsOldValue must not answer with a value from the
        // record before.
        if (!old_value_.IsNull()) old_value_ = Null;
    } else if (dataset->ActiveRecordIsEdited()) {
        NotifyFieldchange();
    }
}

void TQXDBFieldImpl::GetCOMValue() {
    // Both copies start equal. Later edits change only `edit_value_`, which leaves `old_value_` as
    // the value for dsOldValue.
    if (TQXComDataset* dataset = ComDataset()) old_value_ = edit_value_ = ComColumn(*dataset, *field_).GetValue();
}

void TQXDBFieldImpl::SetCOMValue() {
    if (!modified_ || ReadOnly()) return;
    TQXComDataset* dataset = ComDataset();
    if (!dataset) return;
    const ComColumn column(*dataset, *field_);
    // Only a text has another form for the COM object; any other value goes as it is, without a copy.
    edit_value_.Type() == varString ? column.SetValue(VarRecToOleVariant(edit_value_)) : column.SetValue(edit_value_);
}

void TQXDBStringFieldImpl::SetAsString(const std::string& value) {
    const TQXComDataset* dataset = ComDataset();
    const TQXDatasetAttributes attributes = dataset ? dataset->GetAttributes() : TQXDatasetAttributes();
    // Here an empty text is a value of its own and becomes Null only with this attribute, while
    // the base class clears the field for it.
    if (value.empty() && attributes.Contains(daSetEmptyStringsAsNULLValues)) return SetAsVariant(Null);
    // With a size of 5, "Anderson" is stored as "Ander" if the attribute is set. If not, it goes
    // on whole, and `ValidateValue` refuses it with a length of 8. A text given straight to
    // `SetAsVariant` is never shortened.
    SetAsVariant(attributes.Contains(daTruncateStringValuesToFieldSize) ? Utf8Left(value, Size()) : value);
}

void TQXDBStringFieldImpl::ValidateValue() {
    // A text has no more characters than bytes.
    if (EditValue().Type() != varString || std::ssize(EditValue().Text()) <= Size()) return;
    // Counts characters only when the bytes exceed the size. "äöü" has 6 bytes but 3 characters,
    // so it passes for a size of 4.
    if (const int length = Utf8Length(EditValue().Text()); length > Size()) {
        throw EQXDBError(Format(kStringTooLong, DisplayName(), Size(), length), &Dataset(), "ValidateValue");
    }
}

// The pattern applies to the display text alone. The text for editing has the Variant's own form.
std::string TQXDBDateTimeFieldImpl::FormatValue(const Variant& value, bool displayText) const {
    const std::string& pattern = Cast<TDateTimeField>(&Field()).GetDisplayFormat();
    return displayText && !pattern.empty() ? FormatDateTime(pattern, value.AsDateTime()) : value.AsString();
}

Variant TQXDBDateTimeFieldImpl::ParseText(const std::string& text) const { return StrToDateTime(text); }

std::string TQXDBBooleanFieldImpl::FormatValue(const Variant& value, bool) const {
    return Cast<TBooleanField>(&Field()).GetTextValues(value.AsBoolean());
}

void TQXDBBooleanFieldImpl::SetAsString(const std::string& value) {
    const std::optional<bool> match = Cast<TBooleanField>(&Field()).MatchText(value);
    // The field's own texts come first. Anything else goes to the base class, which clears the
    // field for an empty text and otherwise calls `ParseText`.
    match ? SetAsVariant(*match) : inherited::SetAsString(value);
}

Variant TQXDBBooleanFieldImpl::ParseText(const std::string& text) const {
    // `front()` needs at least one character, which holds because the base `SetAsString` handles
    // the empty text before it parses.
    if (!(kFalseLetters | kTrueLetters).Contains(text.front())) {
        throw EDatabaseError(Format(SInvalidBoolValue, text, DisplayName()));
    }
    // Only the ten accepted characters get this far, so one that is not a true letter means false:
    // "yes" gives true, "no" gives false, and "maybe" has already thrown.
    return kTrueLetters.Contains(text.front());
}

void TQXDBNumericFieldImpl::SetAsVariant(const Variant& value) {
    if (!value.IsNull() && (MinValue() != 0 || MaxValue() != 0)) {
        // Whole numbers are read as 64-bit integers, because a double would round those beyond 53
        // bits before the comparison.
        const long double number = value.IsInteger() ? static_cast<long double>(value.AsInt64()) : value.AsDouble();
        // Runs before the base class stores anything, so a range error leaves the edit value and
        // the modified flag as they were. Null skips the check.
        CheckFieldRange(Field(), number, MinValue(), MaxValue());
    }
    inherited::SetAsVariant(value);
}

// A field that is no `TNumericField` has no pattern, which sends the callers to their default
// text.
std::string TQXDBNumericFieldImpl::Pattern(bool displayText) const {
    const auto* field = As<TNumericField>(&Field());
    return field ? field->FormatOfText(displayText) : "";
}

std::string TQXDBNumericFieldImpl::FormatValue(const Variant& value, bool displayText) const {
    const std::string pattern = Pattern(displayText);
    return pattern.empty() ? value.AsString() : FormatFloat(pattern, value.AsDouble());
}

long double TQXDBIntegerFieldImpl::MinValue() const { return typed_.Of(Field()).GetMinValue(); }

long double TQXDBIntegerFieldImpl::MaxValue() const { return typed_.Of(Field()).GetMaxValue(); }

// The bounds are not checked here: the base `SetAsString` hands the result to `SetAsVariant`,
// which compares it with them.
Variant TQXDBIntegerFieldImpl::ParseText(const std::string& text) const { return StrToInt(text); }

long double TQXDBLargeIntFieldImpl::MinValue() const { return typed_.Of(Field()).GetMinValue(); }

long double TQXDBLargeIntFieldImpl::MaxValue() const { return typed_.Of(Field()).GetMaxValue(); }

Variant TQXDBLargeIntFieldImpl::ParseText(const std::string& text) const { return StrToInt64(text); }

std::string TQXDBPrecisionNumericFieldImpl::FormatValue(const Variant& value, bool displayText) const {
    // A pattern wins over precision and currency, which count only for the default text below.
    if (!Pattern(displayText).empty()) return inherited::FormatValue(value, displayText);
    return FloatFieldText(value.AsDouble(), Precision(), IsCurrency(), displayText);
}

long double TQXDBFloatFieldImpl::MinValue() const { return typed_.Of(Field()).GetMinValue(); }

long double TQXDBFloatFieldImpl::MaxValue() const { return typed_.Of(Field()).GetMaxValue(); }

int TQXDBFloatFieldImpl::Precision() const { return typed_.Of(Field()).GetPrecision(); }

bool TQXDBFloatFieldImpl::IsCurrency() const { return typed_.Of(Field()).GetCurrency(); }

Variant TQXDBFloatFieldImpl::ParseText(const std::string& text) const { return StrToFloat(text); }

// The bounds are turned into floating point because the range check in the numeric base class
// compares in that type.
long double TQXDBBCDFieldImpl::MinValue() const { return typed_.Of(Field()).GetMinValue().ToDouble(); }

long double TQXDBBCDFieldImpl::MaxValue() const { return typed_.Of(Field()).GetMaxValue().ToDouble(); }

int TQXDBBCDFieldImpl::Precision() const { return typed_.Of(Field()).GetPrecision(); }

bool TQXDBBCDFieldImpl::IsCurrency() const { return typed_.Of(Field()).GetCurrency(); }

// Repeats the choice of the base classes to keep the value in Currency, which holds four decimals
// exactly, while a double cannot hold 0.1 exactly.
std::string TQXDBBCDFieldImpl::FormatValue(const Variant& value, bool displayText) const {
    const std::string pattern = Pattern(displayText);
    if (!pattern.empty()) return FormatCurr(pattern, value.AsCurrency());
    return CurrencyFieldText(value.AsCurrency(), IsCurrency(), displayText);
}

// Parses straight into Currency, so typed decimals do not pass through a double on their way into
// the edit value.
Variant TQXDBBCDFieldImpl::ParseText(const std::string& text) const { return StrToCurr(text); }

}  // namespace qx
