#pragma once

#include "platform/gui/controls/win_control.h"
#include "platform/rtl/string_list.h"

namespace qx {

/// What edits and memos share. Positions count UTF-16 units from 0, and a line break as one.
class TTextControl : public TBorderedControl {
    QX_CLASS(TTextControl, TBorderedControl);

public:
    /// Set by the user's changes, and cleared by `SetText`.
    bool GetModified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }
    bool GetReadOnly() const;
    void SetReadOnly(bool value);
    /// Limits what the user enters, not `SetText`. 0 is no limit.
    int GetMaxLength() const { return max_length_; }
    virtual void SetMaxLength(int value) { max_length_ = std::max(value, 0); }
    /// Kept for form files. An edit drops its selection with the focus, and a memo always shows it.
    bool GetHideSelection() const { return hide_selection_; }
    void SetHideSelection(bool value) { hide_selection_ = value; }

    virtual int GetSelStart() const = 0;
    virtual int GetSelLength() const = 0;
    /// Puts the caret behind the selection.
    virtual void Select(int start, int length) = 0;
    void SetSelStart(int value) { Select(value, 0); }
    void SelectAll() { Select(0, INT32_MAX); }
    virtual std::string GetSelText() const = 0;
    virtual void SetSelText(const std::string& value) = 0;
    void Clear() { SetText({}); }

    /// The keys for these go through them too.
    virtual void CopyToClipboard();
    virtual void CutToClipboard();
    virtual void PasteFromClipboard();

    TNotifyEvent OnChange;

    static void Publish(Publisher<TTextControl> published);

protected:
    /// The text has changed, by the user or the program.
    virtual void Change() { OnChange(*this); }
    bool WantsKey(Word key, TShiftState) const override { return key >= VK_LEFT && key <= VK_DOWN; }
    bool DefaultKeyDown(Word key, TShiftState shift) override;

    /// For the widget's signal that its text has changed.
    virtual void WidgetChanged();
    bool IsChangingText() const { return changing_; }
    /// Runs a change of the widget's text that is the program's own, and then `Change` if there was any.
    void ChangeText(const std::function<void()>& change);

private:
    int max_length_ = 0;
    bool modified_ = false;
    bool hide_selection_ = true;
    bool changing_ = false;
    bool changed_ = false;
};

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
using enum TEditCharCase;

/// One line of text. Its widget is a QLineEdit.
class TCustomEdit : public TTextControl {
    QX_CLASS(TCustomEdit, TTextControl);

public:
    std::string GetText() const override;
    void SetText(const std::string& value) override;
    void SetMaxLength(int value) override;
    int GetSelStart() const override;
    int GetSelLength() const override;
    void Select(int start, int length) override;
    std::string GetSelText() const override;
    void SetSelText(const std::string& value) override;

    /// Whether the text is selected when the focus comes by the keyboard.
    bool GetAutoSelect() const { return auto_select_; }
    void SetAutoSelect(bool value) { auto_select_ = value; }
    TEditCharCase GetCharCase() const { return char_case_; }
    void SetCharCase(TEditCharCase value);
    /// Any but 0 hides the text behind the desktop's own symbol, and forbids copying it.
    char GetPasswordChar() const { return password_char_; }
    void SetPasswordChar(char value);
    TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    /// The room between the client area's left side and the text.
    static constexpr int kTextMargin = 2;

    static void Publish(Publisher<TCustomEdit> published);

protected:
    void Create(TComponent* owner) override;
    QWidget* CreateWidget(QWidget* parent) override;
    bool CanAutoSize(int& newWidth, int& newHeight) override;
    void FontChanged() override;
    void BiDiModeChanged() override;
    void DoEnter() override;

private:
    TEditCharCase char_case_ = ecNormal;
    TAlignment alignment_ = taLeftJustify;
    char password_char_ = 0;
    bool auto_select_ = true;
};

class TEdit : public TCustomEdit {
    QX_CLASS(TEdit, TCustomEdit);

public:
    static void Publish(Publisher<TEdit> published);
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
using enum TScrollStyle;

/// Lines of text, which `GetText` separates by CR LF. Its widget is a QPlainTextEdit, whose document can hold fonts and
/// colours.
class TCustomMemo : public TTextControl {
    QX_CLASS(TCustomMemo, TTextControl);

public:
    std::string GetText() const override;
    void SetText(const std::string& value) override;
    int GetSelStart() const override;
    int GetSelLength() const override;
    void Select(int start, int length) override;
    std::string GetSelText() const override;
    void SetSelText(const std::string& value) override;

    /// The paragraphs, however they wrap.
    TStrings& GetLines() const { return *lines_; }
    void SetLines(TStrings* value) { lines_->Assign(value); }
    /// Which bars appear when they are needed.
    TScrollStyle GetScrollBars() const { return scroll_bars_; }
    void SetScrollBars(TScrollStyle value);
    bool GetWordWrap() const;
    void SetWordWrap(bool value);
    /// Whether Enter and Tab are typed, or left to the form. A read-only memo leaves them.
    bool GetWantReturns() const { return want_returns_; }
    void SetWantReturns(bool value) { want_returns_ = value; }
    bool GetWantTabs() const { return want_tabs_; }
    void SetWantTabs(bool value) { want_tabs_ = value; }

    static void Publish(Publisher<TCustomMemo> published);

protected:
    friend class TMemoStrings;

    void Create(TComponent* owner) override;
    QWidget* CreateWidget(QWidget* parent) override;
    bool WantsKey(Word key, TShiftState shift) const override;
    void WidgetChanged() override;
    /// The object behind `Lines`: a `TMemoStrings`, or a descendant that loads and saves another format.
    virtual Owned<TStrings> CreateLines();
    /// Runs `ChangeText` with a change that replaces the whole text. Where the text reads as before, the caret, the
    /// selection and the scrolled position stay: a data-aware memo loads its field again as editing begins.
    void ReplaceText(const std::function<void()>& change);

private:
    Owned<TStrings> lines_;
    TScrollStyle scroll_bars_ = ssNone;
    int last_inserted_ = 0;
    bool want_returns_ = true;
    bool want_tabs_ = false;
};

/// The lines of a memo. New ones take the character format at the caret.
class TMemoStrings : public TStrings {
    QX_CLASS(TMemoStrings, TStrings);

public:
    int GetCount() const override;
    std::string Get(int index) const override;
    void Put(int index, const std::string& text) override;
    void Clear() override { memo_->Clear(); }
    void Delete(int index) override;
    void Insert(int index, const std::string& text) override;
    std::string GetText() const override { return memo_->GetText(); }
    void SetText(const std::string& text) override { memo_->SetText(text); }

protected:
    void Create(TCustomMemo& memo) { memo_ = &memo; }
    TCustomMemo& GetMemo() const { return *memo_; }

private:
    void Edit(const std::function<void()>& edit);

    TCustomMemo* memo_ = nullptr;
};

class TMemo : public TCustomMemo {
    QX_CLASS(TMemo, TCustomMemo);

public:
    static void Publish(Publisher<TMemo> published);
};

}  // namespace qx
