#pragma once

#include <functional>
#include <span>

#include "platform/rtl/types.h"

// The message loop. The main thread's is Qt's: it starts on first use, or joins the host's QApplication, and needs no
// display. Any other thread has one too, which holds only the timers that this thread has started.
// An exception from a callback goes to `ReportException`.

namespace qx {

bool IsMainThread();

/// Calls `tick` with the timer's id every `interval` milliseconds, while this thread dispatches messages. A tick never
/// interrupts an earlier one of the same timer. Answers the id, which is never 0.
LongWord SetTimer(int interval, std::function<void(LongWord id)> tick);
/// False when this thread has no such timer.
bool KillTimer(LongWord id);

/// Has the main thread run `step` when it next dispatches messages. Any thread may call it; the order is kept.
void PostToMainThread(std::function<void()> step);

/// Dispatches what is waiting for this thread, and returns.
void ProcessMessages();

inline constexpr int kWaitForever = -1;

/// Dispatches messages until `done` answers true, or else until `timeout` milliseconds have passed; answers which.
/// `done` is asked at once, after each round of messages, and whenever one of the file descriptors is readable.
bool ProcessMessagesUntil(const std::function<bool()>& done, int timeout = kWaitForever,
                          std::span<const int> descriptors = {});

}  // namespace qx
