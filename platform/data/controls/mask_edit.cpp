/*
 * Parses an edit mask into positions and holds an edit control's text to it. Typed characters are
 * checked one at a time at the caret, and ValidateEdit checks the whole text against the same
 * positions. Apart from the mask, each change the user makes must pass EditCanModify, which a
 * descendant can override to refuse it. The pattern is rebuilt from edit_mask_ at each check, so a
 * new mask takes effect at once.
 */
#include "platform/data/controls/mask_edit.h"

#include <cwctype>

#include "platform/gui/desktop/desktop.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

constexpr char kInvalidInput[] = "Invalid input value.  Use escape key to abandon changes";

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// iswalpha follows the current C locale, so which letters beyond ASCII count depends on it.
bool IsLetter(char32_t c) { return c < kRawByteBase && std::iswalpha(static_cast<wint_t>(c)); }

/// Whether a mask symbol takes the character; blank counts for the optional symbols.
bool Fits(char32_t symbol, char32_t c) {
    const bool blank = c == U' ';
    switch (symbol) {
        case U'0': return IsDigit(c);
        case U'9': return IsDigit(c) || blank;
        case U'#': return IsDigit(c) || c == U'+' || c == U'-' || blank;
        case U'L': return IsLetter(c);
        case U'l': return IsLetter(c) || blank;
        case U'A': return IsLetter(c) || IsDigit(c);
        case U'a': return IsLetter(c) || IsDigit(c) || blank;
        case U'C': return !blank;
        default: return true;
    }
}

// The other symbols may be left unfilled at the end of the text.
bool IsRequired(char32_t symbol) { return symbol == U'0' || symbol == U'L' || symbol == U'A' || symbol == U'C'; }

std::u32string Characters(std::string_view text) {
    std::u32string result;
    for (std::size_t offset = 0; offset < text.size();) result += NextCodePoint(text, offset);
    return result;
}

}  // namespace

EditMaskPattern::EditMaskPattern(std::string_view mask) {
    const std::u32string symbols = Characters(mask);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const char32_t symbol = symbols[i];
        if (symbol == U';') break;
        if (symbol == U'<' || symbol == U'>' || symbol == U'!') continue;
        // The escape is tested after ";", "<", ">" and "!" but consumes the next symbol itself, so
        // "\;" yields a literal semicolon. A lone backslash at the end becomes a literal
        // backslash. For example, "\L0-;1" gives literal L, a digit and literal "-".
        if (symbol == U'\\' && i + 1 < symbols.size()) {
            positions_.push_back({symbols[++i], true});
            continue;
        }
        const bool literal = std::u32string_view(U"09#LlAaCc").find(symbol) == std::u32string_view::npos;
        positions_.push_back({symbol, literal});
    }
}

bool EditMaskPattern::Accepts(std::size_t position, char32_t character) const {
    if (position >= positions_.size()) return false;
    const Position& at = positions_[position];
    return at.literal ? character == at.symbol : Fits(at.symbol, character);
}

bool EditMaskPattern::Complete(std::u32string_view text) const {
    if (text.size() > positions_.size()) return false;
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        const Position& at = positions_[i];
        // Text may stop early if what remains is optional: for "009", "12" passes and "1" fails. A
        // missing literal also fails, as "12" does for "00-".
        if (i >= text.size()) {
            if (at.literal || IsRequired(at.symbol)) return false;
            continue;
        }
        if (!Accepts(i, text[i])) return false;
    }
    return true;
}

void TCustomMaskEdit::ValidateEdit() {
    const EditMaskPattern mask(edit_mask_);
    if (mask.IsEmpty() || mask.Complete(Characters(GetText()))) return;
    // Selected before the throw, so the next thing typed replaces the rejected text.
    SelectAll();
    throw EDBEditError(kInvalidInput);
}

void TCustomMaskEdit::CheckCursor() {
    // A selection is left alone; a bare caret is moved just when it lies beyond the end of the
    // text.
    if (edit_mask_.empty() || GetSelLength() > 0) return;
    const int length = Utf8Length(GetText());
    if (GetSelStart() > length) SetSelStart(length);
}

void TCustomMaskEdit::KeyDown(Word& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    // Delete alters text without passing the character tests in KeyPress. EditCanModify is asked
    // for this key alone, so arrow keys cannot trigger what a descendant does there.
    if (key == VK_DELETE && !EditCanModify()) key = 0;
}

void TCustomMaskEdit::KeyPress(char32_t& key) {
    inherited::KeyPress(key);
    if (key == 0) return;
    if (key == VK_ESCAPE) {
        Reset();
        key = 0;
        return;
    }
    const bool typing = key >= 32 || key == VK_BACK;
    if (!typing) return;
    const EditMaskPattern mask(edit_mask_);
    // The mask is tested before EditCanModify, so a character that does not fit never starts an
    // edit. With mask "00-" and the caret at 2, "5" beeps and "-" goes on. Backspace skips this
    // test.
    if (key >= 32 && !mask.IsEmpty() && !mask.Accepts(static_cast<std::size_t>(GetSelStart()), key)) {
        MessageBeep();
        key = 0;
        return;
    }
    if (!EditCanModify()) key = 0;
}

void TCustomMaskEdit::CutToClipboard() {
    if (EditCanModify()) inherited::CutToClipboard();
}

void TCustomMaskEdit::PasteFromClipboard() {
    // Pasted text is not matched against the mask here; ValidateEdit does that for the whole text.
    if (EditCanModify()) inherited::PasteFromClipboard();
}

void TCustomMaskEdit::Publish(Publisher<TCustomMaskEdit> published) {
    using Self = TCustomMaskEdit;
    published.Property("EditMask", &Self::GetEditMask, &Self::SetEditMask);
}

}  // namespace qx
