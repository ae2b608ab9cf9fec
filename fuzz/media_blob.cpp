// BLOBs that the media and OLE controls read: a media file behind its extension header, an embedded object's
// compound file, and what the data-aware OLE container takes from its field.

#include <filesystem>

#include "controls/media/media_files.h"
#include "dbcontrols/ole_container.h"
#include "foundation/files/files.h"
#include "fuzz/fuzz_target.h"
#include "platform/com/global_memory.h"
#include "platform/com/structured_storage.h"
#include "platform/gui/controls/form.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

void ReadMedia(std::string_view bytes) {
    const auto stream = New<TMemoryStream>(std::string(bytes));
    try {
        // Only checks that the header can be read; a BLOB that fails here ends the test without a
        // complaint.
        QXReadMediaFileExtension(stream.get());
    } catch (const EReadError&) {
        return;
    }
    // Reading the header moved the stream, and the file name has to be derived from its beginning.
    stream->SetPosition(0);
    const std::filesystem::path name = QXMediaTmpFileName(stream.get());
    fuzz::Expect(name.empty() == bytes.empty(), "only an empty BLOB has no media file");
    if (bytes.empty()) return;
    // parent_path drops a trailing separator, so /tmp/ gives /tmp, as does /tmp/~QXa.avi. A
    // separator taken over from the extension in the header would make the two differ.
    fuzz::Expect(name.parent_path() == std::filesystem::path(QXWinTempDir()).parent_path(),
                 "a media file's name stays in the temporary folder");
    fuzz::Expect(name.filename().string().starts_with("~QX") && name.filename().string().size() <= 255,
                 "a media file's name is one of ours");
}

void ReadStorage(IStorage* storage, int depth) {
    std::vector<STATSTG> elements;
    // The root has depth 0, so levels 0 to 8 are read and a storage at level 9 is left alone. This
    // bounds the recursion when damaged data nests deeply or leads back to itself.
    if (Failed(storage->EnumElements(elements)) || depth > 8) return;
    // Structured storage wants child elements opened for exclusive access, even for reading.
    constexpr int kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
    for (const STATSTG& element : elements) {
        const std::string name = ToUtf8(element.Name);
        if (element.Type == STGTY_STORAGE) {
            Ref<IStorage> child;
            if (Succeeded(storage->OpenStorage(name, kRead, child))) ReadStorage(child, depth + 1);
        } else if (element.Type == STGTY_STREAM) {
            Ref<IStream> stream;
            if (Failed(storage->OpenStream(name, kRead, stream))) continue;
            char block[4096];
            LongWord read = 0;
            // The content does not matter, only that reading comes to an end, by an error or by a
            // block of zero bytes.
            while (Succeeded(stream->Read(block, sizeof block, &read)) && read > 0) {
            }
        }
    }
}

void ReadOleObject(std::string_view bytes) {
    Ref<ILockBytes> lockBytes;
    // The null handle makes it allocate its own memory, and true has that memory freed with the
    // last reference.
    if (Failed(CreateILockBytesOnHGlobal(0, true, lockBytes))) return;
    lockBytes->WriteAt(0, bytes.data(), static_cast<int>(bytes.size()), nullptr);
    Ref<IStorage> root;
    if (Succeeded(StgOpenStorageOnILockBytes(lockBytes, STGM_READ | STGM_SHARE_EXCLUSIVE, root))) ReadStorage(root, 0);
}

void ReadOleContainer(std::string_view bytes) {
    // Form and container outlive the input, so each load also meets the state that the previous
    // one left behind.
    static const Owned<TForm> form = New<TForm>(nullptr);
    static TQXDBOleContainer* const container = [] {
        auto* made = New<TQXDBOleContainer>(form.get()).release();  // Freed with its owner.
        made->SetParent(form.get());
        return made;
    }();
    const auto stream = New<TMemoryStream>(std::string(bytes));
    try {
        container->LoadFromStream(stream.get());
    } catch (const Exception&) {
        // A BLOB of no known layout is refused.
    }
}

}  // namespace
}  // namespace qx

QX_FUZZ_TARGET(media_blob) {
    qx::ReadMedia(input);
    qx::ReadOleObject(input);
    qx::ReadOleContainer(input);
}
