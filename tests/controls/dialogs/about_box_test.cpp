#include "controls/dialogs/about_box.h"
#include "foundation/storage/data_storage.h"
#include "foundation/system/environment.h"
#include "platform/gui/widgets/edits.h"
#include "platform/rtl/properties.h"
#include "tests/controls/dialogs/fake_opener.h"

namespace qx::test {
namespace {

/// Carries the information text of an about box, as applications do.
class TInfoHolder : public TComponent {
    QX_CLASS(TInfoHolder, TComponent);

public:
    TQXDataStorage* GetText() const { return text_; }
    void SetText(TQXDataStorage* value) { text_ = value; }
    int GetNumber() const { return 12345; }

    static void Publish(Publisher<TInfoHolder> published) {
        published.Property("Text", &TInfoHolder::GetText, &TInfoHolder::SetText);
        published.Property("Number", &TInfoHolder::GetNumber, [](TInfoHolder&, int) {});
    }

protected:
    void Create(TComponent* owner) override {
        inherited::Create(owner);
        text_ = New<TQXDataStorage>(this).release();
        text_->GetData().WriteBytes("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 Licensed\\par to you}");
    }

private:
    TQXDataStorage* text_ = nullptr;
};

std::vector<std::string> SheetCaptions(const TQXAboutForm& form) {
    std::vector<std::string> captions;
    for (TTabSheet* page : form.GetPageControl().GetPages()) {
        if (page->GetTabVisible()) captions.push_back(page->GetCaption());
    }
    return captions;
}

TControl& CloseButton(const TQXAboutForm& form) {
    for (TControl* control : form.GetControls()) {
        if (As<TQXCustomGraphicBtn>(control)) return *control;
    }
    throw Exception("no close button");
}

std::vector<std::string> MemoTexts(const TQXAboutForm& form) {
    std::vector<std::string> texts;
    for (TComponent* component : form.GetComponents()) {
        if (const auto* memo = As<TMemo>(component)) texts.push_back(memo->GetText());
    }
    return texts;
}

TEST(AboutBox, ShowsAPageForEachModuleThatExists) {
    TempFolder folder;
    const TQXFileVersionData pages[] = {
        {"Program", QXApplicationExeName()}, {"Missing", folder / "missing.so"}, {"", "/etc/hostname"}};
    const auto form = New<TQXAboutForm>(OpenArray<TQXFileVersionData>(pages), "About the Test",
                                        "https://example.org/a/rather/long/address/of/the/maker/of/this/program",
                                        ClassOf<TComponent>(Class<TInfoHolder>()), "Text", nullptr);
    EXPECT_EQ(form->GetCaption(), "About the Test");
    EXPECT_EQ(form->GetWidth(), 350);
    EXPECT_EQ(SheetCaptions(*form), (std::vector<std::string>{"Information", "Program", "Version"}));
    EXPECT_EQ(form->GetPageControl().GetActivePage(), &form->GetInfoSheet());
    EXPECT_EQ(form->GetInfoText().GetLines().GetLines(), (std::vector<std::string>{"Licensed", "to you"}));
    const auto texts = MemoTexts(*form);
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], "The QX project");
    EXPECT_EQ(texts[1], "QX");
    EXPECT_EQ(texts[3], "1.0.0");
    EXPECT_EQ(texts[5] + texts[6] + texts[7] + texts[8] + texts[9], "");
    EXPECT_TRUE(form->GetWebAddressLabel().GetVisible());
    form->Show();
    ShowForm(*form);
    Screenshot("about_box_info", form.get());
    form->GetPageControl().SetActivePage(form->GetPageControl().GetPages()[1]);
    Settle();
    Screenshot("about_box_version", form.get());
    const TControl& web = form->GetWebAddressLabel();
    EXPECT_LT(web.GetLeft() + web.GetWidth(), CloseButton(*form).GetLeft());
    const FakeOpener opener;
    Click(web, TPoint{10, 6});
    EXPECT_EQ(opener.Opened(), "https://example.org/a/rather/long/address/of/the/maker/of/this/program");
}

TEST(AboutBox, LeavesTheInformationOutWithoutADataStorage) {
    for (const char* property : {"Number", "Missing", ""}) {
        const auto form = New<TQXAboutForm>(OpenArray<TQXFileVersionData>{}, "", "",
                                            ClassOf<TComponent>(Class<TInfoHolder>()), property, nullptr);
        EXPECT_FALSE(form->GetInfoSheet().GetTabVisible()) << property;
        EXPECT_EQ(form->GetCaption(), "Information about this Software");
        EXPECT_FALSE(form->GetWebLabel().GetVisible());
        EXPECT_FALSE(form->GetWebAddressLabel().GetVisible());
    }
}

TEST(AboutBox, KeepsOneOpenAboutBoxWhileOthersComeAndGo) {
    QXShowAboutForm({{"Program", QXApplicationExeName()}}, "First", "", nullptr, "", nullptr);
    TQXAboutForm* first = QXAboutForm;
    ASSERT_TRUE(first);
    QXShowAboutForm({}, "Second", "", nullptr, "", nullptr);
    EXPECT_EQ(QXAboutForm, first);
    EXPECT_EQ(first->GetCaption(), "First");
    ShowForm(*first);

    // The package about box comes and goes without losing track of the open one.
    std::vector<std::string> pages;
    {
        const WhenBlocked step([&] {
            auto* box = As<TQXAboutForm>(ModalForm());
            ASSERT_TRUE(box);
            pages = SheetCaptions(*box);
            box->BtnCloseClick(*box);
        });
        QXShowBasePackageAbout();
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"Compiler Version", "Package Version"}));
    EXPECT_EQ(QXAboutForm, first);

    // Closing the open one frees it.
    const Weak<TQXAboutForm> alive(first);
    Click(CloseButton(*first));
    ASSERT_TRUE(WaitFor([&] { return !alive; }));
    EXPECT_EQ(QXAboutForm, nullptr);
}

}  // namespace
}  // namespace qx::test
