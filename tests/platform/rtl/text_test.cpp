/*
 * Pins the exact text that the formatting, number, date, locale and Unicode helpers write and
 * accept. Most tests hand a table of pairs to `ExpectAll`, with a computed result on the left and
 * the expected text on the right; refusals are checked apart, as a false result from a `TryStr...`
 * function or as an exception. The tests share no state, and the one global that is replaced, the
 * string translator, is set through a `ScopedValue` local to its test.
 */
#include "platform/rtl/text/text.h"

#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/unicode.h"
#include "platform/rtl/types.h"
#include "tests/support/testing.h"

namespace qx::test {
namespace {

using Cases = std::initializer_list<std::pair<std::string, std::string>>;

// The calls in a table run while the list is built, so an exception in one row ends the test
// before any row is compared.
void ExpectAll(Cases cases) {
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Format, FillsInEveryKindOfArgument) {
    // Precision and width of `%s` count characters, not bytes: `%.2s` keeps "äö", which is four
    // bytes. An index also moves the running position, so after `%1:s %0:s` a plain `%s` takes
    // argument 1, "b". `%f` turns 1.005 into 1.01 although the nearest double lies just below it,
    // so rounding must start from the decimal digits.
    ExpectAll({
        {Format("%d|%5d|%-5d|%.3d|%u", -1, 42, 42, -7, -1), "-1|   42|42   |-007|4294967295"},
        {Format("%x %X %.4x", MakeHResult(0x80004005), 255, std::uint8_t{10}), "80004005 FF 000A"},
        {Format("%d %x", std::numeric_limits<std::int64_t>::min(), std::uint64_t{1} << 40),
         "-9223372036854775808 10000000000"},
        {Format("%S %.2s %3s %s%%", "a", "äöü", std::string("é"), 'c'), "a äö   é c%"},
        {Format("%1:s %0:s %s", "a", "b"), "b a b"},
        {Format("%f %.0n %g %m", 1.005, 1234567.5, 0.1, Currency{-12345678}), "1.01 1,234,568 0.1 -$1,234.57"},
        {Format("%p", reinterpret_cast<void*>(0xAB)), "00000000000000AB"},
    });
    EXPECT_THROW(Format("%d", "text"), EConvertError);
    EXPECT_THROW(Format("%s %s", "one"), EConvertError);
    EXPECT_THROW(Format("100%"), EConvertError);
}

TEST(Numbers, AreWrittenAsPeopleExpect) {
    // A result that rounds to zero loses its sign: -0.004 gives "0.00". In the same way 0.001
    // rounds to zero under "0.00" and is therefore written by the third section, "none". A
    // mantissa of 9.96 rounds to 10.0 and has to carry into the exponent, "1.0E+05". Digits
    // without a placeholder go in front of the first one, so 12345 under "00-00" becomes "123-45".
    ExpectAll({
        {FloatToStr(0.1 + 0.2), "0.3"},
        {FloatToStr(-1500), "-1500"},
        {FloatToStr(0), "0"},
        {FloatToStr(1e15), "1E15"},
        {FloatToStr(0.00001234), "0.00001234"},
        {FloatToStr(1.5e-7), "1.5E-7"},
        {FloatToStrF(9.996, ffFixed, 15, 2), "10.00"},
        {FloatToStrF(-0.004, ffFixed, 15, 2), "0.00"},
        {FloatToStrF(0.005, ffFixed, 15, 2), "0.01"},
        {FloatToStrF(1234.5, ffExponent, 3, 2), "1.23E+03"},
        {CurrToStr({std::numeric_limits<std::int64_t>::min()}), "-922337203685477.5808"},
        {FormatFloat("#,##0.00", -1234567.891), "-1,234,567.89"},
        {FormatFloat("#.##", 0.5), ".5"},
        {FormatFloat("000.0#", 2), "002.0"},
        {FormatFloat("0.00;(0.00);'none'", -3), "(3.00)"},
        {FormatFloat("0.00;(0.00);'none'", 0.001), "none"},
        {FormatFloat("0.0E+00", 99600), "1.0E+05"},
        {FormatFloat("00-00 \"#\"", 12345), "123-45 #"},
    });
}

TEST(Numbers, AreReadStrictly) {
    EXPECT_EQ(StrToInt(" -2147483648"), std::numeric_limits<int>::min());
    // Hexadecimal input may fill all 32 bits, so this is -1, while the decimal 2147483648 below is
    // refused.
    EXPECT_EQ(StrToInt("$FFFFFFFF"), -1);
    for (const char* text : {"", "2147483648", "1.0", "4z", "--1", "$"}) EXPECT_FALSE(TryStrToInt(text)) << text;
    EXPECT_EQ(StrToFloat("+1.5e3"), 1500);
    for (const char* text : {"", "1,5", "nan", "1e999", "+-1", "."}) EXPECT_FALSE(TryStrToFloat(text)) << text;
    // Currency is a 64-bit count of ten-thousandths, which makes this the largest value; one
    // ten-thousandth more is refused, not wrapped.
    EXPECT_EQ(StrToCurr("922337203685477.5807").Scaled, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(StrToCurr("-.5").Scaled, -5000);
    EXPECT_FALSE(TryStrToCurr("922337203685477.5808"));
    // Halves go to the even neighbour. 1e19 does not fit a signed 64-bit integer and throws.
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(-3.5), -4);
    EXPECT_THROW(Round(1e19), EInvalidOp);
}

TEST(Dates, KeepTheirTimeOfDayOnBothSidesOfDayZero) {
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    // The fraction counts forward from midnight even for negative days: -1.25 is day -1 plus a
    // quarter of a day, not six hours before that day.
    EXPECT_EQ(StrToDateTime("1899-12-29 06:00"), -1.25);
    // 36525.9999999999 is about 9 microseconds short of midnight, so it must round up into the
    // next day, and a time of exactly midnight is left out. In the format, `mm` after `h` means
    // minutes, and `am/pm` turns hour 0 into 12.
    ExpectAll({
        {DateTimeToStr(TDateTime(-1.25)), "12/29/1899 06:00:00"},
        {DateTimeToStr(TDateTime(36525.9999999999)), "01/01/2000"},
        {FormatDateTime("ddd d mmmm yy, h:mm:ss.zzz am/pm 'dd'", StrToDateTime("2/29/2024 12:05:09.07 AM")),
         "Thu 29 February 24, 12:05:09.070 am dd"},
    });
    for (const char* text : {"", "2/29/2023", "13/1/2020", "24:00", "1/1/2020 x", "12"})
        EXPECT_FALSE(TryStrToDateTime(text)) << text;
    EXPECT_THROW(DecodeDate(TDateTime(1e12)), EConvertError);
}

TEST(Locales, GiveTheirSeparatorsAndOrderAndReadWhatTheyWrite) {
    const TDateTime moment = ComposeDateTime(EncodeDate(2024, 3, 7), EncodeTime(15, 4, 5));
    for (const auto& [name, expected] : Cases{{"de_DE.UTF-8", "07.03.2024 15:04:05 1.234,50 €"},
                                              {"en_US.UTF-8", "03/07/2024 3:04:05 PM $1,234.50"},
                                              {"sv_SE.UTF-8", "2024-03-07 15:04:05 1\u202F234,50 kr"}}) {
        const auto settings = TFormatSettings::OfLocale(name.c_str());
        EXPECT_EQ(DateTimeToStr(moment, settings) + " " + FloatToStrF(1234.5, ffCurrency, 15, 2, settings), expected);
        // The moment has whole seconds, so its text loses nothing and the comparison can be exact.
        EXPECT_EQ(StrToDateTime(DateTimeToStr(moment, settings), settings), moment);
        EXPECT_EQ(StrToFloat(FloatToStr(-0.25, settings), settings), -0.25);
    }
}

TEST(Text, CountsCharactersAndLeavesStrayBytesAlone) {
    EXPECT_EQ(ToUtf8(ToWide("aé€😀")), "aé€😀");
    // A byte that is not valid UTF-8 is taken as the character with that code, here é. The other
    // way round, a surrogate without its partner becomes U+FFFD.
    EXPECT_EQ(ToWide("😀\xE9"), u"\U0001F600é");
    EXPECT_EQ(ToUtf8(std::u16string{0xD800, u'a'}), "\uFFFDa");
    // An overlong form, an encoded surrogate, a sequence cut short and a code point above
    // U+10FFFF.
    for (const char* text : {"\xC0\x80", "\xED\xA0\x80", "\xE2\x82", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(IsValidUtf8(text));
    // The literal is split because a hexadecimal escape takes in all hex digits that follow, and
    // `a` is one.
    EXPECT_EQ(AnsiUpperCase("é\xFF\xFE"
                            "a"),
              "É\xFF\xFE"
              "A");
    EXPECT_TRUE(AnsiSameText("Ärger", "äRGER"));
    EXPECT_LT(AnsiCompareText("a", "B"), 0);
    // Positions start at 1, and ranges are clipped: the second and third calls give empty texts.
    EXPECT_EQ(Copy("abc", 2, 100) + Copy("abc", 4) + Copy("abc", 1, -1), "bc");
}

TEST(ResourceStrings, AreTranslatedWhenUsed) {
    const ScopedValue translator(TranslateResourceString, [](const char*) { return "Vorgang abgebrochen"; });
    EXPECT_EQ(ThrownMessage<EAbort>(Abort), "Vorgang abgebrochen");
}

}  // namespace
}  // namespace qx::test
