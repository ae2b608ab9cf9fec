#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

using WideString = std::u16string;

/// Where `NextCodePoint` puts a byte that is not part of a UTF-8 sequence: at this value plus the byte.
inline constexpr char32_t kRawByteBase = 0x110000;

/// Reads the character at `offset` (which must lie inside `text`) and steps over it.
char32_t NextCodePoint(std::string_view text, std::size_t& offset);
/// Appends a character, or the raw byte that `NextCodePoint` read.
void AppendCodePoint(std::string& text, char32_t code);

bool IsValidUtf8(std::string_view text);
/// The number of characters; a stray byte counts as one.
int Utf8Length(std::string_view text);
/// The first `count` characters.
std::string Utf8Left(std::string_view text, int count);

/// A byte that is not UTF-8 is read as Latin-1.
WideString ToWide(std::string_view text);
/// An unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

}  // namespace qx
