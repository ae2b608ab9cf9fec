#include "controls/media/media_files.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/files/files.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/file_stream.h"

namespace qx {
namespace {

constexpr ResourceString RStrStreamWriteError = "Stream write error";
constexpr std::size_t kMaxExtension = 255;
// What a file name leaves for the extension behind "~QX", eight hexadecimal digits and the dot.
constexpr std::size_t kMaxTempExtension = 255 - 3 - 8 - 1;

// An extension that stored data supplies must stay one part of one file name.
std::string SafeFileExtension(std::string_view extension) {
    std::string safe;
    std::ranges::copy_if(extension, std::back_inserter(safe), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7F && c != '/' && c != '\\';
    });
    safe = QXStrip(safe, ".");
    safe.resize(std::min(safe.size(), kMaxTempExtension));
    return QXStripRight(safe, ".");
}

}  // namespace

void QXWriteMediaFileExtension(TStream* stream, const std::string& extension) {
    if (!stream) return;
    std::string header = QXStrip(extension, ".");
    header.resize(std::min(header.size(), kMaxExtension));
    header.insert(header.begin(), static_cast<char>(header.size()));
    stream->WriteBytes(header);
}

std::string QXReadMediaFileExtension(TStream* stream) {
    if (!stream || stream->GetSize() <= 0) return {};
    unsigned char length = 0;
    stream->ReadBuffer(&length, 1);
    std::string extension(length, '\0');
    stream->ReadBuffer(extension.data(), length);
    return extension;
}

void QXCopyFromMediaStream(TStream* dest, TStream* source, const std::string& extension) {
    if (!dest || !source) return;
    QXWriteMediaFileExtension(dest, extension);
    const std::int64_t expected = std::max<std::int64_t>(source->GetSize() - source->GetPosition(), 0);
    std::vector<char> block(TCreateTmpMMFileThread::kChunkSize);
    std::int64_t copied = 0;
    for (std::int64_t step; (step = source->Read(block.data(), std::ssize(block))) > 0; copied += step) {
        dest->WriteBuffer(block.data(), step);
    }
    if (copied < expected) throw EQXException(RStrStreamWriteError, dest, "QXCopyFromMediaStream");
}

std::string QXMediaTmpFileName(TStream* stream) {
    if (!stream || stream->GetSize() <= 0) return {};
    return QXTempFileName(QXWinTempDir(), "~QX", SafeFileExtension(QXReadMediaFileExtension(stream)));
}

void TCreateTmpMMFileThread::Create(TStream* stream, const std::string& fileName, TQXEvent* event, bool ownsStream) {
    inherited::Create();
    stream_ = stream;
    file_name_ = fileName;
    event_ = event;
    owns_stream_ = ownsStream;
}

// Starting in `Create` would let the thread meet an object whose construction has not ended.
void TCreateTmpMMFileThread::AfterConstruction() {
    inherited::AfterConstruction();
    Start();
}

void TCreateTmpMMFileThread::Destroy() {
    Terminate();
    WaitFor();
    inherited::Destroy();
}

void TCreateTmpMMFileThread::Execute() {
    TryFinally([&] { Copy(); },
               [&] {
                   if (owns_stream_ && stream_) stream_->Free();
                   stream_ = nullptr;
                   file_name_.clear();
                   Signal();
               });
}

void TCreateTmpMMFileThread::Copy() {
    if (!stream_ || file_name_.empty()) return;
    std::int64_t remaining = std::max<std::int64_t>(stream_->GetSize() - stream_->GetPosition(), 0);
    // Whatever stands at the name goes, a planted link too, and the new file is this user's alone.
    std::error_code ignored;
    std::filesystem::remove(file_name_, ignored);
    const auto file = New<TFileStream>(file_name_, fmCreateNew);
    std::vector<char> buffer(std::min<std::int64_t>(remaining, kChunkSize));
    while (remaining > 0 && !GetTerminated()) {
        const std::int64_t count = std::min<std::int64_t>(std::ssize(buffer), remaining);
        stream_->ReadBuffer(buffer.data(), count);
        file->WriteBuffer(buffer.data(), count);
        remaining -= count;
        Signal();
    }
}

void TCreateTmpMMFileThread::Signal() {
    if (std::exchange(signalled_, true) || !event_) return;
    event_->Signal();
}

}  // namespace qx
