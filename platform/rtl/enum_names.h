#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace qx {

/// A value and the identifier that stands for it in form files and designers.
struct NamedValue {
    std::int64_t value;
    std::string_view name;
};

namespace detail {

/// The unqualified name at the end of a compiler's signature text ("... = qx::TFoo::fooBar]"); empty for a number.
std::string_view NameInSignature(std::string_view signature);

template <auto Value>
const char* ValueSignature() {
    return __PRETTY_FUNCTION__;
}

std::vector<NamedValue> NamesOfOrdinals(std::initializer_list<const char*> signatures);

}  // namespace detail

/// The enumerators of a scoped enumeration whose ordinals lie in 0..63, as the compiler knows them.
template <class Enum>
std::span<const NamedValue> EnumNames() {
    static const auto names = []<int... Ordinal>(std::integer_sequence<int, Ordinal...>) {
        return detail::NamesOfOrdinals({detail::ValueSignature<static_cast<Enum>(Ordinal)>()...});
    }
    (std::make_integer_sequence<int, 64>());
    return names;
}

/// Empty when the value has no name.
std::string_view NameOfValue(std::span<const NamedValue> names, std::int64_t value);
/// Null when there is none. Letter case is ignored.
const NamedValue* FindNamedValue(std::span<const NamedValue> names, std::string_view name);

template <class Enum>
std::string_view EnumName(Enum value) {
    return NameOfValue(EnumNames<Enum>(), static_cast<std::int64_t>(value));
}

}  // namespace qx
