#include "foundation/text/words.h"

#include <algorithm>

#include "platform/rtl/text/text.h"

namespace qx {
namespace {

int Length(std::string_view text) { return static_cast<int>(text.size()); }

bool Same(std::string_view a, std::string_view b, bool ignoreCase) { return ignoreCase ? SameText(a, b) : a == b; }

/// Steps through a text by positions counted from 1. A position outside the text stays where it is.
struct Scanner {
    bool IsInside(int pos) const { return pos >= 1 && pos <= Length(text); }
    bool IsSeparator(int pos) const { return separators.find(text[pos - 1]) != std::string_view::npos; }

    int SkipSeparators(int pos, int step = 1) const {
        while (IsInside(pos) && IsSeparator(pos)) pos += step;
        return pos;
    }
    int SkipWord(int pos, int step = 1) const {
        while (IsInside(pos) && !IsSeparator(pos)) pos += step;
        return pos;
    }

    std::string_view text;
    std::string_view separators;
};

bool ReplaceTokens(std::string& text, std::string_view token, std::string_view replacement, std::string_view separators,
                   bool wholeWord, bool ignoreCase) {
    bool replaced = false;
    for (int pos = 1; QXFindToken(text, token, pos, separators, wholeWord, ignoreCase); pos += Length(replacement)) {
        text.replace(pos - 1, token.size(), replacement);
        replaced = true;
    }
    return replaced;
}

int PosOfWordOrEnd(std::string_view text, std::string_view separators, TWords words, int from, bool ignoreCase) {
    return QXFindOneOfWords(text, separators, words, from, ignoreCase) ? from : Length(text) + 1;
}

}  // namespace

bool QXFindToken(std::string_view text, std::string_view token, int& pos, std::string_view separators, bool wholeWord,
                 bool ignoreCase) {
    const int last = Length(text) - Length(token) + 1;
    if (token.empty() || pos < 1 || pos > last) return false;
    const Scanner scanner{text, separators};
    wholeWord = wholeWord && !separators.empty();
    if (wholeWord) pos = scanner.SkipSeparators(pos);
    while (pos <= last) {
        const bool endsWell = !wholeWord || pos == last || scanner.IsSeparator(pos + Length(token));
        if (endsWell && Same(text.substr(pos - 1, token.size()), token, ignoreCase)) return true;
        pos = wholeWord ? scanner.SkipSeparators(scanner.SkipWord(pos)) : pos + 1;
    }
    return false;
}

bool QXHasToken(std::string_view text, std::string_view token, std::string_view separators, bool wholeWord,
                bool ignoreCase) {
    int pos = 1;
    return QXFindToken(text, token, pos, separators, wholeWord, ignoreCase);
}

int QXTokenCount(std::string_view text, std::string_view token, std::string_view separators, bool wholeWord,
                 bool ignoreCase) {
    int count = 0;
    for (int pos = 1; QXFindToken(text, token, pos, separators, wholeWord, ignoreCase); pos += Length(token)) ++count;
    return count;
}

std::string QXDeleteWords(std::string text, TWords words, std::string_view separators, bool wholeWord,
                          bool ignoreCase) {
    for (const auto word : words) ReplaceTokens(text, word, "", separators, wholeWord, ignoreCase);
    return text;
}

bool QXReplaceWords(std::string& text, std::string_view oldWord, std::string_view newWord, std::string_view separators,
                    bool ignoreCase) {
    return ReplaceTokens(text, oldWord, newWord, separators, true, ignoreCase);
}

std::string QXReplaceStrings(std::string text, OpenArray<TStringReplaceRec> replacements) {
    for (const auto& pair : replacements) ReplaceTokens(text, pair.Find, pair.Replace, "", false, true);
    return text;
}

bool QXFindOneOfWords(std::string_view text, std::string_view separators, TWords words, int& pos, bool ignoreCase) {
    for (const auto word : words) {
        if (int match = pos; QXFindToken(text, word, match, separators, true, ignoreCase)) {
            pos = match;
            return true;
        }
    }
    return false;
}

std::string QXFindTextPart(std::string_view text, std::string_view separators, TWords startWords, TWords endWords,
                           bool ignoreCase) {
    const int start = PosOfWordOrEnd(text, separators, startWords, 1, ignoreCase);
    return Copy(text, start, PosOfWordOrEnd(text, separators, endWords, start, ignoreCase) - start);
}

std::string QXReplaceTextPart(std::string text, std::string_view separators, std::string_view newPart,
                              TWords startWords, TWords endWords, bool ignoreCase) {
    const int end = PosOfWordOrEnd(text, separators, endWords, 1, ignoreCase);
    const int start = std::min(PosOfWordOrEnd(text, separators, startWords, 1, ignoreCase), end);
    text.replace(start - 1, end - start, newPart);
    return text;
}

std::string QXNextWord(int& pos, std::string_view text, std::string_view separators, bool skipLeadingSeparators) {
    const Scanner scanner{text, separators};
    const int start = skipLeadingSeparators ? scanner.SkipSeparators(pos) : pos;
    const int end = scanner.SkipWord(start);
    pos = scanner.SkipSeparators(end);
    return Copy(text, start, end - start);
}

std::string QXPreviousWord(int& pos, std::string_view text, std::string_view separators) {
    const Scanner scanner{text, separators};
    const int last = scanner.SkipSeparators(std::min(pos, Length(text)), -1);
    const int before = scanner.SkipWord(last, -1);
    pos = scanner.SkipSeparators(before, -1);
    return Copy(text, before + 1, last - before);
}

std::string QXFirstWord(std::string_view text, std::string_view separators) { return QXNThWord(text, 1, separators); }

std::string QXLastWord(std::string_view text, std::string_view separators) {
    int pos = Length(text);
    return QXPreviousWord(pos, text, separators);
}

std::string QXNThWord(std::string_view text, int n, std::string_view separators) {
    std::string word;
    for (int pos = 1; n > 0; --n) word = QXNextWord(pos, text, separators);
    return word;
}

std::string QXDeleteFirstWord(std::string_view text, std::string_view separators, bool deleteFollowingSeparators) {
    const Scanner scanner{text, separators};
    const int end = scanner.SkipWord(scanner.SkipSeparators(1));
    return Copy(text, deleteFollowingSeparators ? scanner.SkipSeparators(end) : end);
}

std::string QXDeleteFirstWords(std::string_view text, int count, std::string_view separators) {
    int pos = 1;
    for (; count > 0 && pos <= Length(text); --count) QXNextWord(pos, text, separators);
    return Copy(text, pos);
}

std::string QXDeleteLastWord(std::string_view text, std::string_view separators) {
    int pos = Length(text);
    QXPreviousWord(pos, text, separators);
    return Copy(text, 1, pos);
}

std::string QXDeleteNextWord(int pos, std::string_view text, std::string_view separators) {
    if (pos < 1) return std::string(text);
    return Copy(text, 1, pos - 1) + QXDeleteFirstWord(Copy(text, pos), separators, true);
}

bool QXIsOneOfStrings(std::string_view text, TWords strings, bool ignoreCase) {
    return std::any_of(strings.begin(), strings.end(), [&](auto other) { return Same(text, other, ignoreCase); });
}

}  // namespace qx
