/*
 * Cuts the text of a statement into tokens and lets a parser walk through them. The constructor of
 * Tokens runs the Scanner over the whole text, up to and including one End token, so looking ahead
 * needs no more scanning. A parser tests with At, steps over optional words with Accept and
 * demands them with Expect, which fails with a piece of the text from the current token on. Each
 * token keeps its offset for these messages and for TextSince.
 */
#include "platform/jet/internal/sql/tokens.h"

#include <algorithm>
#include <charconv>

#include "platform/jet/internal/failure.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"

namespace qx::jet {
namespace {

using enum Token::Type;

constexpr ResourceString kSyntaxError = "Syntax error in SQL statement near '%s'.";
constexpr int kQuotedLength = 30;
constexpr std::size_t kGuidLength = 38;
/// More digits than this, and only an amount holds a decimal number exactly.
constexpr std::size_t kDoubleDigits = 15;

// These cannot be names unless they are enclosed: [Order] is a Name token and is not looked up
// here. Words that are not listed, such as TOP, can be names, so a parser has to tell by what
// follows them.
constexpr std::string_view kReserved[] = {
    "AND",   "AS",     "ASC",  "BETWEEN", "BY",     "DESC",  "FROM", "GROUP", "HAVING", "IN",    "INNER",
    "INTO",  "IS",     "JOIN", "LEFT",    "LIKE",   "MOD",   "NOT",  "NULL",  "ON",     "OR",    "ORDER",
    "RIGHT", "SELECT", "SET",  "UNION",   "VALUES", "WHERE", "WITH", "XOR",   "FULL",   "CROSS", "OUTER",
};

// INTEGER and INT mean dbLong; dbInteger is reached by SHORT or SMALLINT.
constexpr std::pair<std::string_view, int> kTypeNames[] = {
    {"BIT", dbBoolean},
    {"BOOLEAN", dbBoolean},
    {"LOGICAL", dbBoolean},
    {"YESNO", dbBoolean},
    {"BYTE", dbByte},
    {"TINYINT", dbByte},
    {"SHORT", dbInteger},
    {"SMALLINT", dbInteger},
    {"LONG", dbLong},
    {"INT", dbLong},
    {"INTEGER", dbLong},
    {"BIGINT", dbBigInt},
    {"CURRENCY", dbCurrency},
    {"MONEY", dbCurrency},
    {"SINGLE", dbSingle},
    {"REAL", dbSingle},
    {"IEEESINGLE", dbSingle},
    {"DOUBLE", dbDouble},
    {"FLOAT", dbDouble},
    {"NUMBER", dbDouble},
    {"IEEEDOUBLE", dbDouble},
    {"NUMERIC", dbNumeric},
    {"DECIMAL", dbDecimal},
    {"DATETIME", dbDate},
    {"DATE", dbDate},
    {"TIME", dbDate},
    {"TIMESTAMP", dbDate},
    {"TEXT", dbText},
    {"VARCHAR", dbText},
    {"STRING", dbText},
    {"CHAR", dbChar},
    {"MEMO", dbMemo},
    {"LONGTEXT", dbMemo},
    {"BINARY", dbBinary},
    {"VARBINARY", dbVarBinary},
    {"LONGBINARY", dbLongBinary},
    {"OLEOBJECT", dbLongBinary},
    {"IMAGE", dbLongBinary},
    {"GUID", dbGUID},
    {"UNIQUEIDENTIFIER", dbGUID},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Setting the bit 0x20 turns a capital into its small letter. Bytes with the high bit belong to
// UTF-8 characters outside ASCII and count as letters, so a word is not broken inside such a
// character.
bool IsLetter(char c) { return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_' || (c & 0x80); }

class Scanner {
public:
    explicit Scanner(std::string_view sql) : sql_(sql) {}

    Token Next() {
        while (at_ < sql_.size() && static_cast<unsigned char>(sql_[at_]) <= ' ') ++at_;
        start_ = at_;
        Token token = at_ < sql_.size() ? Scan(sql_[at_]) : Token{};
        token.offset = start_;
        return token;
    }

private:
    // Past the end this gives '\0', which is neither digit nor letter, so the loops that scan
    // words and numbers need no test for the end.
    char Look(std::size_t ahead = 0) const { return at_ + ahead < sql_.size() ? sql_[at_ + ahead] : '\0'; }
    std::string Scanned() const { return std::string(sql_.substr(start_, at_ - start_)); }
    [[noreturn]] void FailHere() const { Fail(kSyntaxError, Utf8Left(sql_.substr(start_), kQuotedLength)); }

    Token Scan(char c) {
        if (c == '\'' || c == '"') return {Literal, {}, Variant::OleStr(Enclosed(c, true))};
        if (c == '[' || c == '`') return {Name, Enclosed(c == '[' ? ']' : c, false)};
        if (c == '#') return {Literal, {}, ParseDateLiteral(Enclosed(c, false))};
        if (c == '{') return {Literal, {}, Guid()};
        if (IsDigit(c) || (c == '.' && IsDigit(Look(1)))) return {Literal, {}, Number()};
        if (IsLetter(c)) {
            while (IsLetter(Look()) || IsDigit(Look())) ++at_;
            return {Word, Scanned()};
        }
        if (std::string_view("()<>=+-*/\\^&,.!;").find(c) == std::string_view::npos) FailHere();
        const auto pair = sql_.substr(at_, 2);
        at_ += pair == "<=" || pair == ">=" || pair == "<>" ? 2 : 1;
        return {Symbol, Scanned()};
    }

    std::string Enclosed(char closer, bool doubles) {
        std::string text;
        // Starts on the opening mark. Where doubling is allowed, the second quote in 'it''s' is
        // followed by another, so one quote is added and reading goes on, which gives it's. Text
        // that is never closed fails, quoted from its opening mark.
        for (++at_; at_ < sql_.size(); ++at_) {
            if (sql_[at_] == closer) {
                ++at_;
                if (!doubles || Look() != closer) return text;
            }
            text += sql_[at_];
        }
        FailHere();
    }

    /// Bare, or as {guid {...}}. It stays as it was written, for it may be meant for a text field.
    Variant Guid() {
        const bool wrapped = StartsText("{guid", sql_.substr(at_));
        // Moves to the inner brace. Without one, the position goes to the end of the text, and the
        // empty rest fails as a GUID below.
        if (wrapped) at_ = std::min(sql_.find('{', at_ + 1), sql_.size());
        const std::string text(sql_.substr(at_, kGuidLength));
        at_ += text.size();
        if (!TryStringToGUID(text) || (wrapped && Look() != '}')) FailHere();
        at_ += wrapped;
        return Variant::OleStr(text);
    }

    void SkipDigits() {
        while (IsDigit(Look())) ++at_;
    }

    Variant Number() {
        SkipDigits();
        const std::size_t point = at_;
        if (Look() == '.') ++at_;
        SkipDigits();
        const std::size_t sign = Look(1) == '+' || Look(1) == '-';
        // 1e5 and 1E-5 have an exponent. 1e has none, so its letter is left over and fails below,
        // as in 12ab.
        const bool exponent = (Look() | 0x20) == 'e' && IsDigit(Look(1 + sign));
        if (exponent) at_ += 1 + sign;
        SkipDigits();
        if (IsLetter(Look())) FailHere();

        const std::string text = Scanned();
        if (const auto whole = at_ == point ? TryStrToInt64(text) : std::nullopt) {
            // 3000000000 does not fit an int and stays a 64-bit number. Whole numbers too long
            // even for that go on and become a double.
            return *whole == static_cast<int>(*whole) ? Variant(static_cast<int>(*whole)) : Variant(*whole);
        }
        // The tail counts the point and its digits, so this is for one to four decimals at most.
        // Currency counts in ten-thousandths: 12345678901234.25 has 16 digits and a tail of 3, so
        // two zeros are added to its digits, giving 123456789012342500. An amount that does not
        // fit 64 bits becomes a double.
        if (const std::size_t tail = at_ - point;
            !exponent && tail >= 1 && tail <= 5 && text.size() > kDoubleDigits + 1) {
            if (const auto scaled = TryStrToInt64(ReplaceAll(text, ".", "") + std::string(5 - tail, '0')))
                return Currency{*scaled};
        }
        double number = 0;
        if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc()) Fail(kOverflow);
        return number;
    }

    std::string_view sql_;
    std::size_t at_ = 0;
    std::size_t start_ = 0;
};

}  // namespace

Tokens::Tokens(std::string_view sql) : sql_(sql) {
    Scanner scanner(sql_);
    // A character that no token can hold fails here, wherever it stands, before any parsing
    // begins.
    do {
        tokens_.push_back(scanner.Next());
    } while (tokens_.back().type != End);
}

const Token& Tokens::Take() {
    if (AtEnd()) FailHere();
    return tokens_[position_++];
}

bool Tokens::At(std::string_view text, std::size_t ahead) const {
    const Token& token = Peek(ahead);
    // Literals and enclosed names never match, so neither [FROM] nor 'FROM' is taken for the
    // keyword.
    return (token.type == Word || token.type == Symbol) && SameText(token.text, text);
}

bool Tokens::Accept(std::string_view text) {
    const bool found = At(text);
    position_ += found;
    return found;
}

void Tokens::Expect(std::string_view text) {
    if (!Accept(text)) FailHere();
}

void Tokens::ExpectEnd() {
    Accept(";");
    if (!AtEnd()) FailHere();
}

bool Tokens::AtName() const {
    if (Peek().type != Word) return Peek().type == Name;
    return std::none_of(std::begin(kReserved), std::end(kReserved), [&](auto word) { return At(word); });
}

std::string Tokens::TakeName() {
    if (!AtName()) FailHere();
    return Take().text;
}

std::vector<std::string> Tokens::TakeNames() {
    std::vector<std::string> names;
    Expect("(");
    do {
        names.push_back(TakeName());
    } while (Accept(","));
    Expect(")");
    return names;
}

int Tokens::TakeInteger() {
    // Only a literal that fits an int passes. A minus sign is a token of its own, so negative
    // numbers fail too.
    if (Peek().value.Type() != varInteger) FailHere();
    return Take().value.AsInteger();
}

std::string Tokens::TextSince(std::size_t position) const {
    const std::size_t start = tokens_[position].offset;
    // The text runs up to the current token, so the space before that token has to be trimmed.
    return Trim(sql_.substr(start, Peek().offset - start));
}

void Tokens::FailHere() const {
    if (AtEnd()) Fail("Syntax error: the SQL statement is incomplete.");
    Fail(kSyntaxError, Utf8Left(sql_.substr(Peek().offset), kQuotedLength));
}

void TakeType(Tokens& tokens, Column& column) {
    if (tokens.Accept("COUNTER") || tokens.Accept("AUTOINCREMENT")) {
        column.type = dbLong;
        column.attributes |= dbAutoIncrField;
        return;
    }
    const auto* known =
        std::find_if(std::begin(kTypeNames), std::end(kTypeNames), [&](auto& type) { return tokens.At(type.first); });
    if (known == std::end(kTypeNames)) tokens.FailHere();
    tokens.Take();
    column.type = known->second;
    if (column.type == dbDouble) tokens.Accept("PRECISION");
    if (tokens.Accept("(")) {
        column.size = tokens.TakeInteger();
        // The second number is read and dropped: DECIMAL(10, 2) gets size 10.
        if (tokens.Accept(",")) tokens.TakeInteger();
        tokens.Expect(")");
    }
}

}  // namespace qx::jet
