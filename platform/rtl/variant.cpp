/*
 * Stores, converts and compares values whose type is known at run time. `type_` decides which
 * storage counts: the integer or floating-point member of the union, `text_` for texts and bytes,
 * or `shared_` for arrays and interfaces. Conversions of numbers mostly end in `AsDouble`, which
 * throws for types without a numeric form, while integers and amounts take exact paths before it.
 * `AsType` picks among these conversions, and comparison uses them too, but turns their errors
 * into "unordered".
 */
#include "platform/rtl/variant.h"

#include <cstring>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"
#include "platform/rtl/types.h"

namespace qx {

namespace {

constexpr ResourceString RStrInvalidVarCast = "Invalid variant type conversion";
constexpr ResourceString RStrVarOverflow = "Overflow while converting a variant";

[[noreturn]] void RaiseCastError() { throw EVariantError(RStrInvalidVarCast); }

void CheckFits(bool fits) {
    if (!fits) throw EVariantError(RStrVarOverflow);
}

template <class Value>
Value Required(std::optional<Value> value) {
    // Turns a text that could not be parsed into the same error as a type that can't be converted.
    if (!value) RaiseCastError();
    return *value;
}

template <class Integer>
Integer Narrow(std::int64_t value) {
    // `in_range` compares the true values whatever the signs: 300 or -1 for a byte throws instead
    // of wrapping.
    CheckFits(std::in_range<Integer>(value));
    return static_cast<Integer>(value);
}

std::optional<bool> TryStrToBool(std::string_view text) {
    if (SameText(text, "True")) return true;
    if (SameText(text, "False")) return false;
    // Other texts count by their number: "0" is false and "2" is true.
    const auto number = TryStrToFloat(text);
    return number ? std::optional(*number != 0) : std::nullopt;
}

// Rounds an amount in integers alone, since a double can't hold all 64 bits. A half goes to the
// even neighbour: 2.5 gives 2, 3.5 gives 4 and -3.5 gives -4.
std::int64_t RoundAmount(std::int64_t scaled) {
    const std::int64_t whole = scaled / Currency::kScale;
    const std::int64_t twiceRest = 2 * std::abs(scaled % Currency::kScale);
    const bool away = twiceRest > Currency::kScale || (twiceRest == Currency::kScale && whole % 2 != 0);
    // Division cuts towards zero, so rounding up moves away from it. The sign comes from `scaled`,
    // as `whole` is 0 for -0.7.
    return away ? whole + (scaled < 0 ? -1 : 1) : whole;
}

/// Compares two values of which at least one is a number, a Boolean or a date.
std::partial_ordering CompareScalars(const Variant& a, const Variant& b) {
    const auto either = [&](TVarType type) { return a.Type() == type || b.Type() == type; };
    try {
        // Both are read as Booleans, because `AsDouble` can't read "True". The operands change
        // places so that True sorts before False.
        if (either(varBoolean) && (a.IsText() || b.IsText())) return b.AsBoolean() <=> a.AsBoolean();  // True is -1.
        if (either(varDate)) return static_cast<double>(a.AsDateTime()) <=> static_cast<double>(b.AsDateTime());
        // Doubles would make 2^53 and 2^53 + 1 equal, so two integers are compared as they are. A
        // Boolean is not among these and meets a number below, where True equals -1.
        if (a.IsInteger() && b.IsInteger()) return a.AsInt64() <=> b.AsInt64();
        if (a.Type() == varCurrency && b.Type() == varCurrency) return a.AsCurrency() <=> b.AsCurrency();
        return a.AsDouble() <=> b.AsDouble();
    } catch (const EVariantError&) {
        // 1 and "abc" end here, so `==` is false for them and no exception leaves a comparison.
        return std::partial_ordering::unordered;
    }
}

}  // namespace

Variant::Variant(const std::u16string& value) : type_(varOleStr), text_(ToUtf8(value)) {}

// The `Ref` is made even for a null pointer, so `AsUnknown` can always read it. The shared pointer
// remembers the real type and releases the interface with the last copy of the variant.
Variant::Variant(IUnknown* value) : type_(varUnknown), shared_(std::make_shared<Ref<IUnknown>>(value)) {}

Variant Variant::OleStr(std::string text) {
    Variant result(std::move(text));
    result.type_ = varOleStr;
    return result;
}

Variant Variant::Bytes(std::string bytes) {
    Variant result(std::move(bytes));
    result.type_ = varArray | varByte;
    return result;
}

void Variant::AssignText(TVarType type, std::string_view bytes) {
    // Checked before anything changes, so a refused type leaves the old value in place.
    if (type != varString && type != varOleStr && type != (varArray | varByte)) RaiseCastError();
    // Orders pointers into unrelated buffers too, where a plain `<=` promises nothing.
    const std::less_equal<const char*> notAfter;
    // The bytes may be a part of this very text. Resizing first could then cut or overwrite them
    // before the copy, so that case is left to `assign`.
    const bool fromItself = notAfter(text_.data(), bytes.data()) && notAfter(bytes.data(), text_.data() + text_.size());
    if (bytes.size() <= text_.capacity() && !fromItself) {
        // A value that is read again and again for the same column: no allocation, and no checks of the general case.
        text_.resize(bytes.size());
        if (!bytes.empty()) std::memcpy(text_.data(), bytes.data(), bytes.size());  // An empty view may have no data.
    } else {
        text_.assign(bytes);
    }
    // Only now, so that a copy that fails leaves the value as it was.
    type_ = type;
    integer_ = 0;
    // Gives up this variant's share of an array or interface; copies keep theirs.
    shared_.reset();
}

Variant Variant::Array(std::vector<Variant> items) {
    Variant result(varArray | varVariant, 0);
    // Copies of the variant share these items. Nothing can change them afterwards, as `Items`
    // hands them out as const.
    result.shared_ = std::make_shared<std::vector<Variant>>(std::move(items));
    return result;
}

bool Variant::IsInteger() const {
    return type_ == varInteger || type_ == varSmallint || type_ == varByte || type_ == varInt64;
}

bool Variant::IsNumber() const {
    return IsInteger() || type_ == varDouble || type_ == varSingle || type_ == varCurrency;
}

bool Variant::AsBoolean() const { return IsText() ? Required(TryStrToBool(text_)) : AsDouble() != 0; }

int Variant::AsInteger() const { return Narrow<int>(AsInt64()); }

std::int64_t Variant::AsInt64() const {
    if (IsInteger() || type_ == varBoolean) return integer_;
    if (type_ == varCurrency) return RoundAmount(integer_);
    // Tried before the way through a double, which would round "9007199254740993" to an even
    // neighbour. "2.5" is no integer text, so it goes on to `AsDouble` and gives 2.
    if (const auto exact = IsText() ? TryStrToInt64(text_) : std::nullopt) return *exact;
    const double value = AsDouble();
    // NaN fails this test too. Without it, `Round` would throw EInvalidOp, which callers that
    // catch EVariantError, such as `CompareScalars`, would miss.
    CheckFits(std::abs(value) < 0x1p63);
    return Round(value);
}

double Variant::AsDouble() const {
    // Empty holds the integer 0 and needs no case of its own; True gives -1. Null and errors fall
    // through to the cast error.
    if (IsEmpty() || IsInteger() || type_ == varBoolean) return static_cast<double>(integer_);
    if (type_ == varDouble || type_ == varSingle || type_ == varDate) return number_;
    if (type_ == varCurrency) return Currency{integer_}.ToDouble();
    if (!IsText()) RaiseCastError();
    return Required(TryStrToFloat(text_));
}

Currency Variant::AsCurrency() const {
    if (type_ == varCurrency) return {integer_};
    if (IsText()) return Required(TryStrToCurr(text_));
    const double value = AsDouble();
    // Keeps the error an EVariantError, as in `AsInt64`: NaN and amounts beyond the range stop
    // here and not in `FromDouble`.
    CheckFits(std::abs(value) <= static_cast<double>(std::numeric_limits<std::int64_t>::max() / Currency::kScale));
    return Currency::FromDouble(value);
}

TDateTime Variant::AsDateTime() const {
    if (const auto date = IsText() ? TryStrToDateTime(text_) : std::nullopt) return *date;
    // A text that is not a date may still be a number, which then counts as the date's numeric
    // value.
    return TDateTime(AsDouble());
}

std::string Variant::AsString() const {
    if (IsEmpty() || IsText() || IsBytes()) return text_;
    if (IsInteger()) return IntToStr(integer_);
    switch (type_) {
        case varBoolean: return integer_ != 0 ? "True" : "False";
        // A float holds about 7 digits: with 15, the single 0.1 would show as 0.100000001490116.
        case varSingle: return FloatToStrF(number_, ffGeneral, 7, 0);
        case varDouble: return FloatToStr(number_);
        case varCurrency: return CurrToStr({integer_});
        // A value within one day of zero has no whole days, so it is shown as a time alone.
        case varDate: return std::abs(number_) < 1 ? TimeToStr(TDateTime(number_)) : DateTimeToStr(TDateTime(number_));
        default: RaiseCastError();
    }
}

std::u16string Variant::AsWideString() const { return ToWide(AsString()); }

Ref<IUnknown> Variant::AsUnknown() const {
    if (IsEmpty()) return nullptr;
    if (type_ != varUnknown && type_ != varDispatch) RaiseCastError();
    // The cast must name exactly the type that the constructor stored. varDispatch holds the same,
    // as `AsType` changes just the code.
    return *static_cast<const Ref<IUnknown>*>(shared_.get());
}

Variant Variant::AsType(TVarType type) const {
    // Asking for varVariant means that any type will do.
    if (type == type_ || type == varVariant) return *this;
    switch (type) {
        case varEmpty: return {};
        case varNull: return Null;
        // The C++ type that is returned selects the constructor, and with it the code:
        // `std::uint8_t` gives varByte, `std::int16_t` varSmallint.
        case varByte: return Narrow<std::uint8_t>(AsInt64());
        case varSmallint: return Narrow<std::int16_t>(AsInt64());
        // An error code is passed on as a number here, although `AsInt64` refuses varError.
        case varInteger: return type_ == varError ? static_cast<int>(integer_) : AsInteger();
        case varInt64: return AsInt64();
        case varSingle:
            // Infinity and NaN exist as floats and pass; a finite value beyond the largest float
            // throws.
            CheckFits(!std::isfinite(AsDouble()) || std::abs(AsDouble()) <= std::numeric_limits<float>::max());
            return static_cast<float>(AsDouble());
        case varDouble: return AsDouble();
        case varCurrency: return AsCurrency();
        case varDate: return AsDateTime();
        case varBoolean: return AsBoolean();
        case varString: return AsString();
        case varOleStr: return OleStr(AsString());
        case varArray | varByte: return Bytes(IsEmpty() ? text_ : Text());
        case varUnknown:
        case varDispatch: {
            Variant result(AsUnknown().get());
            // The constructor sets varUnknown, so the requested code is put in afterwards. Empty
            // gives a null interface.
            result.type_ = type;
            return result;
        }
        default: RaiseCastError();
    }
}

const std::string& Variant::Text() const {
    if (!IsText() && !IsBytes()) RaiseCastError();
    return text_;
}

const std::vector<Variant>& Variant::Items() const {
    if (type_ != (varArray | varVariant)) RaiseCastError();
    // The reference stays valid while this variant or a copy of it still holds the array.
    return *static_cast<const std::vector<Variant>*>(shared_.get());
}

std::partial_ordering Variant::operator<=>(const Variant& other) const {
    // The codes of Empty and Null are 0 and 1, below the others, so comparing codes sorts them
    // first and makes each equal to itself.
    if (IsNullOrEmpty() || other.IsNullOrEmpty()) return type_ <=> other.type_;
    if ((IsText() || IsBytes()) && (other.IsText() || other.IsBytes())) return text_ <=> other.text_;
    // Types that can't become a number, such as an array against an integer, come out unordered
    // there.
    if (type_ != other.type_) return CompareScalars(*this, other);
    switch (type_) {
        case varArray | varVariant:
            // Compares item by item with this same operator. The first pair that is not equal
            // decides, even an unordered one; otherwise the shorter array sorts first.
            return std::lexicographical_compare_three_way(Items().begin(), Items().end(), other.Items().begin(),
                                                          other.Items().end());
        // Compared here because `AsDouble` refuses error codes, which would leave even equal ones
        // unordered.
        case varError: return integer_ <=> other.integer_;
        case varUnknown:
        // Two interfaces are equal when they point to the same `IUnknown`, whatever the objects
        // contain.
        case varDispatch: return std::compare_three_way()(AsUnknown().get(), other.AsUnknown().get());
        default: return CompareScalars(*this, other);
    }
}

// Spares callers the exception for Null; variant arrays, errors and interfaces still throw.
std::string VarToStr(const Variant& value) { return value.IsNull() ? std::string() : value.AsString(); }

}  // namespace qx
