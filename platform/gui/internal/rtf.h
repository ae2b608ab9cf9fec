#pragma once

// Rich text files for the rich edit: characters with a font, a size, a colour and a style, in paragraphs. What else a
// file holds (pictures, tables, styles, fields) is skipped; a damaged file gives what could be read of it.

#include <QTextCharFormat>
#include <string>
#include <string_view>

class QTextCursor;
class QTextDocument;

namespace qx {

/// Whether the bytes begin as a rich text file does.
bool IsRtf(std::string_view bytes);

/// The document, or what the cursor selects of it, as a rich text file in ASCII.
std::string WriteRtf(const QTextDocument& document);
std::string WriteRtf(const QTextCursor& selection);

/// Inserts the paragraphs of the file at the cursor. Characters without a font or size of their own keep the cursor's.
void ReadRtf(std::string_view bytes, QTextCursor& cursor);

/// Gives the format the font of that name, or the one that stands in for it, and keeps the name.
void SetFontName(QTextCharFormat& format, const std::string& name);
/// The name that the format was given, or else that of the document's default font.
std::string FontNameOf(const QTextCharFormat& format, const QTextDocument& document);
/// Names the document's default font, where it is not the family that paints it.
void SetDefaultFontName(QTextDocument& document, const std::string& name);
/// In pixels.
void SetFontHeight(QTextCharFormat& format, int pixels);
int FontHeightOf(const QTextCharFormat& format, const QFont& fallback);

}  // namespace qx
