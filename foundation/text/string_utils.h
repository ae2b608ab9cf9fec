#pragma once

#include <string>
#include <string_view>

#include "foundation/open_array.h"
#include "platform/rtl/date_time.h"

// A parameter named `chars` is a set of bytes. Positions count from 1, and `ignoreCase` knows the ASCII letters only.

namespace qx {

inline constexpr char CWhitespace[] = " \t\n\r";

/// Without `chars` at both ends; with `inverseSet`, without all other characters there.
std::string QXStrip(std::string_view text, std::string_view chars = CWhitespace, bool inverseSet = false);
std::string QXStripLeft(std::string_view text, std::string_view chars = CWhitespace);
std::string QXStripRight(std::string_view text, std::string_view chars = CWhitespace);
std::string QXDeleteChars(std::string text, std::string_view chars, bool keepOnlyChars = false);
/// Each of `fromChars` becomes the one at its place in `toChars`, which must not be shorter.
std::string QXReplaceChars(std::string text, std::string_view fromChars, std::string_view toChars);
/// 0 when there is none.
int QXPosOfCharInStr(char c, std::string_view text);
constexpr bool QXIsDigit(char c) { return c >= '0' && c <= '9'; }

/// The digits of the text and a leading minus sign; the text of `fallback` when it has no digit.
std::string QXMakeInteger(std::string_view text, int fallback);
/// The same, keeping "." and "," too.
std::string QXMakefloat(std::string_view text, double fallback);
/// Between exactly one pair of these quotes; empty when nothing else is left. Quotes inside are not escaped.
std::string QXQuote(std::string_view text, char leftQuote, char rightQuote);
/// A doubled `escapeChar` stands for itself, and one before a decimal number up to 255 for the byte of that code.
/// Any other is dropped with its digits.
std::string QXResolveEscapeChars(std::string_view text, char escapeChar);
int QXCommonPrefixLen(std::string_view a, std::string_view b, bool ignoreCase);
/// False for an empty prefix.
bool QXIsPrefixStr(std::string_view prefix, std::string_view text, bool ignoreCase);

/// The separator appears only between two texts that are not empty.
std::string QXAppendWithSeparator(std::string text, std::string_view separator, std::string_view next);
std::string QXSeparatedStrings(OpenArray<std::string> strings, std::string_view separator);

/// Each run of whitespace becomes one blank, after `lineBreakText` when it held a line break. One at the end is
/// dropped.
std::string QXMakeSingleLine(std::string_view text, std::string_view lineBreakText);
/// Puts CR before every LF that has none.
std::string QXFullLineBreaks(std::string_view text);
/// Breaks the line behind each closing tag, and behind each empty element that does not end the text.
std::string QXInsertXMLLineBreaks(std::string_view text);
/// Indents the first line and every other one that is not empty.
std::string QXBlockIndent(std::string_view text, std::string_view indent, bool stripLineStarts);

/// Leaves out a date or time part that is 0.
std::string QXDateTimeToStr(TDateTime value);
std::string QXWeekDayName(TDateTime value);

/// The characters before the first NUL, of at most `maxLen`.
int QXStrNLen(const char* buffer, int maxLen);
int QXWStrNLen(const char16_t* buffer, int maxLen);
/// The same, where a negative `maxLen` sets no limit.
int QXStrLen(const char* buffer, int maxLen = -1);
int QXWStrLen(const char16_t* buffer, int maxLen = -1);
/// Empty for a null buffer.
std::string QXBufferAsString(const char* buffer, int maxLen = -1);
std::u16string QXBufferAsWideString(const char16_t* buffer, int maxLen = -1);

}  // namespace qx
