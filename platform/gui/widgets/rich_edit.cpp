/*
 * Adds formatted text to an edit control: attributes of the selection, searching, printing, and
 * RTF in and out. The Qt document holds the formatting; `TTextAttributes` keeps none and turns to
 * the editor's current character format at each call. RTF is written for the clipboard and for
 * saving the lines, and read when they are loaded, where other bytes count as plain text.
 */
#include "platform/gui/widgets/rich_edit.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/internal/peer.h"
#include "platform/gui/internal/rtf.h"
#include "platform/gui/printing/printer.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

constexpr int kPointsPerInch = 72;

QPlainTextEdit& Page(const TWinControl& control) { return WidgetOf<QPlainTextEdit>(control); }

// An index just outside the text counts as no word character, so `FindText` may ask about both
// edges of a match.
bool IsWordCharacter(const QString& text, qsizetype index) {
    return index >= 0 && index < text.size() && (text[index].isLetterOrNumber() || text[index] == '_');
}

}  // namespace

Word CF_RTF() { return RegisterClipboardFormat("text/rtf"); }

// Text without a brush has no colour of its own and shows in the control's font colour.
TColor TTextAttributes::GetColor() const {
    const QBrush brush = Page(*edit_).currentCharFormat().foreground();
    return brush.style() == Qt::NoBrush ? edit_->GetFont().GetColor() : FromQt(brush.color());
}

// The format holds only the colour, so merging it leaves the other attributes alone. It applies to
// the selection, or without one to what is typed next. The other setters work the same way.
void TTextAttributes::SetColor(TColor value) {
    QTextCharFormat format;
    format.setForeground(ToQColor(value));
    Page(*edit_).mergeCurrentCharFormat(format);
}

std::string TTextAttributes::GetName() const {
    return FontNameOf(Page(*edit_).currentCharFormat(), *Page(*edit_).document());
}

void TTextAttributes::SetName(const std::string& value) {
    QTextCharFormat format;
    SetFontName(format, value);
    Page(*edit_).mergeCurrentCharFormat(format);
}

int TTextAttributes::GetHeight() const {
    return -FontHeightOf(Page(*edit_).currentCharFormat(), Page(*edit_).document()->defaultFont());
}

// A negative height is that of the characters and is used without its sign. A positive one
// includes the space around them and is scaled: 13 becomes 11. Zero ends as 1.
void TTextAttributes::SetHeight(int value) {
    QTextCharFormat format;
    SetFontHeight(format, std::max(1, value < 0 ? -value : MulDiv(value, 11, 13)));
    Page(*edit_).mergeCurrentCharFormat(format);
}

// At 96 pixels per inch, a height of -16 gives -16 * -72 / 96 = 12 points. `SetSize` goes the
// other way, and its negative result makes `SetHeight` take the value unscaled.
int TTextAttributes::GetSize() const { return MulDiv(GetHeight(), -kPointsPerInch, kPixelsPerInch); }

void TTextAttributes::SetSize(int value) { SetHeight(MulDiv(value, -kPixelsPerInch, kPointsPerInch)); }

TFontStyles TTextAttributes::GetStyle() const {
    const QTextCharFormat format = Page(*edit_).currentCharFormat();
    TFontStyles style;
    // Weights above bold count as bold too.
    if (format.fontWeight() >= QFont::Bold) style.Include(fsBold);
    if (format.fontItalic()) style.Include(fsItalic);
    if (format.fontUnderline()) style.Include(fsUnderline);
    if (format.fontStrikeOut()) style.Include(fsStrikeOut);
    return style;
}

// All four properties are set, the false ones too, so that styles missing from `value` are taken
// off the selection.
void TTextAttributes::SetStyle(TFontStyles value) {
    QTextCharFormat format;
    format.setFontWeight(value.Contains(fsBold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(value.Contains(fsItalic));
    format.setFontUnderline(value.Contains(fsUnderline));
    format.setFontStrikeOut(value.Contains(fsStrikeOut));
    Page(*edit_).mergeCurrentCharFormat(format);
}

void TTextAttributes::Assign(TPersistent* source) {
    // Fonts and text attributes have the same four getters, so one generic lambda copies from
    // either.
    const auto take = [this](const auto& from) {
        SetName(from.GetName());
        SetHeight(from.GetHeight());
        SetColor(from.GetColor());
        SetStyle(from.GetStyle());
    };
    if (const auto* font = As<TFont>(source)) return take(*font);
    if (const auto* attributes = As<TTextAttributes>(source)) return take(*attributes);
    inherited::Assign(source);
}

void TTextAttributes::AssignTo(TPersistent& dest) {
    auto* font = As<TFont>(&dest);
    if (!font) return inherited::AssignTo(dest);
    font->SetName(GetName());
    font->SetHeight(GetHeight());
    font->SetColor(GetColor());
    font->SetStyle(GetStyle());
}

// The document belongs to the widget, so the inherited part must run first.
void TCustomRichEdit::Create(TComponent* owner) {
    inherited::Create(owner);
    sel_attributes_ = New<TTextAttributes>(*this);
    SetDefaultFontName(*Page(*this).document(), GetFont().GetName());
}

void TCustomRichEdit::FontChanged() {
    inherited::FontChanged();
    SetDefaultFontName(*Page(*this).document(), GetFont().GetName());
}

Owned<TStrings> TCustomRichEdit::CreateLines() { return New<TRichEditStrings>(*this); }

// Answers the position of a match that lies wholly between `start` and `end`, or -1. A negative
// `end` means the end of the text. Without `FR_DOWN` the search runs backwards from `end`. In "cat
// concat cat", looking down from 1 for the whole word "cat" meets 7 first, rejects it because of
// the "n" before it, and answers 11.
int TCustomRichEdit::FindText(const std::string& text, int start, int end, LongWord flags) const {
    const QString needle = ToQt(text);
    const QString haystack = Page(*this).document()->toPlainText();
    const int last = end < 0 ? static_cast<int>(haystack.size()) : std::min(end, static_cast<int>(haystack.size()));
    const int first = std::max(start, 0);
    // This also keeps `last - needle.size()` from going negative, which Qt would count from the
    // end of the text.
    if (needle.isEmpty() || last - first < needle.size()) return -1;
    const Qt::CaseSensitivity sensitivity = flags & FR_MATCHCASE ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto fits = [&](qsizetype at) {
        return !(flags & FR_WHOLEWORD) ||
               (!IsWordCharacter(haystack, at - 1) && !IsWordCharacter(haystack, at + needle.size()));
    };
    if (flags & FR_DOWN) {
        for (qsizetype at = haystack.indexOf(needle, first, sensitivity); at >= 0 && at + needle.size() <= last;
             at = haystack.indexOf(needle, at + 1, sensitivity)) {
            if (fits(at)) return static_cast<int>(at);
        }
    } else {
        // At 0 the loop must stop by itself: a start of -1 means the last character to Qt, and the
        // search would begin again.
        for (qsizetype at = haystack.lastIndexOf(needle, last - needle.size(), sensitivity); at >= first;
             at = at > 0 ? haystack.lastIndexOf(needle, at - 1, sensitivity) : -1) {
            if (fits(at)) return static_cast<int>(at);
        }
    }
    return -1;
}

void TCustomRichEdit::Print(const std::string& title) {
    Printer().SetTitle(title);
    Printer().PrintDocument(*Page(*this).document());
}

// Without a selection the clipboard keeps what it has. Both formats go in with one call, so a
// program that knows no RTF can still paste the text.
void TCustomRichEdit::CopyToClipboard() {
    const QTextCursor selection = Page(*this).textCursor();
    if (!selection.hasSelection()) return;
    Clipboard::SetData({{CF_TEXT, GetSelText()}, {CF_RTF(), WriteRtf(selection)}});
}

std::string TCustomRichEdit::GetRichText() const { return WriteRtf(*Page(*this).document()); }

void TCustomRichEdit::SetRichText(std::string_view bytes) {
    if (!IsRtf(bytes)) return SetText(std::string(bytes));
    ReplaceText([&] {
        // Loading is no step that the user can undo, and switching undo off also drops the earlier
        // history.
        Page(*this).setUndoRedoEnabled(false);
        Page(*this).clear();
        // `clear` does not reset the current format when the cursor is already at the start, so it
        // is done here.
        Page(*this).setCurrentCharFormat({});
        QTextCursor cursor(Page(*this).document());
        ReadRtf(bytes, cursor);
        Page(*this).setUndoRedoEnabled(true);
    });
    // Comes after the loading, which would otherwise count as an edit.
    SetModified(false);
}

void TCustomRichEdit::Publish(Publisher<TCustomRichEdit> published) {
    published.Property("PlainText", &ThisClass::plain_text_).Default(false);
}

void TRichEdit::Publish(Publisher<TRichEdit> published) {
    published.Property("Lines", &TRichEdit::GetLines, &TRichEdit::SetLines);
}

void TRichEditStrings::LoadFromStream(TStream& stream) {
    // The cast holds because `TCustomRichEdit::CreateLines` makes these strings for itself.
    auto& edit = static_cast<TCustomRichEdit&>(GetMemo());
    edit.SetRichText(stream.ReadToEnd());
}

// `PlainText` decides only how the lines are saved; loading goes by the bytes.
void TRichEditStrings::SaveToStream(TStream& stream) const {
    const auto& edit = static_cast<const TCustomRichEdit&>(GetMemo());
    edit.GetPlainText() ? inherited::SaveToStream(stream) : stream.WriteBytes(edit.GetRichText());
}

}  // namespace qx
