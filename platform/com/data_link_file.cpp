/*
 * Decodes a data-link file from UTF-16 to UTF-8 lines, checks the first one and returns what
 * follows the leading comment lines.
 */
#include "platform/com/data_link_file.h"

#include <algorithm>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

std::string FromUtf16(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) bytes.remove_prefix(2);
    WideString wide;
    // Stops before an odd last byte: 5 bytes give two units.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        wide +=
            static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return ToUtf8(wide);
}

}  // namespace

HRESULT LoadStringFromStorage(const std::string& fileName, std::string& initializationString) {
    std::vector<std::string> lines;
    TryIgnore([&] { lines = Split(FromUtf16(ReadFileBytes(fileName)), '\n'); });
    // A file that could not be read leaves no lines, which front() must not meet.
    if (lines.empty() || !SameText(Trim(lines.front()), "[oledb]")) return E_FAIL;
    const auto text =
        std::find_if(lines.begin() + 1, lines.end(), [](const auto& line) { return !line.starts_with(';'); });
    initializationString = Trim(Join({text, lines.end()}, "\n"));
    return S_OK;
}

}  // namespace qx
