/*
 * Declares a component that owns a memory stream, hands it out for direct use and saves its bytes
 * with the component.
 */
#pragma once

#include "foundation/streams/memory_stream.h"
#include "platform/rtl/component.h"

namespace qx {

/// Bytes that are kept in the form file.
class TQXDataStorage : public TComponent {
    QX_CLASS(TQXDataStorage, TComponent);

public:
    // The component keeps ownership. Even through a const component the stream can be changed.
    TQXMemoryStream& GetData() const { return *data_; }
    int GetSize() const { return static_cast<int>(data_->GetSize()); }
    void Clear() { data_->Clear(); }

    void DefineProperties(TFiler& filer) override;
    static void Publish(Publisher<TQXDataStorage> published);

protected:
    void Create(TComponent* owner) override;

private:
    void ReadData(TStream& stream);
    void WriteData(TStream& stream) const;

    Owned<TQXMemoryStream> data_;
};

}  // namespace qx
