#pragma once

// Streams and the desktop: picture formats, the clipboard, and the records of OLE data transfer.

#include <array>

#include "foundation/open_array.h"
#include "foundation/vocabulary.h"
#include "platform/com/data_transfer.h"
#include "platform/gui/geometry.h"
#include "platform/gui/graphics/graphic.h"
#include "platform/gui/messages.h"
#include "platform/rtl/stream.h"

namespace qx {

/// How a JFIF file begins.
inline constexpr std::array<Byte, 11> CJpegDataSig{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00};
inline constexpr TSize CMenuItemBmpSize{16, 16};

// These judge, loosely, by the bytes at the position, and leave the position where it was.

/// Also finds a bitmap behind an OLE object header, at byte 72 of the stream, and then moves the position there.
bool QXStreamContainsBitmap(TStream& stream);
bool QXStreamContainsMetaFile(TStream& stream);
/// JFIF only.
bool QXStreamContainsJpeg(TStream& stream);
bool QXStreamContainsIcon(TStream& stream);
/// The class of the bitmap, metafile or icon; none for anything else.
TGraphicClass QXStreamReadGraficCreateclass(TStream& stream);
TGraphicClass QXFileReadGraficCreateclass(const std::string& fileName);

// On the clipboard the bytes follow a 4-byte length. Without a stream or a window these do nothing.

/// From the position to the end. An empty stream leaves the clipboard alone.
void QXCopyStreamToClipboard(TStream* stream, Word format, HWND wnd);
void QXCopyClipboardToStream(TStream* stream, Word format, HWND wnd);

inline TFormatEtc OLEFormatEtc(Word cfFormat, TDVTargetDevice* ptd, int dwAspect, int lindex, int tymed) {
    return {cfFormat, ptd, dwAspect, lindex, tymed};
}

/// `data` is a handle, a stream or storage, or a wide file name.
inline TStgMedium OLEStgMedium(int tymed, decltype(TStgMedium::data) data, IUnknown* pUnkForRelease) {
    return {tymed, std::move(data), pUnkForRelease};
}

/// Frees a block with a METAFILEPICT, and the metafile in it. Ignores 0.
void QXFreeMetafileHandle(HGLOBAL handle);

inline TStringArray QXStringArray(OpenArray<std::string> strings) { return {strings.begin(), strings.end()}; }

}  // namespace qx
