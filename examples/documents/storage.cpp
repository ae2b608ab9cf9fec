// The settings and the compressed stream of docs/storage.md.

#include <cstdio>
#include <string>

#include "foundation/compression/compression_streams.h"
#include "foundation/keepers.h"
#include "foundation/storage/persistent_data.h"
#include "foundation/storage/storage_helpers.h"
#include "platform/rtl/file_stream.h"

int main() {
    using namespace qx;
    {
        auto settings = New<TQXPersistentData>(nullptr);
        settings->SetFileName("tool.ini");
        settings->SetBaseKey("Software\\Tool");

        const auto values = Query<IQXValueStorage>(settings);
        QXOpenKey(values, "Options\\Grid", true);
        QXStoreInteger(values, "Width", 120, 100);  // Deletes the value when it is the default, 100.

        settings->DefineValue(1, "Options", "Title", "Untitled");
        settings->SetDefinedValue(1, "Orders");
    }
    const std::string text(100'000, 'x');
    {
        auto file = New<TFileStream>("orders.gz", fmCreate);
        auto packer = New<TQXCompressorStream>(file, ctMedium, cstDefault);  // With a strategy gzip, without one zlib.
        packer->WriteBytes(text);
        packer->FinishCompression();  // Freeing it finishes too, but cannot report a full disk.
    }
    const std::string stored = ReadFileBytes("orders.gz");
    std::printf("%zu bytes in %zu\n", text.size(), stored.size());
    return !stored.empty() && stored.size() < text.size() ? 0 : 1;
}
