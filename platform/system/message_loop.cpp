/*
 * Runs timers on whichever thread started them and carries posted steps to the main thread. The
 * main thread waits inside Qt, where a single QTimer wakes it for its timers; other threads wait
 * in poll, with the timeout cut to their next timer. Both ways end in Timers::RunDue, which needs
 * no lock because a thread reaches only its own table. Posted steps are shared, so Mailbox guards
 * them with a mutex, and they stay unannounced until an application exists and the mailbox is
 * open.
 */
#include "platform/system/message_loop.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/exception.h"
#include "platform/rtl/library.h"
#include "platform/system/internal/qt_application.h"

namespace qx {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Rounds up, so that a wait does not end just short of its time: 0.4 ms left gives 1, and 0 comes
// out only once the time is reached.
int MillisecondsUntil(Clock::time_point time) {
    return static_cast<int>(std::max<std::int64_t>(0, std::chrono::ceil<milliseconds>(time - Clock::now()).count()));
}

/// The shorter of two waits.
int Sooner(int a, int b) { return a < 0 || b < 0 ? std::max(a, b) : std::min(a, b); }

/// The timers of one thread. On the main thread, one Qt timer stands for the earliest.
class Timers {
public:
    LongWord Add(int interval, std::function<void(LongWord)> tick) {
        static constinit std::atomic<LongWord> lastId = 0;
        const LongWord id = ++lastId;
        const milliseconds period(std::max(interval, 1));
        timers_[id] = std::make_shared<Timer>(Timer{period, Clock::now() + period, std::move(tick)});
        SetAlarm();
        return id;
    }

    // The alarm stays as it is; if it was set for this timer, RunDue finds nothing due and sets it
    // anew. A tick may remove its own timer, since RunDue shares ownership of it.
    bool Remove(LongWord id) { return timers_.erase(id) != 0; }

    int TimeToNext() const {
        const auto next = Next();
        return next == timers_.end() ? kWaitForever : MillisecondsUntil(next->second->due);
    }

    void RunDue() {
        // Taken once, so a timer ticks at most once per call: its new due time lies after this
        // moment.
        const auto now = Clock::now();
        for (auto next = Next(); next != timers_.end() && next->second->due <= now; next = Next()) {
            const auto [id, timer] = *next;
            timer->running = true;
            // Counted from now and not from the old due time, so missed ticks are dropped: a 100
            // ms timer due at 100 that runs at 350 is next due at 450.
            timer->due = Clock::now() + timer->period;
            SetAlarm();  // The tick may dispatch messages, and the other timers go on meanwhile.
            // An exception that got past this call would leave `running` set, and the timer would
            // not tick again.
            TryReport([&, id = id, timer = timer] { timer->tick(id); });
            timer->running = false;
        }
        SetAlarm();
    }

private:
    struct Timer {
        milliseconds period;
        Clock::time_point due;
        std::function<void(LongWord)> tick;
        bool running = false;
    };
    using Table = std::map<LongWord, std::shared_ptr<Timer>>;

    Table::const_iterator Next() const {
        // False sorts before true, so idle timers come first, by due time. If the smallest is
        // running, then all are, and there is nothing to wait for.
        const auto next = std::ranges::min_element(
            timers_, {}, [](const auto& entry) { return std::pair(entry.second->running, entry.second->due); });
        return next != timers_.end() && next->second->running ? timers_.end() : next;
    }

    void SetAlarm() {
        const int wait = TimeToNext();
        if (wait == kWaitForever || !IsMainThread()) return;
        if (!alarm_) {
            StartMessageLoop();
            alarm_.emplace();
            alarm_->setSingleShot(true);
            alarm_->setTimerType(Qt::PreciseTimer);
            alarm_->callOnTimeout([this] { RunDue(); });
        }
        alarm_->start(wait);
    }

    Table timers_;
    std::optional<QTimer> alarm_;
};

Timers& ThreadTimers() {
    static constinit Global<Timers> mainTimers;  // Libraries stop timers after thread-local objects have gone.
    if (IsMainThread()) return *mainTimers;
    thread_local Timers timers;
    return timers;
}

/// The steps that wait for the main thread.
class Mailbox {
public:
    void Post(std::function<void()> step) {
        const std::lock_guard lock(mutex_);
        steps_.push_back(std::move(step));
        Announce();
    }

    /// Announces what was posted before there was a loop.
    void Open() {
        const std::lock_guard lock(mutex_);
        // A second round of announcements would outnumber the steps, and RunOldest would then take
        // from an empty queue.
        if (std::exchange(open_, true)) return;
        for (std::size_t i = 0; i < steps_.size(); ++i) Announce();
    }

private:
    void Announce() {
        // Called with the mutex held. Queued, so that a step posted by the main thread also runs
        // later; a direct call would lock the mutex twice.
        if (open_ && qApp)
            QMetaObject::invokeMethod(
                qApp, [this] { RunOldest(); }, Qt::QueuedConnection);
    }

    void RunOldest() {
        std::unique_lock lock(mutex_);
        const auto step = std::move(steps_.front());
        steps_.pop_front();
        // The step may post another one, which takes the same mutex.
        lock.unlock();
        TryReport(step);
    }

    std::mutex mutex_;
    std::deque<std::function<void()>> steps_;
    bool open_ = false;
};

constinit Global<Mailbox> mailbox;

void MakeCoreApplication(int& argc, char** argv) {
    [[maybe_unused]] static auto* kept = new QCoreApplication(argc, argv);
}

void WaitInQt(int timeout, std::span<const int> descriptors) {
    StartMessageLoop();
    // A list, because the handlers refer to the notifiers, which can be neither copied nor moved.
    std::list<QSocketNotifier> notifiers;
    for (const int descriptor : descriptors) {
        auto& notifier = notifiers.emplace_back(descriptor, QSocketNotifier::Read);
        // Once is enough: a handler that dispatches messages itself would otherwise spin.
        QObject::connect(&notifier, &QSocketNotifier::activated, [&notifier] { notifier.setEnabled(false); });
    }
    QTimer alarm;
    alarm.setSingleShot(true);
    alarm.setTimerType(Qt::PreciseTimer);
    if (timeout != kWaitForever) alarm.start(timeout);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void WaitInWorker(int timeout, std::span<const int> descriptors) {
    std::vector<pollfd> watched;
    for (const int descriptor : descriptors) watched.push_back({descriptor, POLLIN, 0});
    // Sooner(500, 20) and Sooner(-1, 20) both give 20, as -1 sets no limit. The result of poll is
    // not needed: ProcessMessagesUntil asks `done` again after any wake-up.
    poll(watched.data(), watched.size(), Sooner(timeout, ThreadTimers().TimeToNext()));
    ThreadTimers().RunDue();
}

}  // namespace

void (*MakeQtApplication)(int&, char**) = MakeCoreApplication;

// Asked before and after every database call (the wait cursor), so the answer is kept per thread rather than taken
// from two system calls each time. A forked child's thread inherits the parent's answer, so forking starts a new
// generation of answers.
bool IsMainThread() {
    static std::atomic<unsigned> generation = [] {
        // In a child forked by a worker, that worker is the main thread, so the answer it kept
        // would be wrong.
        pthread_atfork(nullptr, nullptr, [] { generation.fetch_add(1, std::memory_order_relaxed); });
        return 0u;
    }();
    thread_local struct {
        // Differs from the first generation, 0, so a thread's first call asks the system.
        unsigned generation = ~0u;
        bool main = false;
    } known;
    const unsigned current = generation.load(std::memory_order_relaxed);
    if (known.generation != current) known = {current, gettid() == getpid()};
    return known.main;
}

void StartMessageLoop() {
    if (!QCoreApplication::instance()) {
        if (!IsMainThread()) throw EInvalidOperation("The message loop can be started by the main thread only");
        // Static, because QCoreApplication refers to both for its whole life.
        static int argc = 1;
        static char* argv[] = {program_invocation_name, nullptr};
        const std::string numbers = std::setlocale(LC_NUMERIC, nullptr);  // Qt changes it; drivers rely on it.
        MakeQtApplication(argc, argv);
        std::setlocale(LC_NUMERIC, numbers.c_str());
    }
    mailbox->Open();
}

LongWord SetTimer(int interval, std::function<void(LongWord)> tick) {
    return ThreadTimers().Add(interval, std::move(tick));
}

bool KillTimer(LongWord id) { return ThreadTimers().Remove(id); }

void PostToMainThread(std::function<void()> step) {
    // A host's application may exist without a call of StartMessageLoop; the steps would then stay
    // unannounced.
    if (QCoreApplication::instance()) mailbox->Open();
    mailbox->Post(std::move(step));
}

void ProcessMessages() {
    if (!IsMainThread()) return ThreadTimers().RunDue();
    StartMessageLoop();
    QCoreApplication::processEvents();
}

bool ProcessMessagesUntil(const std::function<bool()>& done, int timeout, std::span<const int> descriptors) {
    const auto deadline = Clock::now() + milliseconds(timeout);
    while (!done()) {
        // Checked after `done`, so a timeout of 0 still tests the condition once, but dispatches
        // nothing.
        const int left = timeout < 0 ? kWaitForever : MillisecondsUntil(deadline);
        if (left == 0) return false;
        (IsMainThread() ? WaitInQt : WaitInWorker)(left, descriptors);
    }
    return true;
}

}  // namespace qx
