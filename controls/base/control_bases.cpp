/*
 * Creates the frames of the base controls and keeps painting, client area and file dropping in
 * step with their settings. A windowless control paints its frame itself, while a framed windowed
 * control has its bevels set through the frame object. Frames are made in `Create`, may be null,
 * and are released before the inherited `Destroy`, while the control they refer to is still whole.
 */
#include "controls/base/control_bases.h"

#include "controls/helpers/drawing.h"

namespace qx {

bool TQXControlActionLink::IsHelpContextLinked() const {
    const auto* client = As<TQXWindowlessControl>(&GetClient());
    return inherited::IsHelpContextLinked() && (!client || client->GetHelpContext() == GetAction()->GetHelpContext());
}

void TQXWindowlessControl::Create(TComponent* owner) {
    PaintedControlBase::Create(owner);
    // The null makes this control the one to repaint when the frame changes.
    if (FrameClass()) frame_ = FrameClass().New(this, nullptr);
}

void TQXWindowlessControl::Destroy() {
    frame_ = nullptr;
    inherited::Destroy();
}

void TQXWindowlessControl::SetFrame(TQXControlFrameProperties* value) {
    if (frame_) frame_->Assign(value);
}

TRect TQXWindowlessControl::GetClientRect() const {
    const TRect whole = inherited::GetClientRect();
    return auto_frame_ && frame_ ? frame_->AdjustClientRect(whole) : whole;
}

void TQXWindowlessControl::Paint() {
    inherited::Paint();
    QXFillCanvas(&GetCanvas(), GetClientRect(), GetColor());
    if (auto_frame_) DrawFrame(GetFrame());
}

void TQXWindowlessControl::DrawFrame(TQXControlFrameProperties* frame) {
    if (!frame) return;
    // Takes the inherited rectangle, because this class's own already leaves out the frame.
    // Clipping comes second, or it would cut off the frame being drawn.
    frame->DrawFrame(&GetCanvas(), inherited::GetClientRect());
    frame->AdjustClipRegion(&GetCanvas(), inherited::GetClientRect());
}

void TQXWindowlessControl::ActionChange(TObject& sender, bool checkDefaults) {
    inherited::ActionChange(sender, checkDefaults);
    const auto* action = As<TCustomAction>(&sender);
    // With `checkDefaults`, a help context that was set beforehand is kept; only 0 is replaced.
    if (action && (!checkDefaults || help_context_ == 0)) help_context_ = action->GetHelpContext();
}

void TQXWinControl::Create(TComponent* owner) {
    PaintedControlBase::Create(owner);
    SetBounds(0, 0, 1, 1);
    SetBevelKind(bkTile);
    SetBevelInner(bvNone);
}

void TQXWinControl::CreateWnd() {
    inherited::CreateWnd();
    // Acceptance belongs to the window handle, so it is repeated from the stored flag for each new
    // window.
    SetAcceptDroppedFiles(accept_dropped_files_);
}

void TQXWinControl::SetAcceptDroppedFiles(bool value) {
    accept_dropped_files_ = value;
    QXSetAcceptDroppedFiles(this, value);
}

void TQXWinControl::Paint() {
    inherited::Paint();
    QXFillCanvas(&GetCanvas(), GetClientRect(), GetColor());
}

void TQXWinControl::FilesDropped(const std::vector<std::string>& fileNames) {
    QXHandleDroppedFiles(fileNames, *this, OnFilesDropped);
}

void TQXFramedWinControl::Create(TComponent* owner) {
    inherited::Create(owner);
    // Comes after the inherited `Create`, which sets the inner bevel to `bvNone` and would
    // otherwise overwrite the frame's default.
    if (FrameClass()) frame_ = FrameClass().New(this, nullptr);
}

void TQXFramedWinControl::Destroy() {
    frame_ = nullptr;
    inherited::Destroy();
}

void TQXFramedWinControl::SetFrame(TQXControlFrameProperties* value) {
    if (frame_) frame_->Assign(value);
}

}  // namespace qx
