/*
 * Drives push buttons, graphic buttons and size grips on a real form with simulated mouse and
 * keyboard input, then reads back pixels, properties and logged events. The fixture supplies a
 * white form, a list with a red and a blue image, and a log that click handlers append to, so a
 * colour tells which image was drawn and the log tells which handler ran, in what order. Tests
 * place their controls, show the form and then send input; where the effect may come later, they
 * wait with WaitFor or Settle before checking. The last two tests need no fixture and cover the
 * shared strip of standard button images.
 */
#include <chrono>

#include "controls/buttons/graphic_button.h"
#include "controls/buttons/push_button.h"
#include "controls/buttons/size_grip.h"
#include "controls/buttons/standard_images.h"
#include "platform/gui/widgets/edits.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

using Clock = std::chrono::steady_clock;

/// Notes the release messages that buttons post to it.
class TReleaseListener : public TCustomControl {
    QX_CLASS(TReleaseListener, TCustomControl);

public:
    int releases = 0;

protected:
    void WndProc(TMessage& message) override {
        if (message.Msg == UM_BUTTONRELEASED) ++releases;
        // Counting does not consume the message; the inherited handler still gets it.
        inherited::WndProc(message);
    }
};

// The members are initialised before the constructor body uses them and destroyed in reverse
// order, so the images go before the form whose buttons may still refer to them.
class Buttons : public testing::Test {
protected:
    Buttons() {
        form->SetBounds(80, 80, 300, 200);
        form->SetColor(clWhite);
        images->SetWidth(16);
        images->SetHeight(16);
        auto red = New<TBitmap>();
        red->SetSize(16, 16);
        red->GetCanvas().FillRect({0, 0, 16, 16}, clRed);
        // Image 0 is red; the same bitmap, refilled, then gives the blue image 1.
        images->Add(*red);
        red->GetCanvas().FillRect({0, 0, 16, 16}, clBlue);
        images->Add(*red);
    }

    TNotifyEvent Note(std::string text) {
        // The handler captures the fixture by pointer and the text by value, so it may outlive the
        // string but not the fixture.
        return [this, text](TObject&) { log.push_back(text); };
    }

    TPopupMenu& Menu(std::initializer_list<const char*> captions) {
        // The menu and its items are released from their handles because the form they are created
        // with owns them. Choosing an item logs its caption.
        auto& menu = *New<TPopupMenu>(form.get()).release();
        for (const char* caption : captions) {
            auto& item = *New<TMenuItem>(form.get()).release();
            item.SetCaption(caption);
            item.OnClick = Note(caption);
            menu.GetItems().Add(item);
        }
        return menu;
    }

    /// The leftmost column of the control that holds red.
    static int FirstRedColumn(const TControl& control) {
        const auto shot = Grab(control);
        for (int x = 0; x < control.GetWidth(); ++x) {
            for (int y = 0; y < control.GetHeight(); ++y) {
                // Only pure red matches, so an image drawn in grey gives -1 just as a missing one
                // does.
                if (shot->GetCanvas().GetPixel(x, y) == clRed) return x;
            }
        }
        return -1;
    }

    // Tests the lowest byte of the colour alone: below 0x40 counts as dark, whatever the other
    // bytes hold.
    static int DarkPixels(const TControl& control) {
        const auto shot = Grab(control);
        int count = 0;
        for (int x = 0; x < control.GetWidth(); ++x) {
            for (int y = 0; y < control.GetHeight(); ++y) count += (shot->GetCanvas().GetPixel(x, y) & 0xFF) < 0x40;
        }
        return count;
    }

    Owned<TForm> form = New<TForm>(nullptr);
    Owned<TImageList> images = New<TImageList>(nullptr);
    Log log;
};

TEST_F(Buttons, APushButtonCentresItsImageAndCaption) {
    auto& plain = Put<TQXButton>(*form, TRect{10, 10, 85, 35});
    plain.SetImages(images.get());
    plain.SetImageIndex(0);
    auto& labelled = Put<TQXButton>(*form, TRect{10, 50, 85, 75});
    labelled.SetCaption("Go");
    labelled.SetImages(images.get());
    labelled.SetImageIndex(0);
    ShowForm(*form);
    Screenshot("push-buttons", form.get());

    // The button is 85 - 10 = 75 wide, so the image starts at column 29.
    EXPECT_EQ(FirstRedColumn(plain), (75 - 16) / 2);
    // Image and caption are centred as one block with 6 pixels between them. A caption 13 wide
    // would make the block 35 and put the image at column 20.
    const int width = 16 + 6 + labelled.GetCanvas().TextWidth("Go");
    EXPECT_EQ(FirstRedColumn(labelled), (75 - width) / 2);
    MoveMouse(plain);
    PressMouse();
    // A pressed button draws its content one pixel further right, here at column 30. The repaint
    // may come later, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return FirstRedColumn(plain) == (75 - 16) / 2 + 1; }));
    Screenshot("push-button-pressed", &plain);
    ReleaseMouse();

    plain.SetHooverImageIndex(5);  // Not in the list: the normal image stays.
    MoveMouse(plain);
    EXPECT_EQ(FirstRedColumn(plain), (75 - 16) / 2);

    labelled.SetEnabled(false);
    Screenshot("push-button-disabled", &labelled);
    EXPECT_EQ(FirstRedColumn(labelled), -1);  // The image is drawn grey.
}

TEST_F(Buttons, ButtonsTellTheirParentOfARelease) {
    auto& panel = Put<TReleaseListener>(*form, TRect{0, 0, 300, 120});
    auto& push = Put<TQXButton>(panel, TRect{10, 10, 85, 35});
    push.SetCaption("&Print");
    push.OnClick = Note("print");
    auto& graphic = Put<TQXGraphicButton>(panel, TRect{10, 50, 85, 75});
    graphic.SetCaption("Flat");
    ShowForm(*form);
    Click(push);
    ASSERT_TRUE(WaitFor([&] { return panel.releases >= 1; }));
    // One click may post more than one message, so the second check compares with this count and
    // not with a fixed number.
    const int afterPush = panel.releases;
    Click(graphic);
    ASSERT_TRUE(WaitFor([&] { return panel.releases > afterPush; }));
    // Alt+P is the accelerator from "&Print" and accounts for the second "print". The graphic
    // button has no handler and logs nothing.
    PressKey('P', {ssAlt});
    Settle();
    EXPECT_EQ(log, (Log{"print", "print"}));
}

TEST_F(Buttons, APushButtonsDropMenu) {
    auto& one = Put<TQXButton>(*form, TRect{10, 10, 100, 35});
    one.SetCaption("One");
    one.OnClick = Note("own click");
    one.SetDropMenu(&Menu({"only"}));
    auto& two = Put<TQXButton>(*form, TRect{10, 50, 100, 75});
    two.SetCaption("Two");
    two.SetDropMenu(&Menu({"first", "second"}));
    ShowForm(*form);
    Screenshot("push-button-drop-part", form.get());

    // A menu of one item runs that item straight away, without popping up, so nothing has to
    // answer it here.
    Click(one);
    EXPECT_EQ(log, (Log{"only"}));
    one.SetAutoDropMenuClick(false);
    // With the automatic menu click off, the main part of the button goes back to its own OnClick.
    Click(one, TPoint{20, 12});
    EXPECT_EQ(log, (Log{"only", "own click"}));
    {
        // Must exist before the click: the open menu keeps Click from returning until this
        // callback has chosen an item.
        const WhenBlocked choose([&] {
            EXPECT_EQ(MenuCaptions(), (std::vector<std::string>{"first", "second"}));
            ClickMenuItem("second");
        });
        // Seven pixels from the right edge, x = 83 of 90, is inside the drop part.
        Click(two, TPoint{two.GetWidth() - 7, 12});
    }
    Settle();
    EXPECT_EQ(log, (Log{"only", "own click", "second"}));
}

TEST_F(Buttons, AGripResizesTheWindowFromTheCorner) {
    form->SetClientWidth(300);
    form->SetClientHeight(200);
    auto& grip = Put<TQXSizeGrip>(*form);
    auto& dots = Put<TQXSizeGrip>(*form);
    dots.SetAppearance(sgaDots);
    ShowForm(*form);
    // The grip is 15 pixels square and sits in the corner of the client area: 300 - 15 = 285 and
    // 200 - 15 = 185.
    EXPECT_EQ(grip.GetBoundsRect(), (TRect{285, 185, 300, 200}));
    Screenshot("size-grip", &grip);
    // Both grips belong in the same corner, so this one is hidden while the other's pixels are
    // read.
    dots.Hide();
    // Lines across the corner, at 15 + k = x + y: k = 2 light, k = 3 and 4 dark, k = 5 the face colour.
    EXPECT_EQ(PixelAt(grip, 10, 7), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelAt(grip, 10, 8), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelAt(grip, 10, 9), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelAt(grip, 10, 10), ColorToRGB(clBtnFace));
    // 2 + 2 is less than 15, so this point lies outside the corner triangle and shows the white of
    // the form.
    EXPECT_EQ(PixelAt(grip, 2, 2), clWhite);
    dots.Show();
    const TSize before{form->GetWidth(), form->GetHeight()};
    // The last argument is the distance and not the target: the window grows by 20 and 10, and the
    // grip moves along to 320 - 15 = 305 and 210 - 15 = 195.
    Drag(grip, {7, 7}, {20, 10});
    ASSERT_TRUE(WaitFor([&] { return form->GetWidth() == before.cx + 20; }));
    EXPECT_EQ(form->GetHeight(), before.cy + 10);
    EXPECT_EQ(grip.GetBoundsRect(), (TRect{305, 195, 320, 210}));
    Screenshot("size-grip-after", form.get());
    for (TQXSizeGrip* shown : {&grip, &dots}) {
        // One grip at a time is visible, enlarged to 45 pixels for the picture.
        grip.SetVisible(shown == &grip);
        dots.SetVisible(shown == &dots);
        shown->SetBounds(0, 0, 45, 45);
        Screenshot(shown == &grip ? "size-grip-lines" : "size-grip-dots", shown);
    }
}

TEST_F(Buttons, AGraphicButtonLatchesAndShowsItsFrameUnderTheMouse) {
    auto& button = Put<TQXGraphicButton>(*form, TRect{10, 10, 85, 35});
    button.SetAutoSize(false);
    button.SetCaption("Latch");
    button.SetHooverFramed(true);
    button.SetColor(clBtnFace);
    auto& other = Put<TQXGraphicButton>(*form, TRect{10, 50, 85, 75});
    other.SetCaption("Other");
    ShowForm(*form);
    Screenshot("graphic-button", form.get());
    // A hover-framed button shows its plain face until the mouse is over it, while the other one
    // has its frame from the start.
    EXPECT_EQ(PixelAt(button, 0, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelAt(other, 0, 0), ColorToRGB(clBtnHighlight));
    MoveMouse(button);
    Settle();
    Screenshot("graphic-button-hot", &button);
    EXPECT_EQ(PixelAt(button, 0, 0), ColorToRGB(clBtnHighlight));
    // (74, 24) is the last pixel of a 75 by 25 button. A raised frame is light at the top left and
    // dark at the bottom right; the latched state below turns the top left dark.
    EXPECT_EQ(PixelAt(button, 74, 24), ColorToRGB(clBtnShadow));

    // The mouse leaves first, so that what is drawn next comes from the latched state and not from
    // hovering.
    MoveMouse(other);
    button.SetDown(true);
    Settle();
    Screenshot("graphic-button-down", &button);
    // At least 901 of the button's 1875 pixels must have the light background of the latched
    // state.
    EXPECT_GT(CountPixels(button, 0xF8F8F8), 60 * 15);
    EXPECT_EQ(PixelAt(button, 0, 0), ColorToRGB(clBtnShadow));
    EXPECT_GT(DarkPixels(button), 10);  // The caption, in the complement of the background: nearly black.
    button.SetEnabled(false);
    button.SetDown(false);
    Settle();
    Screenshot("graphic-button-disabled", &button);
}

TEST_F(Buttons, AGraphicButtonsDropPartPopsItsMenuUp) {
    auto& button = Put<TQXGraphicButton>(*form, TRect{10, 10, 110, 35});
    button.SetAutoSize(false);
    button.SetCaption("Tools");
    button.OnClick = Note("own click");
    button.SetDropMenu(&Menu({"first", "second"}));
    ShowForm(*form);
    Screenshot("graphic-button-drop-part", &button);
    {
        const WhenBlocked choose([&] {
            Screenshot("graphic-button-drop-part-pressed", form.get());
            EXPECT_EQ(MenuCaptions(), (std::vector<std::string>{"first", "second"}));
            ClickMenuItem("first");
        });
        Click(button, TPoint{button.GetWidth() - 7, 12});
    }
    Settle();
    // This click is outside the callback's scope because the main part opens no menu, even with
    // two items.
    Click(button, TPoint{20, 12});
    Settle();
    EXPECT_EQ(log, (Log{"first", "first"}));  // The main part runs the menu's default, its first item.
    button.SetAutoDropMenuClick(false);
    Click(button, TPoint{20, 12});
    EXPECT_EQ(log, (Log{"first", "first", "own click"}));
}

TEST_F(Buttons, AHeldGraphicButtonRepeats) {
    auto& button = Put<TQXGraphicButton>(*form, TRect{10, 10, 85, 35});
    button.SetCaption("Hold");
    button.SetInitialDelay(500);
    button.SetRepeatDelay(100);
    std::vector<Clock::time_point> clicks;
    button.OnClick = [&](TObject&) { clicks.push_back(Clock::now()); };
    ShowForm(*form);

    MoveMouse(button);
    const auto pressed = Clock::now();
    PressMouse();
    // Repeats are due at about 500, 600 and 700 ms. The checks below set lower limits alone,
    // slightly under the delays, so a slow machine does not fail them.
    ASSERT_TRUE(WaitFor([&] { return clicks.size() >= 3; }));
    Screenshot("graphic-button-held", &button);
    ReleaseMouse();
    Settle();
    // Three repeats plus the click that the release itself makes.
    ASSERT_GE(clicks.size(), 4U);
    EXPECT_GE(clicks[0] - pressed, std::chrono::milliseconds(480));
    EXPECT_GE(clicks[1] - clicks[0], std::chrono::milliseconds(90));
    EXPECT_GE(clicks[2] - clicks[1], std::chrono::milliseconds(90));

    clicks.clear();
    PressMouse();
    // Leaving the button while it is held stops the repeats, though 800 ms is well past the
    // initial delay, and a release outside does not click either.
    MoveMouse(*form, TPoint{200, 150});
    Idle(800);
    ReleaseMouse();
    Settle();
    EXPECT_TRUE(clicks.empty());

    // A latched button does not repeat.
    button.SetDown(true);
    MoveMouse(button);
    PressMouse();
    Idle(800);
    ReleaseMouse();
    Settle();
    EXPECT_EQ(clicks.size(), 1U);  // Only the release.
}

TEST_F(Buttons, TheHoverImageShowsWhileTheMouseIsOver) {
    auto& button = Put<TQXGraphicButton>(*form, TRect{10, 10, 85, 35});
    button.SetImages(images.get());
    button.SetImageIndex(0);
    button.SetHooverImageIndex(1);
    ShowForm(*form);
    // The image has 16 * 16 = 256 pixels, so more than 200 of one colour means it is drawn nearly
    // whole.
    EXPECT_GT(CountPixels(button, clRed), 200);
    EXPECT_EQ(CountPixels(button, clBlue), 0);
    MoveMouse(button);
    EXPECT_TRUE(WaitFor([&] { return CountPixels(button, clBlue) > 200; }));
    button.SetEnabled(false);
    // The mouse is still over the button, but a disabled one draws neither image in its own
    // colours.
    EXPECT_TRUE(WaitFor([&] { return CountPixels(button, clBlue) == 0 && CountPixels(button, clRed) == 0; }));
}

TEST_F(Buttons, AGraphicButtonFollowsItsAction) {
    auto& button = Put<TQXGraphicButton>(*form, TRect{10, 10, 85, 35});
    auto action = New<TAction>(form.get()).release();
    // No image list is set, and the index is taken over all the same. Later changes to the action
    // must reach the button without assigning the action again.
    action->SetImageIndex(3);
    button.SetAction(action);
    EXPECT_EQ(button.GetImageIndex(), 3);
    action->SetChecked(true);
    EXPECT_TRUE(button.GetDown());
    action->SetImageIndex(5);
    EXPECT_EQ(button.GetImageIndex(), 5);
    action->SetChecked(false);
    EXPECT_FALSE(button.GetDown());
}

TEST_F(Buttons, AFreedFocusControlIsForgotten) {
    auto& button = Put<TQXGraphicButton>(*form, TRect{10, 10, 85, 35});
    auto* edit = &Put<TEdit>(*form, TRect{10, 50, 110, 71});
    auto& keeper = Put<TEdit>(*form, TRect{10, 80, 110, 101});
    button.SetFocusControl(edit);
    ShowForm(*form);
    // Focus starts elsewhere, so that finding it in `edit` proves the click moved it.
    keeper.SetFocus();
    Click(button);
    EXPECT_TRUE(edit->Focused());
    // `edit` dangles from here on. The button must have dropped its own pointer, or the next click
    // would use freed memory.
    edit->Free();
    EXPECT_EQ(button.GetFocusControl(), nullptr);
    Click(button);
    EXPECT_TRUE(button.GetParent());
}

TEST_F(Buttons, FreedImagesAndMenusAreForgotten) {
    auto& push = Put<TQXButton>(*form, TRect{10, 10, 85, 35});
    auto& graphic = Put<TQXGraphicButton>(*form, TRect{10, 50, 85, 75});
    push.SetImages(images.get());
    graphic.SetImages(images.get());
    graphic.SetDropMenu(&Menu({"a", "b"}));
    ShowForm(*form);
    // Both are freed while the buttons are on screen. The clicks at the end have no expectation of
    // their own: they make the buttons work without the freed objects.
    images.reset();
    graphic.GetDropMenu()->Free();
    EXPECT_EQ(push.GetImages(), nullptr);
    EXPECT_EQ(graphic.GetImages(), nullptr);
    EXPECT_EQ(graphic.GetDropMenu(), nullptr);
    Click(push);
    Click(graphic);
}

TEST_F(Buttons, AGraphicButtonSizesItselfOnlyOnAWindow) {
    auto loose = New<TQXGraphicButton>(nullptr);
    loose->SetCaption("A caption much wider than the button");
    // Without a parent the button keeps its default 75 by 25, however long the caption.
    EXPECT_EQ(loose->GetWidth(), 75);
    EXPECT_EQ(loose->GetHeight(), 25);

    auto& placed = Put<TQXGraphicButton>(*form, TRect{10, 10, 85, 35});
    ShowForm(*form);
    placed.SetCaption("Wide caption here");
    placed.SetImages(images.get());
    placed.SetImageIndex(0);
    // A margin of 4 on both sides, the text, the image and the gap of 6: a text 100 wide gives 8 +
    // 100 + 16 + 6 = 130.
    EXPECT_EQ(placed.GetWidth(), 2 * 4 + placed.GetCanvas().TextWidth("Wide caption here") + 16 + 6);
    EXPECT_EQ(placed.GetHeight(), 25);
}

TEST(StandardImages, TheStripIsCutIntoCells) {
    TCustomImageList* images = QXStandardBtnImages();
    ASSERT_NE(images, nullptr);
    // Repeated calls return the same list, so a change made through one caller's pointer shows for
    // the others.
    EXPECT_EQ(images, QXStandardBtnImages());
    EXPECT_EQ(images->GetCount(), 14);
    EXPECT_EQ(images->GetWidth(), 16);
    auto wide = New<TImageList>(nullptr);
    QXLoadImageListFromRes(0, wide.get(), "QXSTDBTNIMAGESBMP", 32);
    // The same strip in cells twice as wide gives half as many: 14 * 16 = 7 * 32 = 224 pixels.
    EXPECT_EQ(wide->GetCount(), 7);
    EXPECT_EQ(wide->GetWidth(), 32);
}

TEST(StandardImages, EveryKindHasAPicture) {
    auto form = New<TForm>(nullptr);
    form->SetBounds(80, 80, 420, 80);
    int x = 4;
    for (int kind = 0; kind <= Ord(bnSearch); ++kind, x += 30) {
        auto& button = Put<TQXGraphicButton>(*form, TRect{x, 10, x + 26, 36});
        button.SetShowCaption(false);
        QXAssignGraphicBtnStdImg(&button, static_cast<TQXStandardBtnKind>(kind));
        // The image index is the ordinal of the kind, so the enumeration and the pictures in the
        // strip must keep the same order.
        EXPECT_EQ(button.GetImageIndex(), kind);
    }
    ShowForm(*form);
    Screenshot("standard-images", form.get());
}

}  // namespace
}  // namespace qx::test
