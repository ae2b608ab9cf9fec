/*
 * Drives a progress form through its public calls, either directly or from inside the operation
 * that the form runs. Range, phase and position calls feed the bars, the percentage text and the
 * time estimate, and the tests read these back from the same form. The operation gets the form as
 * `sender`, so checks on the running state sit inside the callback, and checks on what remains
 * follow once the run has returned. Logs and counters captured by reference carry results out of
 * the callbacks.
 */
#include "controls/dialogs/progress_dialog.h"
#include "platform/gui/controls/application.h"
#include "platform/rtl/text/format_settings.h"
#include "platform/system/message_loop.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

Owned<TQXProgressForm> Form(int phases, TExecuteOperationProc operation = {}) {
    return New<TQXProgressForm>(operation, phases, nullptr, nullptr, csNormalCaption);
}

/// The seconds of the first duration after `label`.
int SecondsAfter(const std::string& text, const std::string& label) {
    // A missing label gives -1, which fails the lower bound of 1 in the estimate test. The digits
    // are read by position, so the separators do not matter: "00:01:05" gives 0 * 3600 + 1 * 60 +
    // 5 = 65.
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return -1;
    const std::string time = text.substr(at + label.size(), 8);
    return std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(3, 2)) * 60 + std::stoi(time.substr(6, 2));
}

TEST(ProgressDialog, CountsPhasesOnTheOverallBar) {
    for (int phases : {0, 1}) {
        const auto form = Form(phases);
        EXPECT_EQ(form->GetHeight(), 140);
        EXPECT_FALSE(form->GetOverallBar().GetVisible());
        // With no phases to add up, the phase range doubles as the overall range.
        form->SetupPhaseProgressRange(10, 50, 30);
        EXPECT_EQ(form->GetMinOverallProgress(), 10);
        EXPECT_EQ(form->GetMaxOverallProgress(), 50);
        EXPECT_EQ(form->GetCurrentOverallProgress(), 30);
    }
    const auto form = Form(3);
    EXPECT_EQ(form->GetHeight(), 180);
    EXPECT_EQ(form->GetConstraints().GetMaxHeight(), 180);
    EXPECT_EQ(form->GetWidth(), 440);
    EXPECT_EQ(form->GetCaption(), "Please Wait ...");
    // A phase is worth 200 overall units, so three give 600. Phases count from 0: phase 1 starts
    // at 200, and 200 of 600 shows as 33 %.
    EXPECT_EQ(form->GetMaxOverallProgress(), 600);
    form->ChangeProgressPhase(1, "Copying");
    EXPECT_EQ(form->GetCurrentOverallProgress(), 200);
    EXPECT_EQ(form->GetOverallText(), "Overall Progress  33 %");
    EXPECT_EQ(form->GetPhaseDescription(), "Copying");
    form->SetupPhaseProgressRange(0, 1000, 0);
    // The bar moves in steps: 15 is stored as the progress but leaves the bar at 0, while 20 moves
    // it. Overall, 20 of 1000 adds 200 * 20 / 1000 = 4 to the phase's start at 200.
    form->SetCurrentPhaseProgress(15);
    EXPECT_EQ(form->GetPhaseBar().GetPosition(), 0);
    EXPECT_EQ(form->GetCurrentPhaseProgress(), 15);
    form->SetCurrentPhaseProgress(20);
    EXPECT_EQ(form->GetPhaseBar().GetPosition(), 20);
    EXPECT_EQ(form->GetCurrentOverallProgress(), 204);
    form->SetCurrentPhaseProgress(500);
    EXPECT_EQ(form->GetOverallText(), "Overall Progress  50 %");
    // The resolution is raised to its minimum of 10, which makes the step 1000 / 10 = 100.
    form->SetProgressResolution(3);
    EXPECT_EQ(form->GetProgressResolution(), 10);
    EXPECT_EQ(form->GetProgressStep(), 100);
    // A phase number past the end becomes the last one, 2 of 0 to 2.
    form->SetPhaseNo(7);
    EXPECT_EQ(form->GetPhaseNo(), 2);
    // An empty range must not lead to a division by zero; the overall progress is just the start
    // of the phase. Leaving out the description keeps the old one.
    form->SetupPhaseProgressRange(5, 5);
    form->ChangeProgressPhase(1);
    EXPECT_EQ(form->GetCurrentOverallProgress(), 200);
    EXPECT_EQ(form->GetPhaseDescription(), "Copying");
    // The first call starts at phase 0 although phase 1 is current, and the second moves on to 1.
    form->NextProgressPhase("First");
    EXPECT_EQ(form->GetPhaseNo(), 0);
    form->NextProgressPhase("Second");
    EXPECT_EQ(form->GetPhaseNo(), 1);
}

TEST(ProgressDialog, EstimatesTheRemainingTimeEveryThirdTick) {
    std::vector<std::string> shown;
    const auto form = Form(1, [&](TQXProgressForm& sender, TObject*) {
        const auto tick = [&] {
            sender.OnProgressEstimationTimer(sender);
            shown.push_back(sender.GetTimeText());
        };
        // The test ticks for the timer, which runs meanwhile.
        EXPECT_TRUE(sender.GetEstimationTimer().IsRunning());
        // With the timer stopped, the calls of `tick` alone decide which tick is the third.
        sender.GetEstimationTimer().Stop();
        // A minimum above 0 counts from there.
        sender.SetupPhaseProgressRange(100, 200, 100);
        tick();
        tick();
        Idle(1500);
        // 150 is half-way from 100 to 200, so the remaining time must be close to the elapsed 1.5
        // seconds. Counted from 0 it would be three quarters, and the estimate only about 0.5
        // seconds.
        sender.SetCurrentPhaseProgress(150);
        tick();
        const std::string first = shown.back();
        // No progress, and then progress backwards, keep the estimate.
        for (int i = 0; i < 3; ++i) tick();
        sender.SetCurrentPhaseProgress(120);
        for (int i = 0; i < 3; ++i) tick();
        // The 32 characters cover "Remaining Time: " (16), the duration (8) and the start of the
        // next label, but not the consumed time, which may have moved on. Indexes 5 and 8 are
        // third ticks, where a new estimate would appear.
        EXPECT_EQ(shown[5].substr(0, 32), first.substr(0, 32));
        EXPECT_EQ(shown[8].substr(0, 32), first.substr(0, 32));
    });
    form->Show();
    form->Execute();
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_TRUE(shown[0].starts_with("Consumed Time: 00:00:0")) << shown[0];
    EXPECT_TRUE(shown[2].starts_with("Remaining Time: ")) << shown[2];
    EXPECT_NE(shown[2].find("   Consumed Time: "), std::string::npos) << shown[2];
    const int remaining = SecondsAfter(shown[2], "Remaining Time: ");
    EXPECT_GE(remaining, 1) << shown[2];
    EXPECT_LE(remaining, SecondsAfter(shown[2], "Consumed Time: ") + 1) << shown[2];
    // The end of the run clears the time text and stops the timer, even though the operation had
    // stopped it already.
    EXPECT_EQ(form->GetTimeText(), "");
    EXPECT_FALSE(form->GetEstimationTimer().IsRunning());

    // Durations are never a time of day.
    EXPECT_EQ(QXDurationText(TDateTime(5.0 / 86400)), "00:00:05");
    const ScopedValue separator(FormatSettings().TimeSeparator, '.');
    // The value counts days, so this is 25 hours and 61 seconds. The hours run past 24 instead of
    // wrapping to 01, and the separator comes from the format settings, which ScopedValue
    // restores.
    EXPECT_EQ(QXDurationText(TDateTime((25 * 3600 + 61) / 86400.0)), "25.01.01");
}

TEST(ProgressDialog, ItsTimerShowsTheTimesWhileTheOperationRuns) {
    std::vector<std::string> shown;
    QXExecuteProgressDlg(
        [&](TQXProgressForm& sender, TObject*) {
            sender.SetupPhaseProgressRange(0, 100000, 0);
            int progress = 0;
            ASSERT_TRUE(WaitFor([&] {
                // The cap keeps the progress below the maximum of 100000, so there is time left to
                // estimate however often the condition runs.
                sender.SetCurrentPhaseProgress(std::min(++progress, 99999));
                // Only changes are logged, which gives the sequence of texts: empty, consumed time
                // alone, then both times.
                if (shown.empty() || shown.back() != sender.GetTimeText()) shown.push_back(sender.GetTimeText());
                return sender.GetTimeText().starts_with("Remaining Time: ");
            }));
            Screenshot("progress_times", &sender);
        },
        3, nullptr, nullptr, csNormalCaption, true);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "");
    EXPECT_TRUE(shown[1].starts_with("Consumed Time: 00:00:0")) << shown[1];
    EXPECT_NE(shown.back().find("   Consumed Time: 00:00:0"), std::string::npos) << shown.back();
}

TEST(ProgressDialog, RunsModallyAndClosingCancels) {
    int steps = 0;
    const auto operation = [&](TQXProgressForm& sender, TObject*) {
        sender.SetupPhaseProgressRange(0, 100, 0);
        for (steps = 0; steps < 100 && !sender.GetCanceled(); ++steps) {
            sender.SetCurrentPhaseProgress(steps);
            Application().ProcessMessages();
            if (steps == 3) {
                sender.SetPhaseDescription(std::string(8, 'W') + " a long description of the phase that wraps " +
                                           std::string(30, 'x'));
                Screenshot("progress_dialog", &sender);
                // The close is posted so that it arrives through ProcessMessages in the middle of
                // the loop, as a user's click would. The loop then sees GetCanceled and ends
                // before step 100.
                PostToMainThread([&sender] { sender.Close(); });
            }
        }
    };
    auto form = Form(3, operation);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(form->GetCanceled());
    EXPECT_LT(steps, 100);
    EXPECT_FALSE(form->GetVisible());

    // A run that ends by itself closes the form, and is not canceled.
    form = Form(1, [&](TQXProgressForm& sender, TObject*) { sender.SetCurrentPhaseProgress(1); });
    form->ShowModal();
    EXPECT_FALSE(form->GetCanceled());
    EXPECT_FALSE(form->GetVisible());

    int runs = 0;
    // A run counts only if its condition holds inside the operation, so the total of 2 proves that
    // both operations ran and saw the expected form.
    QXExecuteProgressDlg([&](TQXProgressForm& sender, TObject* data) { runs += sender.IsMultiPhase() && !data; }, 2,
                         nullptr, nullptr, csSmallCaption, true);
    QXExecuteProgressDlg([&](TQXProgressForm& sender, TObject*) { runs += sender.GetVisible(); }, 1, nullptr, nullptr,
                         csNoCaption, false);
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace qx::test
