/*
 * Drives the message loop from the test's thread and checks posted steps, timers and waiting on a
 * descriptor. Work is set up first and then runs inside `ProcessMessagesUntil`, which returns true
 * once its condition holds and false when the time is up.
 */
#include "platform/system/message_loop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <thread>

#include "tests/support/testing.h"

namespace qx::test {
namespace {

// A bound for a hang, not an expected duration.
constexpr int kPatience = 10000;

TEST(MessageLoop, RunsPostedStepsInOrderAndReportsTheirExceptions) {
    const ReportedExceptions reported;
    Log log;
    // Joining before the loop runs puts all three steps in the queue, and the empty log then shows
    // that posting alone runs nothing.
    std::thread([&] {
        PostToMainThread([&] { log.push_back(IsMainThread() ? "main" : "worker"); });
        PostToMainThread([] { throw Exception("Boom"); });
        PostToMainThread([&] { log.push_back("last"); });
    }).join();
    EXPECT_TRUE(log.empty());

    // Two entries from three steps: the one that throws is reported and does not stop the next.
    EXPECT_TRUE(ProcessMessagesUntil([&] { return log.size() == 2; }, kPatience));
    EXPECT_EQ(log, (Log{"main", "last"}));
    EXPECT_EQ(reported.Messages(), Log{"Boom"});
}

TEST(MessageLoop, OtherTimersGoOnWhileATickWaitsButItsOwnDoesNot) {
    int outerTicks = 0;
    int innerTicks = 0;
    const LongWord inner = SetTimer(2, [&](LongWord) { ++innerTicks; });
    SetTimer(1, [&](LongWord id) {
        ++outerTicks;
        const int before = innerTicks;
        // Runs a nested loop until the inner timer has ticked four more times. The outer timer has
        // the shorter interval, so without being held back it would tick again meanwhile and spoil
        // the final count of 1.
        EXPECT_TRUE(ProcessMessagesUntil([&] { return innerTicks > before + 3; }, kPatience));
        EXPECT_TRUE(KillTimer(id));
    });
    EXPECT_TRUE(ProcessMessagesUntil([&] { return outerTicks > 0; }, kPatience));
    EXPECT_TRUE(KillTimer(inner));
    EXPECT_FALSE(KillTimer(inner));

    const int last = innerTicks;
    // The condition never holds, so this waits long enough for a timer of 2 to tick if it were
    // still alive.
    EXPECT_FALSE(ProcessMessagesUntil([] { return false; }, 20));
    EXPECT_EQ(innerTicks, last);
    EXPECT_EQ(outerTicks, 1);
}

TEST(MessageLoop, AWorkerHasItsOwnTimersAndCanWakeTheMainThread) {
    // The condition below reads before anything is signalled, and a blocking read would stop the
    // loop.
    const int signal = eventfd(0, EFD_NONBLOCK);
    std::jthread worker([&] {
        bool ticked = false;
        SetTimer(20, [&](LongWord) { ticked = !IsMainThread(); });
        if (ProcessMessagesUntil([&] { return ticked; }, kPatience)) eventfd_write(signal, 1);
    });
    eventfd_t value = 0;
    // No message is posted and no time limit is set, so the descriptor itself has to wake the
    // loop.
    EXPECT_TRUE(ProcessMessagesUntil([&] { return eventfd_read(signal, &value) == 0; }, kWaitForever, {&signal, 1}));
    worker.join();
    close(signal);
}

}  // namespace
}  // namespace qx::test
