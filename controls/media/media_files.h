#pragma once

// Media kept in a BLOB: a length byte, that many characters of the file's extension without its dot, then the file's
// bytes unchanged.

#include <string>

#include "foundation/system/waiting.h"
#include "platform/rtl/stream.h"
#include "platform/system/thread.h"

namespace qx {

/// Writes the header for the extension, without dots at either end and cut to 255 characters, at the position.
/// Nothing for a null stream.
void QXWriteMediaFileExtension(TStream* stream, const std::string& extension);
/// Reads the header at the position, and leaves the stream at the first media byte. Empty for a null or empty stream;
/// EReadError when the stream is too short for its header.
std::string QXReadMediaFileExtension(TStream* stream);
/// Writes the header to `dest`, then everything of `source` from its position on. Throws EQXException when fewer bytes
/// arrive than the source holds behind its position.
void QXCopyFromMediaStream(TStream* dest, TStream* source, const std::string& extension);
/// A name in the temporary folder, not yet taken, that starts with "~QX" and carries the extension of the header, which
/// it reads. The stored extension cannot lead the name out of the folder. Empty for a null or empty stream.
std::string QXMediaTmpFileName(TStream* stream);

/// Copies a stream from its position into a new file, in chunks of at most 61,440 bytes, and signals the event once:
/// after the first chunk, or when it ends without one. It starts once it is made, and whoever frees it waits for it.
class TCreateTmpMMFileThread : public TThread {
    QX_CLASS(TCreateTmpMMFileThread, TThread);

public:
    static constexpr int kChunkSize = 61440;

protected:
    /// The event may be null. With `ownsStream`, the thread frees the stream when it ends.
    void Create(TStream* stream, const std::string& fileName, TQXEvent* event, bool ownsStream);
    void AfterConstruction() override;
    void Destroy() override;
    void Execute() override;

private:
    void Copy();
    void Signal();

    TStream* stream_ = nullptr;
    std::string file_name_;
    Ref<TQXEvent> event_;
    bool owns_stream_ = false;
    bool signalled_ = false;
};

}  // namespace qx
