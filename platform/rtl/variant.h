#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exception.h"

namespace qx {

/// COM's type codes. They are stored and shown in messages, so they stay numbers.
using TVarType = std::uint16_t;

inline constexpr TVarType varEmpty = 0;
inline constexpr TVarType varNull = 1;
inline constexpr TVarType varSmallint = 2;
inline constexpr TVarType varInteger = 3;
inline constexpr TVarType varSingle = 4;
inline constexpr TVarType varDouble = 5;
inline constexpr TVarType varCurrency = 6;
inline constexpr TVarType varDate = 7;
inline constexpr TVarType varOleStr = 8;
inline constexpr TVarType varDispatch = 9;
inline constexpr TVarType varError = 10;
inline constexpr TVarType varBoolean = 11;
inline constexpr TVarType varVariant = 12;
inline constexpr TVarType varUnknown = 13;
inline constexpr TVarType varByte = 17;
inline constexpr TVarType varInt64 = 20;
inline constexpr TVarType varString = 0x0100;
inline constexpr TVarType varTypeMask = 0x0FFF;
inline constexpr TVarType varArray = 0x2000;

QX_DEFINE_EXCEPTION(EVariantError, Exception);

/// `Null` converts to the variant that stands for a missing value.
inline constexpr struct NullValue {
} Null;

/// A value of one of COM's types. A default-constructed one is Empty (unassigned), which is neither Null nor the
/// missing argument. Both text types hold UTF-8 or raw bytes, and differ only in their code.
class Variant {
public:
    Variant() = default;
    Variant(NullValue) : type_(varNull) {}
    template <std::same_as<bool> T>
    Variant(T value) : Variant(varBoolean, value ? -1 : 0) {}
    /// varByte, varSmallint, varInteger or varInt64: the first that holds every value of the C++ type.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Variant(T value)
        : Variant(IntegerType<T>(), static_cast<std::int64_t>(value)) {}
    Variant(float value) : type_(varSingle), number_(value) {}
    Variant(double value) : type_(varDouble), number_(value) {}
    Variant(Currency value) : Variant(varCurrency, value.Scaled) {}
    Variant(TDateTime value) : type_(varDate), number_(value) {}
    Variant(std::string value) : type_(varString), text_(std::move(value)) {}
    Variant(std::string_view value) : Variant(std::string(value)) {}
    Variant(const char* value) : Variant(std::string(value)) {}
    Variant(char) = delete;
    /// varOleStr.
    Variant(const std::u16string& value);
    /// varUnknown; holds a counted reference.
    explicit Variant(IUnknown* value);

    static Variant OleStr(std::string text);
    static Variant Error(HRESULT code) { return {varError, code}; }
    /// Stands for an optional argument that was left out: varError with DISP_E_PARAMNOTFOUND.
    static Variant Missing() { return Error(DISP_E_PARAMNOTFOUND); }
    /// varArray | varByte, counted from 0.
    static Variant Bytes(std::string bytes);
    /// varArray | varVariant, counted from 0.
    static Variant Array(std::vector<Variant> items);
    /// Makes this a text of the type (varString or varOleStr), or a byte array for varArray | varByte, in the storage
    /// of the text that it held.
    void AssignText(TVarType type, std::string_view bytes);
    /// Makes this the integer, of the type that its constructor gives it, in place.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) void AssignInteger(T value) {
        type_ = IntegerType<T>();
        integer_ = static_cast<std::int64_t>(value);
        text_.clear();
        shared_.reset();
    }

    TVarType Type() const { return type_; }
    bool IsEmpty() const { return type_ == varEmpty; }
    bool IsNull() const { return type_ == varNull; }
    bool IsNullOrEmpty() const { return type_ <= varNull; }
    bool IsMissing() const { return type_ == varError && integer_ == DISP_E_PARAMNOTFOUND; }
    bool IsText() const { return type_ == varString || type_ == varOleStr; }
    /// varByte, varSmallint, varInteger or varInt64.
    bool IsInteger() const;
    /// An integer, varSingle, varDouble or varCurrency.
    bool IsNumber() const;
    bool IsArray() const { return (type_ & varArray) != 0; }
    bool IsBytes() const { return type_ == (varArray | varByte); }

    // Conversions. Empty gives 0, false or ""; True counts as -1; fractions round half to even; texts follow the
    // user's locale. They throw EVariantError for Null, for a value of no such form, and for one that does not fit.
    bool AsBoolean() const;
    int AsInteger() const;
    std::int64_t AsInt64() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    /// The bytes of a byte array too.
    std::string AsString() const;
    std::u16string AsWideString() const;
    Ref<IUnknown> AsUnknown() const;
    /// The value converted to another type.
    Variant AsType(TVarType type) const;

    /// The bytes of a text or byte array, without a copy. Throws EVariantError for other types.
    const std::string& Text() const;
    /// The items of a variant array. Throws EVariantError for other types.
    const std::vector<Variant>& Items() const;

    /// Compares values, not types: 1 equals 1.0 and "1". Empty equals only Empty and Null only Null, and they sort
    /// before all else. Texts compare byte by byte. Values with no common form are unordered, and so unequal.
    std::partial_ordering operator<=>(const Variant& other) const;
    bool operator==(const Variant& other) const { return std::is_eq(*this <=> other); }

private:
    Variant(TVarType type, std::int64_t integer) : type_(type), integer_(integer) {}

    template <class T>
    static constexpr TVarType IntegerType() {
        if (std::is_signed_v<T>) return sizeof(T) <= 2 ? varSmallint : sizeof(T) == 4 ? varInteger : varInt64;
        return sizeof(T) == 1 ? varByte : sizeof(T) == 2 ? varInteger : varInt64;
    }

    TVarType type_ = varEmpty;
    union {
        std::int64_t integer_ = 0;
        double number_;
    };
    std::string text_;
    std::shared_ptr<const void> shared_;  // The items of an array, or a Ref<IUnknown>.
};

using OleVariant = Variant;

/// `AsString`, but "" for Null.
std::string VarToStr(const Variant& value);

}  // namespace qx
