#include "foundation/system/timer.h"

#include "foundation/collections/lists.h"
#include "foundation/collections/value_objects.h"
#include "foundation/errors/checks.h"
#include "foundation/errors/hooks.h"
#include "platform/rtl/library.h"
#include "platform/system/last_error.h"
#include "platform/system/message_loop.h"

namespace qx {
namespace {

struct TimerList {
    std::mutex mutex;
    Owned<TQXObjectList> list;
};

constinit Global<TimerList> timers;

}  // namespace

TQXObjectList& QXTimerList() {
    const std::lock_guard lock(timers->mutex);
    if (!timers->list) timers->list = New<TQXObjectList>(false, true, true, QXCompareByHandle);
    return *timers->list;
}

void QXFreeTimerList() {
    const std::lock_guard lock(timers->mutex);
    timers->list.reset();
}

void QXTimerProc(LongWord timerId) {
    try {
        auto* timer = As<TQXTimer>(QXTimerList().SearchForItem(New<TQXHandleObj>(timerId).get()));
        if (timer) timer->DoOnTimer();
    } catch (...) {
        TryReport(QXHandleException);
    }
}

void TQXTimer::Create(TNotifyEvent onTimer, int interval, bool startNow, bool refLifeTime) {
    inherited::Create(refLifeTime);
    OnTimer = std::move(onTimer);
    interval_ = interval;
    if (startNow) Start();
}

void TQXTimer::Destroy() {
    TryFinally([this] { Stop(); }, [this] { inherited::Destroy(); });
}

void TQXTimer::Start() {
    if (IsRunning()) return;
    timer_id_ = SetTimer(interval_, QXTimerProc);
    QXTimerList().Add(this);
}

void TQXTimer::Stop() {
    if (!IsRunning()) return;
    QXTimerList().Remove(this);
    if (KillTimer(std::exchange(timer_id_, 0))) return;
    SetLastError(ERROR_INVALID_HANDLE);  // Another thread started it.
    QXRaiseLastError();
}

void TQXTimer::Restart(int interval) {
    Stop();
    if (interval >= 0) interval_ = interval;
    Start();
}

void TQXTimer::SetInterval(int value) {
    if (std::exchange(interval_, value) != value && IsRunning()) Restart();
}

void TQXTimer::DoOnTimer() {
    const Weak<TQXTimer> alive(this);
    try {
        OnTimer(*this);
    } catch (...) {
        if (alive) Stop();
        throw;
    }
}

}  // namespace qx
