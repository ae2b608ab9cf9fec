#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/rtl/types.h"

namespace qx {

class TGraphic;

/// UTF-8 text.
inline constexpr Word CF_TEXT = 1;
/// A BMP file. Other programs see it, and may supply it, as a picture of any format.
inline constexpr Word CF_BITMAP = 2;
/// A WMF or EMF file.
inline constexpr Word CF_METAFILEPICT = 3;

/// The number of a private format; the same name always gives the same number within a process.
Word RegisterClipboardFormat(const std::string& name);

/// The desktop's clipboard; without a display, one of the process's own. Main thread only.
namespace Clipboard {

bool HasFormat(Word format);
/// Nothing when the clipboard lacks the format.
std::optional<std::string> GetData(Word format);
/// Replaces the contents by the same thing in one or more formats.
void SetData(const std::map<Word, std::string>& formats);

std::string GetAsText();
void SetAsText(const std::string& text);
/// A metafile goes as `CF_METAFILEPICT`, any other graphic as `CF_BITMAP`.
void SetGraphic(const TGraphic& graphic);

}  // namespace Clipboard
}  // namespace qx
