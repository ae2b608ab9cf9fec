#pragma once

#include "controls/dialogs/dialog_texts.h"
#include "controls/dialogs/standard_dialogs.h"
#include "foundation/system/timer.h"
#include "platform/rtl/enum_array.h"

namespace qx {

class TQXProgressForm;

/// The operation that the form runs. It reports its progress through the form, and looks at its `Canceled`.
using TExecuteOperationProc = Event<void(TQXProgressForm& sender, TObject* data)>;

enum class TCaptionStyle { csSmallCaption, csNormalCaption, csNoCaption };
using enum TCaptionStyle;

/// How an operation ended, by whether it was canceled.
inline constexpr EnumArray<true, ResourceString> CTerminationNames{
    {RStrOperationTerminationNormal, RStrOperationTerminationCanceled}};

/// Runs a long operation and shows its progress: the current phase with a bar, for several phases the whole with a
/// bar and a percentage, the time consumed and an estimate of the time that remains, and a cancel button. Each phase
/// counts 200 on the overall bar.
class TQXProgressForm : public TForm {
    QX_CLASS(TQXProgressForm, TForm);

public:
    /// Runs the operation, when there is one. `Canceled` is cleared first.
    void Execute();
    /// The operation starts once the form shows, and the form closes when it ends.
    int ShowModal() override;

    bool GetCanceled() const { return canceled_; }
    void SetCanceled(bool value) { canceled_ = value; }
    void BtnCancelClick(TObject&) { canceled_ = true; }

    int GetPhaseCount() const { return phase_count_; }
    bool IsMultiPhase() const { return phase_count_ >= 2; }
    int GetPhaseNo() const { return phase_no_; }
    /// Kept within the phases.
    void SetPhaseNo(int value);
    /// An empty description keeps the present one. The phase starts at its minimum.
    void ChangeProgressPhase(int phaseNo, const std::string& description = {});
    /// The first call starts phase 0, each further one the next phase.
    void NextProgressPhase(const std::string& description = {});
    std::string GetPhaseDescription() const;
    /// Shows at once.
    void SetPhaseDescription(const std::string& value);

    int GetMinPhaseProgress() const;
    int GetMaxPhaseProgress() const;
    void SetMinPhaseProgress(int value);
    void SetMaxPhaseProgress(int value);
    /// A current value of INT32_MIN leaves the progress as it is.
    void SetupPhaseProgressRange(int min, int max, int current = INT32_MIN);
    int GetCurrentPhaseProgress() const { return current_phase_progress_; }
    /// The bars follow only for multiples of `ProgressStep`, so a phase updates them about `ProgressResolution` times.
    void SetCurrentPhaseProgress(int value);
    /// Shows the value on the bars at once.
    void InternalSetCurrentPhaseProgress(int value);
    int GetProgressResolution() const { return progress_resolution_; }
    /// At least 10.
    void SetProgressResolution(int value);
    int GetProgressStep() const { return progress_step_; }

    // Those of the phase for one phase, those of the overall bar for several.
    int GetMinOverallProgress() const;
    int GetMaxOverallProgress() const;
    int GetCurrentOverallProgress() const;

    std::string GetOverallText() const { return overall_label_->GetCaption(); }
    std::string GetTimeText() const { return time_label_->GetCaption(); }
    TProgressBar& GetPhaseBar() const { return *phase_bar_; }
    TProgressBar& GetOverallBar() const { return *overall_bar_; }
    TQXTimer& GetEstimationTimer() const { return *timer_; }

    /// Every second while the operation runs: makes an estimate every third time, and shows the times.
    void OnProgressEstimationTimer(TObject& sender);

protected:
    /// The form belongs to `Application()`. It has at least one phase.
    void Create(const TExecuteOperationProc& operationProc, int phaseCount, TObject* data,
                IQXValueStorage* valueStorage, TCaptionStyle captionStyle);
    void Destroy() override;
    void CreateParams(TCreateParams& params) const override;
    void DoShow() override;
    void DoClose(TCloseAction& action) override;
    void WndProc(TMessage& message) override;
    /// Runs the operation of a modal form, which then closes.
    void UMStartOperation(TMessage& message);

    void InitProgressEstimation();
    void ComputeOverallProgress();
    void LimitCurrentPhaseProgress();
    void CalculateProgressStep();

private:
    void CreateControls();

    TLabel* phase_label_ = nullptr;
    TProgressBar* phase_bar_ = nullptr;
    TQXStandardBtn* cancel_btn_ = nullptr;
    TProgressBar* overall_bar_ = nullptr;
    TLabel* overall_label_ = nullptr;
    TLabel* time_label_ = nullptr;
    Owned<TQXTimer> timer_;
    TImage* image_ = nullptr;
    int phase_count_ = 1;
    int next_phase_no_ = 0;
    int phase_no_ = 0;
    TExecuteOperationProc operation_;
    TObject* data_ = nullptr;
    TCaptionStyle caption_style_ = csNormalCaption;
    bool canceled_ = false;
    Ref<IQXValueStorage> value_storage_;
    bool operation_started_ = false;
    bool operation_running_ = false;
    bool modal_ = false;
    TDateTime start_time_;
    TDateTime last_estimate_time_;
    double remaining_estimate_ = 0;
    int last_estimate_progress_ = 0;
    int ticks_ = 0;
    int current_phase_progress_ = 0;
    int progress_resolution_ = 100;
    int progress_step_ = 1;
};

/// Makes the form, runs the operation modally or not, and frees the form.
void QXExecuteProgressDlg(const TExecuteOperationProc& operationProc, int phaseCount, TObject* data,
                          IQXValueStorage* valueStorage, TCaptionStyle captionStyle, bool modal);

/// A duration as hours, minutes and seconds with the locale's time separator, in 24-hour form.
std::string QXDurationText(TDateTime duration);

}  // namespace qx
