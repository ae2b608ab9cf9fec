#include "foundation/text/string_utils.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/exception.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kLineBreaks = "\r\n";
constexpr std::string_view kDigits = "0123456789";

/// Removes the first `count` characters, or all, from `rest` and answers them.
std::string_view Take(std::string_view& rest, std::size_t count) {
    const std::string_view taken = rest.substr(0, count);
    rest.remove_prefix(taken.size());
    return taken;
}

std::string_view TakeWhile(std::string_view& rest, std::string_view chars) {
    return Take(rest, rest.find_first_not_of(chars));
}

std::string_view TakeUntil(std::string_view& rest, std::string_view chars) {
    return Take(rest, rest.find_first_of(chars));
}

std::string KeepNumber(std::string_view text, std::string_view chars, const std::string& fallback) {
    const std::string kept = QXDeleteChars(std::string(text), chars, true);
    if (kept.empty()) return fallback;
    TakeWhile(text, CWhitespace);
    return text.starts_with('-') ? '-' + kept : kept;
}

template <class Char>
int LengthOf(const Char* buffer, int maxLen) {
    int length = 0;
    while (buffer && length != maxLen && buffer[length] != 0) ++length;
    return length;
}

}  // namespace

std::string QXStrip(std::string_view text, std::string_view chars, bool inverseSet) {
    inverseSet ? TakeUntil(text, chars) : TakeWhile(text, chars);
    return std::string(text.substr(0, (inverseSet ? text.find_last_of(chars) : text.find_last_not_of(chars)) + 1));
}

std::string QXStripLeft(std::string_view text, std::string_view chars) {
    TakeWhile(text, chars);
    return std::string(text);
}

std::string QXStripRight(std::string_view text, std::string_view chars) {
    return std::string(text.substr(0, text.find_last_not_of(chars) + 1));
}

std::string QXDeleteChars(std::string text, std::string_view chars, bool keepOnlyChars) {
    std::erase_if(text, [&](char c) { return (chars.find(c) != kNone) != keepOnlyChars; });
    return text;
}

std::string QXReplaceChars(std::string text, std::string_view fromChars, std::string_view toChars) {
    Assert(toChars.size() >= fromChars.size());
    for (char& c : text) {
        if (const std::size_t index = fromChars.find(c); index != kNone) c = toChars[index];
    }
    return text;
}

int QXPosOfCharInStr(char c, std::string_view text) { return Pos({&c, 1}, text); }

std::string QXMakeInteger(std::string_view text, int fallback) { return KeepNumber(text, kDigits, IntToStr(fallback)); }

std::string QXMakefloat(std::string_view text, double fallback) {
    return KeepNumber(text, "0123456789.,", FloatToStr(fallback));
}

std::string QXQuote(std::string_view text, char leftQuote, char rightQuote) {
    const std::string inner = QXStrip(text, std::string{leftQuote, rightQuote});
    return inner.empty() ? inner : leftQuote + inner + rightQuote;
}

std::string QXResolveEscapeChars(std::string_view text, char escapeChar) {
    std::string result;
    while (true) {
        result += TakeUntil(text, {&escapeChar, 1});
        if (Take(text, 1).empty()) return result;
        if (text.starts_with(escapeChar)) {
            result += Take(text, 1);
        } else if (const auto code = TryStrToInt(TakeWhile(text, kDigits)); code && *code <= 255) {
            result += static_cast<char>(*code);
        }
    }
}

int QXCommonPrefixLen(std::string_view a, std::string_view b, bool ignoreCase) {
    if (ignoreCase) return QXCommonPrefixLen(UpperCase(a), UpperCase(b), false);
    return static_cast<int>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

bool QXIsPrefixStr(std::string_view prefix, std::string_view text, bool ignoreCase) {
    return !prefix.empty() && (ignoreCase ? StartsText(prefix, text) : text.starts_with(prefix));
}

std::string QXAppendWithSeparator(std::string text, std::string_view separator, std::string_view next) {
    if (!text.empty() && !next.empty()) text += separator;
    text += next;
    return text;
}

std::string QXSeparatedStrings(OpenArray<std::string> strings, std::string_view separator) {
    std::string result;
    for (const auto& next : strings) result = QXAppendWithSeparator(std::move(result), separator, next);
    return result;
}

std::string QXMakeSingleLine(std::string_view text, std::string_view lineBreakText) {
    std::string result;
    while (true) {
        result += TakeUntil(text, CWhitespace);
        const std::string_view gap = TakeWhile(text, CWhitespace);
        if (text.empty()) return result;
        if (gap.find_first_of(kLineBreaks) != kNone) result += lineBreakText;
        result += ' ';
    }
}

std::string QXFullLineBreaks(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (c == '\n' && !result.ends_with('\r')) result += '\r';
        result += c;
    }
    return result;
}

std::string QXInsertXMLLineBreaks(std::string_view text) {
    std::string result;
    for (std::size_t end; (end = text.find('>', text.find("</"))) != kNone;) {
        result.append(Take(text, end + 1)).append(kLineBreaks);
    }
    result += text;
    const bool endsWithEmptyElement = result.ends_with("/>");
    result = ReplaceAll(result, "/>", "/>\r\n");
    if (endsWithEmptyElement) result.resize(result.size() - kLineBreaks.size());
    return result;
}

std::string QXBlockIndent(std::string_view text, std::string_view indent, bool stripLineStarts) {
    std::string result;
    bool first = true;
    do {
        if (stripLineStarts) TakeWhile(text, CWhitespace);
        if (std::exchange(first, false) || !text.empty()) result += indent;
        result += TakeUntil(text, kLineBreaks);
        result += TakeWhile(text, kLineBreaks);
    } while (!text.empty());
    return result;
}

std::string QXDateTimeToStr(TDateTime value) {
    const double days = std::trunc(value);
    if (days == value) return days == 0 ? "" : DateToStr(value);
    return days == 0 ? TimeToStr(value) : DateTimeToStr(value);
}

std::string QXWeekDayName(TDateTime value) { return FormatSettings().LongDayNames.at(DayOfWeek(value) - 1); }

int QXStrNLen(const char* buffer, int maxLen) { return LengthOf(buffer, std::max(maxLen, 0)); }

int QXWStrNLen(const char16_t* buffer, int maxLen) { return LengthOf(buffer, std::max(maxLen, 0)); }

int QXStrLen(const char* buffer, int maxLen) { return LengthOf(buffer, maxLen); }

int QXWStrLen(const char16_t* buffer, int maxLen) { return LengthOf(buffer, maxLen); }

std::string QXBufferAsString(const char* buffer, int maxLen) { return {buffer, buffer + LengthOf(buffer, maxLen)}; }

std::u16string QXBufferAsWideString(const char16_t* buffer, int maxLen) {
    return {buffer, buffer + LengthOf(buffer, maxLen)};
}

}  // namespace qx
