/*
 * Drives forms and controls with simulated mouse, keyboard and file drops, and compares the
 * outcome with expected bounds, texts and logs. The fixture supplies the form and a log; handlers
 * made by Note append to it, so the order of events is checked along with their number. A test
 * builds its controls, shows the form, acts and compares. Calls that block, such as ShowModal,
 * MessageBox or a popup menu, need a WhenBlocked object made beforehand, whose function acts while
 * the call waits.
 */
#include "platform/gui/controls/application.h"
#include "platform/gui/controls/menu.h"
#include "platform/gui/desktop/message_box.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/gui/widgets/containers.h"
#include "platform/gui/widgets/edits.h"
#include "platform/rtl/text/format.h"
#include "platform/system/message_loop.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

/// Paints itself, scrolls, and tells what reaches it.
class TProbe : public TCustomControl {
    QX_CLASS(TProbe, TCustomControl);

public:
    Log log;
    // Read by CreateParams, so it must be set before the window is created.
    bool popup = false;
    std::function<void()> paint = [] {};

protected:
    void CreateParams(TCreateParams& params) const override { params.Popup = params.Border = popup; }
    void Paint() override { paint(); }
    void FilesDropped(const std::vector<std::string>& fileNames) override { log = fileNames; }
    void Scroll(TScrollBarKind bar, TScrollCode code, int position) override {
        log.emplace_back(EnumName(code));
        TScrollInfo info = GetScrollInfo(bar);
        // Other codes write the old position back, so the thumb moves on scPosition alone.
        if (code == scPosition) info.Pos = position;
        SetScrollInfo(bar, info);
    }
};

class Controls : public testing::Test {
protected:
    Controls() { form->SetBounds(100, 100, 300, 200); }

    TNotifyEvent Note(std::string text) {
        // Copies the text but refers to the fixture, which must outlive the handler.
        return [this, text](TObject&) { log.push_back(text); };
    }

    TMenuItem& AddItem(TMenuItem& parent, const std::string& caption) {
        auto& item = *New<TMenuItem>(form.get()).release();
        item.SetCaption(caption);
        item.OnClick = Note(caption);
        parent.Add(item);
        return item;
    }

    // Declared before the form and so destroyed after it, which lets handlers write here while the
    // form is torn down.
    Log log;
    Owned<TForm> form = New<TForm>(nullptr);
};

TEST_F(Controls, AlignsAndAnchorsChildrenWithinTheConstraints) {
    auto& bar = Put<TPanel>(*form);
    bar.SetAlign(alBottom);
    auto& rest = Put<TProbe>(*form);
    rest.SetAlign(alClient);
    std::vector<TBevel*> tools;
    for (int i = 0; i < 3; ++i) (tools.emplace_back(&Put<TBevel>(bar)))->SetAlign(alLeft);
    auto& corner = Put<TButton>(rest, TRect{220, 130, 290, 150});
    corner.SetAnchors({akRight, akBottom});
    auto& wide = Put<TEdit>(rest, TRect{10, 10, 290, 31});
    wide.SetAnchors({akLeft, akTop, akRight});
    form->GetConstraints().SetMaxHeight(250);
    ShowForm(*form);

    // Asks first for a size too small to hold the margins, from which the anchors must recover.
    form->SetBounds(100, 100, 10, 10);
    form->SetBounds(100, 100, 400, 300);
    // The height of 300 is held to 250, and the panel takes the lowest 41, which leaves 209. The
    // button keeps its distances of 10 and 9 from the right and bottom of the earlier 300 by 159
    // area: 400 - 10 is 390 and 209 - 9 is 200.
    EXPECT_EQ(bar.GetBoundsRect(), (TRect{0, 209, 400, 250}));
    EXPECT_EQ(rest.GetBoundsRect(), (TRect{0, 0, 400, 209}));
    EXPECT_EQ(corner.GetBoundsRect(), (TRect{320, 180, 390, 200}));
    EXPECT_EQ(wide.GetBoundsRect(), (TRect{10, 10, 390, 31}));
    EXPECT_EQ(tools[1]->GetLeft(), 50);
    EXPECT_EQ(tools[2]->GetLeft(), 100);
    bar.Hide();
    EXPECT_EQ(rest.GetHeight(), 250);
    Settle();
    EXPECT_EQ(form->GetBoundsRect(), (TRect{100, 100, 500, 350}));
    // The form contains this control, so the call would close a circle of parents.
    EXPECT_THROW(form->SetParent(&rest), EInvalidOperation);
}

TEST_F(Controls, AClientSizeIsSetAroundTheFrameEvenOfAControlSmallerThanIt) {
    auto& probe = *New<TProbe>(form.get()).release();
    probe.SetParent(form.get());
    probe.SetBounds(0, 0, 1, 1);
    probe.SetBorderWidth(2);
    EXPECT_EQ(probe.GetClientRect(), (TRect{0, 0, 0, 0}));
    // The border adds 2 on either side, so 113 becomes 117. Taking the frame as bounds minus
    // client area would give 114, because the client area of a control 1 high stops at 0.
    probe.SetClientHeight(113);
    probe.SetClientWidth(50);
    EXPECT_EQ(probe.GetBoundsRect(), (TRect{0, 0, 54, 117}));
    EXPECT_EQ(probe.GetClientRect(), (TRect{0, 0, 50, 113}));
}

TEST_F(Controls, AWindowlessControlGetsTheMouseUntilTheRelease) {
    auto& shape = Put<TBevel>(*form, TRect{20, 30, 80, 70});
    shape.OnClick = Note("click");
    shape.OnDblClick = Note("double");
    shape.OnMouseUp = [&](TObject&, TMouseButton, TShiftState, int x, int y) {
        log.push_back(Format("up %d %d", x, y));
    };
    form->OnClick = Note("form");
    ShowForm(*form);

    Drag(shape, {5, 5}, {100, 0});
    DoubleClick(shape, TPoint{7, 8});
    shape.SetEnabled(false);
    Click(shape);
    // The first release lies outside the shape, which is 60 wide, so the shape hears of it but
    // gets no click. The last click passes through the disabled shape to the form.
    EXPECT_EQ(log, (Log{"up 105 5", "click", "up 7 8", "double", "up 7 8", "form"}));
}

TEST_F(Controls, DragsOneControlOntoAnother) {
    auto& source = Put<TBevel>(*form, TRect{0, 0, 50, 50});
    auto& target = Put<TPanel>(*form, TRect{100, 0, 200, 50});
    source.SetDragMode(dmAutomatic);
    source.OnEndDrag = [&](TObject&, TObject* where, int, int) { log.push_back(where ? "ended" : "refused"); };
    target.OnDragOver = [](TObject&, TObject&, int x, int, bool& accept) { accept = x < 50; };
    target.OnDragDrop = [&](TObject&, TObject& what, int, int) { log.push_back(what.ClassName()); };
    ShowForm(*form);

    // Ends at 180 on the form, which is 80 within the target, where drops are accepted below 50.
    // The next drag ends at 20.
    Drag(source, {10, 10}, {170, 0});
    Drag(source, {10, 10}, {110, 0});
    EXPECT_EQ(log, (Log{"refused", "TBevel", "ended"}));
}

TEST_F(Controls, TheKeyboardMovesTheFocusAndPressesButtons) {
    auto& first = Put<TEdit>(*form, TRect{10, 10, 130, 31});
    auto& panel = Put<TPanel>(*form, TRect{10, 40, 200, 80});
    auto& second = Put<TEdit>(panel);
    auto& label = Put<TLabel>(*form, TRect{140, 10, 200, 30});
    auto& ok = Put<TButton>(*form, TRect{10, 100, 85, 125});
    auto& cancel = Put<TButton>(*form, TRect{100, 100, 175, 125});
    label.SetCaption("&Name");
    label.SetFocusControl(&first);
    ok.SetDefault(true);
    cancel.SetCancel(true);
    cancel.SetCaption("C&ancel");
    first.OnExit = Note("first out");
    panel.OnEnter = Note("panel in");
    second.OnEnter = Note("second in");
    ok.OnClick = Note("ok");
    cancel.OnClick = Note("cancel");
    second.OnKeyPress = [](TObject&, char32_t& key) { key = key == 'x' ? 0 : key == 'a' ? U'ä' : key; };
    ShowForm(*form);

    // The tab leaves the first edit, and the line break presses the default button although the
    // second edit has the focus.
    Type("Grüße\taxb\n");
    EXPECT_EQ(first.GetText(), "Grüße");
    EXPECT_EQ(second.GetText(), "äb");
    PressKey(VK_ESCAPE);
    PressKey('A', {ssAlt});
    EXPECT_EQ(log, (Log{"first out", "panel in", "second in", "ok", "cancel", "cancel"}));

    PressKey('N', {ssAlt});
    EXPECT_EQ(first.GetSelText(), "Grüße");
    // Going back from the first control wraps round to the last. Leaving the edit logs "first
    // out", so the "cancel" found at the end must come from the Return that follows.
    PressKey(VK_TAB, {ssShift});
    EXPECT_TRUE(cancel.Focused());
    PressKey(VK_RETURN);
    EXPECT_EQ(log.back(), "cancel");
}

TEST_F(Controls, AControlWhoseExitFailsKeepsTheFocusAndTheClickIsDropped) {
    const ReportedExceptions reported;
    auto& edit = Put<TEdit>(*form);
    auto& button = Put<TButton>(*form, TRect{10, 100, 85, 125});
    edit.OnExit = [&](TObject&) {
        if (edit.GetText().empty()) throw Exception("Required");
    };
    button.OnClick = Note("click");
    ShowForm(*form);

    // Both clicks try to leave the empty edit, so each reports the error and neither reaches the
    // button. The edit still has the focus when the typing starts.
    Click(button);
    Click(button);
    EXPECT_EQ(reported.Messages(), (Log{"Required", "Required"}));
    EXPECT_TRUE(log.empty());
    Type("a");
    Click(button);
    EXPECT_EQ(log, Log{"click"});
}

TEST_F(Controls, ExceptionsOfHandlersAndPaintingReachTheApplication) {
    const ScopedValue handler(Application().OnException,
                              [&](TObject*, Exception& error) { log.push_back(error.Message); });
    auto& button = Put<TButton>(*form);
    auto& probe = Put<TProbe>(*form, TRect{100, 100, 150, 150});
    button.OnClick = [](TObject&) { throw std::runtime_error("click"); };
    // Abort ends the handler silently, so the log gets no third entry.
    button.OnKeyDown = [](TObject&, Word&, TShiftState) { Abort(); };
    probe.paint = [] { throw Exception("paint"); };
    ShowForm(*form);

    probe.Repaint();
    Click(button);
    PressKey('A');
    EXPECT_EQ(log, (Log{"paint", "click"}));
}

TEST_F(Controls, AHandlerMayFreeTheWholeForm) {
    auto& edit = Put<TEdit>(Put<TPanel>(*form));
    // The sender and its parents are gone when the handler returns, so the code that called it
    // must not touch them again.
    edit.OnChange = [&](TObject&) { form.reset(); };
    ShowForm(*form);
    Type("a");
    EXPECT_FALSE(form);

    form = New<TForm>(nullptr);
    auto& button = Put<TButton>(*form);
    button.OnClick = [&](TObject&) { form.reset(); };
    ShowForm(*form);
    Click(button);
    EXPECT_FALSE(form);
}

TEST_F(Controls, AModalFormBlocksOthersAndAsksBeforeItCloses) {
    form->OnClick = Note("behind");
    ShowForm(*form);
    const auto dialog = New<TForm>(nullptr);
    dialog->SetPosition(poScreenCenter);
    auto& ok = Put<TButton>(*dialog);
    ok.SetModalResult(mrOk);
    dialog->OnCloseQuery = [&](TObject&, bool& canClose) {
        // The first query finds the log empty and refuses; the second finds one entry and agrees.
        canClose = !log.empty();
        log.push_back("query");
    };
    dialog->OnClose = [](TObject&, TCloseAction& action) { action = caFree; };

    const WhenBlocked user([&] {
        // These bounds are 320 by 240 around the point (640, 512), the centre of a 1280 by 1024
        // screen.
        EXPECT_EQ(dialog->GetBoundsRect(), (TRect{480, 392, 800, 632}));
        Click(*form);
        Click(ok);
    });
    // Presses the button again once the refusal has set the modal result back to mrNone. The size
    // check stops further presses after the second query.
    const LongWord again = SetTimer(20, [&](LongWord) {
        if (log.size() == 1 && dialog->GetModalResult() == mrNone) Click(ok);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    KillTimer(again);
    EXPECT_EQ(log, (Log{"query", "query"}));
    // With caFree the form outlives ShowModal, so a caller can still read it. It goes when
    // messages are next handled, and the pointer then tests as empty.
    ASSERT_TRUE(dialog);
    Settle();
    EXPECT_FALSE(dialog);
}

TEST_F(Controls, ClosingAModalFormTakesEffectAtOnceButWaitsForWhatRunsInIt) {
    form->OnClose = [&](TObject&, TCloseAction&) { log.push_back("closed"); };
    const WhenBlocked operation([&] {
        // OnClose runs while Settle handles the message, but ShowModal returns after this function
        // has ended. The Close below adds no second entry.
        PostMessage(form->GetHandle(), WM_CLOSE);
        Settle();
        log.push_back("operation ends");
        form->Close();
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(log, (Log{"closed", "operation ends"}));
}

TEST_F(Controls, MessageBoxesAnswerTheChosenButton) {
    {
        const WhenBlocked user([] {
            EXPECT_EQ(DialogCaption(), "Warning");
            // The tag appears as plain text, and each \r becomes a line break.
            EXPECT_EQ(MessageBoxText(), "<b>Boom\n\nGo on?");
            Screenshot("message_box");
            ClickDialogButton("Yes");
        });
        EXPECT_EQ(MessageBox(0, "<b>Boom\r\rGo on?", "Warning", MB_YESNO | MB_ICONWARNING), IDYES);
    }
    const WhenBlocked user([] { PressKey(VK_ESCAPE); });
    EXPECT_EQ(MessageBox(0, "Again?", "", MB_YESNO), IDNO);
}

TEST_F(Controls, MenusAndActionsRunTheirCommands) {
    const auto action = New<TAction>(nullptr);
    action->SetCaption("&Run");
    action->OnExecute = Note("run");
    const auto popup = New<TPopupMenu>(nullptr);
    AddItem(popup->GetItems(), "First").SetShortCut(ShortCut('S', {ssCtrl}));
    AddItem(popup->GetItems(), "Hidden").SetVisible(false);
    auto& linked = AddItem(popup->GetItems(), "");
    // AddItem gave the item a handler that logs its caption; it is removed so that the action is
    // what runs.
    linked.OnClick = nullptr;
    linked.SetAction(action);
    const auto main = New<TMainMenu>(nullptr);
    AddItem(AddItem(main->GetItems(), "&File"), "Quit");
    form->SetMenu(main);
    form->SetPopupMenu(popup);
    auto& button = Put<TButton>(*form);
    button.SetAction(action);
    ShowForm(*form);
    {
        const WhenBlocked user([] {
            EXPECT_EQ(MenuCaptions(), (Log{"First", "Run"}));
            Screenshot("menus");
            ClickMenuItem("Run");
        });
        Click(*form, {}, mbRight);
    }
    PressKey('S', {ssCtrl});
    Click(button);
    // A point above the client area hits the menu bar. Opening the menu logs "&File" before an
    // item is chosen.
    Click(*form, TPoint{12, -10});
    ClickMenuItem("Quit");
    EXPECT_EQ(log, (Log{"run", "First", "run", "&File", "Quit"}));

    // A caption set on the button itself ends its tie to the action's caption, but not the one to
    // the enabled state.
    button.SetCaption("Own");
    action->SetCaption("Other");
    action->SetEnabled(false);
    EXPECT_EQ(button.GetCaption(), "Own");
    EXPECT_EQ(linked.GetCaption(), "Other");
    EXPECT_FALSE(button.GetEnabled());
}

TEST_F(Controls, ScrollBarsTakeRoomAndMoveOnlyWhenTheControlSaysSo) {
    auto& probe = Put<TProbe>(*form, TRect{0, 0, 100, 132});
    probe.SetScrollInfo(sbVertical, {0, 99, 20, 0});
    EXPECT_EQ(probe.GetClientRect(), (TRect{0, 0, 84, 132}));
    ShowForm(*form);

    // The bar is 16 wide, and an arrow of 16 at either end leaves 100 pixels for 100 positions.
    // The thumb covers 16 to 36, so 124 hits the lower arrow and 100 the track below the thumb.
    Click(probe, TPoint{92, 124});
    Click(probe, TPoint{92, 100});
    TurnWheel(probe, -1);
    EXPECT_EQ(probe.log, (Log{"scLineDown", "scPageDown", "scLineUp", "scLineUp", "scLineUp"}));
    probe.log.clear();
    // The clicks left the thumb in place, so 25 still hits it, and 40 pixels make 40 positions.
    Drag(probe, {92, 25}, {0, 40});
    EXPECT_EQ(probe.log, (Log{"scTrack", "scTrack", "scPosition"}));
    EXPECT_EQ(probe.GetScrollInfo(sbVertical).Pos, 40);

    // A page of 20 covers the positions 0 to 19, so the bar goes and gives its room back.
    probe.SetScrollInfo(sbVertical, {0, 19, 20, 5});
    EXPECT_EQ(probe.GetClientWidth(), 100);
}

TEST_F(Controls, APopupFloatsOutsideItsFormAndLeavesTheKeyboardThere) {
    auto& edit = Put<TEdit>(*form);
    auto& list = *New<TProbe>(form.get()).release();
    list.popup = true;
    list.Hide();
    list.SetParent(&edit);
    list.SetColor(clYellow);
    list.OnClick = Note("list");
    ShowForm(*form);

    list.SetBounds(380, 280, 100, 100);
    list.Show();
    // This pixel lies at 471 on the screen, beyond the form's right edge at 400, so it shows that
    // the form does not clip the popup.
    EXPECT_TRUE(WaitFor([&] { return PixelAt(list, 90, 90) == clYellow; }));
    EXPECT_EQ(list.GetClientOrigin(), (TPoint{381, 281}));
    Click(list);
    Type("a");
    EXPECT_EQ(log, Log{"list"});
    EXPECT_EQ(edit.GetText(), "a");
}

TEST_F(Controls, TakesDroppedFilesOnRequestAndShowsHints) {
    auto& probe = Put<TProbe>(*form, TRect{0, 0, 100, 100});
    probe.SetHint("a < b");
    // The probe takes this setting over from its form.
    form->SetShowHint(true);
    ShowForm(*form);

    EXPECT_FALSE(DropFiles(probe, {"/a"}));
    probe.DragAcceptFiles(true);
    EXPECT_TRUE(DropFiles(probe, {"/a b", "/ü#"}));
    EXPECT_EQ(probe.log, (Log{"/a b", "/ü#"}));
    MoveMouse(probe);
    // The hint's text arrives escaped, so "<" is looked for as "&lt;".
    EXPECT_TRUE(WaitFor([] { return ShownHint().find("a &lt; b") != std::string::npos; }));
}

}  // namespace
}  // namespace qx::test
