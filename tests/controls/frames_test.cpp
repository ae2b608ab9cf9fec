/*
 * Checks how frames take room from a control's client area and how they are painted, and then the
 * helpers that walk control trees, compute rectangles, store window positions, draw and handle
 * menus. The frame tests mostly use loose frame objects without a control, while the control tests
 * show a form and compare single pixels. Small control classes declared here stand in for real
 * controls: one without a frame, one with a window, one that logs messages. The rectangle helpers
 * are checked against exact numbers, so rounding and clamping are part of what is tested.
 */
#include "controls/base/control_bases.h"
#include "controls/base/text_properties.h"
#include "controls/buttons/graphic_button.h"
#include "controls/helpers/control_trees.h"
#include "controls/helpers/drawing.h"
#include "controls/helpers/menus.h"
#include "controls/helpers/window_rects.h"
#include "foundation/errors/exceptions.h"
#include "foundation/storage/persistent_data.h"
#include "platform/gui/controls/menu.h"
#include "platform/rtl/forms/form_file.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

class TProbe : public TQXWindowlessControl {
    QX_CLASS(TProbe, TQXWindowlessControl);
};

class TUnframed : public TQXWindowlessControl {
    QX_CLASS(TUnframed, TQXWindowlessControl);

protected:
    // A null class means that the control creates no frame, and also takes none that is assigned
    // to it.
    TQXControlFrameClass FrameClass() const override { return nullptr; }
};

class TFramed : public TQXFramedWinControl {
    QX_CLASS(TFramed, TQXFramedWinControl);
};

template <class Preset>
Owned<TQXControlFrameProperties> Loose() {
    // Neither argument names a control, so the frame can be tested on its own and belongs to the
    // caller.
    return New<Preset>(nullptr, nullptr);
}

TEST(Frames, PresetsGiveTheirWidthAndThickness) {
    // An edge is one pixel for each bevel that is not bvNone, and the extension counts both sides:
    // two bevels give 2 and {4, 4}. The frames are owned by the table, so the loop below binds
    // them by reference.
    const struct {
        Owned<TQXControlFrameProperties> frame;
        int edgeWidth;
        TPoint extend;
        TBevelCut inner, outer;
    } cases[] = {
        {Loose<TQXControlFrameProperties>(), 1, {2, 2}, bvNone, bvLowered},
        {Loose<TQX3DSunkenFrameProperties>(), 2, {4, 4}, bvLowered, bvLowered},
        {Loose<TQXInnerRaisedFrameProperties>(), 1, {2, 2}, bvRaised, bvNone},
        {Loose<TQX3DRaisedFrameProperties>(), 2, {4, 4}, bvRaised, bvRaised},
        {Loose<TQXNoFrameProperties>(), 0, {0, 0}, bvNone, bvNone},
    };
    for (const auto& [frame, edgeWidth, extend, inner, outer] : cases) {
        SCOPED_TRACE(frame->ClassName());
        EXPECT_EQ(frame->EdgeWidth(), edgeWidth);
        EXPECT_EQ(frame->Extend(), extend);
        EXPECT_EQ(frame->GetInnerFrame(), inner);
        EXPECT_EQ(frame->GetOuterFrame(), outer);
    }
}

TEST(Frames, TheClientRectangleLeavesRoomForSpaceAndEdges) {
    const TRect square{0, 0, 100, 100};
    auto frame = Loose<TQXControlFrameProperties>();
    frame->SetAdditionalSpace(3);
    // Space and edge add up on each side: 3 + 1 = 4.
    EXPECT_EQ(frame->AdjustClientRect(square), (TRect{4, 4, 96, 96}));
    // Right and bottom lose their edge and keep the space, 100 - 3 = 97. The total per direction
    // is then 3 + 3 + 1 = 7.
    frame->SetFramedEdges({beLeft, beTop});
    EXPECT_EQ(frame->AdjustClientRect(square), (TRect{4, 4, 97, 97}));
    EXPECT_EQ(frame->Extend(), (TPoint{7, 7}));
    // Without a frame kind the edges take no room, but the space of 3 remains.
    frame->SetFrameKind(bkNone);
    EXPECT_EQ(frame->AdjustClientRect(square), (TRect{3, 3, 97, 97}));
}

TEST(Frames, AWindowlessFrameReportsOnlyChanges) {
    auto frame = Loose<TQXControlFrameProperties>();
    auto* impl = As<TQXControlFrameImpl>(frame->GetFrameImpl());
    ASSERT_NE(impl, nullptr);
    int changes = 0;
    impl->OnChange = [&](TObject&) { ++changes; };
    // Both values are already the defaults, so no event may fire; the control would otherwise
    // repaint for nothing.
    frame->SetOuterFrame(bvLowered);
    frame->SetFrameLook3D(true);
    EXPECT_EQ(changes, 0);
    frame->SetOuterFrame(bvRaised);
    EXPECT_EQ(changes, 1);
}

TEST(Frames, AWindowedControlKeepsItsFrameInItsBevels) {
    auto control = New<TFramed>(nullptr);
    EXPECT_EQ(control->GetBevelKind(), bkTile);
    EXPECT_EQ(control->GetBevelInner(), bvLowered);
    EXPECT_EQ(control->GetBevelOuter(), bvLowered);
    // The frame has no copy of its own here: the change shows up at once in the control's bevel.
    control->GetFrame()->SetInnerFrame(bvRaised);
    EXPECT_EQ(control->GetBevelInner(), bvRaised);
    control->SetBorderWidth(2);
    auto copy = Loose<TQXControlFrameProperties>();
    // A frame can be assigned from a control. It reads the bevels and takes the border width as
    // its additional space.
    copy->Assign(control.get());
    EXPECT_EQ(copy->GetInnerFrame(), bvRaised);
    EXPECT_EQ(copy->GetAdditionalSpace(), 2);
}

TEST(ControlBases, AWindowlessControlPaintsInsideAOnePixelSunkenEdge) {
    auto form = New<TForm>(nullptr);
    form->SetBounds(80, 80, 240, 160);
    form->SetColor(clWhite);
    auto& probe = Put<TProbe>(*form, TRect{20, 20, 120, 70});
    probe.SetColor(clYellow);
    auto& bare = Put<TProbe>(*form, TRect{20, 80, 120, 130});
    bare.SetColor(clYellow);
    bare.SetAutoFrame(false);
    ShowForm(*form);
    Screenshot("windowless-control", form.get());

    EXPECT_EQ(probe.GetClientRect(), (TRect{1, 1, 99, 49}));
    // The control measures 100 by 50, and one pixel on each side leaves 98 by 48. An exact count
    // also shows that the fill does not spill onto the edge.
    EXPECT_EQ(CountPixels(probe, clYellow), 98 * 48);
    // Shadow at the top left and highlight at the bottom right make the edge look sunken. System
    // colours are converted to RGB first, since pixels hold plain colour values.
    EXPECT_EQ(PixelAt(probe, 0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelAt(probe, 50, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelAt(probe, 99, 49), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelAt(probe, 0, 25), ColorToRGB(clBtnShadow));
    EXPECT_EQ(bare.GetClientRect(), (TRect{0, 0, 100, 50}));
    EXPECT_EQ(CountPixels(bare, clYellow), 100 * 50);
}

TEST(ControlBases, WithoutAFrameClassThereIsNoFrame) {
    auto form = New<TForm>(nullptr);
    form->SetBounds(80, 80, 200, 120);
    auto& unframed = Put<TUnframed>(*form, TRect{10, 10, 110, 60});
    unframed.SetColor(clYellow);
    EXPECT_EQ(unframed.GetFrame(), nullptr);
    // The assigned frame is a temporary and is gone after this statement. The control must not
    // hold on to it, and its client area stays the full 100 by 50.
    unframed.SetFrame(Loose<TQX3DRaisedFrameProperties>().get());
    ShowForm(*form);
    EXPECT_EQ(unframed.GetClientRect(), (TRect{0, 0, 100, 50}));
    EXPECT_EQ(CountPixels(unframed, clYellow), 100 * 50);
}

TEST(ControlBases, DroppedFilesReachTheEventOnceTheWindowExists) {
    auto form = New<TForm>(nullptr);
    form->SetBounds(80, 80, 240, 160);
    auto& target = Put<TFramed>(*form, TRect{10, 10, 110, 60});
    auto& designed = Put<TFramed>(*form, TRect{120, 10, 220, 60});
    designed.SetDesigning(true);
    // Set before ShowForm, when no window exists yet: the wish has to be remembered and applied
    // once the window is created.
    target.SetAcceptDroppedFiles(true);
    designed.SetAcceptDroppedFiles(true);
    Log dropped;
    // The names are copied out, because the list is lent to the handler by reference.
    target.OnFilesDropped = [&](TObject&, const TStrings& names, bool&) { dropped = names.GetLines(); };
    ShowForm(*form);
    EXPECT_TRUE(DropFiles(target, {"/tmp/a.txt", "/tmp/b.txt", "/tmp/c.txt"}));
    ASSERT_TRUE(WaitFor([&] { return !dropped.empty(); }));
    EXPECT_EQ(dropped, (Log{"/tmp/a.txt", "/tmp/b.txt", "/tmp/c.txt"}));
    // A control in design mode refuses files although it was told to accept them.
    EXPECT_FALSE(DropFiles(designed, {"/tmp/a.txt"}));
}

TEST(ControlBases, TheHelpContextComesFromTheActionUnlessSet) {
    // "Own" gets its help context before its action, so assigning the action must not overwrite
    // the 5 with 7. "Taken" sets none and shows the action's value, which is not stored, because
    // it would then no longer follow the action.
    const auto form = CreateForm(R"(
object Holder: TForm
  object Actions: TActionList
    object Print: TAction HelpContext = 7 end
  end
  object Own: TQXGraphicButton HelpContext = 5 Action = Print end
  object Taken: TQXGraphicButton Action = Print end
end)");
    auto& own = Cast<TQXGraphicButton>(form->FindComponent("Own"));
    auto& taken = Cast<TQXGraphicButton>(form->FindComponent("Taken"));
    EXPECT_EQ(own.GetHelpContext(), 5);
    EXPECT_TRUE(own.IsHelpContextStored());
    EXPECT_EQ(taken.GetHelpContext(), 7);
    EXPECT_FALSE(taken.IsHelpContextStored());
}

TEST(ControlBases, FontsKeepTheirDefaultsAndStoreOnlyAnotherName) {
    auto font = New<TQXFont>(TNotifyEvent{});
    EXPECT_EQ(font->GetHeight(), -11);
    EXPECT_EQ(font->GetName(), "MS Sans Serif");
    EXPECT_FALSE(font->IsFontNameStored());
    // Font names are compared without regard to case, so another spelling of the default still
    // counts as the default.
    font->SetName("ms sans SERIF");
    EXPECT_FALSE(font->IsFontNameStored());
    font->SetName("Arial");
    EXPECT_TRUE(font->IsFontNameStored());
}

TEST(ControlBases, LayoutsReportChangesAndCopyEachOther) {
    auto layout = New<TQXTextLayoutProperties>(nullptr);
    int changes = 0;
    layout->OnChange = [&](TObject&) { ++changes; };
    EXPECT_EQ(layout->GetVerticalAlignment(), vaCenter);
    EXPECT_EQ(layout->GetTextDrawAttributes(), (TQXTextDrawAttributes{drWrapWords, drWordElipsis}));
    // Setting the current value is not a change. The two real changes below bring the count to 2.
    layout->SetVerticalAlignment(vaCenter);
    EXPECT_EQ(changes, 0);
    layout->SetHorizontalAlignment(haRight);
    layout->SetTextDrawAttributes({drExpandTabs});
    EXPECT_EQ(changes, 2);
    auto copy = New<TQXTextLayoutProperties>(nullptr);
    copy->Assign(layout.get());
    EXPECT_EQ(copy->GetHorizontalAlignment(), haRight);
    EXPECT_EQ(copy->GetTextDrawAttributes(), TQXTextDrawAttributes{drExpandTabs});
}

/// Notes the numbered messages that reach it.
class TListener : public TQXFramedWinControl {
    QX_CLASS(TListener, TQXFramedWinControl);

public:
    // One log for all instances, so it shows the order in which different controls are reached. A
    // test has to clear it before use.
    static inline Log heard;

protected:
    void WndProc(TMessage& message) override {
        // Noted before the inherited handling, so the order is that of arrival. Messages below
        // WM_USER, such as painting, stay out of the log.
        if (message.Msg >= WM_USER) heard.push_back(GetName() + " " + std::to_string(message.WParam));
        inherited::WndProc(message);
    }
};

TEST(ControlHelpers, WalkTheControlTree) {
    auto form = New<TForm>(nullptr);
    form->SetBounds(80, 80, 240, 160);
    auto& outer = Put<TListener>(*form, TRect{0, 0, 200, 100});
    outer.SetName("outer");
    auto& inner = Put<TListener>(outer, TRect{10, 10, 100, 60});
    inner.SetName("inner");
    auto& leaf = Put<TProbe>(inner, TRect{5, 5, 20, 20});
    ShowForm(*form);

    EXPECT_TRUE(QXControlIsShowing(&inner));
    // The nearest match wins: `outer` is a TListener too, but `inner` is closer. The search starts
    // above the given control, and an ancestor of another class gives null.
    EXPECT_EQ(QXFindParentControl(&leaf, TListener::StaticClass()), &inner);
    EXPECT_EQ(QXFindParentControl(&inner, TForm::StaticClass()), form.get());
    EXPECT_EQ(QXFindParentControl(&leaf, TFramed::StaticClass()), nullptr);
    Log visited;
    // With true the walk goes down the whole tree, parents before the probe inside them; with
    // false it stops at the form's direct children.
    QXIterateControls(
        form.get(), [&](TControl* control) { visited.push_back(control->ClassName()); }, true);
    EXPECT_EQ(visited, (Log{"TListener", "TListener", "TProbe"}));
    visited.clear();
    QXIterateControls(
        form.get(), [&](TControl* control) { visited.push_back(control->ClassName()); }, false);
    EXPECT_EQ(visited, (Log{"TListener"}));

    // Showing the form may have logged messages already.
    TListener::heard.clear();
    QXNotifyAllControls(form.get(), WM_USER + 1, 42, 0);
    // Children are told before their parents. The probe gets no line, since only a TListener
    // writes to the log.
    EXPECT_EQ(TListener::heard, (Log{"inner 42", "outer 42"}));

    outer.Hide();
    // A control counts as visible only if its parents are, so hiding `outer` is enough although
    // `inner` itself was not touched.
    EXPECT_FALSE(QXControlIsVisible(&inner));
    EXPECT_FALSE(QXControlIsShowing(&inner));
    EXPECT_FALSE(QXControlIsVisible(nullptr));
    QXDisableControl(&leaf);
    EXPECT_FALSE(leaf.GetEnabled());
    // The table is indexed by the wanted state, so a bool picks the procedure.
    CEnableCtrlsProc[true](&leaf);
    EXPECT_TRUE(leaf.GetEnabled());
}

TEST(ControlHelpers, CalcDrawRect) {
    // Without options the image keeps its size and starts at 0, 0, not at the corner of the
    // control. The far edges are one less than the size, 32 - 1 and 16 - 1.
    EXPECT_EQ(QXCalcDrawRect({}, 32, 16, {5, 5, 50, 50}), (TRect{0, 0, 31, 15}));
    // The ratio of 2 to 1 holds: a width of 100 allows a height of 50. Centring then splits the
    // remaining 50 into 25 above and 25 below.
    EXPECT_EQ(QXCalcDrawRect({laAdjustToControlSize, laKeepXYRatio}, 200, 100, {0, 0, 100, 100}),
              (TRect{0, 0, 100, 50}));
    EXPECT_EQ(QXCalcDrawRect({laAdjustToControlSize, laKeepXYRatio, laCentered}, 200, 100, {0, 0, 100, 100}),
              (TRect{0, 25, 100, 75}));
    EXPECT_EQ(QXCalcDrawRect({laAdjustToControlSize}, 200, 100, {10, 10, 60, 40}), (TRect{0, 0, 50, 30}));
    // A width of 0 has no ratio to keep, so the whole control area of 60 by 40 is used.
    EXPECT_EQ(QXCalcDrawRect({laAdjustToControlSize, laKeepXYRatio}, 0, 100, {0, 0, 60, 40}), (TRect{0, 0, 60, 40}));
}

TEST(ControlHelpers, DistributePositions) {
    // Three items of 75 with gaps of 6 take 237 of 300. Half of the remaining 63, rounded down, is
    // 31, and each next item is 75 + 6 = 81 further.
    const int centred[] = {31, 112, 193};
    // A gap of 0 asks for even spreading: the free 75 is shared by four gaps, 18 each after
    // rounding down, so the items are 75 + 18 = 93 apart.
    const int spread[] = {18, 111, 204};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QXDistributePositions(300, 75, 3, i, 6), centred[i]);
        EXPECT_EQ(QXDistributePositions(300, 75, 3, i, 0), spread[i]);
    }
    EXPECT_EQ(QXDistributePositions(100, 75, 3, 1, 0), 75);  // No room: no gaps.
}

TEST(ControlHelpers, RectanglesStayOnTheScreen) {
    // sfLeft moves the rectangle and keeps its width. At the right edge of the screen, 1280 in
    // these numbers, sfLeft with sfWidth still moves it, while sfWidth alone cuts it off.
    EXPECT_EQ(QXAdjustRectToScreen({-10, 20, 90, 120}, {sfLeft}), (TRect{0, 20, 100, 120}));
    EXPECT_EQ(QXAdjustRectToScreen({1200, 20, 1300, 120}, {sfLeft, sfWidth}), (TRect{1180, 20, 1280, 120}));
    EXPECT_EQ(QXAdjustRectToScreen({1200, 20, 1300, 120}, {sfWidth}), (TRect{1200, 20, 1280, 120}));
    // A popup normally opens below its anchor. Here it would end at 1020 + 80 = 1100, off the
    // screen, so it goes above and ends at the anchor's top, 1000.
    EXPECT_EQ(QXCalcPopupPos({100, 1000, 200, 1020}, {50, 80}, {}), (TRect{100, 920, 150, 1000}));
    EXPECT_EQ(QXCalcPopupPos({100, 100, 200, 120}, {50, 80}, {}), (TRect{100, 120, 150, 200}));
}

TEST(ControlHelpers, AWindowRectSetsOnlyWhatItKnows) {
    constexpr int kNotSet = INT32_MIN;
    auto form = New<TForm>(nullptr);
    form->SetBounds(10, 20, 300, 200);
    // The right edge of 500 is ignored, because without a left edge there is no width to derive.
    // The top moves to 40 and the height stays 200.
    QXAssignWindowRect({kNotSet, 40, 500, kNotSet}, form.get());
    EXPECT_EQ(form->GetBoundsRect(), (TRect{10, 40, 310, 240}));
    // Left and right are both known now, giving a width of 100. The bottom of 250 has no top to go
    // with it, so top and height stay.
    QXAssignWindowRect({30, kNotSet, 130, 250}, form.get());
    EXPECT_EQ(form->GetBoundsRect(), (TRect{30, 40, 130, 240}));
    // A missing form is accepted and nothing happens.
    QXAssignWindowRect({5, 6, 105, 56}, nullptr);
}

TEST(ControlHelpers, WindowRectsAreStoredAndLoadedOnTheScreen) {
    TempFolder folder;
    auto data = New<TQXPersistentData>(nullptr);
    data->SetStorageType(stIniFile);
    data->SetFileName(folder / "settings.ini");
    const auto values = Query<IQXValueStorage>(data.get());
    auto form = New<TForm>(nullptr);
    form->SetBounds(10, 20, 300, 200);

    // With nothing stored, the form keeps its bounds and gets the position passed as the fallback.
    EXPECT_EQ(QXLoadWindowRect(form.get(), values, "Missing", poScreenCenter), (TRect{10, 20, 310, 220}));
    EXPECT_EQ(form->GetPosition(), poScreenCenter);
    QXStoreWindowRect(values, "Dialog", {-50, 40, 250, 240});
    // The stored left edge of -50 is moved to 0 with the width of 300 kept. The position becomes
    // poDesigned, so that the form opens at the loaded bounds instead of being placed anew.
    EXPECT_EQ(QXLoadWindowRect(form.get(), values, "Dialog", poScreenCenter), (TRect{0, 40, 300, 240}));
    EXPECT_EQ(form->GetPosition(), poDesigned);
    // Without a storage the call behaves as if nothing were stored.
    EXPECT_EQ(QXLoadWindowRect(form.get(), nullptr, "Dialog", poDefault), (TRect{0, 40, 300, 240}));
    EXPECT_EQ(form->GetPosition(), poDefault);
    // Without a form the stored rectangle comes back as it is, not moved onto the screen.
    EXPECT_EQ(QXLoadWindowRect(nullptr, values, "Dialog", poDefault), (TRect{-50, 40, 250, 240}));
}

TEST(ControlHelpers, ShadeIsADotOnEveryEvenPoint) {
    const TBitmap& shade = QXShadeBitmap();
    // The bitmap is shared and handed out by reference, so callers must not change it.
    EXPECT_EQ(&shade, &QXShadeBitmap());
    EXPECT_EQ(shade.GetWidth(), 20);
    EXPECT_EQ(shade.GetHeight(), 20);

    auto target = New<TBitmap>();
    target->SetSize(60, 40);
    TCanvas& canvas = target->GetCanvas();
    canvas.FillRect({0, 0, 60, 40}, clWhite);
    QXShadeRect(&canvas, {0, 0, 45, 25});
    EXPECT_EQ(canvas.GetPixel(0, 0), clBlack);
    EXPECT_EQ(canvas.GetPixel(18, 18), clBlack);
    EXPECT_EQ(canvas.GetPixel(1, 0), clWhite);  // The olive ground is not drawn.
    // Both coordinates must be even. A chequerboard, which looks at their sum, would have a dot
    // here.
    EXPECT_EQ(canvas.GetPixel(3, 3), clWhite);
    EXPECT_EQ(canvas.GetPixel(20, 20), clBlack);  // The next tile.
    EXPECT_EQ(canvas.GetPixel(44, 24), clBlack);
    // 46 and 26 are the first even positions past the edges at 45 and 25, so these points are
    // white because of the clipping and not because of the pattern.
    EXPECT_EQ(canvas.GetPixel(46, 24), clWhite);  // Outside the rectangle.
    EXPECT_EQ(canvas.GetPixel(44, 26), clWhite);
}

TEST(ControlHelpers, TheDropArrowShowsItsState) {
    const struct {
        bool enabled, hot;
        TColor color;
    } cases[] = {
        {true, false, clHighlight}, {true, true, clBlue}, {false, false, clBtnShadow}, {false, true, clBtnShadow}};
    // The hot colour counts only while the arrow is enabled; disabled arrows look the same either
    // way.
    for (const auto& [enabled, hot, color] : cases) {
        auto target = New<TBitmap>();
        target->SetSize(20, 20);
        target->GetCanvas().FillRect({0, 0, 20, 20}, clWhite);
        QXDrawDropArrow(&target->GetCanvas(), enabled, hot, {4, 4, 11, 8});
        EXPECT_EQ(target->GetCanvas().GetPixel(7, 5), ColorToRGB(color)) << enabled << hot;
        // This point lies below the rectangle, which ends at 8, and must stay untouched.
        EXPECT_EQ(target->GetCanvas().GetPixel(7, 10), clWhite);
    }
    QXDrawDropArrow(nullptr, true, true, {0, 0, 7, 4});
}

TEST(ControlHelpers, StandardIconsAreLoaded) {
    for (const TStandardIcon icon : {siWinLogo, siApplication, siInformation, siQuestion, siWarning, siError}) {
        auto picture = New<TPicture>();
        QXAssignStandardIcon(*picture, icon);
        EXPECT_GT(picture->GetWidth(), 0) << Ord(icon);
    }
    auto picture = New<TPicture>();
    // The cast makes a value outside the enumeration, which must raise an error instead of leaving
    // an empty picture unnoticed.
    EXPECT_EQ(ThrownMessage<EQXException>([&] { QXAssignStandardIcon(*picture, static_cast<TStandardIcon>(9)); }),
              "Unknown Icon Type");

    auto bitmap = New<TBitmap>();
    bitmap->SetSize(16, 16);
    bitmap->GetCanvas().FillRect({0, 0, 16, 16}, clLime);
    QXAssignImageOfOleServer("{7E5D0A69-3C2B-4F9E-8A17-5B6C4D3E2F10}"_guid, bitmap.get());
    // No image is found for this class id, and the bitmap keeps its lime fill instead of being
    // cleared.
    EXPECT_EQ(bitmap->GetCanvas().GetPixel(8, 8), clLime);
    QXAssignImageOfOleServer(GUID_NULL, nullptr);
}

TEST(ControlHelpers, TextFlagsAndColours) {
    // The base flags are present even without attributes, and each attribute adds its own flag to
    // them.
    EXPECT_EQ(QXTextDrawFlagsFromAttributes({}), 0xA00U);
    EXPECT_EQ(QXTextDrawFlagsFromAttributes({drWrapWords, drWordElipsis, drExpandTabs}),
              0xA00U | DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_EXPANDTABS);
    // Each channel is taken from 0xFF: 0xFF - 0xF8 = 0x07.
    EXPECT_EQ(QXInverseRGB(0xF8F8F8), 0x070707);
}

TEST(ControlHelpers, MenusAreSearchedWithoutAccelerators) {
    auto menu = New<TPopupMenu>(nullptr);
    Log clicks;
    QXAddMenuItem(
        menu.get(), "&Open", [&](TObject&) { clicks.push_back("open"); }, 1, true, false);
    QXAddMenuItem(
        menu.get(), "Close", [&](TObject&) { clicks.push_back("close"); }, 2, true, true);
    // An item without a caption is not added, so the count stays 2.
    QXAddMenuItem(menu.get(), "", {}, 3, true, false);
    EXPECT_EQ(menu->GetItems().GetCount(), 2);
    // The search drops the accelerator marks on both sides, so "Cl&ose" finds "Close". Case does
    // not matter either, as "open" shows.
    EXPECT_EQ(QXSearchMenuItemByName(&menu->GetItems(), "Cl&ose"), &menu->GetItems().GetItem(1));
    EXPECT_EQ(QXFindMenuItemByCaption(menu.get(), "open"), &menu->GetItems().GetItem(0));
    EXPECT_EQ(QXSearchMenuItemByName(&menu->GetItems(), "Save"), nullptr);
    // The first call clicks the default item, "Close". Once no item is the default, the first one,
    // "Open", is clicked instead.
    QXDoDefaultClick(&menu->GetItems());
    menu->GetItems().GetItem(1).SetDefault(false);
    QXDoDefaultClick(&menu->GetItems());
    EXPECT_EQ(clicks, (Log{"close", "open"}));

    auto& parent = menu->GetItems();
    const Word command = QXAddWindowMenuEntry(&parent, "Window 1", {}, false);
    // A caption that is already there gives back the command of its entry, which is how several
    // windows can share one.
    EXPECT_EQ(QXAddWindowMenuEntry(&parent, "Window 1", {}, true), command);
    // The entry is found by its command, not its caption, so it can be renamed and still be
    // reached.
    QXChangeWindowMenuEntry(&parent, command, true, "Renamed");
    EXPECT_TRUE(QXSearchMenuItemByCommand(&parent, command)->GetChecked());
    EXPECT_EQ(QXSearchMenuItemByCommand(&parent, command)->GetCaption(), "Renamed");
}

}  // namespace
}  // namespace qx::test
