#include "platform/rtl/enum_names.h"

#include <algorithm>

#include "platform/rtl/text/text.h"

namespace qx {

std::string_view detail::NameInSignature(std::string_view signature) {
    signature.remove_suffix(1);  // The closing bracket.
    const std::string_view name = signature.substr(signature.find_last_of(" :") + 1);
    return IsValidIdent(name) ? name : std::string_view();
}

std::vector<NamedValue> detail::NamesOfOrdinals(std::initializer_list<const char*> signatures) {
    std::vector<NamedValue> names;
    std::int64_t ordinal = 0;
    for (const char* signature : signatures) {
        if (const std::string_view name = NameInSignature(signature); !name.empty()) names.push_back({ordinal, name});
        ++ordinal;
    }
    return names;
}

std::string_view NameOfValue(std::span<const NamedValue> names, std::int64_t value) {
    const auto found = std::ranges::find(names, value, &NamedValue::value);
    return found == names.end() ? std::string_view() : found->name;
}

const NamedValue* FindNamedValue(std::span<const NamedValue> names, std::string_view name) {
    const auto found = std::ranges::find_if(names, [&](const NamedValue& named) { return SameText(named.name, name); });
    return found == names.end() ? nullptr : &*found;
}

}  // namespace qx
