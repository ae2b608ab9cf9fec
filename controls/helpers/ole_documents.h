#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/rtl/set.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/text/resource_string.h"
#include "platform/rtl/text/unicode.h"
#include "platform/rtl/types.h"

// What a container of embedded documents needs to know about them.

namespace qx {

enum class TFileDropAction { fdaDisableFileDropping, fdaCreateObjectFromFile, fdaCreateLinkToFile, fdaAskDialog };
using enum TFileDropAction;

enum class TOleDrawAspect { daContent, daIcon };
using enum TOleDrawAspect;

/// Where the entries of a context menu come from: the control's popup menu, the object's verbs, "Create Object".
enum class TContextMenuOrigin { coControlMenu, coOleObject, coCreateNew };
using enum TContextMenuOrigin;
using TContextMenuOrigins = Set<TContextMenuOrigin>;

enum class TMediaCreateSource { msNull, msStream, msClipboard };
using enum TMediaCreateSource;

/// What an object is made from. The stream is borrowed.
struct TQXMediaCreateData {
    TMediaCreateSource Source = msNull;
    TStream* Stream = nullptr;
    std::string FileName;
};

/// Keeps the first 255 characters of the name.
inline TQXMediaCreateData MediaCreateData(TStream* stream, std::string_view fileName) {
    return {msStream, stream, Utf8Left(fileName, 255)};
}
inline TQXMediaCreateData MediaCreateFromClipboard() { return {msClipboard}; }
inline TQXMediaCreateData MediaCreateNullData() { return {msNull}; }

/// How far behind the start of its header the data of such a document lies.
struct TOLEHeaderData {
    std::string_view Name;
    Word DataOffset;
};

inline constexpr std::array<TOLEHeaderData, 7> COLEContainers{{
    {"Word.Document", 85},
    {"Excel.Sheet", 80},
    {"MSPhotoEd", 87},
    {"PowerPoint.Show", 93},
    {"Imaging.Document", 93},
    {"Visio.Drawing", 82},
    {"Paint.Picture", 72},
}};

/// Whether the data of any other document is searched for.
inline constinit bool gOLEAutoDetectDataOffset = true;
/// Whether the user is told of such a find.
inline constinit bool gShowNewOLETypeInfoMsg = true;

inline constexpr ResourceString RStrCreateObject = "Create Object ...";
inline constexpr ResourceString RStrSaveToFile = "Save to File ...";
inline constexpr ResourceString RStrShowAsIcon = "Show as Icon";
inline constexpr ResourceString RStrUpdateObject = "Update";
inline constexpr ResourceString RStrSaveOleObjDlgTitle = "Save OLE Object to File";
inline constexpr ResourceString RStrInvalidStorageFormat = "Invalid Storage Format";
inline constexpr ResourceString RStrOleDropFileAsk =
    "Do You want to insert the dropped File contents as OLE Object into the Database ?\r\n\r\n"
    "No: Only link to the File";
/// Takes the object's name, its class name and the offset. The caller appends the application's support address.
inline constexpr ResourceString RStrNewOleTypeDeteced =
    "New OLE Type detected:\r\rObject Name: %s\rClass Name: %s\rData Offset: %d\r\r"
    "Please send the Information Above to: ";

}  // namespace qx
