#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx {

/// What ends the lines of a string list's text, and of the files written from it.
inline constexpr char sLineBreak[] = "\r\n";

// These know the ASCII letters only, and leave all other bytes alone: for keywords, identifiers and stored formats.

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
/// Below, at or above 0; compares the capitals byte by byte.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
bool StartsText(std::string_view prefix, std::string_view text);
bool EndsText(std::string_view suffix, std::string_view text);

// These know all of Unicode's letters: for the user's texts. Bytes that are not UTF-8 stay as they are.

std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);
/// Below, at or above 0; compares the capitals by code point, so the order is the same in every locale.
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

/// Orders the keys of a map or set without regard to letter case.
struct TextLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return AnsiCompareText(a, b) < 0; }
};

/// Without the blanks and control characters at its ends.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

/// The position of the first `part` in `text`, counted from 1; 0 when there is none or `part` is empty.
int Pos(std::string_view part, std::string_view text);
/// Up to `count` bytes from the position `index`, counted from 1. Any values are safe.
std::string Copy(std::string_view text, int index, int count = 0x7FFFFFFF);

/// Replaces every `from`; what is put in is not searched again.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
/// Between two `quote`s, with those inside doubled.
std::string QuotedStr(std::string_view text, char quote = '\'');

/// The parts between separators, empty ones included; none for an empty text.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

/// A letter or "_", followed by letters, digits and "_".
bool IsValidIdent(std::string_view text);

}  // namespace qx
