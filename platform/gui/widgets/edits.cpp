/*
 * Implements the edit and memo controls as wrappers around Qt's line and plain text widgets, which
 * hold the text themselves. Each change of a widget's text arrives in `WidgetChanged`, and
 * `ChangeText` raises a flag around the program's own changes so that they can be told from the
 * user's. A user's change sets the modified mark and calls `Change` at once; the program's is
 * reported once, after it is complete. The memo cuts entries that exceed the length limit, and its
 * line list edits the document's blocks through text cursors of its own.
 */
#include "platform/gui/widgets/edits.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QValidator>

#include "platform/gui/controls/form.h"
#include "platform/gui/internal/peer.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

// Valid only for a control whose `CreateWidget` makes a QLineEdit. `Page` needs a QPlainTextEdit
// in the same way.
QLineEdit& Line(const TWinControl& control) { return WidgetOf<QLineEdit>(control); }

QPlainTextEdit& Page(const TWinControl& control) { return WidgetOf<QPlainTextEdit>(control); }

/// Calls a slot that both widgets have.
void CallSlot(const TWinControl& control, const char* slot) { QMetaObject::invokeMethod(&control.GetWidget(), slot); }

// Qt separates paragraphs with U+2029 in raw and in selected text, and lines inside a paragraph
// with U+2028. Each becomes CR LF, so the result can be longer than the positions in the document
// suggest: a break counts as one there and as two characters here.
std::string WithLineBreaks(QString text) {
    return FromQt(text.replace(QChar::ParagraphSeparator, "\r\n").replace(QChar::LineSeparator, "\r\n"));
}

/// The ends of a selection, kept inside a text of that size.
std::pair<int, int> SelectionWithin(int start, int length, qsizetype size) {
    const int first = std::clamp(start, 0, static_cast<int>(size));
    // The length is held to what remains behind `first` before it is added, so the INT32_MAX from
    // `SelectAll` cannot overflow. In a text of 10, start 4 with that length gives 4 to 10, and
    // start 12 gives the empty range 10 to 10.
    return {first, first + std::clamp(length, 0, static_cast<int>(size) - first)};
}

// Rejects nothing: it uses the hook for validation to rewrite the text in place, and QLineEdit
// takes over what it leaves there. Characters are replaced one for one, so the length and the
// caret position need no correction.
class CaseValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int&) const override {
        for (QChar& character : text) {
            if (letter_case != ecNormal)
                character = letter_case == ecUpperCase ? character.toUpper() : character.toLower();
        }
        return Acceptable;
    }

    TEditCharCase letter_case = ecNormal;
};

/// Qt's limit would cut the text that is already there.
void LimitLength(QLineEdit& line, int limit, qsizetype needed) {
    // With a limit of 5 and a text of 8, the widget's limit becomes 8 and the text stays whole. A
    // limit of 0 gives INT32_MAX, because a QLineEdit starts with a limit of 32767.
    const int length = limit > 0 ? std::max(limit, static_cast<int>(needed)) : INT32_MAX;
    if (length != line.maxLength()) line.setMaxLength(length);
}

}  // namespace

// The widget is the only place where this state is kept. Going by the property's name serves both
// widget classes, which declare it separately.
bool TTextControl::GetReadOnly() const { return GetWidget().property("readOnly").toBool(); }

void TTextControl::SetReadOnly(bool value) {
    GetWidget().setProperty("readOnly", value);
    // A read-only page would follow only the mouse; the keys still move its caret and select, as in a line.
    if (auto* page = qobject_cast<QPlainTextEdit*>(&GetWidget()); page && value) {
        // Must come after the property is set, as that replaces the interaction flags. Nothing has
        // to be undone for `false`, since Qt then puts back the full set for editing.
        page->setTextInteractionFlags(page->textInteractionFlags() | Qt::TextSelectableByKeyboard);
    }
}

void TTextControl::CopyToClipboard() { CallSlot(*this, "copy"); }

void TTextControl::CutToClipboard() {
    if (!GetReadOnly()) CallSlot(*this, "cut");
}

void TTextControl::PasteFromClipboard() {
    if (!GetReadOnly()) CallSlot(*this, "paste");
}

// Each command has two key combinations: the letter with Ctrl, and an older one with Insert or
// Delete. The result is true whenever the key was one of these, even if a read-only control then
// did nothing with it.
bool TTextControl::DefaultKeyDown(Word key, TShiftState shift) {
    const TShortCut pressed = ShortCut(key, shift);
    const auto is = [pressed](Word letter, TShortCut other) {
        return pressed == ShortCut(letter, {ssCtrl}) || pressed == other;
    };
    if (is('C', ShortCut(VK_INSERT, {ssCtrl}))) {
        CopyToClipboard();
    } else if (is('X', ShortCut(VK_DELETE, {ssShift}))) {
        CutToClipboard();
    } else if (is('V', ShortCut(VK_INSERT, {ssShift}))) {
        PasteFromClipboard();
    } else {
        return false;
    }
    return true;
}

// While `ChangeText` runs, this only notes that something has changed, and `ChangeText` reports it
// later. Otherwise the change is taken for the user's.
void TTextControl::WidgetChanged() {
    changed_ = true;
    if (changing_) return;
    modified_ = true;
    Change();
}

void TTextControl::ChangeText(const std::function<void()>& change) {
    // Cleared first, so that only a signal during this change counts. If the widget ends up with
    // no change to report, `Change` is not called.
    changed_ = false;
    {
        // The inner block ends before `Change` is called, so a handler of `OnChange` already runs
        // with the flag restored and may set the text itself.
        const ScopedValue own(changing_, true);
        change();
    }
    if (changed_ && !IsLoading()) Change();
}

// The defaults describe a new control, so they have to change along with the initial values.
void TTextControl::Publish(Publisher<TTextControl> published) {
    published.Property("HideSelection", &ThisClass::GetHideSelection, &ThisClass::SetHideSelection).Default(true);
    published.Property("MaxLength", &ThisClass::GetMaxLength, &ThisClass::SetMaxLength).Default(0);
    published.Property("ReadOnly", &ThisClass::GetReadOnly, &ThisClass::SetReadOnly).Default(false);
    published.Event("OnChange", &ThisClass::OnChange);
}

void TCustomEdit::Create(TComponent* owner) {
    inherited::Create(owner);
    SetBounds(0, 0, 121, 21);
    SetAutoSize(true);
}

QWidget* TCustomEdit::CreateWidget(QWidget* parent) {
    auto* line = MakeChild<QLineEdit>(parent);
    line->setFrame(false);
    // Lifts Qt's own limit from the start, since no `MaxLength` has been set yet.
    LimitLength(*line, 0, 0);
    Connect(*this, line, &QLineEdit::textChanged, [this] { WidgetChanged(); });
    return line;
}

std::string TCustomEdit::GetText() const { return FromQt(Line(*this).text()); }

void TCustomEdit::SetText(const std::string& value) {
    // Done before the comparison, so that setting the same text still clears the mark.
    SetModified(false);
    const QString text = ToQt(value);
    if (text == Line(*this).text()) return;
    ChangeText([&] {
        // Has to come before `setText`, which would cut the text to the limit in force. With
        // `MaxLength` 5, a text of 8 first raises the widget's limit to 8.
        LimitLength(Line(*this), GetMaxLength(), text.size());
        Line(*this).setText(text);
        // `setText` leaves the caret at the end, and a long text would then show its end and not
        // its beginning.
        Line(*this).setCursorPosition(0);
    });
}

void TCustomEdit::SetMaxLength(int value) {
    inherited::SetMaxLength(value);
    LimitLength(Line(*this), value, Line(*this).text().size());
}

int TCustomEdit::GetSelStart() const {
    // `selectionStart` is -1 when nothing is selected, so the caret stands in for it.
    return Line(*this).hasSelectedText() ? Line(*this).selectionStart() : Line(*this).cursorPosition();
}

int TCustomEdit::GetSelLength() const { return Line(*this).selectionLength(); }

void TCustomEdit::Select(int start, int length) {
    const auto [first, last] = SelectionWithin(start, length, Line(*this).text().size());
    // An empty range only places the caret, which also drops an earlier selection.
    first == last ? Line(*this).setCursorPosition(first) : Line(*this).setSelection(first, last - first);
}

std::string TCustomEdit::GetSelText() const { return FromQt(Line(*this).selectedText()); }

// Replaces the selection, or inserts at the caret if there is none. It runs outside `ChangeText`,
// so `WidgetChanged` handles it like typing and sets the modified mark.
void TCustomEdit::SetSelText(const std::string& value) { Line(*this).insert(ToQt(value)); }

void TCustomEdit::SetCharCase(TEditCharCase value) {
    if (std::exchange(char_case_, value) == value) return;
    QLineEdit& line = Line(*this);
    if (!line.validator()) line.setValidator(MakeChild<CaseValidator>(&line));
    // `CaseValidator` has no meta-object of its own, so it is looked up as a QValidator. The cast
    // relies on the line having no other validator among its children.
    static_cast<CaseValidator*>(line.findChild<QValidator*>())->letter_case = value;
    // Within `ChangeText`, so that a change of the text here does not count as the user's.
    ChangeText([&] { line.setText(line.text()); });
}

void TCustomEdit::SetPasswordChar(char value) {
    password_char_ = value;
    Line(*this).setEchoMode(value ? QLineEdit::Password : QLineEdit::Normal);
}

// Right to left, the alignment is mirrored where the mode asks for it: a left-justified text stands at the right edge.
// The toolkit aligns by the text's own direction otherwise, so the sides are given absolutely.
void TCustomEdit::SetAlignment(TAlignment value) {
    // Both tables follow the order left, right, centre, and differ only in the first two sides.
    constexpr EnumArray<taCenter, Qt::AlignmentFlag> kFlags{Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    constexpr EnumArray<taCenter, Qt::AlignmentFlag> kMirrored{Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter};
    const Qt::AlignmentFlag side = UseRightToLeftAlignment() ? kMirrored[value] : kFlags[value];
    Line(*this).setAlignment(side | Qt::AlignAbsolute | Qt::AlignVCenter);
    // Keeps the alignment that was asked for, not the side it came out at. `BiDiModeChanged`
    // passes it in again, so there must be no early return for an equal value, and a mirrored side
    // stored here would flip once more with each change of mode.
    alignment_ = value;
}

void TCustomEdit::BiDiModeChanged() {
    inherited::BiDiModeChanged();
    SetAlignment(alignment_);
}

bool TCustomEdit::CanAutoSize(int&, int& newHeight) {
    const auto canvas = New<TCanvas>();
    canvas->SetFont(GetFont());
    // The last two terms add what the control's borders take up. With a text height of 13, a
    // height of 21 and a client height of 17, the result is 13 + 4 + 4 = 21. The width is left
    // alone.
    newHeight = canvas->TextHeight("0") + 4 + GetHeight() - GetClientArea().Height();
    return true;
}

void TCustomEdit::FontChanged() {
    inherited::FontChanged();
    AdjustSize();
}

void TCustomEdit::DoEnter() {
    // Selecting comes before the inherited part, which thus finds the text already selected. After
    // a click it is left out, as the mouse places the caret itself.
    if (auto_select_ && !GetParentForm()->IsFocusingByMouse()) SelectAll();
    inherited::DoEnter();
}

void TCustomEdit::Publish(Publisher<TCustomEdit> published) {
    published.Property("AutoSelect", &ThisClass::auto_select_).Default(true);
    published.Property("AutoSize", &ThisClass::GetAutoSize, &ThisClass::SetAutoSize).Default(true);
    published.Property("CharCase", &ThisClass::GetCharCase, &ThisClass::SetCharCase).Default(ecNormal);
    published.Property("PasswordChar", &ThisClass::GetPasswordChar, &ThisClass::SetPasswordChar);
}

void TEdit::Publish(Publisher<TEdit> published) { published.Property("Text", &TEdit::GetText, &TEdit::SetText); }

void TCustomMemo::Create(TComponent* owner) {
    inherited::Create(owner);
    lines_ = CreateLines();
    SetBounds(0, 0, 185, 89);
    // The field has this value already, but the widget does not: Qt shows scroll bars as needed
    // until told otherwise.
    SetScrollBars(ssNone);
}

Owned<TStrings> TCustomMemo::CreateLines() { return New<TMemoStrings>(*this); }

QWidget* TCustomMemo::CreateWidget(QWidget* parent) {
    auto* page = MakeChild<QPlainTextEdit>(parent);
    page->setFrameShape(QFrame::NoFrame);
    page->document()->setDocumentMargin(1);
    // Qt sends this signal before the one for the changed text, so `WidgetChanged` finds the size
    // of the insertion that caused it. The weak reference covers a document that still signals
    // when the memo is gone.
    QObject::connect(page->document(), &QTextDocument::contentsChange, [memo = Weak(this)](int, int, int inserted) {
        if (memo) memo->last_inserted_ = inserted;
    });
    Connect(*this, page, &QPlainTextEdit::textChanged, [this] { WidgetChanged(); });
    return page;
}

// The raw text keeps non-breaking spaces, which `toPlainText` would turn into ordinary ones.
std::string TCustomMemo::GetText() const { return WithLineBreaks(Page(*this).document()->toRawText()); }

void TCustomMemo::SetText(const std::string& value) {
    SetModified(false);
    if (value.empty() && Page(*this).document()->isEmpty()) return;
    ReplaceText([&] {
        // `setPlainText` gives the new text the current character format, so without this it would
        // take over the font and colour at the caret.
        Page(*this).setCurrentCharFormat({});
        Page(*this).setPlainText(ToQt(value));
    });
}

void TCustomMemo::ReplaceText(const std::function<void()>& change) {
    QPlainTextEdit& page = Page(*this);
    // Everything is saved before the change, because replacing the text moves the caret to the
    // start and scrolls there.
    const QString before = page.document()->toRawText();
    const QTextCursor caret = page.textCursor();
    const int anchor = caret.anchor();
    const int position = caret.position();
    const int across = page.horizontalScrollBar()->value();
    const int down = page.verticalScrollBar()->value();
    ChangeText(change);
    // The saved positions only fit the old text. This also covers a handler of `OnChange` that has
    // set another text in the meantime.
    if (page.document()->toRawText() != before) return;
    QTextCursor kept = page.textCursor();
    // Anchor first, then the caret, so that a selection keeps its direction: anchor 8 and caret 3
    // come back as a selection made backwards.
    kept.setPosition(anchor);
    kept.setPosition(position, QTextCursor::KeepAnchor);
    page.setTextCursor(kept);
    // Comes after `setTextCursor`, which may scroll to bring the caret into view.
    page.horizontalScrollBar()->setValue(across);
    page.verticalScrollBar()->setValue(down);
}

int TCustomMemo::GetSelStart() const { return Page(*this).textCursor().selectionStart(); }

int TCustomMemo::GetSelLength() const { return Page(*this).textCursor().selectionEnd() - GetSelStart(); }

void TCustomMemo::Select(int start, int length) {
    // A document counts a closing separator as a character even when it is empty, hence the -1.
    const auto [first, last] = SelectionWithin(start, length, Page(*this).document()->characterCount() - 1);
    QTextCursor cursor = Page(*this).textCursor();
    cursor.setPosition(first);
    cursor.setPosition(last, QTextCursor::KeepAnchor);
    Page(*this).setTextCursor(cursor);
}

std::string TCustomMemo::GetSelText() const { return WithLineBreaks(Page(*this).textCursor().selectedText()); }

// Like typing, this is subject to `MaxLength` through `WidgetChanged`.
void TCustomMemo::SetSelText(const std::string& value) { Page(*this).insertPlainText(ToQt(value)); }

void TCustomMemo::SetScrollBars(TScrollStyle value) {
    const auto policy = [value](TScrollStyle bar) {
        return value == bar || value == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    };
    Page(*this).setHorizontalScrollBarPolicy(policy(ssHorizontal));
    Page(*this).setVerticalScrollBarPolicy(policy(ssVertical));
    scroll_bars_ = value;
}

bool TCustomMemo::GetWordWrap() const { return Page(*this).lineWrapMode() != QPlainTextEdit::NoWrap; }

void TCustomMemo::SetWordWrap(bool value) {
    Page(*this).setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TCustomMemo::WantsKey(Word key, TShiftState shift) const {
    if (key == VK_RETURN || key == VK_TAB) return (key == VK_TAB ? want_tabs_ : want_returns_) && !GetReadOnly();
    return inherited::WantsKey(key, shift);
}

// QPlainTextEdit has no length limit, so the excess is removed after it has been entered. With a
// limit of 10 and a text of 9, pasting 4 characters gives an excess of 3, and the last 3 in front
// of the caret go.
void TCustomMemo::WidgetChanged() {
    const int excess = Page(*this).document()->characterCount() - 1 - GetMaxLength();
    if (GetMaxLength() > 0 && excess > 0 && !IsChangingText()) {
        // Removing the excess would otherwise signal another change and enter this method again.
        // The inherited call below reports both steps as one change.
        const QSignalBlocker quiet(Page(*this));
        QTextCursor entered = Page(*this).textCursor();
        // `last_inserted_` protects text that was there before. If `SetText` has put 20 characters
        // under a limit of 10 and the user types one, the excess is 11, but only that one
        // character is removed; a deletion inserts nothing, so nothing more is taken.
        entered.setPosition(entered.position() - std::min({excess, entered.position(), last_inserted_}),
                            QTextCursor::KeepAnchor);
        entered.removeSelectedText();
    }
    inherited::WidgetChanged();
}

void TCustomMemo::Publish(Publisher<TCustomMemo> published) {
    published.Property("ScrollBars", &ThisClass::GetScrollBars, &ThisClass::SetScrollBars).Default(ssNone);
    published.Property("WantReturns", &ThisClass::want_returns_).Default(true);
    published.Property("WantTabs", &ThisClass::want_tabs_).Default(false);
    published.Property("WordWrap", &ThisClass::GetWordWrap, &ThisClass::SetWordWrap).Default(true);
}

int TMemoStrings::GetCount() const {
    const QTextDocument& document = *Page(*memo_).document();
    // An empty last block, whose length of 1 is just its separator, is not a line but the end of
    // the one before. "a\nb\n" has three blocks and two lines, and an empty document has one block
    // and no lines.
    return document.blockCount() - (document.lastBlock().length() == 1);
}

std::string TMemoStrings::Get(int index) const {
    CheckListIndex(index, GetCount());
    return FromQt(Page(*memo_).document()->findBlockByNumber(index).text());
}

void TMemoStrings::Put(int index, const std::string& text) {
    CheckListIndex(index, GetCount());
    QTextCursor cursor(Page(*memo_).document()->findBlockByNumber(index));
    // The selection stops short of the separator, so the line break stays. A cursor of its own
    // leaves the user's caret out of it.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    Edit([&] { cursor.insertText(ToQt(text)); });
}

void TMemoStrings::Delete(int index) {
    CheckListIndex(index, GetCount());
    QTextCursor cursor(Page(*memo_).document()->findBlockByNumber(index));
    if (!cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor))
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    Edit([&] { cursor.removeSelectedText(); });
}

void TMemoStrings::Insert(int index, const std::string& text) {
    // One more than the count, because an index equal to it appends.
    CheckListIndex(index, GetCount() + 1);
    QTextDocument* document = Page(*memo_).document();
    // True when appending to a text whose last line has no break. In "a\nb", index 2 has no block,
    // so "c" goes in as "\nc\n" at the end; in "a\nb\n" the empty third block takes "c\n".
    const bool behindOpenLine = index == document->blockCount();
    QTextCursor cursor(behindOpenLine ? document->lastBlock() : document->findBlockByNumber(index));
    if (behindOpenLine) cursor.movePosition(QTextCursor::End);
    // The cursor used here is not the page's, so the format at the user's caret has to be handed
    // over explicitly.
    const QTextCharFormat format = Page(*memo_).currentCharFormat();
    Edit([&] { cursor.insertText((behindOpenLine ? "\n" : "") + ToQt(text) + '\n', format); });
}

// What the program does cannot be undone, or a log would keep every line it ever had.
void TMemoStrings::Edit(const std::function<void()>& edit) {
    memo_->ChangeText([&] {
        // Turning undo off also drops the steps recorded so far, so the user's earlier typing
        // cannot be undone after this either. The surrounding `ChangeText` keeps the modified mark
        // as it was.
        Page(*memo_).setUndoRedoEnabled(false);
        edit();
        Page(*memo_).setUndoRedoEnabled(true);
    });
}

void TMemo::Publish(Publisher<TMemo> published) { published.Property("Lines", &TMemo::GetLines, &TMemo::SetLines); }

}  // namespace qx
