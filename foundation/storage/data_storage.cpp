/*
 * Lets a component carry a block of bytes in its form file, through a binary property that
 * ReadData and WriteData serve.
 */
#include "foundation/storage/data_storage.h"

#include "foundation/streams/stream_values.h"
#include "foundation/system/environment.h"
#include "platform/rtl/properties.h"
#include "platform/system/module.h"

namespace qx {

void TQXDataStorage::Publish(Publisher<TQXDataStorage> published) {
    // A setter that drops the value: both properties accept an assignment without effect, and
    // Stored(false) keeps them out of the form file.
    const auto ignore = [](TQXDataStorage&, const auto&) {};
    published
        .Property(
            "About", [](TQXDataStorage&) { return QXAboutModuleCaption(ThisModule()); }, ignore)
        .Stored(false);
    published.Property("Size", &TQXDataStorage::GetSize, ignore).Stored(false);
}

void TQXDataStorage::Create(TComponent* owner) {
    inherited::Create(owner);
    data_ = New<TQXMemoryStream>(4, false, true, 0, false);
}

void TQXDataStorage::DefineProperties(TFiler& filer) {
    inherited::DefineProperties(filer);
    // The final `true` says that there is data to write, whatever the size.
    filer.DefineBinaryProperty(
        "TQXStorageData", [this](TStream& stream) { ReadData(stream); }, [this](TStream& stream) { WriteData(stream); },
        true);
}

void TQXDataStorage::ReadData(TStream& stream) {
    constexpr int kLengthSize = 4;
    Clear();
    // Too short for the length prefix: with 3 bytes left, the storage just stays empty.
    if (stream.GetSize() - stream.GetPosition() < kLengthSize) return;
    data_->WriteBytes(QXStreamReadLongStr(stream));
    // Writing left the position at the end; users of GetData start reading at the first byte.
    data_->SetPosition(0);
}

void TQXDataStorage::WriteData(TStream& stream) const { QXStreamWriteLongStr(stream, data_->Bytes()); }

}  // namespace qx
