/*
 * Builds the about box in code, without a form resource, and offers two ways to open it:
 * QXShowAboutForm keeps one modeless box in the global QXAboutForm, while the package functions
 * show a modal one. Create first makes the controls, then restores the window's rectangle, fills
 * in caption and address, and adds a page for each existing file. The information page exists from
 * the start but stays hidden until LoadInformation finds a text. Closing runs through DoClose to
 * Destroy, which stores the rectangle and clears the global if it points to this form.
 */
#include "controls/dialogs/about_box.h"

#include "controls/dialogs/dialog_texts.h"
#include "controls/helpers/captions.h"
#include "controls/helpers/window_rects.h"
#include "foundation/errors/messages.h"
#include "foundation/files/files.h"
#include "foundation/storage/data_storage.h"
#include "foundation/system/environment.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/widgets/containers.h"
#include "platform/rtl/library.h"
#include "platform/rtl/prop_info.h"

namespace qx {
namespace {

// The key under which the rectangle is both loaded and stored. The two calls must use the same
// one, or the window forgets its place.
constexpr char kPersistentName[] = "AboutForm";
// A TColor holds blue in its highest color byte and red in its lowest, so 0x800000 is a half
// bright blue, not a red.
constexpr TColor kNavy = 0x800000;

// Pairs a label with the entry of the version record shown beside it. The label is a pointer, so
// its text is read when a page is built.
struct VersionField {
    const ResourceString* label;
    TQXVersionResInfo info;
};

// The order is the order of the rows on a page. The comments come last because their memo is
// taller than a row and would cover whatever followed it.
constexpr VersionField kVersionFields[] = {{&RStrCompany, viCompanyName},
                                           {&RStrProduct, viProductName},
                                           {&RStrCopyright, viCopyRight},
                                           {&RStrVersion, viFileVersion},
                                           {&RStrComments, viComments}};

constinit Global<std::string> makerWebAddress;

// The form becomes the owner and frees the control, which is why the smart pointer is released;
// the parent only decides where the control appears.
template <class Control>
Control& Make(TForm& form, TWinControl& parent) {
    auto* control = New<Control>(&form).release();
    control->SetParent(&parent);
    return *control;
}

}  // namespace

std::string& QXMakerWebAddress() { return *makerWebAddress; }

void TQXAboutForm::Create(OpenArray<TQXFileVersionData> pages, const std::string& caption,
                          const std::string& webAddress, ClassOf<TComponent> infoClass, const std::string& infoPropName,
                          IQXValueStorage* valueStorage) {
    CreateNew(&Application());
    // Everything below uses the control pointers, so the controls must exist first. The rectangle
    // is loaded afterwards, so a stored size replaces the 350 by 350 set there, and the anchored
    // controls follow it.
    CreateComponents();
    value_storage_ = valueStorage;
    QXLoadWindowRect(this, value_storage_.get(), kPersistentName, poScreenCenter);
    if (!caption.empty()) SetCaption(caption);
    web_address_label_->SetCaption(webAddress);
    web_address_label_->SetHint(webAddress);
    web_address_label_->SetShowHint(true);
    // Without an address the label "Web:" would stand alone, so both labels are hidden together.
    web_label_->SetVisible(!webAddress.empty());
    web_address_label_->SetVisible(!webAddress.empty());
    for (const TQXFileVersionData& page : pages) AddModuleVersionInfoPage(page);
    if (infoClass) LoadInformation(infoClass, infoPropName);
}

// Makes a temporary, ownerless object of the class just to read the storage that it carries. A
// missing property, a property of another kind or an object that is no data storage ends the
// method early, with the page still hidden.
void TQXAboutForm::LoadInformation(ClassOf<TComponent> infoClass, const std::string& infoPropName) {
    const auto instance = infoClass.New(nullptr);
    // Only an object property can hold the storage; any other kind of value is no object at all.
    const PropInfo* property = GetPropInfo(instance.get(), infoPropName);
    if (!property || (property->kind != PropKind::Object && property->kind != PropKind::Component)) return;
    auto* storage = As<TQXDataStorage>(property->GetObject(*instance));
    if (!storage) return;
    info_sheet_->SetTabVisible(true);
    // Loading reads from the stream's current position, so the data is rewound first; otherwise
    // the text could start in the middle or be empty.
    storage->GetData().SetPosition(0);
    info_text_->GetLines().LoadFromStream(storage->GetData());
    page_control_->SetActivePage(info_sheet_);
}

void TQXAboutForm::CreateComponents() {
    SetBounds(GetLeft(), GetTop(), 350, 350);
    GetConstraints().SetMinWidth(350);
    GetConstraints().SetMinHeight(350);
    SetCaption(RStrAboutDlgCaption);
    auto& bevel = Make<TBevel>(*this, *this);
    bevel.SetBounds(8, 8, 40, 40);
    image_ = &Make<TImage>(*this, *this);
    image_->SetBounds(12, 12, 32, 32);
    image_->GetPicture().GetIcon().Assign(&Application().GetIcon());
    size_grip_ = &Make<TQXSizeGrip>(*this, *this);

    close_btn_ = &Make<TQXCustomGraphicBtn>(*this, *this);
    close_btn_->SetAutoSize(false);
    close_btn_->SetImages(QXStandardBtnImages());
    close_btn_->SetImageIndex(static_cast<int>(bnClose));
    close_btn_->SetHooverFramed(true);
    // The button is 24 pixels square and keeps 8 pixels from the right and bottom edges. Its
    // position is needed further down, where the web labels are laid out from it, so it has to be
    // placed before them.
    close_btn_->SetBounds(GetClientWidth() - 24 - 8, GetClientHeight() - 24 - 8, 24, 24);
    close_btn_->SetAnchors({akRight, akBottom});
    close_btn_->OnClick = {this, &TQXAboutForm::BtnCloseClick};

    web_label_ = &Make<TLabel>(*this, *this);
    web_label_->GetFont().SetStyle({fsBold});
    web_label_->SetCaption(RStrWeb.str() + ":");
    // Centers the 13 pixel label on the 24 pixel button: (24 - 13) / 2 gives 5, so the label
    // starts 5 pixels below the button's top.
    web_label_->SetBounds(56, close_btn_->GetTop() + (24 - 13) / 2, web_label_->GetWidth(), 13);
    web_label_->SetAnchors({akLeft, akBottom});
    web_address_label_ = &Make<TLabel>(*this, *this);
    web_address_label_->GetFont().SetColor(clBlue);
    web_address_label_->SetCursor(crHandPoint);
    web_address_label_->OnClick = {this, &TQXAboutForm::StaticTextWebAddressClick};
    // A long address stops short of the close button.
    const int left = web_label_->GetLeft() + web_label_->GetWidth() + 2;
    // With automatic sizing the label would grow with its text and ignore the width computed here.
    web_address_label_->SetAutoSize(false);
    web_address_label_->SetBounds(left, web_label_->GetTop(), close_btn_->GetLeft() - 8 - left, 13);
    web_address_label_->SetAnchors({akLeft, akRight, akBottom});

    page_control_ = &Make<TPageControl>(*this, *this);
    // Leaves 8 pixels free at the right, since 56 + (width - 64) is width - 8, and ends 40 pixels
    // above the bottom edge, clear of the close button that starts at 32.
    page_control_->SetBounds(56, 8, GetClientWidth() - 64, GetClientHeight() - 48);
    page_control_->SetAnchors({akLeft, akTop, akRight, akBottom});
    page_control_->SetHotTrack(true);
    // A tab sheet joins the form through its page control instead of a plain parent, so Make does
    // not fit here.
    info_sheet_ = New<TTabSheet>(this).release();
    info_sheet_->SetPageControl(page_control_);
    info_sheet_->SetCaption(RStrInformation);
    info_sheet_->SetTabVisible(false);
    info_text_ = &Make<TQXRedrawRichEdit>(*this, *info_sheet_);
    info_text_->SetAlign(alClient);
    info_text_->SetReadOnly(true);
    info_text_->SetScrollBars(ssBoth);
}

void TQXAboutForm::AddModuleVersionInfoPage(const TQXFileVersionData& data) {
    if (!QXFileExists(data.FileName)) return;
    auto* sheet = New<TTabSheet>(this).release();
    sheet->SetPageControl(page_control_);
    sheet->SetCaption(data.Caption.empty() ? std::string(RStrVersion) : data.Caption);
    auto& box = Make<TScrollBox>(*this, *sheet);
    box.SetAlign(alClient);
    int x = 0;
    // The first pass places the labels and finds the right edge of the widest one; the memos can
    // only be aligned once that is known. If it ends at 70, all memos start at 78.
    for (int i = 0; i < std::ssize(kVersionFields); ++i) {
        auto& label = Make<TLabel>(*this, box);
        label.SetCaption(kVersionFields[i].label->str() + ":");
        label.SetLeft(8);
        // Rows are 23 pixels apart and a memo is 18 high. A label of height 13 is moved down by
        // (18 - 13) / 2 = 2, so in the second row it starts at 8 + 23 + 2 = 33.
        label.SetTop(8 + 23 * i + (18 - label.GetHeight()) / 2);
        x = std::max(x, label.GetLeft() + label.GetWidth());
    }
    x += 8;
    for (int i = 0; i < std::ssize(kVersionFields); ++i) {
        auto& memo = Make<TMemo>(*this, box);
        memo.SetReadOnly(true);
        memo.SetCtl3D(false);
        memo.GetFont().SetColor(kNavy);
        // The comments get 72 pixels for several lines. As row 4 they start at 100 and end at 172,
        // inside the scroll box, which scrolls if the page is smaller.
        memo.SetBounds(x, 8 + 23 * i, box.GetClientWidth() - x - 8, kVersionFields[i].info == viComments ? 72 : 18);
        memo.SetAnchors({akLeft, akTop, akRight});
        memo.SetText(QXFileVersionInformation(data.FileName, kVersionFields[i].info));
    }
}

void TQXAboutForm::Destroy() {
    // Another about box may be the one that `QXShowAboutForm` keeps.
    if (QXAboutForm == this) QXAboutForm = nullptr;
    // The bounds are read while the form is still whole, before the inherited part takes it apart.
    QXStoreWindowRect(value_storage_.get(), kPersistentName, GetBoundsRect());
    inherited::Destroy();
}

void TQXAboutForm::DoClose(TCloseAction& action) {
    // Closing a form merely hides it by default, which would leave a modeless box alive with the
    // global still pointing to it. The action is set before the inherited call, so a close handler
    // can still choose another.
    action = caFree;
    inherited::DoClose(action);
}

// The message is posted, not sent, so that the click handler has returned before the form closes
// and the button goes away with it.
void TQXAboutForm::BtnCloseClick(TObject&) { PostMessage(GetHandle(), WM_CLOSE); }

void TQXAboutForm::StaticTextWebAddressClick(TObject&) {
    if (!web_address_label_->GetCaption().empty()) QXShowURL(web_address_label_->GetCaption());
}

void TQXAboutForm::InfoTextURLClick(TObject&, const std::string& url) {
    if (!url.empty()) QXShowURL(url);
}

void QXShowAboutForm(OpenArray<TQXFileVersionData> pages, const std::string& caption, const std::string& webAddress,
                     ClassOf<TComponent> infoClass, const std::string& infoPropName, IQXValueStorage* valueStorage) {
    // Destroy resets the pointer, so the first call after closing builds a new box with the new
    // arguments.
    if (!QXAboutForm)
        QXAboutForm = New<TQXAboutForm>(pages, caption, webAddress, infoClass, infoPropName, valueStorage).release();
    QXAboutForm->Show();
}

void QXShowPackageAboutDlg(const std::string& caption, const std::string& fileName, const std::string& infoPropName) {
    // The first page describes the running program, the second the library; a page whose file does
    // not exist is left out.
    const TQXFileVersionData pages[] = {{RStrCompilerVersion, QXApplicationExeName()}, {RStrPackageVersion, fileName}};
    const auto form = New<TQXAboutForm>(OpenArray<TQXFileVersionData>(pages), caption, QXMakerWebAddress(), nullptr,
                                        infoPropName, nullptr);
    form->ShowModal();
}

void QXShowBasePackageAbout() {
    QXShowPackageAboutDlg(QXAboutModuleCaption(ThisModule()), QXModuleFileName(ThisModule()), {});
}

}  // namespace qx
