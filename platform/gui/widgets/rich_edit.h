#pragma once

#include "platform/gui/widgets/edits.h"

namespace qx {

class TCustomRichEdit;

// How `FindText` searches.
inline constexpr LongWord FR_DOWN = 1;
inline constexpr LongWord FR_WHOLEWORD = 2;
inline constexpr LongWord FR_MATCHCASE = 4;

/// The clipboard's format for rich text.
Word CF_RTF();

/// The look of the selected characters, which characters typed or added next take too. Reading tells that of the
/// first selected one.
class TTextAttributes : public TPersistent {
    QX_CLASS(TTextAttributes, TPersistent);

public:
    TColor GetColor() const;
    void SetColor(TColor value);
    std::string GetName() const;
    void SetName(const std::string& value);
    /// In pixels, as a font's negative height.
    int GetHeight() const;
    void SetHeight(int value);
    /// In points.
    int GetSize() const;
    void SetSize(int value);
    TFontStyles GetStyle() const;
    void SetStyle(TFontStyles value);

    /// Takes a font or other attributes.
    void Assign(TPersistent* source) override;

protected:
    void Create(TCustomRichEdit& edit) { edit_ = &edit; }
    void AssignTo(TPersistent& dest) override;

private:
    TCustomRichEdit* edit_ = nullptr;
};

/// A memo whose characters each have their own font, size, colour and style. Its `Lines` load rich text files as
/// well as plain ones, and save rich text unless `PlainText` is set.
class TCustomRichEdit : public TCustomMemo {
    QX_CLASS(TCustomRichEdit, TCustomMemo);

public:
    TTextAttributes& GetSelAttributes() const { return *sel_attributes_; }
    void SetSelAttributes(TTextAttributes* value) { sel_attributes_->Assign(value); }
    bool GetPlainText() const { return plain_text_; }
    void SetPlainText(bool value) { plain_text_ = value; }

    /// Where the text first occurs from `start` up to `end` (-1: the end of the text) with FR_DOWN, and otherwise
    /// where it last does; -1 when it does not.
    int FindText(const std::string& text, int start, int end, LongWord flags) const;
    /// Prints the text on `Printer()`, as a job of that name.
    void Print(const std::string& title);
    /// The selection, as rich text and as plain text.
    void CopyToClipboard() override;

    /// The whole text as a rich text file; and replaces it by the contents of one, or by plain text.
    std::string GetRichText() const;
    void SetRichText(std::string_view bytes);

    static void Publish(Publisher<TCustomRichEdit> published);

protected:
    friend class TTextAttributes;

    void Create(TComponent* owner) override;
    Owned<TStrings> CreateLines() override;
    void FontChanged() override;

private:
    Owned<TTextAttributes> sel_attributes_;
    bool plain_text_ = false;
};

class TRichEdit : public TCustomRichEdit {
    QX_CLASS(TRichEdit, TCustomRichEdit);

public:
    static void Publish(Publisher<TRichEdit> published);
};

/// The lines of a rich edit.
class TRichEditStrings : public TMemoStrings {
    QX_CLASS(TRichEditStrings, TMemoStrings);

public:
    /// Rich text when the bytes begin as rich text does; plain text otherwise.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;

protected:
    void Create(TCustomRichEdit& edit) { inherited::Create(edit); }
};

}  // namespace qx
