/*
 * Builds one form from text, shows it, and works its controls with mouse and keys as a user would.
 * Handlers made by Note write a word into a shared log, so a test can check not only the final
 * state but also which events came, how often and in what order. Several tests set a value from
 * code next to doing the same by hand, because only the latter is limited or raises an event.
 * Dialogs that block are worked from a callback set up beforehand.
 */
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/gui/widgets/containers.h"
#include "platform/gui/widgets/edits.h"
#include "platform/gui/widgets/file_dialogs.h"
#include "platform/gui/widgets/lists.h"
#include "platform/gui/widgets/page_control.h"
#include "platform/rtl/forms/form_file.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

// ActiveControl, ActivePage and FocusControl name components that come later in the text, so these
// references can be resolved only once the objects they name exist. Sizes left out fall back to
// the defaults of the classes, and some tests rely on those.
constexpr std::string_view kGallery = R"(
object Gallery: TForm
  Left = 40 Top = 40 Width = 520 Height = 340
  Caption = "Gallery"
  ActiveControl = Name
  object Bottom: TPanel
    Top = 300 Width = 520 Height = 40 Align = alBottom Caption = " Panel" Alignment = taLeftJustify
    object Ok: TButton Left = 435 Top = 7 Anchors = [akTop, akRight] Caption = "&Ok" Default = True end
    object Off: TBitBtn Left = 355 Top = 7 Caption = "Disabled" Enabled = False end
    object Bar: TProgressBar Left = 60 Top = 11 Position = 40 end
  end
  object Pages: TPageControl
    Width = 520 Height = 300 Align = alClient ActivePage = Inputs
    object Lists: TTabSheet
      Caption = "Lists"
      object Side: TListBox Align = alLeft Sorted = True Items.Strings = ("pear" "Apple" "fig") end
      object Split: TSplitter Left = 121 Width = 5 end
      object Box: TScrollBox
        Align = alClient
        object Far: TEdit Left = 500 Top = 400 end
      end
    end
    object Inputs: TTabSheet
      Caption = "Inputs"
      object NameLabel: TLabel Left = 8 Top = 12 Caption = "&Name:" FocusControl = Name end
      object Name: TEdit Left = 60 Top = 8 Text = "Grüße gjpq" MaxLength = 12 end
      object Secret: TEdit Left = 190 Top = 8 PasswordChar = "*" Text = "secret" end
      object Choice: TComboBox Left = 320 Top = 8 Style = csDropDownList Items.Strings = ("one" "two" "three") end
      object Free: TComboBox Left = 320 Top = 36 Items.Strings = ("one") Text = "typed" end
      object Notes: TMemo Left = 8 Top = 40 ScrollBars = ssBoth Lines.Strings = ("first" "second") end
      object Group: TGroupBox
        Left = 200 Top = 64 Caption = "Group"
        object Check: TCheckBox Left = 8 Top = 18 Caption = "&Check" Checked = True end
        object Red: TRadioButton Left = 8 Top = 40 Caption = "Red" Checked = True end
        object Blue: TRadioButton Left = 8 Top = 62 Caption = "Blue" end
      end
      object Frame: TBevel Left = 8 Top = 140 Shape = bsFrame end
      object Sunken: TBevel Left = 70 Top = 140 end
      object Fixed: TStaticText Left = 8 Top = 200 Caption = "Static & text" BorderStyle = sbsSunken Font.Color = clNavy Font.Style = [fsBold] end
    end
  end
end)";

// A few pixels in from the corner, enough to hit a tab or a list item.
TPoint Inside(const TRect& rect) { return rect.TopLeft() + TPoint{5, 5}; }

class Widgets : public testing::Test {
protected:
    Widgets() { ShowForm(form); }

    template <class Control>
    Control& Get(const char* name) {
        return Cast<Control>(form.FindComponent(name));
    }

    TNotifyEvent Note(std::string text) {
        // Copies the text but refers to the fixture's log, so the handler must not outlive the
        // fixture.
        return [this, text](TObject&) { log.push_back(text); };
    }

    // The form opens on the other page, and controls on a hidden page cannot be clicked.
    void OpenLists() {
        auto& pages = Get<TPageControl>("Pages");
        Click(pages, Inside(pages.TabRect(Get<TTabSheet>("Lists"))));
    }

    // Declared before the form and so destroyed after it: a handler that still fires while the
    // form goes down finds its log.
    Log log;
    Owned<TComponent> root = CreateForm(kGallery);
    TForm& form = Cast<TForm>(root);
};

TEST_F(Widgets, AFormFileHoldsThemAll) {
    Screenshot("widgets", &form);
    // Comes from ActiveControl in the form text.
    EXPECT_TRUE(Get<TEdit>("Name").Focused());
    // Neither height is given in the text; these are the defaults for the font.
    EXPECT_EQ(Get<TEdit>("Name").GetHeight(), 21);
    EXPECT_EQ(Get<TLabel>("NameLabel").GetHeight(), 13);

    form.Hide();
    const std::string text = WriteForm(form);
    const auto copy = CreateForm(text);
    // Comparing the texts covers each property that is written, without naming any.
    EXPECT_EQ(WriteForm(*copy), text);
    EXPECT_EQ(Cast<TComboBox>(copy->FindComponent("Free")).GetText(), "typed");
    EXPECT_EQ(Cast<TStaticText>(copy->FindComponent("Fixed")).GetFont().GetColor(), clNavy);
}

TEST_F(Widgets, AnEditLimitsTheUserButNotTheProgram) {
    auto& edit = Get<TEdit>("Name");
    edit.OnChange = Note("change");
    // 24 characters against a MaxLength of 12. Code may exceed the limit, and it does not mark the
    // edit as modified.
    edit.SetText("more than twelve letters");
    EXPECT_EQ(edit.GetText(), "more than twelve letters");
    EXPECT_FALSE(edit.GetModified());

    edit.Clear();
    edit.SetCharCase(ecUpperCase);
    Clipboard::SetAsText("pasted, and too long");
    PressKey('V', {ssCtrl});
    // Cut to 12 characters, the space at the end included, and put in capitals.
    EXPECT_EQ(edit.GetText(), "PASTED, AND ");
    EXPECT_TRUE(edit.GetModified());
    // One change each for the text set, the clearing and the paste. Choosing the character case of
    // the empty edit raised none.
    EXPECT_EQ(log.size(), 3U);

    edit.SetReadOnly(true);
    edit.Select(0, 6);
    // In a read-only edit this must not remove the selection, while copying still works.
    PressKey('X', {ssCtrl});
    PressKey('C', {ssCtrl});
    EXPECT_EQ(edit.GetText(), "PASTED, AND ");
    // Goes on to the password edit, where copying must leave the clipboard as it was.
    PressKey(VK_TAB);
    PressKey('C', {ssCtrl});
    EXPECT_EQ(Clipboard::GetAsText(), "PASTED") << "a password is not copied";
}

TEST_F(Widgets, AMemoKeepsItsLines) {
    auto& memo = Get<TMemo>("Notes");
    TStrings& lines = memo.GetLines();
    // The memo starts with "first" and "second". Inserting gives three lines, the first is
    // replaced and the third, the old "second", deleted, which leaves the new text and an empty
    // line.
    lines.Insert(1, "");
    lines.Put(0, "a\u00A0b");
    lines.Delete(2);
    // The no-break space must come back as itself and not as a plain space.
    EXPECT_EQ(memo.GetText(), "a\u00A0b\r\n\r\n");
    EXPECT_EQ(lines.GetCount(), 2);

    memo.SetText("x\r\ny");
    // A line break counts as one character here: x, break, y, break, a and b make six, so "cd" is
    // refused.
    memo.SetMaxLength(6);
    Click(memo);
    Type("\nabcd");
    EXPECT_EQ(memo.GetText(), "x\r\ny\r\nab");
    // Lines added by code are not held to the limit.
    lines.Add("last");
    EXPECT_EQ(lines.GetLines(), (Log{"x", "y", "ab", "last"}));
    EXPECT_THROW(lines.Get(4), EListError);
}

TEST_F(Widgets, CheckBoxesAndRadioButtonsFollowMouseAndKeys) {
    auto& red = Get<TRadioButton>("Red");
    auto& blue = Get<TRadioButton>("Blue");
    red.OnClick = Note("red");
    blue.OnClick = Note("blue");
    Get<TCheckBox>("Check").OnClick = Note("check");

    Click(blue, TPoint{6, 8});
    // The button is already checked, so the second click raises no event; "blue" appears once in
    // the log.
    Click(blue, TPoint{6, 8});
    EXPECT_TRUE(blue.GetChecked() && !red.GetChecked());
    // The arrow moves to the button before and checks it, which counts as a click.
    PressKey(VK_UP);
    // The accelerator from "&Check" toggles the box, which was checked in the form text.
    PressKey('C', {ssAlt});
    EXPECT_TRUE(red.GetChecked() && !blue.GetChecked());
    EXPECT_FALSE(Get<TCheckBox>("Check").GetChecked());
    EXPECT_EQ(log, (Log{"blue", "red", "check"}));
}

TEST_F(Widgets, ListsKeepTheChosenItemWhileOthersComeAndGo) {
    auto& combo = Get<TComboBox>("Choice");
    combo.OnChange = Note("combo");
    EXPECT_EQ(combo.GetItemIndex(), -1);
    // Chosen by code, so OnChange stays silent; the one "combo" in the log comes from the keys.
    combo.SetItemIndex(0);
    Click(combo);
    // Moves in the open list from "one" to "two", and the return key takes it.
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    EXPECT_EQ(combo.GetText(), "two");
    Click(Get<TComboBox>("Free"));
    EXPECT_TRUE(Get<TComboBox>("Free").Focused());

    OpenLists();
    auto& list = Get<TListBox>("Side");
    list.OnClick = Note("list");
    EXPECT_EQ(list.GetItems().GetLines(), (Log{"Apple", "fig", "pear"}));
    Click(list, Inside(list.ItemRect(1)));
    // From "fig" at 1 to "pear" at 2.
    PressKey(VK_DOWN);
    EXPECT_EQ(list.GetItems().Add("cherry"), 1);
    // "cherry" was sorted in at 1, so "pear" has moved from 2 to 3 and is still the chosen item.
    EXPECT_EQ(list.GetItemIndex(), 3);
    list.GetItems().Delete(3);
    // With the chosen item deleted nothing is chosen, rather than a neighbour. Neither adding nor
    // deleting raises OnClick.
    EXPECT_EQ(list.GetItemIndex(), -1);
    EXPECT_EQ(log, (Log{"combo", "list", "list"}));
}

TEST_F(Widgets, PagesSplittersAndScrollBoxesRearrangeTheirChildren) {
    auto& pages = Get<TPageControl>("Pages");
    pages.OnChange = Note("page");
    Get<TEdit>("Name").OnExit = Note("exit");
    // The active page is the last of the two, so the next one is the first again. The edit loses
    // the focus before the page change is announced.
    PressKey(VK_TAB, {ssCtrl});
    EXPECT_EQ(log, (Log{"exit", "page"}));
    EXPECT_FALSE(Get<TEdit>("Name").GetShowing());

    Drag(Get<TSplitter>("Split"), {2, 50}, {40, 0});
    auto& box = Get<TScrollBox>("Box");
    // The splitter stood at 121 and is dragged 40 to the right, which gives the list 161. The box
    // starts behind the splitter's 5 pixels, at 166.
    EXPECT_EQ(Get<TListBox>("Side").GetWidth(), 161);
    EXPECT_EQ(box.GetLeft(), 166);
    // The edit lies far outside the visible part. Focus scrolls the box just until the edit's
    // lower right corner meets that of the view.
    Get<TEdit>("Far").SetFocus();
    EXPECT_EQ(Get<TEdit>("Far").GetBoundsRect().BottomRight(), box.GetClientRect().BottomRight());
    Screenshot("containers", &form);

    // The hidden tab was the active one, so the other page takes over.
    Get<TTabSheet>("Lists").SetTabVisible(false);
    EXPECT_EQ(pages.GetActivePage(), &Get<TTabSheet>("Inputs"));
}

TEST(FileDialogs, ANameWithoutExtensionGetsThatOfTheFilter) {
    const TempFolder folder;
    const auto dialog = New<TSaveDialog>(nullptr);
    dialog->SetFilter("Text Files (*.txt)|*.txt|Rich Text Files (*.rtf)|*.rtf");
    // Differs from the first filter on purpose: the result below ends in ".txt", so the chosen
    // filter goes before the default extension.
    dialog->SetDefaultExt("rtf");
    {
        // Has to exist before Execute, which does not return until the dialog is closed.
        const WhenBlocked user([&] {
            Screenshot("file_dialog");
            ChooseFile(folder / "report");
        });
        EXPECT_TRUE(dialog->Execute());
    }
    const WhenBlocked user([] { ClickDialogButton("Cancel"); });
    EXPECT_FALSE(dialog->Execute());
    // Cancelling keeps the name from the time before.
    EXPECT_EQ(dialog->GetFileName(), folder / "report.txt");
}

}  // namespace
}  // namespace qx::test
