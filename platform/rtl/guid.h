#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

/// A 16-byte identifier, laid out in memory as it is stored in files.
struct TGUID {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::array<std::uint8_t, 8> D4{};

    friend constexpr auto operator<=>(const TGUID&, const TGUID&) = default;
};

inline constexpr TGUID GUID_NULL{};

/// Reads the braced form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in either case, and nothing else.
constexpr std::optional<TGUID> TryStringToGUID(std::string_view text) {
    constexpr const char* shape = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (text.size() != 38) return std::nullopt;
    std::uint64_t halves[2] = {};
    const char* letters = text.data();
    for (int i = 0, digits = 0; i < 38; ++i) {
        const char c = letters[i];
        if (shape[i] != 'x') {
            if (c != shape[i]) return std::nullopt;
            continue;
        }
        const bool decimal = c >= '0' && c <= '9';
        if (!decimal && ((c | 0x20) < 'a' || (c | 0x20) > 'f')) return std::nullopt;
        auto& half = halves[digits++ / 16];
        half = half << 4 | static_cast<unsigned>(decimal ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    TGUID guid{static_cast<std::uint32_t>(halves[0] >> 32), static_cast<std::uint16_t>(halves[0] >> 16),
               static_cast<std::uint16_t>(halves[0])};
    for (unsigned i = 0; i < 8; ++i) guid.D4[i] = static_cast<std::uint8_t>(halves[1] >> (56 - 8 * i));
    return guid;
}

/// A GUID in source code; a malformed one does not compile.
consteval TGUID operator""_guid(const char* text, std::size_t size) { return TryStringToGUID({text, size}).value(); }

/// The braced form, in capitals.
std::string GUIDToString(const TGUID& guid);

/// A new random GUID.
TGUID CreateGUID();

}  // namespace qx
