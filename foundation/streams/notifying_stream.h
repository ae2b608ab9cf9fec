#pragma once

#include "foundation/interfaces/notification.h"
#include "foundation/streams/istreams.h"
#include "platform/com/connection_point.h"

namespace qx {

/// After each transfer, tells the sinks of `IQXProgressNotifications` how many bytes have passed in all. When one of
/// them cancels, that transfer answers E_ABORT although its bytes were moved.
class TQXNotifyingStream : public Implements<TQXIChainedStream, IQXCreateConnectionPoint, IConnectionPointContainer> {
    QX_CLASS(TQXNotifyingStream, TQXIChainedStream);

public:
    HRESULT Read(void* buffer, LongWord count, LongWord* bytesRead) override;
    HRESULT Write(const void* buffer, LongWord count, LongWord* bytesWritten) override;

    void CreateConnectionPoint(const TGUID& iid) override;
    HRESULT EnumConnectionPoints(Ref<IEnumConnectionPoints>& points) override;
    HRESULT FindConnectionPoint(const TGUID& iid, Ref<IConnectionPoint>& point) override;

protected:
    void Create(IStream* chainedStream, bool refLifeTime);
    void Destroy() override;

private:
    HRESULT Report(HRESULT result, LongWord moved, HRESULT onException);
    /// False when a sink has cancelled.
    bool OnProgress(LongWord progress);
    void CallSinkOnProgress(IUnknown* sink, std::span<const Variant> params);

    LongWord bytes_transferred_ = 0;
    Ref<IConnectionPointContainer> connection_points_;
    bool cancel_ = false;
};

}  // namespace qx
