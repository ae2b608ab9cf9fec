#include "foundation/streams/data_exchange.h"

#include <algorithm>
#include <cstring>

#include "foundation/streams/stream_values.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/memory_stream.h"

namespace qx {
namespace {

/// The next `count` bytes when more than these remain; otherwise none.
std::string Peek(TStream& stream, int count) {
    const std::int64_t position = stream.GetPosition();
    if (stream.GetSize() - position <= count) return {};
    std::string bytes(count, '\0');
    TryFinally([&] { stream.ReadBuffer(bytes.data(), count); }, [&] { stream.SetPosition(position); });
    return bytes;
}

template <class T>
T ValueAt(std::string_view bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

bool IsEnhancedMetafile(std::string_view header) {
    return !header.empty() && ValueAt<LongWord>(header, 0) == 1 && header.substr(40, 4) == " EMF";
}

bool IsPlaceableMetafile(std::string_view header) {
    constexpr LongWord kPlaceableKey = 0x9AC6CDD7;
    if (header.empty()) return false;
    Word checksum = 0;
    for (std::size_t offset = 0; offset < 20; offset += 2) checksum ^= ValueAt<Word>(header, offset);
    return ValueAt<LongWord>(header, 0) == kPlaceableKey || ValueAt<Word>(header, 20) == checksum;
}

}  // namespace

bool QXStreamContainsBitmap(TStream& stream) {
    constexpr int kFileHeaderSize = 14;
    constexpr int kOleHeaderSize = 72;
    if (Peek(stream, kFileHeaderSize).starts_with("BM")) return true;
    if (stream.GetSize() <= kOleHeaderSize + 2) return false;
    const std::int64_t position = stream.GetPosition();
    stream.SetPosition(kOleHeaderSize);
    const bool wrapped = Peek(stream, 2) == "BM";
    if (!wrapped) stream.SetPosition(position);
    return wrapped;
}

bool QXStreamContainsMetaFile(TStream& stream) {
    return IsEnhancedMetafile(Peek(stream, 100)) || IsPlaceableMetafile(Peek(stream, 22));
}

bool QXStreamContainsJpeg(TStream& stream) {
    return Peek(stream, CJpegDataSig.size()) == std::string(CJpegDataSig.begin(), CJpegDataSig.end());
}

bool QXStreamContainsIcon(TStream& stream) {
    const std::string header = Peek(stream, 6);
    return !header.empty() && ValueAt<Word>(header, 2) <= 1;
}

TGraphicClass QXStreamReadGraficCreateclass(TStream& stream) {
    if (QXStreamContainsBitmap(stream)) return Class<TBitmap>();
    if (QXStreamContainsMetaFile(stream)) return Class<TMetafile>();
    if (QXStreamContainsIcon(stream)) return Class<TIcon>();
    return nullptr;
}

TGraphicClass QXFileReadGraficCreateclass(const std::string& fileName) {
    return QXStreamReadGraficCreateclass(*New<TFileStream>(fileName, fmOpenRead));
}

void QXCopyStreamToClipboard(TStream* stream, Word format, HWND wnd) {
    if (!stream || !wnd || stream->GetSize() == 0) return;
    const auto block = New<TMemoryStream>();
    QXStreamWriteLongStr(*block, stream->ReadToEnd());
    Clipboard::SetData({{format, block->GetBytes()}});
}

void QXCopyClipboardToStream(TStream* stream, Word format, HWND wnd) {
    if (!stream || !wnd) return;
    const std::string block = Clipboard::GetData(format).value_or("");
    if (block.size() <= sizeof(std::int32_t)) return;
    stream->WriteBytes(
        std::string_view(block).substr(sizeof(std::int32_t), std::max(ValueAt<std::int32_t>(block, 0), 0)));
}

void QXFreeMetafileHandle(HGLOBAL handle) {
    if (handle == 0) return;
    if (GlobalSize(handle) >= sizeof(METAFILEPICT)) {
        DeleteMetaFile(static_cast<const METAFILEPICT*>(GlobalLock(handle))->hMF);
        GlobalUnlock(handle);
    }
    GlobalFree(handle);
}

}  // namespace qx
