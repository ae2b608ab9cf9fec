/*
 * Runs a caller's operation behind a form with progress bars, times and a cancel button. A modal
 * form posts itself a message when it first shows; that message runs Execute and then posts the
 * close. A form that is not modal has Execute called directly. The operation reports through the
 * phase setters, which store its progress and carry it to the bars, and a timer estimates the
 * remaining time from the same progress. Canceling just sets a flag that the operation has to look
 * at.
 */
#include "controls/dialogs/progress_dialog.h"

#include "controls/helpers/window_rects.h"
#include "platform/gui/controls/application.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/format_settings.h"

namespace qx {
namespace {

constexpr char kPersistentName[] = "ProgressForm";
constexpr LongWord UM_STARTOPERATION = WM_USER + 1;
constexpr int kPhaseUnits = 200;
constexpr int kSinglePhaseHeight = 140;
constexpr int kMultiPhaseHeight = 180;
constexpr int kColumnLeft = 56;
constexpr int kBarHeight = 16;

TLabel& MakeLabel(TForm& form, int top, int height, const std::string& caption) {
    auto* label = New<TLabel>(&form).release();
    label->SetParent(&form);
    label->SetAutoSize(false);
    label->SetBounds(kColumnLeft, top, form.GetClientWidth() - 64, height);
    label->SetCaption(caption);
    label->SetAnchors({akLeft, akTop, akRight});
    return *label;
}

TProgressBar& MakeBar(TForm& form, int top) {
    auto* bar = New<TProgressBar>(&form).release();
    bar->SetParent(&form);
    bar->SetBounds(kColumnLeft, top, form.GetClientWidth() - 64, kBarHeight);
    bar->SetSmooth(true);
    bar->SetAnchors({akLeft, akTop, akRight});
    return *bar;
}

int Bottom(const TControl& control) { return control.GetTop() + control.GetHeight(); }

}  // namespace

// A TDateTime counts days, so the factor turns it into seconds. A negative duration, as after the
// clock was set back, shows as zero. Hours do not wrap at a day: 1.25 days are 108000 seconds and
// give 30:00:00 with a colon as separator.
std::string QXDurationText(TDateTime duration) {
    const std::int64_t seconds = std::max<std::int64_t>(0, Round(static_cast<double>(duration) * 86400));
    const char separator = FormatSettings().TimeSeparator;
    return Format("%.2d%s%.2d%s%.2d", seconds / 3600, separator, seconds / 60 % 60, separator, seconds % 60);
}

void TQXProgressForm::Create(const TExecuteOperationProc& operationProc, int phaseCount, TObject* data,
                             IQXValueStorage* valueStorage, TCaptionStyle captionStyle) {
    CreateNew(&Application());
    CreateControls();
    operation_ = operationProc;
    phase_count_ = std::max(phaseCount, 1);
    data_ = data;
    // CreateParams looks at this style, so it has to be stored before the border is changed below.
    caption_style_ = captionStyle;
    value_storage_ = valueStorage;
    SetBorderStyle(captionStyle == csSmallCaption ? bsSizeToolWin : bsSizeable);
    BorderChanged();
    // The stored rectangle may come from a form with another number of phases, so the height is
    // set again below.
    QXLoadWindowRect(this, value_storage_.get(), kPersistentName, poScreenCenter);
    const int height = IsMultiPhase() ? kMultiPhaseHeight : kSinglePhaseHeight;
    if (IsMultiPhase()) overall_bar_->SetMax(phase_count_ * kPhaseUnits);
    GetConstraints().SetMinHeight(height);
    GetConstraints().SetMaxHeight(height);
    SetHeight(height);
    overall_label_->SetVisible(IsMultiPhase());
    overall_bar_->SetVisible(IsMultiPhase());
    LimitCurrentPhaseProgress();
    CalculateProgressStep();
}

void TQXProgressForm::CreateControls() {
    SetBounds(GetLeft(), GetTop(), 440, kSinglePhaseHeight);
    GetConstraints().SetMinWidth(440);
    SetBorderIcons({biSystemMenu});
    SetCaption(RStrPleaseWait);
    SetFormStyle(fsStayOnTop);
    New<TQXSizeGrip>(this).release()->SetParent(this);
    auto* bevel = New<TBevel>(this).release();
    bevel->SetParent(this);
    bevel->SetBounds(8, 8, 40, 40);
    image_ = New<TImage>(this).release();
    image_->SetParent(this);
    image_->SetBounds(bevel->GetLeft() + 4, bevel->GetTop() + 4, 32, 32);
    image_->GetPicture().GetIcon().Assign(&Application().GetIcon());

    phase_label_ = &MakeLabel(*this, 8, 26, RStrOperating);
    phase_label_->SetLayout(tlBottom);
    phase_label_->SetWordWrap(true);
    phase_bar_ = &MakeBar(*this, Bottom(*phase_label_) + 3);
    overall_label_ = &MakeLabel(*this, Bottom(*phase_bar_) + 8, 13, RStrOverallProgress);
    overall_bar_ = &MakeBar(*this, Bottom(*overall_label_) + 3);

    cancel_btn_ = New<TQXStandardBtn>(this, bnCancel).release();
    cancel_btn_->SetBounds(GetClientWidth() - cancel_btn_->GetWidth() - 8,
                           GetClientHeight() - cancel_btn_->GetHeight() - 8, cancel_btn_->GetWidth(),
                           cancel_btn_->GetHeight());
    cancel_btn_->SetAnchors({akRight, akBottom});
    cancel_btn_->OnClick = {this, &TQXProgressForm::BtnCancelClick};
    SetActiveControl(cancel_btn_);

    time_label_ = New<TLabel>(this).release();
    time_label_->SetParent(this);
    time_label_->SetAutoSize(false);
    time_label_->SetAlignment(taRightJustify);
    const int right = cancel_btn_->GetLeft() - 11;
    time_label_->SetBounds(8, cancel_btn_->GetTop() + (cancel_btn_->GetHeight() - 13) / 2, right - 8, 13);
    time_label_->SetAnchors({akRight, akBottom});

    timer_ = New<TQXTimer>(TNotifyEvent{this, &TQXProgressForm::OnProgressEstimationTimer}, 1000, false);
}

void TQXProgressForm::Destroy() {
    // The timer goes first, so that no tick reaches a form being taken down. The rectangle has to
    // be read before the inherited part ends the form.
    timer_ = nullptr;
    QXStoreWindowRect(value_storage_.get(), kPersistentName, GetBoundsRect());
    inherited::Destroy();
}

void TQXProgressForm::CreateParams(TCreateParams& params) const {
    inherited::CreateParams(params);
    if (caption_style_ == csNoCaption) params.Caption = false;
}

int TQXProgressForm::ShowModal() {
    // DoShow runs inside the inherited call and looks at this flag, so it is set first.
    modal_ = true;
    return inherited::ShowModal();
}

void TQXProgressForm::DoShow() {
    inherited::DoShow();
    // Without ShowModal the caller runs Execute itself. The second flag keeps the operation from
    // starting again when the form is hidden and shown once more.
    if (!modal_ || operation_started_) return;
    operation_started_ = true;
    // Posting instead of calling lets the form finish showing and the modal loop begin before the
    // long operation takes over.
    PostMessage(GetHandle(), UM_STARTOPERATION);
}

void TQXProgressForm::WndProc(TMessage& message) {
    message.Msg == UM_STARTOPERATION ? UMStartOperation(message) : inherited::WndProc(message);
}

void TQXProgressForm::UMStartOperation(TMessage&) {
    Execute();
    // By now operation_running_ is false, so the close that this brings does not set the canceled
    // flag.
    PostMessage(GetHandle(), WM_CLOSE);
}

void TQXProgressForm::DoClose(TCloseAction& action) {
    inherited::DoClose(action);
    QXStoreWindowRect(value_storage_.get(), kPersistentName, GetBoundsRect());
    // Closing the window cancels a running operation; once it has ended there is nothing to cancel.
    if ((action == caHide || action == caFree) && operation_running_) BtnCancelClick(*this);
}

void TQXProgressForm::Execute() {
    if (!operation_) return;
    canceled_ = false;
    timer_->Start();
    operation_running_ = true;
    // The second function runs whether the operation returns or raises, so the ticking and the
    // running flag do not outlast it. The time text is cleared after a normal return alone.
    TryFinally(
        [this] {
            InitProgressEstimation();
            operation_(*this, data_);
            time_label_->SetCaption({});
        },
        [this] {
            timer_->Stop();
            operation_running_ = false;
        });
}

void TQXProgressForm::SetPhaseNo(int value) { phase_no_ = std::clamp(value, 0, phase_count_ - 1); }

void TQXProgressForm::ChangeProgressPhase(int phaseNo, const std::string& description) {
    SetPhaseNo(phaseNo);
    if (!description.empty()) SetPhaseDescription(description);
    SetCurrentPhaseProgress(GetMinPhaseProgress());
    // A minimum that is no multiple of the step leaves the bars as they were in the call above,
    // and the overall bar must still move to the new phase.
    ComputeOverallProgress();
}

// ChangeProgressPhase does not move next_phase_no_, so a jump made there does not alter which
// phase comes next here. Calls past the last phase start the last one again, as SetPhaseNo limits
// the number.
void TQXProgressForm::NextProgressPhase(const std::string& description) {
    ChangeProgressPhase(next_phase_no_, description);
    ++next_phase_no_;
}

std::string TQXProgressForm::GetPhaseDescription() const { return phase_label_->GetCaption(); }

void TQXProgressForm::SetPhaseDescription(const std::string& value) {
    phase_label_->SetCaption(value);
    phase_label_->Repaint();
}

int TQXProgressForm::GetMinPhaseProgress() const { return phase_bar_->GetMin(); }

int TQXProgressForm::GetMaxPhaseProgress() const { return phase_bar_->GetMax(); }

void TQXProgressForm::SetMinPhaseProgress(int value) {
    if (value == GetMinPhaseProgress()) return;
    phase_bar_->SetMin(value);
    // The new bound can leave the progress outside the range, so it is limited before the overall
    // progress is computed from it. The step depends on the range too.
    LimitCurrentPhaseProgress();
    ComputeOverallProgress();
    CalculateProgressStep();
}

void TQXProgressForm::SetMaxPhaseProgress(int value) {
    if (value == GetMaxPhaseProgress()) return;
    phase_bar_->SetMax(value);
    LimitCurrentPhaseProgress();
    ComputeOverallProgress();
    CalculateProgressStep();
}

void TQXProgressForm::SetupPhaseProgressRange(int min, int max, int current) {
    SetMinPhaseProgress(min);
    SetMaxPhaseProgress(max);
    if (current != INT32_MIN) SetCurrentPhaseProgress(current);
}

void TQXProgressForm::SetCurrentPhaseProgress(int value) {
    current_phase_progress_ = value;
    // With a range of 0 to 1000 and a resolution of 100 the step is 10: 37 is just stored, 40
    // moves the bars. The timer later shows a stored value that was passed over.
    if (value % progress_step_ == 0) InternalSetCurrentPhaseProgress(value);
}

// The overall bar is computed from current_phase_progress_ and not from the argument, so a caller
// stores the value there first, as SetCurrentPhaseProgress does.
void TQXProgressForm::InternalSetCurrentPhaseProgress(int value) {
    LimitCurrentPhaseProgress();
    phase_bar_->SetPosition(value);
    ComputeOverallProgress();
}

void TQXProgressForm::SetProgressResolution(int value) {
    progress_resolution_ = std::max(10, value);
    CalculateProgressStep();
}

void TQXProgressForm::CalculateProgressStep() {
    // SetCurrentPhaseProgress divides by the step, so it must not be 0: a range of 50 at a
    // resolution of 100 gives 0 and becomes 1.
    progress_step_ = std::max(1, (GetMaxPhaseProgress() - GetMinPhaseProgress()) / progress_resolution_);
}

void TQXProgressForm::LimitCurrentPhaseProgress() {
    current_phase_progress_ = std::clamp(current_phase_progress_, GetMinPhaseProgress(), GetMaxPhaseProgress());
}

int TQXProgressForm::GetMinOverallProgress() const {
    return IsMultiPhase() ? overall_bar_->GetMin() : GetMinPhaseProgress();
}

int TQXProgressForm::GetMaxOverallProgress() const {
    return IsMultiPhase() ? overall_bar_->GetMax() : GetMaxPhaseProgress();
}

int TQXProgressForm::GetCurrentOverallProgress() const {
    return IsMultiPhase() ? overall_bar_->GetPosition() : current_phase_progress_;
}

void TQXProgressForm::ComputeOverallProgress() {
    if (!IsMultiPhase()) return;
    TryIgnore([this] {
        const double range = GetMaxPhaseProgress() - GetMinPhaseProgress();
        const double done = current_phase_progress_ - GetMinPhaseProgress();
        // In phase 1 of three, numbered from 0, 25 of 50 gives 100 + 200 = 300 of 600, shown as 50
        // %. An empty range counts as the start of its phase, which avoids a division by zero.
        const int position = static_cast<int>(range > 0 ? Round(done / range * kPhaseUnits) + phase_no_ * kPhaseUnits
                                                        : phase_no_ * kPhaseUnits);
        overall_bar_->SetPosition(position);
        const double overall = overall_bar_->GetMax() - overall_bar_->GetMin();
        const auto percent = Round((overall_bar_->GetPosition() - overall_bar_->GetMin()) / overall * 100);
        overall_label_->SetCaption(Format("%s  %d %%", RStrOverallProgress, percent));
    });
}

void TQXProgressForm::InitProgressEstimation() {
    start_time_ = last_estimate_time_ = Now();
    // The progress of an estimate counts from the minimum.
    last_estimate_progress_ = 0;
    ticks_ = 0;
    remaining_estimate_ = 0;
}

void TQXProgressForm::OnProgressEstimationTimer(TObject&) {
    TryIgnore([this] {
        const TDateTime now = Now();
        if (ticks_ < 2) {
            ++ticks_;
        } else {
            ticks_ = 0;
            // Shows progress that fell between two steps. The overall bar has to be current here,
            // since GetCurrentOverallProgress reads its position when there are several phases.
            InternalSetCurrentPhaseProgress(current_phase_progress_);
            ComputeOverallProgress();
            const int done = GetCurrentOverallProgress() - GetMinOverallProgress();
            const int progress = done - last_estimate_progress_;
            // Without progress, or going back when a phase starts anew, the last estimate is the best there is.
            if (progress > 0) {
                // The work left times the time per unit since the last estimate. If progress went
                // from 30 to 40 of 100 in three seconds, 60 units at 0.3 seconds make 18 seconds,
                // held as a fraction of a day.
                remaining_estimate_ = (GetMaxOverallProgress() - GetMinOverallProgress() - done) *
                                      static_cast<double>(now - last_estimate_time_) / progress;
            }
            last_estimate_time_ = now;
            last_estimate_progress_ = done;
        }
        const std::string consumed = RStrConsumedTime.str() + QXDurationText(TDateTime(now - start_time_));
        // Zero means that there is no estimate yet or that nothing is left to do; then the
        // consumed time stands alone.
        time_label_->SetCaption(remaining_estimate_ == 0
                                    ? consumed
                                    : RStrRemainingTime.str() + QXDurationText(TDateTime(remaining_estimate_)) + "   " +
                                          consumed);
    });
}

void QXExecuteProgressDlg(const TExecuteOperationProc& operationProc, int phaseCount, TObject* data,
                          IQXValueStorage* valueStorage, TCaptionStyle captionStyle, bool modal) {
    const auto form = New<TQXProgressForm>(operationProc, phaseCount, data, valueStorage, captionStyle);
    if (modal) {
        form->ShowModal();
    } else {
        // Showing starts nothing here, as the form is not modal; the operation has ended when
        // Execute returns.
        form->Show();
        form->Execute();
    }
}

}  // namespace qx
