/*
 * Drives the property and component editors of a form designer without its window. The fixture
 * builds a small form of gadgets, and editors are made by property name for one or several of
 * them. Values go in as the text a user would type, and the tests check the text shown, the
 * objects behind it and the designer's modified flag. Later tests register editors, components and
 * images, and check which registration is chosen for a class.
 */
#include "platform/ide/property_editor.h"

#include "platform/gui/resources.h"
#include "platform/ide/component_editor.h"
#include "platform/ide/palette.h"
#include "platform/ide/string_list_editor.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/string_list.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

enum class Shape { Round, Square, Flat };

// A part with a single property, owned by a gadget and edited within it.
class TPart : public TPersistent {
    QX_CLASS(TPart, TPersistent);

public:
    std::string label;
    static void Publish(Publisher<TPart> published) { published.Property("Label", &TPart::label); }
};

// Has one property of each kind, so that each kind of editor has something to work on.
class TGadget : public TComponent {
    QX_CLASS(TGadget, TComponent);

public:
    std::string text;
    int count = 0;
    bool on = false;
    double ratio = 0;
    Shape shape = Shape::Round;
    Set<Shape> shapes;
    // Does not own its target, unlike the lines and the part below. A gadget can therefore point
    // to a sibling, or even to itself.
    Weak<TGadget> link;
    Owned<TStringList> lines = New<TStringList>();
    Owned<TPart> part = New<TPart>();
    TNotifyEvent OnClick;

    static void Publish(Publisher<TGadget> published) {
        published.Property("Text", &TGadget::text);
        published.Property("Count", &TGadget::count);
        published.Property("On", &TGadget::on);
        published.Property("Ratio", &TGadget::ratio);
        // Gives the first and last value, which bound the list of values the editor offers.
        published.Property("Shape", &TGadget::shape).Range(Shape::Round, Shape::Flat);
        published.Property("Shapes", &TGadget::shapes).Range(Shape::Round, Shape::Flat);
        published.Property("Link", &TGadget::link);
        published.Property("Lines", &TGadget::lines);
        published.Property("Part", &TGadget::part);
        // Published as an event and not as a property, which lets GetComponentProperties tell the
        // two apart.
        published.Event("OnClick", &TGadget::OnClick);
    }
};

// This class and the next are siblings below TGadget: what is registered for one must not reach
// the other, while both inherit what is registered for TGadget.
class TSmallGadget : public TGadget {
    QX_CLASS(TSmallGadget, TGadget);
};

class TOtherGadget : public TGadget {
    QX_CLASS(TOtherGadget, TGadget);
};

// This class and the next two add nothing but a name, by which the tests see which registration
// was chosen.
class TLoudTextProperty : public TStringProperty {
    QX_CLASS(TLoudTextProperty, TStringProperty);
};
class TNamedTextProperty : public TStringProperty {
    QX_CLASS(TNamedTextProperty, TStringProperty);
};
class TLaterTextProperty : public TStringProperty {
    QX_CLASS(TLaterTextProperty, TStringProperty);
};

class TGadgetEditor : public TComponentEditor {
    QX_CLASS(TGadgetEditor, TComponentEditor);

public:
    int GetVerbCount() override { return 1; }
    std::string GetVerb(int) override { return "Poke"; }
    // Leaves a trace that a test can see, the designer's modified flag.
    void ExecuteVerb(int) override { GetDesigner().Modified(); }
};

class Designing : public testing::Test {
protected:
    Designing() {
        // The names are needed because links are typed and shown by component name.
        root->SetName("Form");
        a->SetName("A");
        b->SetName("B");
    }

    Owned<TPropertyEditor> Editor(const char* name, std::vector<TPersistent*> objects = {}) {
        // Without a list of objects the editor works on the first gadget alone.
        if (objects.empty()) objects = {a};
        // The property is looked up in the class of the first object. The result is used without a
        // check, so the name must be one that this class publishes.
        return CreatePropertyEditor(designer, objects, *objects.front()->ClassType().FindProperty(name));
    }
    // Editors hand out their values one by one to a callback; this gathers them for a comparison.
    std::vector<std::string> Values(TPropertyEditor& editor) {
        std::vector<std::string> values;
        editor.GetValues([&](const std::string& value) { values.push_back(value); });
        return values;
    }

    // Owns the gadgets below, which is why their own pointers are released to plain ones.
    Owned<TComponent> root = New<TComponent>(nullptr);
    TGadget* a = New<TGadget>(root.get()).release();
    TSmallGadget* b = New<TSmallGadget>(root.get()).release();
    // Declared last, so it takes over a form that already has its components, and is destroyed
    // before the form it refers to.
    TFormDesigner designer{*root};
};

TEST_F(Designing, TheDesignerHoldsItsFormInTheDesigningState) {
    EXPECT_TRUE(root->IsDesigning());
    EXPECT_TRUE(a->IsDesigning());
    // Components added after the designer took over get the state as well.
    EXPECT_TRUE(New<TGadget>(root.get()).release()->IsDesigning());
    // Names are found without regard to case, and the form answers to its own name too.
    EXPECT_EQ(designer.GetComponent("b"), b);
    EXPECT_EQ(designer.GetComponent("FORM"), root.get());
    EXPECT_EQ(designer.GetComponent("C"), nullptr);
    std::vector<std::string> small;
    // Only components of the class asked for are named. The first gadget is of the base class and
    // stays out.
    designer.GetComponentNames(TSmallGadget::StaticClass(), [&](const std::string& name) { small.push_back(name); });
    EXPECT_EQ(small, std::vector<std::string>{"B"});
}

TEST_F(Designing, EachKindHasItsEditor) {
    // What is typed, how the editor shows it afterwards, and the values it offers, which are none
    // for free input.
    struct Case {
        const char* property;
        std::string typed;
        std::string shown;
        std::vector<std::string> values;
    };
    // Typed text is forgiving and shown text is uniform: " 42" becomes "42", "square" becomes
    // "Square" and "b" becomes "B". The link offers both gadgets but not the form, which is no
    // TGadget.
    const Case cases[] = {
        {"Text", "hello", "hello", {}},
        {"Count", " 42", "42", {}},
        {"On", "true", "True", {"False", "True"}},
        {"Ratio", "2.5", "2.5", {}},
        {"Shape", "square", "Square", {"Round", "Square", "Flat"}},
        {"Shapes", "[Round, flat]", "[Round,Flat]", {}},
        {"Link", "b", "B", {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        // Cleared for each case, or the flag of the case before would let this one pass.
        designer.SetModified(false);
        // One editor for two objects; setting its value writes to both.
        Owned<TPropertyEditor> editor = Editor(c.property, {a, b});
        editor->SetValue(c.typed);
        EXPECT_EQ(editor->GetValue(), c.shown);
        EXPECT_TRUE(designer.GetModified());
        EXPECT_EQ(Values(*editor), c.values);
        // Both selected components have taken the value.
        EXPECT_EQ(Editor(c.property, {b})->GetValue(), c.shown);
    }
    // The name typed was resolved to the component itself.
    EXPECT_EQ(a->link.get(), b);
}

TEST_F(Designing, AValueThatDoesNotFitIsRefusedAndChangesNothing) {
    for (const auto& [property, typed] :
         {std::pair{"Count", "many"}, {"Shape", "Oval"}, {"Shapes", "[Oval]"}, {"Link", "Nobody"}, {"Ratio", "x"}}) {
        SCOPED_TRACE(property);
        designer.SetModified(false);
        Owned<TPropertyEditor> editor = Editor(property);
        // A refused text must leave three things alone: the value shown, the property behind it
        // and the modified flag.
        const std::string before = editor->GetValue();
        EXPECT_THROW(editor->SetValue(typed), EPropertyError);
        EXPECT_EQ(editor->GetValue(), before);
        EXPECT_FALSE(designer.GetModified());
    }
    // A link takes only components of its class.
    auto* other = New<TComponent>(root.get()).release();
    // Named, so that the lookup can find it and the refusal is due to its class and not to an
    // unknown name.
    other->SetName("Plain");
    EXPECT_THROW(Editor("Link")->SetValue("Plain"), EPropertyError);
}

TEST_F(Designing, ADoubleClickMovesAValueListOn) {
    Owned<TPropertyEditor> editor = Editor("Shape");
    // Each call goes on to the next value: from Round to Square, then to Flat, and from the last
    // back to Round.
    editor->Edit();
    EXPECT_EQ(a->shape, Shape::Square);
    editor->Edit();
    editor->Edit();
    EXPECT_EQ(a->shape, Shape::Round);
}

TEST_F(Designing, PartsAreShownByClassAndEditedThroughTheirOwnProperties) {
    // With two gadgets selected, the editors for the part's own properties work on both parts at
    // once.
    Owned<TPropertyEditor> editor = Editor("Part", {a, b});
    EXPECT_EQ(editor->GetValue(), "(TPart)");
    EXPECT_TRUE(editor->GetAttributes().Contains(paSubProperties));
    std::vector<std::string> names;
    // The editors are used inside the callback, and the new value has to reach both parts from
    // there.
    editor->GetProperties([&](TPropertyEditor& part) {
        names.push_back(part.GetName());
        part.SetValue("x");
    });
    EXPECT_EQ(names, std::vector<std::string>{"Label"});
    EXPECT_EQ(a->part->label, "x");
    EXPECT_EQ(b->part->label, "x");
}

TEST_F(Designing, ComponentPropertiesLeaveOutEventsUnlessAsked) {
    std::vector<std::string> names;
    GetComponentProperties(designer, {a}, [&](TPropertyEditor& e) { names.push_back(e.GetName()); });
    // Inherited properties come first, then the gadget's own in the order they are published.
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Text", "Count", "On", "Ratio", "Shape", "Shapes", "Link",
                                               "Lines", "Part"}));
    names.clear();
    GetComponentProperties(
        designer, {a}, [&](TPropertyEditor& e) { names.push_back(e.GetName()); }, true);
    EXPECT_EQ(names.back(), "OnClick");
}

TEST_F(Designing, ANamedRegistrationWinsThenTheNearerClassThenTheLaterOne) {
    // An empty name covers all string properties of the class and of those derived from it, so it
    // already applies to the small gadget.
    RegisterPropertyEditor(TypeOf<std::string>(), &TGadget::StaticClass(), "", Class<TLoudTextProperty>());
    EXPECT_EQ(Editor("Text", {b})->ClassName(), "TLoudTextProperty");
    // The name is matched without regard to case: "text" applies to the property "Text".
    RegisterPropertyEditor(TypeOf<std::string>(), &TGadget::StaticClass(), "text", Class<TNamedTextProperty>());
    // A nearer class without a name loses to a name.
    RegisterPropertyEditor(TypeOf<std::string>(), &TSmallGadget::StaticClass(), "", Class<TLoudTextProperty>());
    EXPECT_EQ(Editor("Text", {b})->ClassName(), "TNamedTextProperty");
    // Now both registrations have a name, so the nearer class decides for the small gadget.
    RegisterPropertyEditor(TypeOf<std::string>(), &TSmallGadget::StaticClass(), "Text", Class<TLaterTextProperty>());
    EXPECT_EQ(Editor("Text", {b})->ClassName(), "TLaterTextProperty");
    // The first gadget is no TSmallGadget, so what was registered for that class does not apply to
    // it.
    EXPECT_EQ(Editor("Text", {a})->ClassName(), "TNamedTextProperty");
    // Another type, another class.
    EXPECT_EQ(Editor("Count", {b})->ClassName(), "TIntegerProperty");
    // A sibling of the small gadget, so it gets what was registered for their common ancestor.
    auto* other = New<TOtherGadget>(root.get()).release();
    EXPECT_EQ(Editor("Text", {other})->ClassName(), "TNamedTextProperty");
}

TEST_F(Designing, ComponentEditorsAreChosenByTheNearestClass) {
    // Nothing is registered for the class yet, so the default editor stands in, which has no
    // verbs.
    EXPECT_EQ(GetComponentEditor(*b, designer)->ClassName(), "TDefaultEditor");
    EXPECT_EQ(GetComponentEditor(*b, designer)->GetVerbCount(), 0);
    RegisterComponentEditor(TSmallGadget::StaticClass(), Class<TGadgetEditor>());
    // Registering for a derived class leaves its ancestor with the default.
    EXPECT_EQ(GetComponentEditor(*a, designer)->ClassName(), "TDefaultEditor");
    Owned<TComponentEditor> editor = GetComponentEditor(*b, designer);
    ASSERT_EQ(editor->ClassName(), "TGadgetEditor");
    EXPECT_EQ(&editor->GetComponent(), b);
    // Editing runs the first verb, which sets the modified flag.
    editor->Edit();
    EXPECT_TRUE(designer.GetModified());
    // The default editor has no verb 0, so the index is out of range.
    EXPECT_THROW(GetComponentEditor(*a, designer)->GetVerb(0), EListError);
}

TEST(Palette, PagesKeepTheirOrderAndHoldEachClassOnce) {
    RegisterComponents("Tools", {Class<TGadget>(), Class<TSmallGadget>()});
    RegisterComponents("More", {Class<TOtherGadget>()});
    // The class is already on this page, so neither a second entry nor a second page may appear.
    RegisterComponents("Tools", {Class<TSmallGadget>()});
    const auto& pages = PalettePages();
    const auto tools = std::ranges::find(pages, "Tools", &TPalettePage::Name);
    ASSERT_NE(tools, pages.end());
    EXPECT_EQ(tools->Classes, (std::vector<TComponentClass>{Class<TGadget>(), Class<TSmallGadget>()}));
    // The distance between the two pages is 1: "More" follows directly, as it was registered after
    // "Tools".
    EXPECT_EQ(std::ranges::find(pages, "More", &TPalettePage::Name) - tools, 1);
    EXPECT_EQ(PalettePageOf(TOtherGadget::StaticClass()), "More");
    // Registering a component also makes its class known by name.
    EXPECT_EQ(GetClass("TOtherGadget"), Class<TOtherGadget>());
    // An image is found under the class's name in capitals, or that of an ancestor.
    EXPECT_EQ(PaletteImageName(TSmallGadget::StaticClass()), "");
    // There is still no image under the small gadget's own name, so the lookup goes up to TGadget.
    // Only the name is looked for; the content need not be a real bitmap.
    RegisterResource(RT_BITMAP, "TGADGET", "bytes");
    EXPECT_EQ(PaletteImageName(TSmallGadget::StaticClass()), "TGADGET");
}

// The error comes as an exception; the caller gets no result to check.
TEST(Palette, AMissingPackageIsAnError) { EXPECT_THROW(LoadDesignPackage("libnothing-here.so"), EPackageError); }

TEST_F(Designing, TheLinesOfAListAreEditedInADialog) {
    a->lines->Add("one");
    Owned<TPropertyEditor> editor = Editor("Lines");
    EXPECT_EQ(editor->ClassName(), "TStringListProperty");
    EXPECT_TRUE(editor->GetAttributes().Contains(paDialog));
    {
        // Set up before Edit, which blocks until the dialog is closed; the callback plays the user
        // in the meantime.
        const WhenBlocked blocked([&] {
            auto* form = As<TStringListEditForm>(ModalForm());
            ASSERT_TRUE(form);
            EXPECT_EQ(form->GetMemo().GetLines().GetLines(), std::vector<std::string>{"one"});
            // Goes into the dialog's memo. The component's own list gets the line only when the
            // dialog is confirmed.
            form->GetMemo().GetLines().Add("two");
            Screenshot("string_list_editor", form);
            Click(form->GetOkButton());
        });
        editor->Edit();
    }
    EXPECT_EQ(a->lines->GetCount(), 2);
    EXPECT_TRUE(designer.GetModified());
    // Cleared so that the second run can show that cancelling does not set it.
    designer.SetModified(false);
    {
        // Closes the dialog without confirming, after which the list must still have its two
        // lines.
        const WhenBlocked blocked([&] { ModalForm()->SetModalResult(mrCancel); });
        editor->Edit();
    }
    EXPECT_FALSE(designer.GetModified());
    EXPECT_EQ(a->lines->GetCount(), 2);
}

}  // namespace
}  // namespace qx::test
