/*
 * Holds the settings of a control's frame and applies them, either by drawing or through the
 * control's own bevels. `TQXControlFrameProperties` works through `impl_`, which
 * `SetFramedControl` picks to suit the control. The classes derived from it differ only in their
 * defaults. Those stand in both `AssignDefaultValues` and `Publish`, which must agree: streaming
 * leaves out a value equal to the published default, so a new object has to start with it.
 */
#include "controls/base/frames.h"

#include "controls/base/control_bases.h"
#include "platform/rtl/properties.h"

namespace qx {

// Works through the interface alone, so the two sides may be implemented differently. If either is
// null, nothing is copied.
void QXAssignFrameProperties(const IQXControlFrameProperties* source, IQXControlFrameProperties* dest) {
    if (!source || !dest) return;
    dest->SetFrameKind(source->GetFrameKind());
    dest->SetInnerFrame(source->GetInnerFrame());
    dest->SetOuterFrame(source->GetOuterFrame());
    dest->SetFramedEdges(source->GetFramedEdges());
    dest->SetAdditionalSpace(source->GetAdditionalSpace());
    dest->SetFrameLook3D(source->GetFrameLook3D());
}

void TQXControlFrameImpl::Create(TControl* control) {
    inherited::Create(true);
    control_ = control;
}

void TQXWindowlessControlFrameProperties::Changed() {
    inherited::Changed();
    // The control is null when `SetFramedControl` was given none.
    if (GetControl()) GetControl()->Invalidate();
}

// Relies on the control being a `TQXWinControl`; `SetFramedControl` and `Assign` test for that
// before they make an object of this class.
TWinControl& TQXWinControlFrameProperties::BevelledControl() const { return Cast<TQXWinControl>(GetControl()); }

void TQXControlFrameProperties::Create(TControl* framedControl, TControl* repaintControl) {
    inherited::Create(false);
    // Has to come first: it makes the implementation to which the repaint control is then handed.
    SetFramedControl(framedControl);
    SetRepaintControl(repaintControl ? repaintControl : framedControl);
    Assert(impl_ != nullptr, "FrameImpl <> nil");
    AssignDefaultValues();
}

void TQXControlFrameProperties::SetFramedControl(TControl* control) {
    // Settings made so far are not carried over; the new implementation starts with the defaults
    // of this class.
    impl_.reset();
    // A control that offers the interface itself takes precedence. Otherwise a `TQXWinControl`
    // gets the implementation based on its bevels, and any other control, or none, the windowless
    // one.
    if (!control || !control->GetInterface(impl_)) {
        if (As<TQXWinControl>(control)) {
            impl_ = NewRef<TQXWinControlFrameProperties>(control);
        } else {
            impl_ = NewRef<TQXWindowlessControlFrameProperties>(control);
        }
    }
    AssignDefaultValues();
}

void TQXControlFrameProperties::SetRepaintControl(TControl* control) {
    // An implementation that does not offer `IQXGetSetControl` is left as it is.
    if (const auto holder = Query<IQXGetSetControl>(impl_)) holder->SetControl(control);
}

BevelledEdge TQXControlFrameProperties::Edge() const {
    // The values are matched by position, so their order must follow that of `BevelledEdge`.
    return {GetFrameKind(), GetInnerFrame(), GetOuterFrame(), GetFramedEdges(), GetAdditionalSpace(), GetFrameLook3D()};
}

// Measures the frame on a sample: if it takes 2 pixels on each side, 96 by 96 remain of 100 by
// 100, and the answer is 4 and 4. Both sides are thus counted together.
TPoint TQXControlFrameProperties::Extend() const {
    constexpr TRect kSample{0, 0, 100, 100};
    const TRect inside = AdjustClientRect(kSample);
    return {kSample.Width() - inside.Width(), kSample.Height() - inside.Height()};
}

void TQXControlFrameProperties::DrawFrame(HDC dc, const TRect& rect) const {
    if (dc) Edge().Draw(*dc, rect);
}

void TQXControlFrameProperties::AdjustClipRegion(HDC dc, const TRect& rect) const {
    if (dc) dc->IntersectClipRect(AdjustClientRect(rect));
}

// Needs `impl_` to be set, and is virtual, so `SetFramedControl` applies the defaults of the
// derived class.
void TQXControlFrameProperties::AssignDefaultValues() {
    SetFrameKind(bkTile);
    SetInnerFrame(bvNone);
    SetOuterFrame(bvLowered);
    SetFramedEdges(kAllBevelEdges);
    SetAdditionalSpace(0);
    SetFrameLook3D(true);
}

void TQXControlFrameProperties::Assign(TPersistent* source) {
    if (const auto* frame = As<TQXControlFrameProperties>(source)) return QXAssignFrameProperties(frame, this);
    // A windowed control can be the source itself. The temporary object reads its bevels and lives
    // until the end of the statement, when the copying is done.
    if (auto* control = As<TQXWinControl>(source))
        return QXAssignFrameProperties(NewRef<TQXWinControlFrameProperties>(control), this);
    inherited::Assign(source);
}

void TQXControlFrameProperties::Publish(Publisher<TQXControlFrameProperties> published) {
    using Self = TQXControlFrameProperties;
    published.Property("FrameKind", &Self::GetFrameKind, &Self::SetFrameKind).Default(bkTile);
    published.Property("InnerFrame", &Self::GetInnerFrame, &Self::SetInnerFrame).Default(bvNone);
    published.Property("OuterFrame", &Self::GetOuterFrame, &Self::SetOuterFrame).Default(bvLowered);
    published.Property("FramedEdges", &Self::GetFramedEdges, &Self::SetFramedEdges).Default(kAllBevelEdges);
    published.Property("AdditionalSpace", &Self::GetAdditionalSpace, &Self::SetAdditionalSpace).Default(0);
    published.Property("FrameLook3D", &Self::GetFrameLook3D, &Self::SetFrameLook3D).Default(true);
}

void TQXNoFrameProperties::AssignDefaultValues() {
    // The inherited method sets all six values, so it must run first, or it would undo the two
    // below. The same holds for the classes that follow.
    inherited::AssignDefaultValues();
    SetFrameKind(bkNone);
    SetOuterFrame(bvNone);
}

void TQXNoFrameProperties::Publish(Publisher<TQXNoFrameProperties> published) {
    // Changes only the default of a property that the base class already publishes.
    published.Inherited("FrameKind").Default(bkNone);
    published.Inherited("OuterFrame").Default(bvNone);
}

void TQX3DSunkenFrameProperties::AssignDefaultValues() {
    inherited::AssignDefaultValues();
    // The outer bevel is lowered by the inherited defaults, so both now are.
    SetInnerFrame(bvLowered);
}

void TQX3DSunkenFrameProperties::Publish(Publisher<TQX3DSunkenFrameProperties> published) {
    published.Inherited("InnerFrame").Default(bvLowered);
}

void TQXInnerRaisedFrameProperties::AssignDefaultValues() {
    inherited::AssignDefaultValues();
    // Turns the inherited look around: the inner bevel is the only one left, and it is raised.
    SetInnerFrame(bvRaised);
    SetOuterFrame(bvNone);
}

void TQXInnerRaisedFrameProperties::Publish(Publisher<TQXInnerRaisedFrameProperties> published) {
    published.Inherited("InnerFrame").Default(bvRaised);
    published.Inherited("OuterFrame").Default(bvNone);
}

void TQX3DRaisedFrameProperties::AssignDefaultValues() {
    inherited::AssignDefaultValues();
    // The inner bevel stays at the inherited `bvNone`, so only the outer one shows.
    SetOuterFrame(bvRaised);
}

void TQX3DRaisedFrameProperties::Publish(Publisher<TQX3DRaisedFrameProperties> published) {
    published.Inherited("OuterFrame").Default(bvRaised);
}

}  // namespace qx
