#pragma once

#include <string>
#include <string_view>

#include "foundation/open_array.h"

// Words are the runs of characters that are not among `separators`. Positions count bytes from 1, and `ignoreCase`
// knows the ASCII letters only.

namespace qx {

using TWords = OpenArray<std::string_view>;

/// Searches from `pos`, and leaves it on the match or behind the last place where one could start.
bool QXFindToken(std::string_view text, std::string_view token, int& pos, std::string_view separators, bool wholeWord,
                 bool ignoreCase);
bool QXHasToken(std::string_view text, std::string_view token, std::string_view separators, bool wholeWord,
                bool ignoreCase);
/// Matches do not overlap.
int QXTokenCount(std::string_view text, std::string_view token, std::string_view separators, bool wholeWord,
                 bool ignoreCase);

/// The separators around the words stay.
std::string QXDeleteWords(std::string text, TWords words, std::string_view separators, bool wholeWord, bool ignoreCase);
/// Replaces whole words, and answers whether there were any.
bool QXReplaceWords(std::string& text, std::string_view oldWord, std::string_view newWord, std::string_view separators,
                    bool ignoreCase);

struct TStringReplaceRec {
    std::string Find;
    std::string Replace;
};

inline TStringReplaceRec QXStringReplaceRec(std::string find, std::string replace) {
    return {std::move(find), std::move(replace)};
}

/// Applies the pairs in order, in any letter case and also inside words.
std::string QXReplaceStrings(std::string text, OpenArray<TStringReplaceRec> replacements);

/// Moves `pos` to the first of `words` that occurs from there on, which need not be the earliest in the text.
bool QXFindOneOfWords(std::string_view text, std::string_view separators, TWords words, int& pos, bool ignoreCase);
/// From a start word up to the next end word or the end; empty without a start word.
std::string QXFindTextPart(std::string_view text, std::string_view separators, TWords startWords, TWords endWords,
                           bool ignoreCase);
/// Replaces what lies between a start word and an end word, both searched from the beginning. Without a start word
/// before it, `newPart` goes in front of the end word, or at the end.
std::string QXReplaceTextPart(std::string text, std::string_view separators, std::string_view newPart,
                              TWords startWords, TWords endWords, bool ignoreCase);

/// The word at `pos`, which moves behind it and the separators that follow.
std::string QXNextWord(int& pos, std::string_view text, std::string_view separators, bool skipLeadingSeparators = true);
/// The word that ends at or before `pos`, which moves before it and the separators that precede it.
std::string QXPreviousWord(int& pos, std::string_view text, std::string_view separators);
std::string QXFirstWord(std::string_view text, std::string_view separators);
std::string QXLastWord(std::string_view text, std::string_view separators);
/// Counts from 1.
std::string QXNThWord(std::string_view text, int n, std::string_view separators);

std::string QXDeleteFirstWord(std::string_view text, std::string_view separators,
                              bool deleteFollowingSeparators = true);
std::string QXDeleteFirstWords(std::string_view text, int count, std::string_view separators);
/// With the separators on both sides of it.
std::string QXDeleteLastWord(std::string_view text, std::string_view separators);
/// Removes the separators at `pos`, the word that follows and the separators behind it.
std::string QXDeleteNextWord(int pos, std::string_view text, std::string_view separators);

bool QXIsOneOfStrings(std::string_view text, TWords strings, bool ignoreCase);

}  // namespace qx
