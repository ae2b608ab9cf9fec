/*
 * Reads form texts into trees of TWidget and writes them back, expecting the same bytes. TWidget
 * publishes one property for nearly every kind of value, so that the reader and writer meet each
 * through the same table. Reading creates the components, sets their properties, resolves links
 * and handlers by name, and then calls Loaded. Further tests cover designing, links between forms,
 * damaged texts and failures in Loaded.
 */
#include "platform/rtl/forms/form_file.h"

#include "platform/rtl/collection.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text/text.h"
#include "tests/support/testing.h"

namespace qx::test {
namespace {

enum class Style { Bold, Italic, Struck };
// Works both ways: clRed is read as 255, and 255 is written as clRed.
constexpr NamedValue kColors[] = {{255, "clRed"}};

class TColumn : public TCollectionItem {
    QX_CLASS(TColumn, TCollectionItem);

public:
    Variant value;
    static void Publish(Publisher<TColumn> published) { published.Property("Value", &TColumn::value); }
};

class TColumns : public CollectionOf<TColumn> {
    QX_CLASS(TColumns, TCollection);
};

class TWidget : public TComponent {
    QX_CLASS(TWidget, TComponent);

public:
    std::string text;
    std::int16_t delay = 300;
    int color = 0;
    bool keep_secret = false;
    std::string secret;
    double ratio = 0;
    Style style = Style::Bold;
    Set<Style> styles;
    Weak<TWidget> link;
    Owned<TStringList> lines = New<TStringList>();
    Owned<TColumns> columns = New<TColumns>(this);
    std::string data;
    TNotifyEvent OnClick;
    // Keeps what Loaded saw, because a look at link after reading could not tell whether it was
    // set in time.
    bool linked_when_loaded = false;
    int clicks = 0;

    void Click(TObject&) { ++clicks; }
    // The extra int keeps this method from fitting TNotifyEvent, which the case "OnClick = Key"
    // relies on.
    void Key(TObject&, int) {}

    TComponent* GetParentComponent() const override { return parent_; }
    // The parent must be a TWidget. Children are kept in the order of these calls, and the writer
    // must nest them in that order to give back the same text.
    void SetParentComponent(TComponent* parent) override {
        parent_ = parent;
        Cast<TWidget>(parent).children_.push_back(this);
    }
    std::vector<TComponent*> GetChildren() const override { return children_; }

    void DefineProperties(TFiler& filer) override {
        filer.DefineBinaryProperty(
            "Data", [this](TStream& in) { data = in.ReadToEnd(); }, [this](TStream& out) { out.WriteBytes(data); },
            !data.empty());
    }

    static void Publish(Publisher<TWidget> published) {
        published.Property("Text", &TWidget::text);
        // A value equal to the default is left out of the text, so the default has to match the
        // member's initial value. Outer's Delay = 0 is written because it differs from 300.
        published.Property("Delay", &TWidget::delay).Default(300);
        published.Property("Color", &TWidget::color).Default(0).Names(kColors);
        published.Property("KeepSecret", &TWidget::keep_secret).Default(false);
        // With keep_secret false the text is left out, whatever it holds.
        published.Property("Secret", &TWidget::secret).Stored(&TWidget::keep_secret);
        // Names no default, yet a ratio of zero is not written, as Inner in kForm shows.
        published.Property("Ratio", &TWidget::ratio);
        // The range ends at Italic, so Struck is refused here although the enum has it. Styles
        // still accepts it.
        published.Property("Style", &TWidget::style).Default(Style::Bold).Range(Style::Bold, Style::Italic);
        published.Property("Styles", &TWidget::styles).Default(Set<Style>());
        published.Property("Link", &TWidget::link);
        published.Property("Lines", &TWidget::lines);
        published.Property("Columns", &TWidget::columns).Stored([](TWidget& self) {
            return self.columns->GetCount() > 0;
        });
        published.Event("OnClick", &TWidget::OnClick);
        // Publishing a method lets a form name it as a handler.
        published.Method("Click", &TWidget::Click);
        published.Method("Key", &TWidget::Key);
    }

protected:
    // Throws for the text "fail", so a test can make one component fail after the whole form has
    // been read.
    void Loaded() override {
        inherited::Loaded();
        linked_when_loaded = link != nullptr;
        if (text == "fail") throw EInvalidOperation("cannot open");
    }

private:
    TComponent* parent_ = nullptr;
    std::vector<TComponent*> children_;
};

// Serves as input and as expected output, so indentation, order and number formats must be just
// what the writer produces. The literal is raw: the backslash escapes reach the reader undecoded.
constexpr char kForm[] = R"(object Main: TWidget
  Text = "é \"q\" \\ \r\n\x00\xFF"
  Link = Inner
  object Outer: TWidget
    Tag = -5
    Delay = 0
    Color = clRed
    Ratio = 0.1
    Style = Italic
    Styles = [Bold, Struck]
    Link = Inner
    Lines.Strings = (
      "one"
      "")
    Columns = <
      item
        Value = 36525.5d
      end
      item
      end
      item
        Value = (
          Null
          True
          2.0
          -inf
          1.25c
          5000000000)
      end>
    OnClick = Click
    Data = {
      00FF0D0A}
    object Inner: TWidget
      Link = Main
    end
  end
  object TWidget
  end
end
)";

class FormFile : public testing::Test {
protected:
    // The reader finds classes by name, so TWidget has to be registered before a form is read.
    FormFile() { RegisterClasses({Class<TWidget>()}); }

    static TWidget& Widget(TComponent* form, const char* name) { return Cast<TWidget>(form->FindComponent(name)); }
};

TEST_F(FormFile, IsReadIntoComponentsAndWrittenBackByteForByte) {
    const auto form = CreateForm(kForm);
    TWidget& main = Cast<TWidget>(form);
    TWidget& outer = Widget(form, "Outer");
    // 13 bytes: two for é in UTF-8, seven up to the space after the backslash, then CR, LF, zero
    // and FF.
    EXPECT_EQ(main.text, std::string("é \"q\" \\ \r\n\0\xFF", 13));
    EXPECT_EQ(outer.styles, (Set<Style>{Style::Bold, Style::Struck}));
    EXPECT_EQ(outer.color, 255);
    EXPECT_EQ(outer.data, std::string("\0\xFF\r\n", 4));
    // Outer names Inner before Inner is created, so the link has to wait until the name exists.
    EXPECT_EQ(outer.link->link, &main);
    EXPECT_TRUE(outer.linked_when_loaded);
    EXPECT_TRUE(outer.GetComponentState().IsEmpty());
    // The click is counted in Main: a handler's name is looked up in the root of the form, not in
    // the component that has the event.
    outer.OnClick(outer);
    EXPECT_EQ(main.clicks, 1);

    outer.secret = "not stored";
    // A lambda has no published name, so the writer has nothing to put down for OnClick.
    main.OnClick = [](auto&) {};
    EXPECT_EQ(WriteForm(*form), kForm);
}

TEST_F(FormFile, ADesignerKeepsTheNamesOfHandlersItDoesNotHave) {
    const std::string text = "object Main: TWidget\n  OnClick = Elsewhere\nend\n";
    const auto form = New<TWidget>(nullptr);
    form->SetDesigning(true);
    ReadForm(text, *form);
    // The event stays empty while the name is kept beside it for writing.
    EXPECT_FALSE(form->OnClick);
    EXPECT_EQ(WriteForm(*form), text);
}

TEST_F(FormFile, ALinkToAnotherFormWaitsForIt) {
    const std::string text =
        "object A: TWidget\n  Link = B.Owner\n  object Grid: TWidget\n    Link = B.Table\n  end\nend\n";
    const auto first = CreateForm(text);
    // This form is freed at once with its link still open, and reading B later must not touch it.
    CreateForm("object Gone: TWidget Link = B.Table end");
    TWidget& grid = Widget(first, "Grid");
    EXPECT_TRUE(grid.GetComponentState().Contains(csFixups));

    // Closes links in both directions: Table finds Grid, which exists already, and Grid's waiting
    // link finds Table.
    const auto second = CreateForm("object B: TWidget object Table: TWidget Link = A.Grid end end");
    EXPECT_FALSE(grid.GetComponentState().Contains(csFixups));
    EXPECT_EQ(grid.link->link, &grid);
    EXPECT_EQ(WriteForm(*first), text);
}

TEST_F(FormFile, DamageIsReportedWithItsLineAndLeavesNoComponents) {
    // Each text is put inside Child as the third line of the form. 40000 exceeds the 32767 of a
    // 16-bit Delay, and a second Child clashes although it is nested in the first, as both belong
    // to Main.
    const std::pair<std::string, std::string> cases[] = {
        {"Nope = 1", "Error reading Nope: Property does not exist"},
        {"Link.Text = \"\"", "Error reading Link.Text: Property does not exist"},
        {"Delay = 40000", "Error reading Delay: Invalid property value"},
        {"Delay = \"1\"", "Error reading Delay: Invalid property value"},
        {"Style = Struck", "Error reading Style: Invalid property value"},
        {"Style = 9", "Error reading Style: Invalid property value"},
        {"Link = Nobody", "Error reading Link: Component Nobody not found"},
        {"OnClick = Key", "Error reading OnClick: No handler Key with the parameters of this event"},
        {"object X: TNope end", "Class TNope not found"},
        {"object Child: TWidget end", "A component named Child already exists"},
        {"Text = \"open", "Invalid text"},
        {"Data = {0}", "Invalid binary data"},
        {"Ratio = 1x", "Invalid number"},
        {"Text 1", "= expected"},
        {"Text = " + std::string(5000, '('), "Nested too deeply"},
    };
    const TempFolder folder;
    const std::string file = folder / "damaged.form";
    for (const auto& [line, reason] : cases) {
        const auto form = New<TWidget>(nullptr);
        const std::string text = "object Main: TWidget\n  object Child: TWidget\n" + line + "\n  end\nend\n";
        EXPECT_EQ(ThrownMessage<EFormError>([&] { ReadForm(text, *form); }), "Form file, line 3: " + reason);
        // The half-read children are gone, but the form itself belongs to the caller and stays
        // usable.
        EXPECT_EQ(form->GetComponentCount(), 0) << line;
        EXPECT_FALSE(form->IsLoading());
        // Read from a file, the message names it.
        WriteFileBytes(file, text);
        EXPECT_EQ(ThrownMessage<EFormError>([&] { LoadFormFile(file, *form); }),
                  "Form file " + file + ", line 3: " + reason);
        EXPECT_EQ(form->GetComponentCount(), 0) << line;
    }
    // Tries each cut-off text from empty up to one ending in "en". Dropping just the last newline
    // would leave a complete form, hence the 2: one for the newline, one for the terminating zero.
    for (std::size_t size = 0; size < sizeof kForm - 2; ++size)
        EXPECT_THROW(CreateForm({kForm, size}), EFormError) << size;
}

TEST_F(FormFile, AFailureInLoadedPassesOnAfterTheOthersAreLoaded) {
    const auto form = New<TWidget>(nullptr);
    // Here the components stay, unlike after a damaged text, because reading itself had succeeded.
    EXPECT_THROW(ReadForm("object M: TWidget Text = \"fail\" object Next: TWidget end end", *form), EInvalidOperation);
    EXPECT_FALSE(Widget(form, "Next").IsLoading());
}

}  // namespace
}  // namespace qx::test
