/*
 * Converts between the text of a `QTextDocument` and rich text bytes. Writing walks blocks and
 * fragments and builds the body first, because the font and colour tables that must stand before
 * it are gathered on the way. Reading goes through the bytes once with a stack of group states;
 * text of one look is buffered and inserted at the cursor when the look, the group or the
 * paragraph changes. Both directions share the helpers at the end, which keep a font's given name
 * and its height in pixels in the character format.
 */
#include "platform/gui/internal/rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "platform/gui/internal/qt.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

constexpr int kFontNameProperty = QTextFormat::UserProperty + 1;
// The dynamic property of the document under which the name of its default font is kept.
constexpr char kDefaultFontName[] = "qxDefaultFontName";
/// Groups nested deeper than this are read as if they were skipped.
constexpr int kDeepestGroup = 256;
// The size for `\fs` without a number, in half points: 24 are 12 points, which `PixelsOf` turns
// into 16 pixels.
constexpr int kDefaultHalfPoints = 24;

// The characters of Windows-1252 from $80 to $9F; 0 where it has none.
constexpr std::array<char16_t, 32> kCp1252High{0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside $80 to $9F the code page agrees with the first 256 Unicode characters, so the byte is
// the character code. A byte without a character, such as $81, gives a question mark.
QChar FromCp1252(unsigned byte) {
    if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80] ? QChar(kCp1252High[byte - 0x80]) : QChar('?');
    return QChar(static_cast<char16_t>(byte));
}

// At 96 pixels to the inch a pixel is 1.5 half points, so 16 pixels become 24 half points.
// Rounding is off by at most half a half point, a third of a pixel, so `PixelsOf` gets the same
// whole number of pixels back.
int HalfPointsOf(int pixels) { return static_cast<int>(Round(pixels * 1.5)); }
// Never 0, which would be no valid pixel size for a font.
int PixelsOf(int halfPoints) { return std::max(1, static_cast<int>(Round(halfPoints / 1.5))); }

// Writing.

class Writer {
public:
    // Keeps a reference, so the document must outlive the writer.
    explicit Writer(const QTextDocument& document) : document_(document) {}

    // Writes the characters from `start` up to but not including `end`. The header is put together
    // after the body, since `WriteRun` numbers the fonts and colours as it meets them.
    std::string Run(const QTextDocument& document, int start, int end) {
        std::string body;
        for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() <= end;
             block = block.next()) {
            const bool last = !block.next().isValid() || block.next().position() > end;
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextFragment part = fragment.fragment();
                // Cuts the fragment down to the range: one at 10 with 5 characters, in a range
                // from 12 to 20, gives 12 to 15 and so `mid(2, 3)`. A fragment wholly outside
                // gives `from >= to` and is left out.
                const int from = std::max(part.position(), start);
                const int to = std::min(part.position() + part.length(), end);
                if (from < to) WriteRun(body, part.charFormat(), part.text().mid(from - part.position(), to - from));
            }
            // The last paragraph of a document has no mark of its own; a selection may end behind a mark.
            if (!last || block.position() + block.length() <= end) body += "\\par\n";
        }
        std::string result = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            result += "{\\f" + std::to_string(i) + "\\fnil " + Escaped(ToQt(fonts_[i])) + ";}";
        // The lone semicolon is entry 0, the default colour. The collected colours therefore count
        // from 1, as `ColorIndex` does.
        result += "}\n{\\colortbl ;";
        for (const QColor& color : colors_) {
            result += "\\red" + std::to_string(color.red()) + "\\green" + std::to_string(color.green()) + "\\blue" +
                      std::to_string(color.blue()) + ";";
        }
        return result + "}\n\\pard\\plain\n" + body + "}\n";
    }

private:
    // Each run is a group of its own, so its look ends with the closing brace and no style has to
    // be switched off again.
    void WriteRun(std::string& out, const QTextCharFormat& format, const QString& text) {
        out += "{\\f" + std::to_string(FontIndex(FontNameOf(format, document_)));
        out += "\\fs" + std::to_string(HalfPointsOf(FontHeightOf(format, document_.defaultFont())));
        // Text without a foreground of its own gets no `\cf`, so that it takes the default colour
        // wherever it is read.
        if (format.foreground().style() != Qt::NoBrush) out += "\\cf" + std::to_string(ColorIndex(format));
        // The format written here knows bold or not bold; weights below `QFont::Bold`, such as
        // 600, are written as normal.
        if (format.fontWeight() >= QFont::Bold) out += "\\b";
        if (format.fontItalic()) out += "\\i";
        if (format.fontUnderline()) out += "\\ul";
        if (format.fontStrikeOut()) out += "\\strike";
        // Ends the last control word. Without the space, text such as "old" behind `\b` would be
        // read as the word `\bold`, and digits behind `\fs24` would join the number. A reader
        // drops this one space.
        out += ' ';
        out += Escaped(text);
        out += '}';
    }

    static std::string Escaped(const QString& text) {
        std::string out;
        for (const QChar character : text) {
            const char16_t unit = character.unicode();
            if (unit == '\\' || unit == '{' || unit == '}') {
                out += '\\';
                out += static_cast<char>(unit);
            } else if (unit == '\t') {
                out += "\\tab ";
            } else if (unit == QChar::LineSeparator) {
                out += "\\line ";
            } else if (unit >= 0x20 && unit < 0x80) {
                out += static_cast<char>(unit);
            } else if (unit >= 0xA0 && unit <= 0xFF) {
                out += "\\'" + Hex(unit);
            } else if (unit >= 0x80) {
                // Some readers skip a whole word of text behind the code, so the stand-in is a word of its own.
                out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "\\'3f";
            }
        }
        return out;
    }

    static std::string Hex(char16_t unit) {
        constexpr char kDigits[] = "0123456789abcdef";
        return {kDigits[unit >> 4 & 0xF], kDigits[unit & 0xF]};
    }

    // Fonts are numbered in the order of first use. The number is the place in `fonts_`, which
    // `Run` writes as the font table, so entries must not be moved or removed.
    int FontIndex(const std::string& name) {
        const auto found = std::ranges::find(fonts_, name);
        if (found != fonts_.end()) return static_cast<int>(found - fonts_.begin());
        fonts_.push_back(name);
        return static_cast<int>(fonts_.size()) - 1;
    }

    // One more than the place in `colors_`, as 0 stands for the default colour: the first colour
    // met gets 1. The second search is needed because `push_back` may invalidate `found`.
    int ColorIndex(const QTextCharFormat& format) {
        const QColor color = format.foreground().color();
        const auto found = std::ranges::find(colors_, color);
        if (found == colors_.end()) colors_.push_back(color);
        return static_cast<int>(std::ranges::find(colors_, color) - colors_.begin()) + 1;
    }

    const QTextDocument& document_;
    std::vector<std::string> fonts_;
    std::vector<QColor> colors_;
};

// Reading.

enum class Destination { Text, Skipped, FontTable, ColorTable };

// What holds within one pair of braces. A group starts with a copy of its parent's state and its
// changes vanish when it closes. -1 for the font means the one named by `\deff`, -1 for the size
// means that of the cursor, and colour 0 is the first table entry.
struct GroupState {
    Destination destination = Destination::Text;
    int font = -1;
    int half_points = -1;
    int color = 0;
    int skip_after_unicode = 1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    // Leaves out the destination and the skip count, which do not show in the text: a difference
    // there needs no separate insertion.
    bool SameLook(const GroupState& other) const {
        return font == other.font && half_points == other.half_points && color == other.color && bold == other.bold &&
               italic == other.italic && underline == other.underline && strike == other.strike;
    }
};

// Groups whose text must not end up in the document although no `\*` marks them as optional.
// `Word` compares whole words, so each variant has its own entry.
constexpr std::string_view kSkippedDestinations[] = {
    "stylesheet", "info",    "pict",    "object",   "header",    "headerl",           "headerr", "headerf", "footer",
    "footerl",    "footerr", "footerf", "footnote", "listtable", "listoverridetable", "revtbl",  "xmp",     "themedata",
};

// Control words that stand for one character. The line separator breaks the line without ending
// the paragraph, and `Escaped` writes it back as `\line`.
constexpr std::pair<std::string_view, char16_t> kSymbolWords[] = {
    {"emdash", 0x2014},
    {"endash", 0x2013},
    {"bullet", 0x2022},
    {"lquote", 0x2018},
    {"rquote", 0x2019},
    {"ldblquote", 0x201C},
    {"rdblquote", 0x201D},
    {"emspace", 0x2003},
    {"enspace", 0x2002},
    {"tab", '\t'},
    {"line", QChar::LineSeparator},
};

// Reads without ever failing: unknown words are ignored, surplus closing braces too, and groups
// left open at the end do no harm. It only refers to the bytes and the cursor, which must outlive
// it.
class Reader {
public:
    // The cursor's format is taken now, before any insertion changes it, as the ground on which
    // `FormatOf` sets the look of each piece.
    Reader(std::string_view bytes, QTextCursor& cursor) : bytes_(bytes), cursor_(cursor), base_(cursor.charFormat()) {}

    // The edit block makes the whole file one step for undo. The last `Flush` brings in text that
    // no closing brace or paragraph has flushed, as in a file that was cut off.
    void Run() {
        cursor_.beginEditBlock();
        while (position_ < bytes_.size()) Step();
        Flush();
        cursor_.endEditBlock();
    }

private:
    void Step() {
        const char next = bytes_[position_++];
        if (next == '{') return OpenGroup();
        if (next == '}') return CloseGroup();
        if (next == '\\') return ControlWord();
        if (next == '\r' || next == '\n' || next == '\0') return;
        Character(FromCp1252(static_cast<unsigned char>(next)), true);
    }

    void OpenGroup() {
        Flush();
        skip_count_ = 0;
        // Deeper groups are merely counted, which bounds the stack however many braces the file
        // opens, and still lets `CloseGroup` pair them up.
        if (groups_.size() >= kDeepestGroup) {
            ++too_deep_;
            return;
        }
        groups_.push_back(groups_.empty() ? GroupState{} : groups_.back());
    }

    void CloseGroup() {
        Flush();
        skip_count_ = 0;
        // The counted groups are the innermost ones, so they close first, before the stack is
        // touched.
        if (too_deep_ > 0) {
            --too_deep_;
        } else if (!groups_.empty()) {
            // The last font of a table may lack its semicolon; its name is stored here. Text of a
            // skipped group inside the entry never reached the name.
            if (State().destination == Destination::FontTable && font_number_) EndFontName();
            groups_.pop_back();
        }
    }

    // Makes a plain state if there is none, so that text outside all braces can be read too. The
    // reference holds until the next group opens or closes.
    GroupState& State() {
        if (groups_.empty()) groups_.emplace_back();
        return groups_.back();
    }
    bool Skipping() { return too_deep_ > 0 || State().destination == Destination::Skipped; }

    // Called behind the backslash. Reads letters, an optional number and one space: `\fs24 x`
    // gives the word "fs" with 24 and leaves the position at the "x". A lone backslash at the end
    // of the bytes is dropped.
    void ControlWord() {
        if (position_ >= bytes_.size()) return;
        const char first = bytes_[position_];
        if (!IsLetter(first)) {
            ++position_;
            return ControlSymbol(first);
        }
        const std::size_t start = position_;
        while (position_ < bytes_.size() && IsLetter(bytes_[position_]) && position_ - start < 32) ++position_;
        const std::string_view word = bytes_.substr(start, position_ - start);
        std::optional<int> parameter;
        const bool negative = position_ < bytes_.size() && bytes_[position_] == '-';
        if (negative) ++position_;
        if (position_ < bytes_.size() && IsDigit(bytes_[position_])) {
            long long value = 0;
            while (position_ < bytes_.size() && IsDigit(bytes_[position_])) {
                // The cap keeps a long row of digits from overflowing `int`; the remaining digits
                // are still consumed.
                value = std::min(value * 10 + (bytes_[position_++] - '0'), 100'000'000LL);
            }
            parameter = static_cast<int>(negative ? -value : value);
        }
        // Just one space belongs to the word; a second one is text.
        if (position_ < bytes_.size() && bytes_[position_] == ' ') ++position_;
        if (SkippedBehindUnicode()) return;
        Word(word, parameter);
    }

    void ControlSymbol(char symbol) {
        // Comes before the test for skipping below, because `Character` does that test itself
        // here; both together would count one code twice.
        if (symbol == '\'') {
            const std::string_view hex = bytes_.substr(position_, 2);
            position_ += hex.size();
            // A code cut short by the end of the bytes gives no character.
            const int value = hex.size() == 2 ? HexValue(hex[0]) * 16 + HexValue(hex[1]) : -1;
            if (value >= 0) Character(FromCp1252(static_cast<unsigned>(value)), true);
            return;
        }
        // Marks an optional destination. The group is skipped even if its word is a known one, as
        // `Enter` changes nothing while skipping.
        if (symbol == '*') {
            if (!groups_.empty()) State().destination = Destination::Skipped;
            return;
        }
        if (SkippedBehindUnicode()) return;
        // `false`, here and below, because the skipping has just been dealt with.
        if (symbol == '\\' || symbol == '{' || symbol == '}') return Character(QChar(symbol), false);
        if (symbol == '~') return Character(QChar(0x00A0), false);
        if (symbol == '_') return Character(QChar(0x2011), false);
        // A backslash at the end of a line means the same as `\par`.
        if (symbol == '\r' || symbol == '\n') return Paragraph();
    }

    // The order matters: paragraph, character and binary data first, then words that change the
    // destination, then those with a meaning inside a table, and the look of text last.
    void Word(std::string_view word, std::optional<int> parameter) {
        GroupState& state = State();
        const int value = parameter.value_or(1);
        if (word == "par" || word == "sect") return Paragraph();
        if (word == "u") {
            if (!parameter) return;
            // The cast keeps the low 16 bits, so -1279 comes back as U+FB01. The two halves of a
            // surrogate pair follow each other in the buffer and form one character again.
            Character(QChar(static_cast<char16_t>(value)), false);
            skip_count_ = state.skip_after_unicode;
            return;
        }
        if (word == "bin") {
            // Raw bytes may contain braces and backslashes and must be jumped over unread. A
            // negative length counts as 0, and one that is too long stops at the end.
            position_ = std::min(bytes_.size(), position_ + static_cast<std::size_t>(std::max(value, 0)));
            return;
        }
        if (word == "fonttbl") return Enter(Destination::FontTable);
        if (word == "colortbl") return Enter(Destination::ColorTable);
        if (std::ranges::find(kSkippedDestinations, word) != std::end(kSkippedDestinations))
            return Enter(Destination::Skipped);
        // Of the words in a font table just the number matters; the family and the character set
        // are ignored. The text up to the semicolon is collected by `Character`.
        if (state.destination == Destination::FontTable) {
            if (word == "f") {
                // A new number also ends an entry that had no semicolon.
                if (font_number_) EndFontName();
                font_number_ = value;
            }
            return;
        }
        // The parts gather in `color_` until the semicolon adds the entry.
        if (state.destination == Destination::ColorTable) {
            if (word == "red") color_.setRed(std::clamp(value, 0, 255));
            if (word == "green") color_.setGreen(std::clamp(value, 0, 255));
            if (word == "blue") color_.setBlue(std::clamp(value, 0, 255));
            color_given_ = color_given_ || word == "red" || word == "green" || word == "blue";
            return;
        }
        for (const auto& [name, character] : kSymbolWords) {
            if (word == name) return Character(QChar(character), false);
        }
        CharacterWord(state, word, parameter);
    }

    void CharacterWord(GroupState& state, std::string_view word, std::optional<int> parameter) {
        // A switch without a number is on: `\b` and `\b1` turn bold on, `\b0` turns it off.
        const bool on = parameter.value_or(1) != 0;
        if (word == "plain") {
            // `\plain` resets the look alone. Were the destination reset too, the text of a
            // skipped group would appear in the document from there on.
            const auto [destination, skip] = std::pair(state.destination, state.skip_after_unicode);
            state = GroupState{.destination = destination, .skip_after_unicode = skip};
        } else if (word == "deff") {
            default_font_ = parameter.value_or(0);
        } else if (word == "f") {
            state.font = parameter.value_or(0);
        } else if (word == "fs") {
            state.half_points = std::clamp(parameter.value_or(kDefaultHalfPoints), 2, 3276);
        } else if (word == "cf") {
            // Never negative, as `FormatOf` uses it as an index and tests just the upper end.
            state.color = std::max(parameter.value_or(0), 0);
        } else if (word == "b") {
            state.bold = on;
        } else if (word == "i") {
            state.italic = on;
        } else if (word == "ulnone") {
            // Tested before the branch for words beginning with "ul", which would otherwise turn
            // the underline on.
            state.underline = false;
        } else if (word.starts_with("ul") && word != "ulc") {
            state.underline = on;
        } else if (word == "strike" || word == "striked") {
            state.strike = on;
        } else if (word == "uc") {
            state.skip_after_unicode = std::clamp(parameter.value_or(1), 0, 10);
        }
    }

    void Enter(Destination destination) {
        // A table word within a skipped group must not end the skipping, hence the test.
        if (!groups_.empty() && !Skipping()) State().destination = destination;
    }

    // Uses up one of the characters to skip; true tells the caller to drop what it has just read.
    bool SkippedBehindUnicode() {
        if (skip_count_ == 0) return false;
        --skip_count_;
        return true;
    }

    void Character(QChar character, bool countsForSkip) {
        if (countsForSkip && SkippedBehindUnicode()) return;
        switch (Skipping() ? Destination::Skipped : State().destination) {
            case Destination::Text:
                // Control characters are no text, but for the tab.
                if (character.unicode() < 0x20 && character != '\t') return;
                // Text of one look is gathered into one insertion; the buffer goes out before the
                // look changes.
                if (!pending_text_.isEmpty() && !pending_.SameLook(State())) Flush();
                pending_ = State();
                pending_text_ += character;
                return;
            case Destination::FontTable:
                if (character == ';') return EndFontName();
                font_name_ += character;
                return;
            case Destination::ColorTable:
                if (character != ';') return;
                // An entry without parts is kept as empty instead of black, while
                // `\red0\green0\blue0;` is a real black. Either way it takes a place, so that the
                // numbers used by `\cf` stay right.
                colors_.push_back(color_given_ ? std::optional(color_) : std::nullopt);
                // Parts not named in the next entry count as 0: `\red255;` is pure red.
                color_ = QColor(0, 0, 0);
                color_given_ = false;
                return;
            case Destination::Skipped: return;
        }
    }

    // Also clears text that had no font number, so that it does not run into the next name. A
    // number given twice keeps the later name.
    void EndFontName() {
        if (font_number_) fonts_[*font_number_] = FromQt(font_name_.trimmed());
        font_number_.reset();
        font_name_.clear();
    }

    void Paragraph() {
        if (Skipping() || State().destination != Destination::Text) return;
        // Without this the buffered text would land behind the new paragraph mark.
        Flush();
        cursor_.insertBlock();
    }

    void Flush() {
        if (pending_text_.isEmpty()) return;
        cursor_.insertText(pending_text_, FormatOf(pending_));
        pending_text_.clear();
    }

    // Starts from the cursor's format, so a font number missing from the table, an unset size or
    // an empty colour entry leaves what the cursor had. The styles are set in either case: a bold
    // cursor does not make plain text bold.
    QTextCharFormat FormatOf(const GroupState& state) const {
        QTextCharFormat format = base_;
        const auto font = fonts_.find(state.font >= 0 ? state.font : default_font_);
        if (font != fonts_.end() && !font->second.empty()) SetFontName(format, font->second);
        if (state.half_points > 0) SetFontHeight(format, PixelsOf(state.half_points));
        if (state.color < static_cast<int>(colors_.size()) && colors_[state.color])
            format.setForeground(*colors_[state.color]);
        format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(state.italic);
        format.setFontUnderline(state.underline);
        format.setFontStrikeOut(state.strike);
        return format;
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static int HexValue(char c) {
        if (IsDigit(c)) return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // `position_` is the next byte to read and never passes the end of `bytes_`.
    std::string_view bytes_;
    std::size_t position_ = 0;
    QTextCursor& cursor_;
    QTextCharFormat base_;
    std::vector<GroupState> groups_;
    // Open groups beyond `kDeepestGroup`, which have no state on the stack.
    int too_deep_ = 0;
    int skip_count_ = 0;
    std::map<int, std::string> fonts_;
    int default_font_ = 0;
    // Set from `\f` in the font table until the entry ends.
    std::optional<int> font_number_;
    QString font_name_;
    // An entry without a colour stands for the default one, as the first entry mostly does.
    std::vector<std::optional<QColor>> colors_;
    QColor color_{0, 0, 0};
    bool color_given_ = false;
    // The state under which `pending_text_` was read; without such text it means nothing.
    GroupState pending_;
    QString pending_text_;
};

}  // namespace

// White space in front is allowed. No version number is asked for behind the word.
bool IsRtf(std::string_view bytes) {
    const std::size_t start = bytes.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && bytes.substr(start).starts_with("{\\rtf");
}

std::string WriteRtf(const QTextDocument& document) {
    // The count includes the mark that ends the last paragraph. Leaving it out makes "ab" (count
    // 3) the range 0 to 2, with no `\par` behind it.
    return Writer(document).Run(document, 0, document.characterCount() - 1);
}

// The cursor must belong to a document. If it selects nothing, the file has its header but no
// text.
std::string WriteRtf(const QTextCursor& selection) {
    const QTextDocument& document = *selection.document();
    return Writer(document).Run(document, selection.selectionStart(), selection.selectionEnd());
}

void ReadRtf(std::string_view bytes, QTextCursor& cursor) { Reader(bytes, cursor).Run(); }

// `TFont` finds the families that can paint the name; the name itself is stored beside them for
// `FontNameOf`.
void SetFontName(QTextCharFormat& format, const std::string& name) {
    const auto font = New<TFont>();
    font->SetName(name);
    format.setFontFamilies(ToQt(*font).families());
    format.setProperty(kFontNameProperty, ToQt(name));
}

// Goes from the most particular to the most general: the name given, the first family of the
// format, the name given to the document, the family of its default font.
std::string FontNameOf(const QTextCharFormat& format, const QTextDocument& document) {
    if (format.hasProperty(kFontNameProperty)) return FromQt(format.stringProperty(kFontNameProperty));
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty()) return FromQt(families.first());
    const QVariant name = document.property(kDefaultFontName);
    return name.isValid() ? FromQt(name.toString()) : FromQt(document.defaultFont().family());
}

void SetDefaultFontName(QTextDocument& document, const std::string& name) {
    document.setProperty(kDefaultFontName, ToQt(name));
}

void SetFontHeight(QTextCharFormat& format, int pixels) {
    // A format could otherwise hold both sizes, and it would be unclear which one counts.
    format.clearProperty(QTextFormat::FontPointSize);
    format.setProperty(QTextFormat::FontPixelSize, pixels);
}

// Points become pixels at 96 to the inch: 12 points are 16 pixels. A `QFont` whose size was set in
// points has a pixel size of -1, hence the last test.
int FontHeightOf(const QTextCharFormat& format, const QFont& fallback) {
    if (format.hasProperty(QTextFormat::FontPixelSize)) return format.intProperty(QTextFormat::FontPixelSize);
    if (format.hasProperty(QTextFormat::FontPointSize)) return static_cast<int>(Round(format.fontPointSize() * 4 / 3));
    return fallback.pixelSize() > 0 ? fallback.pixelSize() : static_cast<int>(Round(fallback.pointSizeF() * 4 / 3));
}

}  // namespace qx
