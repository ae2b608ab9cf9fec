#pragma once

#include <string>
#include <string_view>

#include "platform/data/db_types.h"
#include "platform/gui/widgets/edits.h"

namespace qx {

QX_DEFINE_EXCEPTION(EDBEditError, Exception);

/// An edit mask: one position for each character of the text. "0" is a digit, "9" a digit or blank, "L" a letter, "l"
/// a letter or blank, "A" a letter or digit, "a" the same or blank, "C" any character, "c" any or blank, "#" a digit,
/// sign or blank; "\" makes the next character a literal one; "<", ">" and "!" are kept for form files. What follows
/// the first unescaped ";" only describes how the value is kept.
class EditMaskPattern {
public:
    explicit EditMaskPattern(std::string_view mask);
    bool IsEmpty() const { return positions_.empty(); }
    /// Whether the character may stand at the position, counted from 0. Past the end nothing may.
    bool Accepts(std::size_t position, char32_t character) const;
    /// Whether the text fills every position that must be filled, and keeps the literal ones.
    bool Complete(std::u32string_view text) const;

private:
    struct Position {
        char32_t symbol;
        bool literal;
    };

    std::vector<Position> positions_;
};

/// An edit whose text may have to fit an edit mask, and whose changes a descendant may refuse.
class TCustomMaskEdit : public TCustomEdit {
    QX_CLASS(TCustomMaskEdit, TCustomEdit);

public:
    const std::string& GetEditMask() const { return edit_mask_; }
    void SetEditMask(const std::string& value) { edit_mask_ = value; }
    /// Throws EDBEditError when the text does not fit the mask.
    virtual void ValidateEdit();
    /// Puts the caret where the mask lets the user type.
    void CheckCursor();

    static void Publish(Publisher<TCustomMaskEdit> published);

protected:
    /// Asked before each change that the user makes; false refuses it.
    virtual bool EditCanModify() { return true; }
    /// Escape: gives up what the user has typed.
    virtual void Reset() { SelectAll(); }
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void CutToClipboard() override;
    void PasteFromClipboard() override;

private:
    std::string edit_mask_;
};

}  // namespace qx
