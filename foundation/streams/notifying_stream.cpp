/*
 * Passes reads and writes on to the inherited chained stream and reports the running byte total to
 * connected sinks. Read and Write both end in Report, which adds the bytes and calls OnProgress;
 * that visits the sinks through CallSinkOnProgress. The sinks answer through the shared member
 * cancel_.
 */
#include "foundation/streams/notifying_stream.h"

#include "foundation/components/connection_points.h"
#include "foundation/components/sinks.h"
#include "foundation/errors/exceptions.h"

namespace qx {

void TQXNotifyingStream::Create(IStream* chainedStream, bool refLifeTime) {
    inherited::Create(chainedStream, refLifeTime);
    connection_points_ = NewRef<TQXConnectionPointContainerImpl>(std::array{IQXConnectedObject::IID}, true);
    CreateConnectionPoint(IQXProgressNotifications::IID);
}

void TQXNotifyingStream::Destroy() {
    // The disconnect request goes first, while the container is intact; the container then hears
    // that its owner is going, and the inherited part is torn down last.
    const auto releasePoints = [this] {
        if (const auto points = Query<IQXNotifyOwnerDestroy>(connection_points_)) points->OwnerIsAboutToDestroy();
        inherited::Destroy();
    };
    TryFinally([this] { QXRequestCPCDisconnect(connection_points_); }, releasePoints);
}

HRESULT TQXNotifyingStream::Read(void* buffer, LongWord count, LongWord* bytesRead) {
    LongWord moved = 0;
    const HRESULT result = inherited::Read(buffer, count, &moved);
    // The caller gets the count before the sinks are asked, so it is filled in even when the
    // answer becomes E_ABORT.
    SetOptionalOut(bytesRead, moved);
    return Report(result, moved, E_FAIL);
}

HRESULT TQXNotifyingStream::Write(const void* buffer, LongWord count, LongWord* bytesWritten) {
    LongWord moved = 0;
    const HRESULT result = inherited::Write(buffer, count, &moved);
    SetOptionalOut(bytesWritten, moved);
    return Report(result, moved, STG_E_CANTSAVE);
}

HRESULT TQXNotifyingStream::Report(HRESULT result, LongWord moved, HRESULT onException) {
    // A failed transfer is neither counted nor reported. Otherwise the total grows: a read of 100
    // bytes and a write of 50 report 100 and then 150.
    if (Failed(result)) return result;
    bytes_transferred_ += moved;
    return HRGuard([&] { return OnProgress(bytes_transferred_) ? result : E_ABORT; }, onException);
}

bool TQXNotifyingStream::OnProgress(LongWord progress) {
    // Cleared for each report, so a cancellation affects one transfer and does not carry over to
    // the next.
    cancel_ = false;
    QXCpcCallNotifySinksObj(connection_points_, IQXProgressNotifications::IID,
                            {this, &TQXNotifyingStream::CallSinkOnProgress}, true, {static_cast<int>(progress)});
    return !cancel_;
}

void TQXNotifyingStream::CallSinkOnProgress(IUnknown* sink, std::span<const Variant> params) {
    const auto listener = Query<IQXProgressNotifications>(sink);
    if (listener && !params.empty()) TryIgnore([&] { listener->OnProgress(params[0].AsInteger(), cancel_); });
}

void TQXNotifyingStream::CreateConnectionPoint(const TGUID& iid) {
    if (const auto points = Query<IQXCreateConnectionPoint>(connection_points_)) points->CreateConnectionPoint(iid);
}

HRESULT TQXNotifyingStream::EnumConnectionPoints(Ref<IEnumConnectionPoints>& points) {
    return connection_points_->EnumConnectionPoints(points);
}

HRESULT TQXNotifyingStream::FindConnectionPoint(const TGUID& iid, Ref<IConnectionPoint>& point) {
    return connection_points_->FindConnectionPoint(iid, point);
}

}  // namespace qx
