#pragma once

#include "foundation/interfaced_object.h"

namespace qx {

class TQXObjectList;

/// Ticks again and again while the thread that started it dispatches messages. For an action that is to run once after
/// the last of many requests, `Restart` on each request and `Stop` in the handler. An exception from the handler stops
/// the timer and goes to `QXHandleException`.
class TQXTimer : public Implements<TQXInterfacedObject, IQXGetHandle> {
    QX_CLASS(TQXTimer, TQXInterfacedObject);

public:
    void Start();
    void Stop();
    /// The next tick comes a full interval from now. A negative interval keeps the present one.
    void Restart(int interval = -1);
    bool IsRunning() const { return timer_id_ != 0; }
    /// The id of the system's timer; 0 while stopped.
    THandle GetHandle() const override { return timer_id_; }

    /// In milliseconds.
    int GetInterval() const { return interval_; }
    void SetInterval(int value);

    virtual void DoOnTimer();

    TNotifyEvent OnTimer;

protected:
    void Create(TNotifyEvent onTimer, int interval, bool startNow, bool refLifeTime = false);
    void Destroy() override;

private:
    LongWord timer_id_ = 0;
    int interval_ = 0;
};

/// The running timers, sorted by id.
TQXObjectList& QXTimerList();
/// Frees that list, when the library shuts down.
void QXFreeTimerList();
/// What the system calls for each tick. It ignores an id that is not in the list, and throws nothing.
void QXTimerProc(LongWord timerId);

}  // namespace qx
