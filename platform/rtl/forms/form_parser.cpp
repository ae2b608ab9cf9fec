/*
 * Turns the text of a form into a FormObject tree by recursive descent, without a separate token
 * step. ParseForm starts at File, and the methods take their parts from the front of rest_, while
 * line_ counts the line breaks that SkipBlanks passes. An error ends the parse with an EFormError
 * for the current line. Literals become Variants here; names outside lists stay names until the
 * reader, which knows the property, gives them a meaning.
 */
#include <algorithm>
#include <charconv>

#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/forms/internal/form_syntax.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

constexpr ResourceString RStrFormErrorFmt = "Form file, line %d: %s";
constexpr ResourceString RStrFileFormErrorFmt = "Form file %s, line %d: %s";
constexpr ResourceString RStrExpectedFmt = "%s expected";
constexpr ResourceString RStrNameExpected = "Name expected";
constexpr ResourceString RStrEndOfFileExpected = "End of file expected";
constexpr ResourceString RStrInvalidNumber = "Invalid number";
constexpr ResourceString RStrInvalidText = "Invalid text";
constexpr ResourceString RStrInvalidBinary = "Invalid binary data";
constexpr ResourceString RStrNestedTooDeeply = "Nested too deeply";

constexpr int kMaxDepth = 100;
constexpr TCharSet kDigits = TCharSet::Range('0', '9');
constexpr TCharSet kNameCharacters = TCharSet::Range('a', 'z') | TCharSet::Range('A', 'Z') | kDigits | "_";

// The text must not be empty, as back() is used. An integer that fits an int becomes one, so 7 is
// an int and 2147483648 a 64-bit integer. A last c means currency and a last d a date: 1.5d is
// TDateTime(1.5).
std::optional<Variant> NumberValue(std::string_view text) {
    if (const auto integer = TryStrToInt64(text))
        return std::in_range<int>(*integer) ? Variant(static_cast<int>(*integer)) : *integer;
    const char suffix = text.back();
    if (suffix == 'c' || suffix == 'd') text.remove_suffix(1);
    if (suffix == 'c') return TryStrToCurr(text, InvariantFormatSettings());
    // from_chars accepts no plus sign, but the printer puts one before positive infinity.
    if (text.starts_with('+')) text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Refuses leftovers, as in 1.5x, and numbers out of range.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return suffix == 'd' ? Variant(TDateTime(number)) : number;
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text), rest_(text) {
        if (rest_.starts_with("\xEF\xBB\xBF")) rest_.remove_prefix(3);
    }

    FormObject File() {
        if (!TakeKeyword("object")) Fail(Format(RStrExpectedFmt, "object"));
        FormObject root = Object();
        SkipBlanks();
        if (!rest_.empty()) Fail(RStrEndOfFileExpected);
        return root;
    }

private:
    FormObject Object() {
        const auto nested = Nest();
        FormObject object{.line = line_, .class_name = Name()};
        // The first name is the class unless a colon follows. For "Ok: TButton", Ok is taken as
        // the class, then moves to the name as TButton replaces it.
        if (Take(':')) object.name = std::exchange(object.class_name, Name());
        while (!TakeKeyword("end")) {
            if (TakeKeyword("object")) {
                object.children.push_back(Object());
            } else {
                object.properties.push_back(Property());
            }
        }
        object.end_line = LineOfLastTaken();
        return object;
    }

    FormProperty Property() {
        if (rest_.empty()) Fail(Format(RStrExpectedFmt, "end"));
        // TakeKeyword has already skipped the blanks, so line_ is the line of the property's name.
        FormProperty property{.line = line_, .path = Names('.')};
        Expect('=');
        property.value = Value();
        property.end_line = LineOfLastTaken();
        return property;
    }

    FormValue Value() {
        const auto nested = Nest();
        if (Take('"')) return {.literal = Text()};
        if (Take('{')) return {.literal = Binary()};
        if (Take('(')) return {.literal = List()};
        if (Take('[')) return SetMembers();
        if (Take('<')) return Collection();
        if (!rest_.empty() && (kDigits | "+-$").Contains(rest_.front())) {
            // Takes letters too, so that 12abc fails as one number instead of leaving abc behind.
            const auto number = NumberValue(TakeWhile(kNameCharacters | "+-$."));
            if (!number) Fail(RStrInvalidNumber);
            return {.literal = *number};
        }
        return {.kind = FormValue::Kind::Name, .names = Names('.')};
    }

    std::string Text() {
        std::string text;
        // Only a bare quote ends the text; Escaped consumes the one after a backslash.
        for (char c; (c = NextOfText()) != '"';) text += c == '\\' ? Escaped() : c;
        return text;
    }

    char Escaped() {
        const char c = NextOfText();
        // The position in the first list picks the character from the second: n is at 1, where the
        // line feed stands.
        if (const std::size_t at = std::string_view("rnt\\\"").find(c); at != std::string_view::npos)
            return "\r\n\t\\\""[at];
        // The braces fix the order of the two reads, so \x41 reads 4, then 1, and gives the byte
        // 0x41.
        const auto byte = c == 'x' ? HexToBin(std::string{NextOfText(), NextOfText()}) : std::nullopt;
        if (!byte) Fail(RStrInvalidText);
        return byte->front();
    }

    char NextOfText() {
        // A text cannot span lines, so line_ needs no change here.
        if (rest_.empty() || rest_.front() == '\n') Fail(RStrInvalidText);
        const char c = rest_.front();
        rest_.remove_prefix(1);
        return c;
    }

    Variant Binary() {
        std::string bytes;
        while (!Take('}')) {
            const auto row = HexToBin(TakeWhile(kNameCharacters));
            // An empty row means the end of the file or a stray character; accepting it would
            // repeat the loop forever.
            if (!row || row->empty()) Fail(RStrInvalidBinary);
            bytes += *row;
        }
        return Variant::Bytes(std::move(bytes));
    }

    Variant List() {
        std::vector<Variant> items;
        while (!Take(')')) {
            try {
                items.push_back(ValueToVariant(Value()));
            } catch (const EPropertyError& error) {
                // The conversion knows no line, so its error is raised again with one.
                Fail(error.Message);
            }
        }
        return Variant::Array(std::move(items));
    }

    FormValue SetMembers() {
        FormValue set{.kind = FormValue::Kind::Set};
        // Names needs at least one name, so the empty set is handled first.
        if (Take(']')) return set;
        set.names = Names(',');
        Expect(']');
        return set;
    }

    FormValue Collection() {
        FormValue collection{.kind = FormValue::Kind::Collection};
        while (TakeKeyword("item")) {
            auto& item = collection.items.emplace_back();
            while (!TakeKeyword("end")) item.push_back(Property());
        }
        Expect('>');
        return collection;
    }

    std::vector<std::string> Names(char separator) {
        std::vector<std::string> names{Name()};
        while (Take(separator)) names.push_back(Name());
        return names;
    }

    std::string Name() {
        SkipBlanks();
        const std::string_view name = TakeWhile(kNameCharacters);
        if (!IsValidIdent(name)) Fail(RStrNameExpected);
        return std::string(name);
    }

    /// A keyword is lower case, so a property may be called "End".
    bool TakeKeyword(std::string_view keyword) {
        SkipBlanks();
        // Saved after the blanks, whose line breaks are counted already; going back further would
        // count them twice.
        const std::string_view before = rest_;
        // Compares the whole word, so "ending" is not taken for "end".
        if (TakeWhile(kNameCharacters) == keyword) return true;
        rest_ = before;
        return false;
    }

    bool Take(char c) {
        SkipBlanks();
        const bool found = rest_.starts_with(c);
        if (found) rest_.remove_prefix(1);
        return found;
    }

    void Expect(char c) {
        if (!Take(c)) Fail(Format(RStrExpectedFmt, c));
    }

    std::string_view TakeWhile(const TCharSet& characters) {
        const std::string_view taken(rest_.begin(),
                                     std::ranges::find_if_not(rest_, [&](char c) { return characters.Contains(c); }));
        rest_.remove_prefix(taken.size());
        return taken;
    }

    void SkipBlanks() { line_ += static_cast<int>(std::ranges::count(TakeWhile(" \t\r\n"), '\n')); }

    /// The line of the last character taken, before the blanks that looking ahead may have skipped.
    int LineOfLastTaken() const {
        const std::string_view taken = text_.substr(0, text_.size() - rest_.size());
        const std::size_t end = taken.find_last_not_of(" \t\r\n");
        const std::string_view blanks = taken.substr(end == std::string_view::npos ? 0 : end + 1);
        return line_ - static_cast<int>(std::ranges::count(blanks, '\n'));
    }

    ScopedValue<int> Nest() {
        // Objects and values share this limit, which bounds the recursion of the parser.
        if (depth_ == kMaxDepth) Fail(RStrNestedTooDeeply);
        return {depth_, depth_ + 1};
    }

    [[noreturn]] void Fail(const std::string& reason) const { throw EFormError(line_, reason); }

    std::string_view text_;
    std::string_view rest_;
    int line_ = 1;
    int depth_ = 0;
};

}  // namespace

EFormError::EFormError(int line, const std::string& reason, RaiseSite raisedAt)
    : Exception(Format(RStrFormErrorFmt, line, reason), 0, raisedAt), Line(line), Reason(reason) {}

void EFormError::SetFileName(const std::string& fileName) {
    FileName = fileName;
    // Built anew from Line and Reason, so that the old message is not nested in the new one.
    Message = Format(RStrFileFormErrorFmt, fileName, Line, Reason);
}

FormObject ParseForm(std::string_view text) { return Parser(text).File(); }

// Letter case does not matter in names. A name other than True, False, Null and Unassigned is
// refused.
Variant ValueToVariant(const FormValue& value) {
    if (value.kind == FormValue::Kind::Literal) return value.literal;
    const std::string name = value.kind == FormValue::Kind::Name ? Join(value.names, ".") : "";
    if (SameText(name, "True") || SameText(name, "False")) return SameText(name, "True");
    if (SameText(name, "Null")) return Null;
    if (!SameText(name, "Unassigned")) detail::RaiseInvalidPropertyValue();
    return {};
}

}  // namespace qx
