#pragma once

#include "controls/dialogs/standard_dialogs.h"
#include "platform/gui/widgets/page_control.h"

namespace qx {

/// A page of the about box: the fields of a module's version record. An empty caption is "Version".
struct TQXFileVersionData {
    std::string Caption;
    std::string FileName;
};

inline TQXFileVersionData QXFileVersionData(const std::string& caption, const std::string& fileName) {
    return {caption, fileName};
}

/// Shows what a piece of software is: a caption, a web address that opens in the browser, an information text, and
/// one page with the version record of each module. A closed about box frees itself.
class TQXAboutForm : public TForm {
    QX_CLASS(TQXAboutForm, TForm);

public:
    TPageControl& GetPageControl() const { return *page_control_; }
    TTabSheet& GetInfoSheet() const { return *info_sheet_; }
    TQXRedrawRichEdit& GetInfoText() const { return *info_text_; }
    TLabel& GetWebAddressLabel() const { return *web_address_label_; }
    TLabel& GetWebLabel() const { return *web_label_; }

    /// Adds a page for a file that exists, and nothing otherwise.
    void AddModuleVersionInfoPage(const TQXFileVersionData& data);

    void BtnCloseClick(TObject& sender);
    void StaticTextWebAddressClick(TObject& sender);
    void InfoTextURLClick(TObject& sender, const std::string& url);

protected:
    /// The form belongs to `Application()`. The information text is read from a `TQXDataStorage` that an object of
    /// `infoClass` holds in its published property `infoPropName`; without one the information page stays hidden.
    void Create(OpenArray<TQXFileVersionData> pages, const std::string& caption, const std::string& webAddress,
                ClassOf<TComponent> infoClass, const std::string& infoPropName, IQXValueStorage* valueStorage);
    void Destroy() override;
    void DoClose(TCloseAction& action) override;

    void CreateComponents();

private:
    void LoadInformation(ClassOf<TComponent> infoClass, const std::string& infoPropName);

    TPageControl* page_control_ = nullptr;
    TTabSheet* info_sheet_ = nullptr;
    TQXRedrawRichEdit* info_text_ = nullptr;
    TLabel* web_label_ = nullptr;
    TLabel* web_address_label_ = nullptr;
    TQXCustomGraphicBtn* close_btn_ = nullptr;
    TImage* image_ = nullptr;
    TQXSizeGrip* size_grip_ = nullptr;
    Ref<IQXValueStorage> value_storage_;
};

/// The about box that `QXShowAboutForm` opened, while it is open.
inline constinit TQXAboutForm* QXAboutForm = nullptr;

/// Opens the about box without blocking, or brings the open one to the front, which keeps its values.
void QXShowAboutForm(OpenArray<TQXFileVersionData> pages, const std::string& caption, const std::string& webAddress,
                     ClassOf<TComponent> infoClass, const std::string& infoPropName, IQXValueStorage* valueStorage);
/// The about box of a library: the host program's and the library's versions, and the maker's web address.
void QXShowPackageAboutDlg(const std::string& caption, const std::string& fileName, const std::string& infoPropName);
/// That of qxbase.
void QXShowBasePackageAbout();
/// The web address that package about boxes show: a setting of the deployment, empty at first.
std::string& QXMakerWebAddress();

}  // namespace qx
