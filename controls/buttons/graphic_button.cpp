/*
 * Turns presses on a windowless button into clicks, repeated clicks or a drop-down menu, and
 * paints the matching look. The point of the press is the shared state: MouseDown sets it,
 * painting and the drop-down test read it, and a release, a lost capture or a click outside
 * repeating clears it. The lasting down state is separate and comes from SetDown or a checked
 * action. Handlers may destroy the button, so code that runs after them first checks a weak
 * reference.
 */
#include "controls/buttons/graphic_button.h"

#include "foundation/graphics/painting.h"
#include "platform/rtl/properties.h"

namespace qx {

void TQXGraphicBtnBase::Create(TComponent* owner) {
    inherited::Create(owner);
    down_frame_ = New<TQXControlFrameProperties>(this, nullptr);
    SetAutoFrame(false);
    SetCursor(crArrow);
}

void TQXGraphicBtnBase::Destroy() {
    down_frame_ = nullptr;
    inherited::Destroy();
}

void TQXGraphicBtnBase::SetFocusControl(TWinControl* value) {
    focus_control_ = value;
    // Asks for the opRemove on which Notification clears the reference.
    if (value) value->FreeNotification(this);
}

void TQXGraphicBtnBase::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == focus_control_) focus_control_ = nullptr;
}

void TQXGraphicBtnBase::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const Weak<TControl> alive(this);
    // Set before the inherited call, so that its handlers already see the button as pressed.
    down_point_ = {x, y};
    inherited::MouseDown(button, shift, x, y);
    if (alive && focus_control_) focus_control_->SetFocus();
    if (!alive) return;
    // Read afresh from the real mouse position, because the handlers and the focus change may have
    // taken time or moved the button.
    hot_ = GetClientRect().Contains(ScreenToClient(QXMousePosition()));
    Invalidate();
}

void TQXGraphicBtnBase::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    down_point_ = CInvalidClickPoint;
    // Comes before the inherited call, whose handlers may destroy the button; nothing is touched
    // after it.
    Invalidate();
    inherited::MouseUp(button, shift, x, y);
}

void TQXGraphicBtnBase::Publish(Publisher<TQXGraphicBtnBase> published) {
    published.Inherited("Cursor").Default(crArrow);
}

bool TQXGraphicBtnActionLink::IsImageIndexLinked() const {
    const auto client = Query<IQXGetSetImageIndex>(&GetClient());
    // A button given an image of its own no longer counts as linked: with 5 on the button and 3 in
    // the action this is false. A client without an image index leaves the answer to the base
    // class.
    return inherited::IsImageIndexLinked() && (!client || client->GetImageIndex() == GetAction()->GetImageIndex());
}

void TQXGraphicBtnActionLink::SetImageIndex(TImageIndex value) {
    inherited::SetImageIndex(value);
    if (const auto client = Query<IQXGetSetImageIndex>(&GetClient())) client->SetImageIndex(value);
}

void TQXGraphicBtnActionLink::SetChecked(bool value) {
    inherited::SetChecked(value);
    if (auto* button = As<TQXCustomGraphicBtn>(&GetClient())) button->SetDown(value);
}

void TQXCustomGraphicBtn::Create(TComponent* owner) {
    inherited::Create(owner);
    // A quick second press then arrives as an ordinary press and not as a double click.
    ControlStyle.Exclude(csDoubleClicks);
    SetAutoSize(true);
    SetBounds(0, 0, 75, 25);
}

void TQXCustomGraphicBtn::Destroy() {
    // The timer goes first, so that no repeat can click a button that is being taken down.
    repeat_timer_ = nullptr;
    WithButtonFace::Destroy();
}

void TQXCustomGraphicBtn::Loaded() {
    inherited::Loaded();
    // CanAutoSize declines while the parent has no window, so the window must exist before the
    // layout is worked out.
    if (GetParent()) GetParent()->HandleNeeded();
    OnLayoutChanged();
}

void TQXCustomGraphicBtn::SetDown(bool value) {
    if (std::exchange(down_, value) != value) Invalidate();
}

void TQXCustomGraphicBtn::SetDownBkgndColor(TColor value) {
    down_bkgnd_color_ = value;
    Invalidate();
}

void TQXCustomGraphicBtn::SetHooverFramed(bool value) {
    if (std::exchange(hoover_framed_, value) != value) Invalidate();
}

void TQXCustomGraphicBtn::ActionChange(TObject& sender, bool checkDefaults) {
    inherited::ActionChange(sender, checkDefaults);
    const auto* action = As<TCustomAction>(&sender);
    // With checkDefaults, an image index already chosen stays; only -1 is filled in from the
    // action.
    if (action && (!checkDefaults || GetImageIndex() == -1)) SetImageIndex(action->GetImageIndex());
}

bool TQXCustomGraphicBtn::CanAutoSize(int& newWidth, int&) {
    if (!GetParent() || !GetParent()->HandleAllocated()) return false;
    newWidth = face_.NeededWidth(*this, GetCanvas());
    return true;
}

void TQXCustomGraphicBtn::Paint() {
    TCanvas& canvas = GetCanvas();
    const TQXControlFrameProperties& frame = *GetFrame();
    QXFillCanvas(&canvas, GetClientRect(), down_ ? down_bkgnd_color_ : GetColor());
    // FrameRect in PaintPressedLook draws with this brush, so the colour must be set before that
    // call.
    canvas.Brush.Color = GetColor();
    GetDownFrame().SetFramedEdges(frame.GetFramedEdges());
    // A frame shown only under the mouse gives way to the pressed look, except beside a drop-down
    // part, where that look covers just one of the two parts.
    if (!hoover_framed_ || (hot_ && (!IsDown() || HasDropDownArrow()))) frame.DrawFrame(&canvas, GetClientRect());
    if (IsDown()) PaintPressedLook();
    // ColorToRGB comes first because a system colour is an index, not a mixture that can be
    // inverted.
    const TColor textColor = down_ ? QXInverseRGB(ColorToRGB(down_bkgnd_color_)) : clBtnText;
    face_.PaintContents(*this, canvas, hot_, CDownOffs[IsDown() && !IsDropClick()], textColor);
    face_.PaintDropPart(*this, canvas, hot_, 2 + frame.EdgeWidth(), 0, CDownOffs[IsDown() && IsDropClick()]);
}

// At a width of 100 with a 15-pixel drop-down part, dropStart is 85: a press there frames 85 to
// 100, and a press on the main part frames 0 to 83, where the separator begins. The two FrameRect
// calls paint over the outer two pixels before the down frame is drawn.
void TQXCustomGraphicBtn::PaintPressedLook() {
    TRect pressed = GetClientRect();
    const int dropStart = GetClientWidth() - GetDropBtnWidth();
    if (IsDropClick()) {
        pressed.Left = dropStart;
    } else if (HasDropDownArrow()) {
        pressed.Right = dropStart - 2;
    }
    GetCanvas().FrameRect(pressed);
    GetCanvas().FrameRect(pressed.Inflated(-1, -1));
    GetDownFrame().DrawFrame(&GetCanvas(), pressed);
}

void TQXCustomGraphicBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const Weak<TControl> alive(this);
    inherited::MouseDown(button, shift, x, y);
    // A handler may have destroyed the button or already ended the press; a timer started now
    // would then repeat without one.
    if (!alive || !IsClicked()) return;
    if (IsDropClick()) return DropDown(button, shift, x, y);
    // A zero in either delay turns repeating off.
    if (initial_delay_ == 0 || repeat_delay_ == 0) return;
    if (!repeat_timer_) repeat_timer_ = New<TQXTimer>(TNotifyEvent(this, &ThisClass::Repeat), initial_delay_, false);
    repeat_timer_->Restart(initial_delay_);
}

void TQXCustomGraphicBtn::Repeat(TObject&) {
    // Skips this tick without stopping the timer, so repeating can resume during the same press.
    if (!IsDown() || down_) return;
    const Weak<TControl> alive(this);
    Click();
    // The first wait is the initial delay and later ones the repeat delay: with 500 and 100, a
    // held button clicks after 500, 600 and 700 milliseconds.
    if (alive) repeat_timer_->SetInterval(repeat_delay_);
}

void TQXCustomGraphicBtn::EndPress() {
    down_point_ = CInvalidClickPoint;
    if (repeat_timer_) repeat_timer_->Stop();
    Invalidate();
}

void TQXCustomGraphicBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Stops the timer before the inherited call, so that a click made there is not taken for a
    // repeat.
    EndPress();
    PostButtonReleased(*this);
    inherited::MouseUp(button, shift, x, y);
}

// No release will come, so the button would go on repeating. Its own menu brings a release of its own.
void TQXCustomGraphicBtn::CaptureLost() {
    if (!IsDropClick()) EndPress();
}

void TQXCustomGraphicBtn::Click() {
    // While the timer runs, the click is a repeat and the press must survive it; ending it here
    // would stop the timer after one click.
    if (!repeat_timer_ || !repeat_timer_->IsRunning()) EndPress();
    if (!face_.ClickDefaultItem()) inherited::Click();
}

void TQXGraphicButton::Publish(Publisher<TQXGraphicButton> published) {
    using Self = TQXGraphicButton;
    PublishAbout(published);
    // Must agree with the value Create sets, or a form file that omits it would load differently.
    published.Property("AutoSize", &Self::GetAutoSize, &Self::SetAutoSize).Default(true);
    published.Property("Caption", &Self::GetCaption, &Self::SetCaption);
    published.Property("Frame", &Self::GetFrame, &Self::SetFrame);
    published.Property("HooverFramed", &Self::GetHooverFramed, &Self::SetHooverFramed).Default(false);
    published.Property("InitialDelay", &Self::GetInitialDelay, &Self::SetInitialDelay).Default(0);
    published.Property("RepeatDelay", &Self::GetRepeatDelay, &Self::SetRepeatDelay).Default(0);
    published.Property("FocusControl", &Self::GetFocusControl, &Self::SetFocusControl);
    published.Property("HelpContext", &Self::GetHelpContext, &Self::SetHelpContext)
        .Default(0)
        .Stored(&Self::IsHelpContextStored);
    published.Property("DownBkgndColor", &Self::GetDownBkgndColor, &Self::SetDownBkgndColor)
        .Names(ColorNames())
        .Default(kDefaultDownColor);
    PublishFace(published);
}

}  // namespace qx
