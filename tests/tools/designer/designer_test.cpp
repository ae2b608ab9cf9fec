/*
 * Tests the form designer both as a form inside the test process and as a separate program, whose
 * output and exit status are checked. The fixture loads the component packages once for its suite
 * and gives each test a new host and a temporary folder. Tests add components and set properties
 * through the host's methods or its list boxes, save the form, and compare the text with the file
 * or with a form loaded from it. An action that opens a modal window does not return until the
 * window closes, so a `WhenBlocked` that answers it is set up first.
 */
#include "tools/designer/host/designer_form.h"

#include <filesystem>
#include <memory>
#include <sstream>

#include "platform/gui/controls/application.h"
#include "platform/gui/widgets/page_control.h"
#include "platform/ide/palette.h"
#include "platform/ide/property_editor.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/system/module.h"
#include "tests/support/gui/gui_testing.h"
#include "tools/designer/host/form_text.h"
#include "tools/designer/host/packages.h"

namespace qx::test {
namespace {

// The host is declared after the folder and so is destroyed before it, while the files it worked
// with still exist.
class Designer : public testing::Test {
protected:
    // The result is only stored here; EachComponentHasTheVerbsAndAboutOfItsLibrary checks it and
    // shows the first failure.
    static void SetUpTestSuite() { failures = designer::LoadPackages(); }

    /// Runs the action, which is to fail, and answers the message that the host showed.
    std::string ShownError(const std::function<void()>& action) {
        std::string shown;
        // Must exist before the action runs: the action waits at the message box, and this
        // callback is what presses OK.
        const WhenBlocked blocked([&] {
            // Read before the click, since the box is gone after it. When no box comes, the answer
            // stays empty and the caller's comparison fails.
            shown = MessageBoxText();
            Screenshot("designer_error");
            ClickDialogButton("OK");
        });
        action();
        return shown;
    }

    static inline std::vector<std::string> failures;
    TempFolder folder;
    Owned<designer::TDesignerForm> host = New<designer::TDesignerForm>(nullptr);
};

// The first two pages are tied to the start of the listing, so their order counts; the QXMsi page
// may stand anywhere in it.
TEST_F(Designer, ListsEveryPageOfTheRegisteredPackages) {
    const std::string listing = designer::PaletteListing();
    EXPECT_TRUE(listing.starts_with("QXCtrls\n  TQXDataStorage\n  TQXSizeGrip\n  TQXPersistentData\nQXICtrls\n"));
    EXPECT_NE(listing.find("QXMsi\n  TQXMsiDatabase\n  TQXMsiStatement\n  TQXMsiRecordset\n"), std::string::npos);
    // Loading a package twice registers it once.
    const auto pages = PalettePages().size();
    // The fixture has loaded the packages already, so this is the second time.
    designer::LoadPackages();
    EXPECT_EQ(PalettePages().size(), pages);
}

// Tests a merge of three texts: what differs between `before` and `after` is carried into
// `original`, which can hold spellings and links that the form's own two texts lack.
TEST(FormText, KeepsWhatDidNotChangeAndWhatTheFormCouldNotTakeIn) {
    struct Case {
        const char* what;
        std::string original;
        std::string before;  // What the form wrote when the file had been read,
        std::string after;   // and what it writes now.
        std::string saved;
    };
    // The two texts differ in Tag alone, 1 against 2, so whatever else changes in a saved text
    // comes from the merge itself.
    const std::string before = "object F: TForm\n  Left = 8\n  Tag = 1\n  object B: TButton\n  end\nend\n";
    const std::string after = "object F: TForm\n  Left = 8\n  Tag = 2\n  object B: TButton\n  end\nend\n";
    // In the first case Left stays 0008 although the form writes 8, DataSource stays although
    // neither form text has it, and the file still ends without a line break. In the second, items
    // share a line, so no line can be replaced alone: Left comes out as 8, but DataSource is still
    // carried over.
    const Case cases[] = {
        {"a changed property changes its own lines; others keep their spelling, a link to another form stays",
         "object F: TForm\n  Tag = 1\n  Left = 0008\n  DataSource = Shop.Customers\n  object B: TButton\n  end\nend",
         before, after,
         "object F: TForm\n  Tag = 2\n  Left = 0008\n  DataSource = Shop.Customers\n  object B: TButton\n  end\nend"},
        {"where items share lines, the object is written anew, with what it could not take in",
         "object F: TForm Left = 8 Tag = 1 DataSource = Shop.Customers\n  object B: TButton end\nend\n", before, after,
         "object F: TForm\n  Left = 8\n  Tag = 2\n  DataSource = Shop.Customers\n  object B: TButton\n  end\nend\n"},
        {"a component that went is left out, and a new one follows the one before it",
         "object F: TForm\n  Tag = 1\n  object B: TButton\n  end\n  object C: TLabel\n  end\nend\n",
         "object F: TForm\n  object B: TButton\n  end\n  object C: TLabel\n  end\nend\n",
         "object F: TForm\n  object B: TButton\n  end\n  object D: TEdit\n    Tag = 3\n  end\nend\n",
         "object F: TForm\n  Tag = 1\n  object B: TButton\n  end\n  object D: TEdit\n    Tag = 3\n  end\nend\n"},
        {"nothing changed: the file's bytes", "object F: TForm\r\n  Tag = 1 end", before, before,
         "object F: TForm\r\n  Tag = 1 end"},
    };
    for (const Case& c : cases) EXPECT_EQ(designer::ApplyFormChanges(c.original, c.before, c.after), c.saved) << c.what;
}

TEST(DesignerProgram, ListsThePagesOfAllSevenLibraries) {
    // The program is expected in the same folder as the test executable.
    const std::string program = std::filesystem::path(ExecutableFileName()).parent_path() / "designer";
    const CommandResult result = RunCommand(program + " --list");
    EXPECT_EQ(result.status, 0) << result.output;
    std::vector<std::string> pages;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        // The listing indents the types by two spaces, so a line that is not empty and starts with
        // something else is the name of a page.
        if (!line.empty() && line[0] != ' ') pages.push_back(line);
    }
    // Compares the order as well as the names, so a page that is added or moved has to be entered
    // here too.
    EXPECT_EQ(pages, (std::vector<std::string>{"QXCtrls", "QXICtrls", "QXODBC", "QXMsi", "QXDAO", "QXDB", "QXINet"}));
    EXPECT_NE(result.output.find("QXINet\n  TQXInternetSession\n  TQXFtpConnection\n  TQXHttpConnection\n"
                                 "  TQXGopherConnection\n"),
              std::string::npos);
}

TEST(DesignerProgram, SaysHowItIsUsedAndWhyItCannotRun) {
    const std::string program = std::filesystem::path(ExecutableFileName()).parent_path() / "designer";
    const std::string form = SourcePath("examples/sample/shop.form");
    // `RunCommand` collects stdout only, so the commands that are to fail add 2>&1 to have their
    // message in the output. The help command does not, which makes the test insist that help goes
    // to stdout.
    const struct {
        std::string command;
        int status;
        std::string output;
    } cases[] = {
        {program + " --help", 0, "usage: designer [FORM]"},
        {program + " --nonsense 2>&1", 2, "usage: designer [FORM]"},
        {program + " one.form two.form 2>&1", 2, "usage: designer [FORM]"},
        // Without a display it says so at once, where it used to wait for nobody.
        {"env -u DISPLAY " + program + " " + form + " 2>&1", 1,
         "designer: cannot show the window: there is no display (DISPLAY is not set)"},
        // Qt's own warnings about the display are left out.
        {"env DISPLAY=" + UnusedDisplay() + " QT_LOGGING_RULES='qt.qpa.*=false' timeout 120 " + program + " " + form +
             " 2>&1",
         1, "designer: cannot show the window: the display \"" + UnusedDisplay() + "\" cannot be opened"},
    };
    // If the program hangs on the display that cannot be opened, `timeout` ends it with status
    // 124, which differs from the expected 1; the test then fails instead of waiting on.
    for (const auto& c : cases) {
        const CommandResult result = RunCommand(c.command);
        EXPECT_EQ(result.status, c.status) << c.command;
        // Only the beginning is compared, so further lines, such as the rest of the usage text,
        // are free to change.
        EXPECT_TRUE(result.output.starts_with(c.output)) << c.command << "\n" << result.output;
    }
}

TEST_F(Designer, ThePaletteShowsTheImageOfTheChosenComponent) {
    // The image's name is not always the type's name in capitals: TQXDaoDataset shows
    // TQXDAOBASEDATASET, and TQXDBMemo has no image, which the empty name stands for.
    const std::pair<const char*, const char*> cases[] = {{"TQXOdbcConnection", "TQXODBCCONNECTION"},
                                                         {"TQXDaoDataset", "TQXDAOBASEDATASET"},
                                                         {"TQXDBWinMMPlayer", "TQXDBWINMMPLAYER"},
                                                         {"TQXDBMemo", ""},
                                                         {"TQXGopherConnection", "TQXGOPHERCONNECTION"}};
    for (const auto& [type, image] : cases) EXPECT_EQ(PaletteImageName(*GetClass(type)), image) << type;
    ShowForm(*host);
    // Pages count from 0, so 2 is QXODBC, after QXCtrls and QXICtrls.
    host->GetPalette().SetActivePage(&host->GetPalette().GetPage(2));
    TListBox& list = host->GetPaletteList(2);
    // Stops here if the order of the page has changed, because the image checked below would then
    // belong to another component.
    ASSERT_EQ(list.GetItems().Get(1), "TQXOdbcConnection");
    list.SetItemIndex(1);
    list.Click();
    Settle();
    Screenshot("designer_palette", host.get());
    const TGraphic* shown = host->GetPaletteImage().GetPicture().GetGraphic();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetWidth(), 24);
}

// Puts one component of each registered type on a single form, saves it, and loads the file twice:
// as an application would, and in a second designer.
TEST_F(Designer, EveryComponentOnThePaletteIsSavedAndLoadedBackEqual) {
    ShowForm(*host);
    for (const TPalettePage& page : PalettePages()) {
        for (TComponentClass type : page.Classes) {
            SCOPED_TRACE(type->ClassName());
            // Adding also selects the new component, so the Tag set below goes to this one and not
            // to the one added before it.
            TComponent& component = host->AddComponent(type);
            EXPECT_TRUE(component.IsDesigning());
            EXPECT_EQ(host->GetSelected(), &component);
            ASSERT_TRUE(host->Property("Tag"));
            // Set as text, as a user would type it, and read back as a number from the component
            // itself. It also gives each component a value that has to survive the file.
            host->SetProperty("Tag", "7");
            EXPECT_EQ(component.GetTag(), 7);
        }
    }
    Screenshot("designer_all_components", host.get());
    EXPECT_TRUE(host->GetDesigner().GetModified());
    const std::string file = folder / "all.form";
    host->SaveForm(file);
    // Saving clears the mark that adding and editing have set; without that, the host would ask
    // about changes that are already in the file.
    EXPECT_FALSE(host->GetDesigner().GetModified());

    // An application loads the file.
    Owned<TComponent> loaded = CreateForm(New<TFileStream>(file, fmOpenRead)->ReadToEnd());
    // Forms are compared by the text they write, which covers what a form file can hold. State
    // that is not written does not count as a difference.
    EXPECT_EQ(WriteForm(*loaded), WriteForm(host->GetRoot()));
    EXPECT_EQ(loaded->GetComponentCount(), host->GetRoot().GetComponentCount());
    // The same file gives components in design state only within a designer, as the check on the
    // second host shows.
    EXPECT_FALSE(loaded->IsDesigning());

    // `release` gives up the owning pointer, so the `Free` below is what ends this second host.
    designer::TDesignerForm& other = *New<designer::TDesignerForm>(nullptr).release();
    other.OpenForm(file);
    EXPECT_EQ(WriteForm(other.GetRoot()), WriteForm(host->GetRoot()));
    EXPECT_TRUE(other.GetRoot().GetComponents().front()->IsDesigning());
    other.Free();
}

// Goes through the rows of each component as a user would, choosing a row and then a value. A
// value may be refused, as long as an error is reported; the chosen row has to stay where it is in
// both cases.
TEST_F(Designer, EveryPropertyRowCanBeChosenAndSetFromItsValueList) {
    // Switching tracing on starts a trace file in the working folder.
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    // A shared_ptr to nothing still runs its deleter at the end of the scope. So the working
    // folder is restored even when an ASSERT returns early, and before the fixture removes the
    // temporary folder.
    const std::shared_ptr<void> back(nullptr, [&](void*) { std::filesystem::current_path(working); });
    ShowForm(*host);
    std::vector<std::string> shown;
    // Collects errors in place of the message box that the host would show, which would stop the
    // loop until someone pressed OK.
    const ScopedValue handler(Application().OnException,
                              TExceptionEvent([&](TObject*, Exception& error) { shown.push_back(error.Message); }));
    TListBox& rows = host->GetPropertyList();
    TComboBox& values = host->GetValueBox();
    int chosen = 0;
    for (const TPalettePage& page : PalettePages()) {
        for (TComponentClass type : page.Classes) {
            // The row chosen last stays chosen, so adding lands on a row of the new component.
            TComponent& component = host->AddComponent(type);
            // The count is read on each pass, so the loop keeps within the list even if setting a
            // value changes the number of rows.
            for (int row = 0; row < rows.GetItems().GetCount(); ++row) {
                rows.SetItemIndex(row);
                rows.Click();
                // Noted before the value is set, so that the check after it can tell whether the
                // row still stands for the same property.
                const std::string name = host->PropertyNames().at(row);
                SCOPED_TRACE(type->ClassName() + std::string(".") + name);
                ASSERT_EQ(host->GetSelected(), &component);
                ASSERT_EQ(rows.GetItemIndex(), row);
                const int count = values.GetItems().GetCount();
                if (count == 0) continue;
                // Another value than the present one, where the list has one.
                int index = 0;
                while (index + 1 < count && values.GetItems().Get(index) == values.GetText()) ++index;
                // With False and True in the list and False showing, the loop above stops at 1 and
                // True is set. With a single entry it stays at 0, and the present value is set
                // again.
                const std::string value = values.GetItems().Get(index);
                const auto errors = shown.size();
                values.SetItemIndex(index);
                values.Click();
                ++chosen;
                // No new error means that the value was accepted, so the property must now answer
                // with it. After a refusal nothing is said about the value.
                if (shown.size() == errors) {
                    EXPECT_EQ(host->Property(name)->GetValue(), value);
                }
                ASSERT_EQ(host->PropertyNames().at(row), name);
                EXPECT_EQ(rows.GetItemIndex(), row);
            }
        }
    }
    Screenshot("designer_value_lists", host.get());
    // Without a lower limit the test would also pass if the value lists were empty and the loop
    // had set nothing.
    EXPECT_GT(chosen, 100);
    const std::string file = folder / "values.form";
    // Errors up to here were refused values and are allowed. From now on the list must stay empty,
    // as whatever was accepted has to save and load without complaint.
    shown.clear();
    ASSERT_TRUE(host->SaveForm(file));
    designer::TDesignerForm& other = *New<designer::TDesignerForm>(nullptr).release();
    other.OpenForm(file);
    EXPECT_EQ(shown, std::vector<std::string>());
    EXPECT_EQ(WriteForm(other.GetRoot()), WriteForm(host->GetRoot()));
    other.Free();
    host->NewForm();  // The connections write to their trace file until they go.
}

/// The button of the toolbar, or of any panel, that has the caption.
TButton& ButtonOf(const TWinControl& parent, const std::string& caption) {
    // Searches depth first: the contents of a panel are searched before the controls that come
    // after it.
    for (TControl* control : parent.GetControls()) {
        if (auto* button = As<TButton>(control); button && button->GetCaption() == caption) return *button;
        if (auto* inner = As<TWinControl>(control)) {
            // A panel without the button throws like the whole search does. Catching that here
            // lets the search go on with the next control, so only the outermost call reports a
            // failure to the test.
            try {
                return ButtonOf(*inner, caption);
            } catch (const std::out_of_range&) {
            }
        }
    }
    throw std::out_of_range("no button " + caption);
}

TEST_F(Designer, TheFileDialogsOpenAndSaveFormFiles) {
    ShowForm(*host);
    // Works on a copy in the temporary folder, so that neither dialog touches the source tree.
    WriteFileBytes(folder / "shop.form", ReadFileBytes(SourcePath("examples/sample/shop.form")));
    // A name without an extension is one of the files that the dialog lists.
    {
        // Each `WhenBlocked` has a block of its own, so the one that answers Open is gone before
        // the one for Save As is set up.
        const WhenBlocked blocked([&] { ChooseFile(folder / "shop"); });
        Click(ButtonOf(*host, "Open ..."));
    }
    EXPECT_EQ(host->GetFileName(), folder / "shop.form");
    EXPECT_TRUE(host->GetRoot().FindComponent("Customers"));
    {
        const WhenBlocked blocked([&] { ChooseFile(folder / "copy"); });
        Click(ButtonOf(*host, "Save As ..."));
    }
    // The name was given as "copy"; saving adds the extension, and the host goes on with the new
    // file as its own.
    EXPECT_EQ(host->GetFileName(), folder / "copy.form");
    // Nothing was edited between opening and saving, so the copy has to be the same to the byte.
    EXPECT_EQ(ReadFileBytes(folder / "copy.form"), ReadFileBytes(folder / "shop.form"));
}

TEST_F(Designer, TheFormItselfIsChosenAndEditedLikeItsComponents) {
    ShowForm(*host);
    host->AddComponent(GetClass("TButton"));
    TListBox& components = host->GetComponentList();
    // The form has the first row and its components follow, hence two rows for one button. The
    // reads of rows 0 and 1 below depend on this count.
    ASSERT_EQ(components.GetItems().GetCount(), 2);
    EXPECT_EQ(components.GetItems().Get(0), "Form1: TForm");
    EXPECT_EQ(components.GetItems().Get(1), "Button1: TButton");
    components.SetItemIndex(0);
    components.Click();
    EXPECT_EQ(host->GetSelected(), &host->GetRoot());
    host->SetProperty("Caption", "Orders");
    host->SetProperty("Name", "OrdersForm");
    // A new name changes the text of the form's row, and the choice must stay on that row while it
    // does.
    EXPECT_EQ(components.GetItemIndex(), 0);
    EXPECT_EQ(components.GetItems().Get(0), "OrdersForm: TForm");
    components.SetItemIndex(1);
    components.Click();
    EXPECT_EQ(host->GetSelected(), host->GetRoot().FindComponent("Button1"));

    const std::string file = folder / "orders.form";
    ASSERT_TRUE(host->SaveForm(file));
    const std::string text = ReadFileBytes(file);
    // The name goes into the line that opens the object, the caption into a line of its own.
    EXPECT_TRUE(text.starts_with("object OrdersForm: TForm\n")) << text;
    EXPECT_NE(text.find("  Caption = \"Orders\"\n"), std::string::npos) << text;
    Owned<TComponent> loaded = CreateForm(text);
    EXPECT_EQ(loaded->GetName(), "OrdersForm");
    EXPECT_EQ(As<TForm>(loaded.get())->GetCaption(), "Orders");

    // A new form has a name again.
    host->NewForm();
    EXPECT_EQ(host->GetRoot().GetName(), "Form1");
    EXPECT_EQ(host->GetSelected(), nullptr);
}

/// The lines of a text, for comparing what changed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // getline drops the line breaks and gives no extra line for a final one: "a\nb" and "a\nb\n"
    // both give two lines. Texts that must agree to the byte are therefore compared as a whole
    // too.
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

/// The form files that the project itself holds, found in the source tree.
std::vector<std::string> ProjectFormFiles() {
    std::vector<std::string> files;
    for (const char* folder : {"examples", "tests", "dao", "dbcontrols", "controls"}) {
        // The iterator throws when a folder does not exist, so an entry in the list above has to
        // go when its folder does.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(SourcePath(folder))) {
            if (entry.path().extension() == ".form") files.push_back(entry.path().string());
        }
    }
    // A folder is read in no fixed order; sorting makes each run take the files in the same one.
    std::ranges::sort(files);
    return files;
}

TEST_F(Designer, EveryFormFileOfTheProjectIsSavedByteForByteAsItWasRead) {
    const std::vector<std::string> files = ProjectFormFiles();
    // If the search found next to nothing, the loop below would pass without having tested much.
    ASSERT_GE(files.size(), 3u);
    std::string shown;
    // An error while opening lands in `shown` and fails the check after `OpenForm`, instead of
    // waiting at a message box.
    const ScopedValue handler(Application().OnException,
                              TExceptionEvent([&](TObject*, Exception& error) { shown = error.Message; }));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // One host opens all files in turn, so anything it kept from one file would show in the
        // next.
        host->OpenForm(file);
        ASSERT_EQ(shown, "");
        ASSERT_EQ(host->GetFileName(), file);
        const std::string copy = folder / "copy.form";
        host->SaveForm(copy);
        const std::vector<std::string> saved = Lines(ReadFileBytes(copy));
        const std::vector<std::string> read = Lines(ReadFileBytes(file));
        // Used only to say where to look: if the third line differs, the distance is 2 and the
        // message says 3. If only line breaks at the end differ, the number is one past the last
        // line saved.
        const auto [first, _] = std::ranges::mismatch(saved, read);
        EXPECT_TRUE(ReadFileBytes(copy) == ReadFileBytes(file)) << "first changed line: " << first - saved.begin() + 1;
    }
}

TEST_F(Designer, AChangedPropertyChangesOnlyItsOwnLine) {
    const std::string file = SourcePath("examples/sample/window.form");
    const std::vector<std::string> original = Lines(ReadFileBytes(file));
    host->OpenForm(file);
    const std::string copy = folder / "window.form";

    // A link to a form that is not loaded is kept as it was read.
    host->Select(host->GetRoot().FindComponent("CityEdit"));
    host->SetProperty("Width", "240");
    host->SetProperty("DataField", "Town");
    host->SaveForm(copy);
    std::vector<std::string> expected = original;
    // Finds the first line with this text. The check below, that CityEdit opens three lines above,
    // makes sure that the width is not that of another control.
    const auto at = std::ranges::find(expected, "    Width = 200") - expected.begin();
    ASSERT_EQ(expected.at(at - 3), "  object CityEdit: TQXDBEdit");
    expected[at] = "    Width = 240";
    // DataField stands two lines below Width. The line between them is left as it was and so has
    // to come back unchanged.
    expected[at + 2] = "    DataField = \"Town\"";
    EXPECT_EQ(Lines(ReadFileBytes(copy)), expected);

    // A property back at its default goes; a new one comes after the one before it, or first; a new component
    // comes after the last.
    host->Select(host->GetRoot().FindComponent("CityLabel"));
    // The file has no property of this label that the form writes before Tag, so the new line goes
    // directly below the object's first line, above Left.
    host->SetProperty("Tag", "5");
    host->Select(host->GetRoot().FindComponent("PriceList"));
    // False is the default, so the line "ReadOnly = True" disappears and no "ReadOnly = False"
    // takes its place.
    host->SetProperty("ReadOnly", "False");
    TComponent& added = host->AddComponent(GetClass("TQXOdbcEnvironment"));
    host->SaveForm(copy);
    const std::vector<std::string> lines = Lines(ReadFileBytes(copy));
    const auto label = std::ranges::find(lines, "  object CityLabel: TLabel") - lines.begin();
    EXPECT_EQ(lines.at(label + 1), "    Tag = 5");
    EXPECT_EQ(lines.at(label + 2), "    Left = 8");
    EXPECT_EQ(std::ranges::count(lines, "    ReadOnly = True"), 0);
    // Tag adds one line, ReadOnly takes one away, and the new component adds its first line and
    // its end: 1 - 1 + 2 = 2.
    EXPECT_EQ(lines.size(), expected.size() + 2);
    // Third from the end, as the component's own end and that of the form come after it.
    EXPECT_EQ(lines.end()[-3], "  object " + added.GetName() + ": TQXOdbcEnvironment");
    EXPECT_EQ(lines.back(), "end");
}

TEST_F(Designer, UnsavedChangesAreKeptUntilTheUserSaysWhatToDoWithThem) {
    ShowForm(*host);
    const std::string file = folder / "shop.form";
    const std::string original = ReadFileBytes(SourcePath("examples/sample/shop.form"));
    WriteFileBytes(file, original);
    const auto change = [&] {
        // Both uses of `change` come when the host has nothing unsaved, so opening the file asks
        // no question that would be left without an answer.
        host->OpenForm(file);
        host->Select(host->GetRoot().FindComponent("Customers"));
        host->SetProperty("TableName", "Clients");
        // In a lambda, ASSERT returns from the lambda only; the test itself goes on.
        ASSERT_TRUE(host->GetDesigner().GetModified());
    };
    // Runs an action and presses the given button at the question. `asked` stays empty if no
    // question comes, so the comparison also proves that the host did ask.
    const auto answering = [&](const char* button, const std::function<void()>& action) {
        std::string asked;
        const WhenBlocked blocked([&] {
            asked = MessageBoxText();
            ClickDialogButton(button);
        });
        action();
        EXPECT_EQ(asked, "Save the changes to " + file + "?");
    };

    // Cancel leaves the form, its changes and the file as they are, for closing and for a new form alike.
    change();
    answering("Cancel", [&] { EXPECT_FALSE(host->CloseQuery()); });
    // `NewForm` reports nothing about being cancelled, so the checks below look at the component,
    // the mark and the file.
    answering("Cancel", [&] { host->NewForm(); });
    EXPECT_TRUE(host->GetRoot().FindComponent("Customers"));
    EXPECT_TRUE(host->GetDesigner().GetModified());
    EXPECT_EQ(ReadFileBytes(file), original);

    // No gives the changes up.
    answering("No", [&] { host->NewForm(); });
    EXPECT_EQ(host->GetRoot().GetComponentCount(), 0);
    EXPECT_EQ(host->GetFileName(), "");
    EXPECT_EQ(ReadFileBytes(file), original);
    EXPECT_TRUE(host->CloseQuery());  // Nothing to ask about.

    // Yes saves them first.
    change();
    answering("Yes", [&] { EXPECT_TRUE(host->CloseQuery()); });
    // Agreeing to close is not enough: the changed table name has to be in the file by now.
    EXPECT_NE(ReadFileBytes(file).find("TableName = \"Clients"), std::string::npos);
    EXPECT_FALSE(host->GetDesigner().GetModified());
}

TEST_F(Designer, AFailingEditorShowsItsErrorAndLeavesTheFormIntact) {
    ShowForm(*host);
    TComponent& storage = host->AddComponent(GetClass("TQXDataStorage"));
    // A valid value first, so that the check after the failure can tell "kept" from "never set".
    host->SetProperty("Tag", "3");
    const std::string shown = ShownError([&] { host->SetProperty("Tag", "three"); });
    EXPECT_NE(shown.find("three"), std::string::npos);
    EXPECT_EQ(storage.GetTag(), 3);

    // A file that is no form leaves the present form as it was, and the message names the file and the line.
    const std::string bad = folder / "bad.form";
    New<TFileStream>(bad, fmCreate)->WriteBytes("object X: TForm\n  object Y: TNoSuchClass\n  end\nend\n");
    // The unknown class is named on the second line of the file, and that is the line in the
    // message.
    EXPECT_EQ(ShownError([&] { host->OpenForm(bad); }), "Form file " + bad + ", line 2: Class TNoSuchClass not found");
    const std::string garbled = folder / "garbled.form";
    WriteFileBytes(garbled, "object X: TForm\n  Hint = \"open\nend\n");
    EXPECT_EQ(ShownError([&] { host->OpenForm(garbled); }), "Form file " + garbled + ", line 2: Invalid text");
    // After two files that failed to open, the form still has the one component added above, and
    // it is still selected.
    EXPECT_EQ(host->GetRoot().GetComponentCount(), 1);
    EXPECT_EQ(host->GetSelected(), &storage);
    // About and "Edit Data ...", the verbs of the TQXDataStorage that is still selected.
    EXPECT_EQ(host->Verbs().size(), 2u);
}

TEST_F(Designer, ShowsTheChosenComponentsPropertiesAndVerbs) {
    ShowForm(*host);
    host->AddComponent(GetClass("TQXMsiRecordset"));
    const auto names = host->PropertyNames();
    // Properties of an inner object are listed by a name with a dot, next to plain ones such as
    // About.
    EXPECT_NE(std::ranges::find(names, "SQL.SQLText"), names.end());
    EXPECT_NE(std::ranges::find(names, "About"), names.end());
    ASSERT_EQ(host->Verbs().size(), 1u);
    EXPECT_TRUE(host->Verbs()[0].starts_with("About libqxmsi.so"));
    const auto about = std::ranges::find(names, "About") - names.begin();
    // The rows of the list stand in the order of `PropertyNames`, so an index found in the names
    // chooses the matching row.
    host->GetPropertyList().SetItemIndex(static_cast<int>(about));
    host->GetPropertyList().Click();
    Screenshot("designer_recordset", host.get());
    EXPECT_TRUE(host->GetValueBox().GetText().starts_with("About libqxmsi.so"));
}

TEST_F(Designer, EachComponentHasTheVerbsAndAboutOfItsLibrary) {
    // A package that did not load would show below only as a class that cannot be used; stopping
    // here shows the cause. The message is built only on failure, when `front` has an element to
    // give.
    ASSERT_TRUE(failures.empty()) << failures.front();
    struct Case {
        const char* type;
        const char* library;
        std::vector<std::string> tools;  // The verbs after About.
        bool about_dialog = true;        // Statements keep a plain About text.
    };
    const Case cases[] = {
        {"TQXDataStorage", "qxbase", {"Edit Data ..."}},
        {"TQXInterfaceSourceLink", "qxbase", {}},
        {"TQXOdbcEnvironment", "qxodbc", {}},
        {"TQXOdbcConnection", "qxodbc", {"Explore ODBC Connection ..."}},
        {"TQXOdbcSchemaRecordset", "qxodbc", {}, false},
        {"TQXMsiDatabase", "qxmsi", {}},
        {"TQXMsiStatement", "qxmsi", {}, false},
        {"TQXDaoEngine", "qxdao", {"Database Tools ..."}},
        {"TQXDaoWorkspace", "qxdao", {"User Administration ..."}},
        {"TQXDaoDataBase", "qxdao", {"Database Design Editor ..."}},
        {"TQXDBLookupComboBox", "qxdbctrls", {}},
        {"TQXDBDataGrid", "qxdbctrls", {}},
        {"TQXDBOleContainer", "qxdbctrls", {}},
        {"TQXDBWinMMPlayer", "qxdbctrls", {}},
        {"TQXHttpConnection", "qxinet", {}},
        {"TQXGopherConnection", "qxinet", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        host->AddComponent(GetClass(c.type));
        // For TQXOdbcConnection this is "About libqxodbc.so". The verb may have more text after it
        // but has to end in " ...".
        const std::string about = "About lib" + std::string(c.library) + ".so";
        const auto verbs = host->Verbs();
        // About comes in addition to the tools, so TQXDaoEngine with its one tool has 2 verbs. The
        // check has to stop the test, as `front` and `begin() + 1` below need at least one verb.
        ASSERT_EQ(verbs.size(), 1 + c.tools.size());
        EXPECT_TRUE(verbs.front().starts_with(about) && verbs.front().ends_with(" ...")) << verbs.front();
        EXPECT_EQ(std::vector<std::string>(verbs.begin() + 1, verbs.end()), c.tools);
        // Where the component publishes About, it shows the same caption and opens the same box.
        TPropertyEditor* property = host->Property("About");
        // Null for a component that does not publish About; then its verbs alone are checked.
        if (property && !c.about_dialog) {
            EXPECT_EQ(property->ClassName(), "TStringProperty");
        }
        if (property && c.about_dialog) {
            EXPECT_TRUE(property->GetValue().starts_with(about));
            EXPECT_EQ(property->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
            std::string caption;
            const WhenBlocked blocked([&] {
                // The caption is read first, while the box is still open.
                caption = DialogCaption();
                ModalForm()->Close();
            });
            host->EditProperty("About");
            EXPECT_TRUE(caption.starts_with(about));
        }
        {
            // Verb 0 is About, which blocks until the callback closes its box.
            const WhenBlocked blocked([&] { ModalForm()->Close(); });
            host->ExecuteVerb(0);
        }
        // A tool opens its window, or shows why it cannot; the host carries on either way.
        for (int verb = 1; verb < std::ssize(verbs); ++verb) {
            const WhenBlocked blocked([&] {
                Screenshot(std::string("designer_tool_") + c.type);
                // Null when it is a message box that blocks, as when a tool says why it cannot
                // open; that one is left with OK.
                if (TForm* form = ModalForm()) {
                    form->Close();
                } else {
                    ClickDialogButton("OK");
                }
            });
            host->ExecuteVerb(verb);
        }
        // Running the tools must not change what the component offers or which one is selected.
        EXPECT_EQ(host->Verbs(), verbs);
    }
}

}  // namespace
}  // namespace qx::test
