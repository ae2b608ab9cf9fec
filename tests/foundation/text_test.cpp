#include "foundation/conversions.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "tests/support/testing.h"

namespace qx::test {
namespace {

TEST(Words, FindToken) {
    const struct {
        const char* text;
        const char* separators;
        bool wholeWord;
        bool ignoreCase;
        bool found;
        int pos;
    } cases[] = {
        {"A AND B", " ", true, false, true, 3}, {"BRAND ANDY AND", " ", true, false, true, 12},
        {"BRAND", " ", true, false, false, 6},  {"BRAND", "", true, false, true, 3},
        {"BRAND", " ", false, false, true, 3},  {"a and", " ", false, false, false, 4},
        {"  and,b", " ,", true, true, true, 3}, {"AN", " ", true, false, false, 1},
    };
    for (const auto& c : cases) {
        int pos = 1;
        EXPECT_EQ(QXFindToken(c.text, "AND", pos, c.separators, c.wholeWord, c.ignoreCase), c.found) << c.text;
        EXPECT_EQ(pos, c.pos) << c.text;
    }
    EXPECT_EQ(QXTokenCount("aaaaa", "aa", "", false, false), 2);
    EXPECT_FALSE(QXHasToken("a", "", " ", false, false));
}

TEST(Words, ReplacingNeverSearchesWhatItPutIn) {
    std::string text = "a b ab a";
    EXPECT_TRUE(QXReplaceWords(text, "A", "a a", " ", true));
    EXPECT_EQ(text, "a a b ab a a");
    EXPECT_FALSE(QXReplaceWords(text, "A", "x", " ", false));
    EXPECT_EQ(QXReplaceStrings("xAx", {{"a", "aa"}, QXStringReplaceRec("X", "")}), "aa");
    EXPECT_EQ(QXDeleteWords("A B C AB", {"", "B"}, " ", true, false), "A  C AB");
}

TEST(Words, ClausesFollowTheOrderOfTheWordsNotOfTheText) {
    const std::string sql = "SELECT a WHERE b ORDER BY c";
    int pos = 1;
    EXPECT_TRUE(QXFindOneOfWords(sql, " ", {"order", "where"}, pos, true));
    EXPECT_EQ(pos, 18);
    EXPECT_FALSE(QXFindOneOfWords(sql, " ", {"where"}, pos, true));
    EXPECT_EQ(pos, 18);
    EXPECT_EQ(QXFindTextPart(sql, " ", {"WHERE"}, {"SELECT", "ORDER"}, false), "WHERE b ");
    EXPECT_EQ(QXFindTextPart(sql, " ", {"HAVING"}, {"ORDER"}, false), "");
    EXPECT_EQ(QXReplaceTextPart(sql, " ", "# ", {"WHERE"}, {"ORDER"}, false), "SELECT a # ORDER BY c");
    EXPECT_EQ(QXReplaceTextPart(sql, " ", "# ", {"GROUP"}, {"ORDER"}, false), "SELECT a WHERE b # ORDER BY c");
    EXPECT_EQ(QXReplaceTextPart(sql, " ", "# ", {"WHERE"}, {"SELECT"}, false), "# " + sql);
    EXPECT_EQ(QXReplaceTextPart(sql, " ", " #", {"GROUP"}, {}, false), sql + " #");
}

TEST(Words, WalkInBothDirections) {
    const std::string text = ",one,,two,";
    int pos = 1;
    EXPECT_EQ(QXNextWord(pos, text, ",", false), "");
    EXPECT_EQ(QXNextWord(pos, text, ",", false), "one");
    EXPECT_EQ(pos, 7);
    pos = 10;
    EXPECT_EQ(QXPreviousWord(pos, text, ","), "two");
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(QXPreviousWord(pos, text, ","), "one");
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(QXPreviousWord(pos, text, ","), "");
    EXPECT_EQ(QXNThWord(text, 0, ",") + QXNThWord(text, 2, ",") + QXNThWord(text, 3, ","), "two");
    EXPECT_EQ(QXDeleteFirstWord(text, ",", false), ",,two,");
    EXPECT_EQ(QXDeleteFirstWords(text, 1, ","), "two,");
    EXPECT_EQ(QXDeleteFirstWords(text, 5, ","), "");
    EXPECT_EQ(QXDeleteLastWord(text, ","), ",one");
    EXPECT_EQ(QXDeleteNextWord(5, text, ","), ",one");
    EXPECT_EQ(QXDeleteNextWord(99, text, ","), text);
}

TEST(StringUtils, Transformations) {
    const std::pair<std::string, std::string> cases[] = {
        {QXStrip(" \t "), ""},
        {QXStrip("ab1c2d", "0123456789", true), "1c2"},
        {QXDeleteChars("a1b2", "12", true), "12"},
        {QXReplaceChars("a.b,c", ".,", ",."), "a,b.c"},
        {QXMakeInteger(" -12a3", 9), "-123"},
        {QXMakeInteger("1-2", 9), "12"},
        {QXMakeInteger("-", 9), "9"},
        {QXMakefloat("-1,0x.5", 0), "-1,0.5"},
        {QXMakefloat("x", 1.5), "1.5"},
        {QXQuote("][a]", '[', ']'), "[a]"},
        {QXQuote("[]", '[', ']'), ""},
        {QXResolveEscapeChars(R"(\65\\66\x\)", '\\'), R"(A\66x)"},
        {QXResolveEscapeChars(R"(\999\65)", '\\'), "A"},
        {QXResolveEscapeChars(R"(\4294967361!\9265)", '\\'), "!"},
        {QXSeparatedStrings({"", "a", "", "b"}, ", "), "a, b"},
        {QXMakeSingleLine("\ta \r\n b  c\n", ";"), " a; b c"},
        {QXFullLineBreaks("\na\r\n\n"), "\r\na\r\n\r\n"},
        {QXInsertXMLLineBreaks("<a><b/><c>x</c></a>"), "<a><b/>\r\n<c>x</c>\r\n</a>\r\n"},
        {QXInsertXMLLineBreaks("</ <b/"), "</ <b/"},
        {QXInsertXMLLineBreaks("<b/>"), "<b/>"},
        {QXBlockIndent("", "> ", false), "> "},
        {QXBlockIndent("a\r\n\r\n b\n", "> ", false), "> a\r\n\r\n>  b\n"},
        {QXBlockIndent("\n a\n \n\tb\n ", "> ", true), "> a\n> b\n"},
        {QXDateTimeToStr(TDateTime(0)), ""},
        {QXDateTimeToStr(TDateTime(0.5)), "12:00:00"},
        {QXWeekDayName(EncodeDate(2000, 1, 2)), "Sunday"},
        {QXBufferAsString("abc", 2) + QXBufferAsString(nullptr) + QXBufferAsString("d\0e", 3), "abd"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
    EXPECT_THROW(QXReplaceChars("a", "ab", "c"), EAssertionFailed);
    EXPECT_EQ(QXCommonPrefixLen("abCd", "ABc", true), 3);
    EXPECT_FALSE(QXIsPrefixStr("", "a", false));
    EXPECT_EQ(QXWStrLen(u"abc", -1) + QXStrNLen("abc", -1), 3);
}

TEST(Conversions, BoundsAlignmentAndVariants) {
    EXPECT_EQ(QXBoundedInt(5, 10, 0, true), 10);
    EXPECT_EQ(QXBoundedInt(5, 10, 0, false), 0);
    EXPECT_EQ(QXBoundedDouble(-3, 0.5, 9), 0.5);
    EXPECT_EQ(QXAlignedValue(5, 4), 8);
    EXPECT_EQ(QXAlignedValue(8, 4), 8);
    EXPECT_EQ(QXAlignedValue(5, 0), 5);
    EXPECT_THROW(QXAlignedValue(0x7FFFFFFF, 4), ERangeError);
    EXPECT_TRUE(QXStrToBool("Si"));
    EXPECT_FALSE(QXStrToBool(" yes") || QXStrToBool(""));
    EXPECT_EQ(QXBoolToStr(true, "no") + QXBoolToStr(false, "no") + QXVarToNULLStr({}), "TruenoNULL");
    EXPECT_EQ(QXVarToNum(Null, 3), Variant(3));
    EXPECT_TRUE(QXVarToNum({}, 3).IsEmpty());
    EXPECT_EQ(QXCompareVariants("äb", Variant::OleStr("ÄB"), false), crAEqualToB);
    EXPECT_NE(QXCompareVariants("ab", "AB", true), crAEqualToB);
    EXPECT_EQ(QXCompareVariants("10", 9, true), crAGreaterThanB);
    EXPECT_EQ(QXCompareVariants("10", "9", true), crALessThanB);
}

}  // namespace
}  // namespace qx::test
