/*
 * Checks what registering the design package gives a form designer: the palette pages, and the
 * property and component editors chosen for the components. The fixture registers once for the
 * suite and sets up a designer over the test's owner; tests add components there, ask for an
 * editor and use it as a designer would. Edit calls that open a dialog block, so a WhenBlocked
 * callback, set up beforehand, answers the dialog. The designer's modified flag then tells whether
 * the change was accepted.
 */
#include "controls/design/registration.h"

#include "controls/buttons/graphic_button.h"
#include "controls/buttons/size_grip.h"
#include "controls/design/component_editors.h"
#include "controls/design/property_editors.h"
#include "controls/dialogs/about_box.h"
#include "controls/dialogs/data_storage_editor.h"
#include "foundation/storage/data_storage.h"
#include "foundation/storage/persistent_data.h"
#include "platform/ide/palette.h"
#include "platform/ide/string_list_editor.h"
#include "platform/rtl/forms/form_file.h"
#include "recordset/links/source_link.h"
#include "recordset/named_values_container.h"
#include "tests/recordset/sample_source.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

// Several tests build their expected captions from this; the about box test also checks how the
// text itself begins.
const std::string kAbout = QXBaseAboutCaption();

std::vector<std::string> Names(const TPalettePage& page) {
    std::vector<std::string> names;
    for (TComponentClass type : page.Classes) names.push_back(type->ClassName());
    return names;
}

class BaseDesign : public RecordsetTest {
protected:
    // Runs once before the first test of the suite and not per test, as the registered classes and
    // editors are shared by the whole program.
    static void SetUpTestSuite() { base_reg::Register(); }

    Owned<TPropertyEditor> Editor(TPersistent& object, const char* name) {
        // The property must exist under this name, since the result of the lookup is dereferenced
        // unchecked.
        return CreatePropertyEditor(designer, {&object}, *object.ClassType().FindProperty(name));
    }
    static std::vector<std::string> Values(TPropertyEditor& editor) {
        std::vector<std::string> values;
        editor.GetValues([&](const std::string& value) { values.push_back(value); });
        return values;
    }
    static std::vector<std::string> Verbs(TComponentEditor& editor) {
        std::vector<std::string> verbs;
        for (int i = 0; i < editor.GetVerbCount(); ++i) verbs.push_back(editor.GetVerb(i));
        return verbs;
    }
    template <class T>
    T& Add(const std::string& name) {
        // The owner frees the component, so tests hold plain references. The name matters as well:
        // property editors offer and find components by it.
        T& component = *New<T>(owner.get()).release();
        component.SetName(name);
        return component;
    }

    // The base class is constructed first, so `owner` is ready when the designer takes it.
    TFormDesigner designer{*owner};
};

TEST_F(BaseDesign, ThePagesHoldTheComponentsInOrder) {
    const auto& pages = PalettePages();
    // Expects the page to exist and returns a copy of it. The vectors compared below make the
    // order of the classes count, not just their presence.
    const auto page = [&](const std::string& name) { return *std::ranges::find(pages, name, &TPalettePage::Name); };
    EXPECT_EQ(Names(page("QXCtrls")), (std::vector<std::string>{"TQXDataStorage", "TQXSizeGrip", "TQXPersistentData"}));
    EXPECT_EQ(Names(page("QXICtrls")),
              (std::vector<std::string>{"TQXNamedValuesContainer", "TQXInterfaceSourceLink",
                                        "TQXInterfaceMultiSourceLink", "TQXInterfaceGroupSourceLink"}));
    // The buttons and the media player are on no page, but form files know them.
    EXPECT_EQ(PalettePageOf(TQXGraphicButton::StaticClass()), "");
    EXPECT_TRUE(GetClass("TQXGraphicButton"));
}

TEST_F(BaseDesign, TheDataStorageShowsAboutThenEditDataWhichMarksTheFormOnlyOnOk) {
    auto& storage = Add<TQXDataStorage>("Storage");
    Owned<TComponentEditor> editor = GetComponentEditor(storage, designer);
    EXPECT_EQ(Verbs(*editor), (std::vector<std::string>{kAbout + " ...", "Edit Data ..."}));
    for (const int result : {mrCancel, mrOk}) {
        // Cleared in each round, so the flag reflects this round's answer alone.
        designer.SetModified(false);
        const WhenBlocked blocked([&] {
            auto* form = As<TQXDataStorageEditForm>(ModalForm());
            ASSERT_TRUE(form);
            form->GetMemo().GetLines().SetText("41 42");
            Screenshot("data_storage_verb", form);
            // The text is changed in both rounds; the result decides whether the change counts, so
            // cancelling must leave the form unmarked.
            form->SetModalResult(result);
        });
        editor->Edit();
        EXPECT_EQ(designer.GetModified(), result == mrOk);
    }
    // The size is shown and cannot be typed.
    Owned<TPropertyEditor> size = Editor(storage, "Size");
    EXPECT_EQ(size->ClassName(), "TReadOnlyIntegerProperty");
    EXPECT_EQ(size->GetAttributes(), TPropertyAttributes{paReadOnly});
}

TEST_F(BaseDesign, TheStorageDataEditorMarksTheFormOnOk) {
    auto& storage = Add<TQXDataStorage>("Storage");
    Owned<TQXStorageDataProperty> editor = New<TQXStorageDataProperty>();
    // This editor is made directly and not looked up by the designer, so it gets a hand-made
    // description holding just the property name.
    PropInfo prop;
    prop.name = "DataAsString";
    editor->Initialize(designer, {&storage}, prop);
    EXPECT_TRUE(editor->GetAttributes().Contains(paDialog));
    const WhenBlocked blocked([&] { ModalForm()->SetModalResult(mrOk); });
    editor->Edit();
    EXPECT_TRUE(designer.GetModified());
}

TEST_F(BaseDesign, TheAboutPropertyIsReadOnlyAndOpensThePackageAboutBox) {
    auto& grip = Add<TQXSizeGrip>("Grip");
    Owned<TPropertyEditor> about = Editor(grip, "About");
    EXPECT_EQ(about->ClassName(), "TAboutQXUnitsProperty");
    EXPECT_EQ(about->GetValue(), kAbout);
    EXPECT_TRUE(kAbout.starts_with("About libqxbase.so"));
    // Read-only concerns typing a value; the dialog attribute still lets Edit open the about box.
    EXPECT_EQ(about->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
    std::string caption;
    {
        const WhenBlocked blocked([&] {
            // The caption is taken while the box is open and compared after Edit has returned,
            // when the box is closed.
            caption = DialogCaption();
            Screenshot("base_about_box");
            ModalForm()->Close();
        });
        about->Edit();
    }
    EXPECT_EQ(caption, kAbout);
    // These components have no editing verb of their own and offer the about entry alone. The
    // casts give the list one element type.
    for (TComponent* component : {static_cast<TComponent*>(&Add<TQXPersistentData>("Data")),
                                  static_cast<TComponent*>(&Add<TQXNamedValuesContainer>("Values"))}) {
        Owned<TComponentEditor> editor = GetComponentEditor(*component, designer);
        EXPECT_EQ(Verbs(*editor), std::vector<std::string>{kAbout + " ..."});
    }
}

TEST_F(BaseDesign, ALinkOffersTheRecordsetsItAcceptsButNeverItsOwner) {
    TRows& rows = Make("SELECT * FROM T");
    rows.SetName("Rows");
    auto& link = Add<TQXInterfaceSourceLink>("Link");
    // A component that is no recordset, to show that the list leaves it out, as it does the link
    // itself.
    Add<TQXPersistentData>("NoRecordset");
    Owned<TPropertyEditor> source = Editor(link, "InterfaceSource");
    std::vector<std::string> offered;
    std::string editorClass;
    // The editors of the nested properties are passed to the callback one by one. What is needed
    // is copied out here and checked afterwards.
    source->GetProperties([&](TPropertyEditor& part) {
        if (part.GetName() != "InterfaceSourceComponent") return;
        editorClass = part.ClassName();
        offered = Values(part);
        // Setting the name resolves it to the component, as the pointer check below confirms.
        part.SetValue("Rows");
    });
    EXPECT_EQ(editorClass, "TQXIComponentLinkProperty");
    EXPECT_EQ(offered, std::vector<std::string>{"Rows"});
    EXPECT_EQ(link.GetInterfaceSource().GetInterfaceSourceComponent(), &rows);
    EXPECT_TRUE(designer.GetModified());
}

TEST_F(BaseDesign, NameListsComeFromTheEditedObjectAndEndQuietlyOnFailure) {
    TRows& rows = Make("SELECT Id, Name FROM T");
    Owned<TPropertyEditor> tables = Editor(rows.GetSQL(), "TableName");
    EXPECT_EQ(tables->ClassName(), "TQXITableNameProperty");
    EXPECT_TRUE(tables->GetAttributes().Contains(paValueList));
    // The names expected for SQLWhere are the two fields of the statement, listed once the
    // recordset is open.
    rows.Open();
    Owned<TPropertyEditor> where = Editor(rows.GetSQL(), "SQLWhere");
    EXPECT_EQ(Values(*where), (std::vector<std::string>{"Id", "Name"}));

    Owned<TQXFieldIntfSource> source = New<TQXFieldIntfSource>(&rows);
    Owned<TPropertyEditor> field = Editor(*source, "FieldName");
    EXPECT_EQ(field->ClassName(), "TQXIFieldNameProperty");
    // Without a recordset there is nothing to enumerate, and no error either.
    EXPECT_EQ(Values(*field), std::vector<std::string>{});
    // The enumeration may hand out references to the editor. All must be given back, because
    // freeing an editor that is still referenced fails a check.
    EXPECT_EQ(field->GetRefCount(), 0);
}

TEST_F(BaseDesign, SchemaFiltersOfferAllOrNone) {
    TRows& rows = Make("SELECT * FROM T");
    Owned<TQXSchemaDataProperties> schema = New<TQXSchemaDataProperties>(&rows);
    for (const char* name : {"DatabaseName", "ForeignTableName"}) {
        Owned<TPropertyEditor> editor = Editor(*schema, name);
        // Both entries are offered although nothing was connected or opened for the schema object.
        EXPECT_EQ(Values(*editor), (std::vector<std::string>{"%", "<None>"}));
    }
}

TEST_F(BaseDesign, AnImageIndexIsChosenFromTheButtonsImages) {
    auto& button = Add<TQXGraphicButton>("Button");
    Owned<TPropertyEditor> index = Editor(button, "ImageIndex");
    ASSERT_EQ(index->ClassName(), "TQXImageIndexProperty");
    EXPECT_EQ(index->GetAttributes(), (TPropertyAttributes{paValueList, paRevertable}));
    // Without an image list there is nothing to choose. The same editor offers the indexes once
    // the button has images, so it reads the list anew on each call.
    EXPECT_EQ(Values(*index), std::vector<std::string>{});
    auto& images = Add<TImageList>("Images");
    Owned<TBitmap> strip = New<TBitmap>();
    // 80 pixels make five images of 16, numbered 0 to 4. The red part starts at 48 = 3 * 16.
    strip->SetSize(80, 16);
    strip->GetCanvas().FillRect({0, 0, 80, 16}, clWhite);
    strip->GetCanvas().FillRect({48, 0, 64, 16}, clRed);  // Image 3.
    images.Add(*strip);
    button.SetImages(&images);
    EXPECT_EQ(Values(*index), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    index->SetValue("3");
    EXPECT_EQ(button.GetImageIndex(), 3);
    EXPECT_THROW(index->SetValue("three"), EConvertError);

    const Ref<ICustomPropertyListDrawing> drawing = Query<ICustomPropertyListDrawing>(index.get());
    ASSERT_TRUE(drawing);
    Owned<TCanvas> canvas = New<TCanvas>();
    int width = 0;
    int height = 0;
    drawing->ListMeasureWidth("4", *canvas, width);
    drawing->ListMeasureHeight("4", *canvas, height);
    // The entry is as wide as its text plus the image and 4 more: a digit 7 wide gives 27. The
    // height is that of the taller of the two.
    EXPECT_EQ(width, canvas->TextWidth("4") + 16 + 4);
    EXPECT_EQ(height, std::max(canvas->TextHeight("4"), 16));

    // Each entry shows its image, then its number; a chosen one is black behind them.
    Owned<TBitmap> entry = New<TBitmap>();
    entry->SetSize(60, 20);
    for (const bool selected : {false, true}) {
        // Wiped in each round, so that black at the second point can only come from drawing the
        // chosen entry.
        entry->GetCanvas().FillRect({0, 0, 60, 20}, clWhite);
        drawing->ListDrawValue("3", entry->GetCanvas(), {0, 0, 60, 20}, selected);
        EXPECT_EQ(entry->GetCanvas().GetPixel(8, 8), clRed);
        // (8, 8) lies in the image and (55, 18) beyond the number, so the pair shows that choosing
        // an entry changes the background and leaves the image as it is.
        EXPECT_EQ(entry->GetCanvas().GetPixel(55, 18), selected ? clBlack : clWhite);
    }
}

TEST_F(BaseDesign, ADoubleClickOnAStatementEditsItsSQLText) {
    TRows& rows = Make("SELECT * FROM T");
    rows.SetName("Rows");
    Owned<TComponentEditor> editor = GetComponentEditor(rows, designer);
    EXPECT_EQ(editor->ClassName(), "TQXSqlStatementEditor");
    // The editor adds no menu entries, yet Edit, which stands for the double click, still opens
    // the text dialog.
    EXPECT_EQ(editor->GetVerbCount(), 0);
    {
        const WhenBlocked blocked([&] {
            auto* form = As<TStringListEditForm>(ModalForm());
            ASSERT_TRUE(form);
            form->GetMemo().GetLines().SetText("SELECT Id FROM T");
            Screenshot("sql_statement_editor", form);
            form->SetModalResult(mrOk);
        });
        editor->Edit();
    }
    EXPECT_EQ(rows.GetSQL().GetSQLText().GetLines(), std::vector<std::string>{"SELECT Id FROM T"});
    EXPECT_TRUE(designer.GetModified());
}

TEST(InterfacedStringProperty, FreeingOneThatIsStillReferencedFailsTheCheck) {
    Owned<TQXIFieldNameProperty> editor = New<TQXIFieldNameProperty>();
    // This counted reference is what makes the release below fail; with none outstanding an editor
    // is freed normally, as in the other tests.
    Ref<IQXTellEnumString> kept = Query<IQXTellEnumString>(editor.get());
    EXPECT_THROW(editor.reset(), EAssertionFailed);
}

}  // namespace
}  // namespace qx::test
