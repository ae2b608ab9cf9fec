#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/rtl/currency.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {

/// One argument of `Format`. It borrows a text.
struct FormatArg {
    enum class Kind { Signed, Unsigned, Float, Currency, Text, Pointer };

    template <std::integral T>
    FormatArg(T value)
        : kind(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned),
          bits(static_cast<std::uint64_t>(value)),
          narrow(sizeof(T) <= 4) {}
    template <class T>
    requires std::is_enum_v<T> FormatArg(T value) : FormatArg(static_cast<int>(value)) {}
    FormatArg(double value) : kind(Kind::Float), number(value) {}
    FormatArg(Currency value) : kind(Kind::Currency), bits(static_cast<std::uint64_t>(value.Scaled)) {}
    FormatArg(const char& value) : kind(Kind::Text), text(&value, 1) {}
    FormatArg(const char* value) : kind(Kind::Text), text(value ? value : "") {}
    FormatArg(const std::string& value) : kind(Kind::Text), text(value) {}
    FormatArg(std::string_view value) : kind(Kind::Text), text(value) {}
    FormatArg(ResourceString value) : FormatArg(value.c_str()) {}
    FormatArg(const void* value) : kind(Kind::Pointer), bits(reinterpret_cast<std::uintptr_t>(value)) {}

    Kind kind;
    std::uint64_t bits = 0;
    bool narrow = false;  // %x and %u show 32 bits.
    double number = 0;
    std::string_view text;
};

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

/// Fills in `%[index:][-][width][.precision]type`, the type in either case: d, u, x (in capitals), s, p, and e, f, g,
/// n (with thousand separators), m (money) in the user's locale. Throws EConvertError when an argument is missing or
/// of the wrong kind.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::initializer_list<FormatArg> list{FormatArg(args)...};
    return FormatList(pattern, {list.begin(), list.size()});
}

}  // namespace qx
