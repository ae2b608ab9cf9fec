/*
 * Offers three database file operations in a modal dialog and passes the user's choices on to an
 * engine component. A constant table ties captions, hints and click handlers to the button
 * positions, and the same positions select the images. The handlers share two file dialogs and
 * gather their input first, so the engine is opened after the last prompt has been confirmed. The
 * button images come from a bitmap resource, which has to be registered before the first dialog is
 * built.
 */
#include "dao/dialogs/database_operations_dialog.h"

#include "controls/helpers/control_trees.h"
#include "dao/dialogs/dao_dialog_texts.h"
#include "dao/dialogs/database_params_dialog.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/resources.h"
#include "platform/rtl/library.h"
#include "platform/system/module.h"

namespace qx {
namespace {

constexpr char kImagesName[] = "QXDAODLGBTNIMAGES";
constexpr std::string_view kImages =
#include "dao/dialogs/operation_images.xpm.inc"
    ;

constexpr int kButtonLeft = 12;

constinit Global<Owned<TImageList>> buttonImages;

struct ButtonFace {
    const ResourceString* caption;
    const ResourceString* hint;
    void (TQXDaoDBOperationsDlg::*click)(TObject&);
};

// The order is binding: entry i becomes buttons_[i] and shows image i, and GetCreateButton,
// GetCompactButton and GetRepairButton read positions 0, 1 and 2. A reordered entry would need its
// image and its getter moved as well.
const std::array<ButtonFace, 3> kButtonFaces{{
    {&RStrCreateDatabase, &RStrCreateDatabaseHint, &TQXDaoDBOperationsDlg::BtnCreateDatabaseClick},
    {&RStrCompactDatabase, &RStrCompactDatabaseHint, &TQXDaoDBOperationsDlg::BtnCompactDatabaseClick},
    {&RStrRepairDatabase, &RStrRepairDatabaseHint, &TQXDaoDBOperationsDlg::BtnRepairDatabaseClick},
}};

// The result is released from its smart pointer because `owner` takes over its lifetime; callers
// keep a plain pointer and must not delete it.
template <class Dialog>
Dialog& MakeFileDialog(TComponent* owner, TOpenOption option) {
    Dialog& dialog = *New<Dialog>(owner).release();
    dialog.SetFilter(RStrDatabaseFilter);
    dialog.SetDefaultExt("mdb");
    dialog.SetTitle(RStrSelectDatabase);
    TOpenOptions options = dialog.GetOptions();
    options.Include(option);
    // The open dialog also insists on an existing path. The save dialog comes here with
    // ofOverwritePrompt and skips this.
    if (option == ofFileMustExist) options.Include(ofPathMustExist);
    dialog.SetOptions(options);
    return dialog;
}

}  // namespace

TCustomImageList* QXDaoDlgBtnImages() {
    // The list is loaded into a local first and moved to the global afterwards, so a load that
    // throws leaves the global empty and the next call tries again.
    if (!*buttonImages) {
        auto images = New<TImageList>(nullptr);
        QXLoadImageListFromRes(ThisModule(), images, kImagesName, -1);
        *buttonImages = std::move(images);
    }
    return *buttonImages;
}

// Must run before the first call of QXDaoDlgBtnImages, which looks the bitmap up under this name.
void QXRegisterDaoDlgBtnImages() { RegisterResource(RT_BITMAP, kImagesName, kImages); }

// Buttons are handed a plain pointer to this list, so the dialogs should be gone before it is
// released.
void QXFreeDaoDlgBtnImages() { buttonImages->reset(); }

void TQXDaoDBOperationsDlg::Create(TQXDaoEngine* engine) {
    inherited::Create(&Application(), {bnClose});
    engine_ = engine;
    GetConstraints().SetMinHeight(170);
    GetConstraints().SetMinWidth(220);
    SetCaption(RStrDBOperations);
    TWinControl& panel = GetClientPanel();
    panel.HandleNeeded();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto button = New<TQXCustomGraphicBtn>(&panel);
        button->SetParent(&panel);
        button->SetAutoSize(false);
        button->SetLeft(client_bevel_->GetLeft() + kButtonLeft);
        button->SetCaption(*kButtonFaces[i].caption);
        button->SetHint(*kButtonFaces[i].hint);
        button->SetShowHint(true);
        button->SetImages(QXDaoDlgBtnImages());
        button->SetImageIndex(static_cast<int>(i));
        button->SetImageSpace(12);
        button->OnClick = TNotifyEvent(this, kButtonFaces[i].click);
        buttons_[i] = button.release();
    }
    // Resize can arrive while the dialog is still being set up. Until this flag is set,
    // ArrangeControls returns early instead of going through null button pointers.
    controls_created_ = true;
    ArrangeControls();
}

void TQXDaoDBOperationsDlg::Resize() {
    inherited::Resize();
    ArrangeControls();
}

// Spreads the buttons over the height of the bevel and fits their width to it, keeping their left
// edge. A bevel 200 wide gives buttons of 200 - 2 * 12 = 176; one narrower than 24 gives 0 rather
// than a negative width.
void TQXDaoDBOperationsDlg::ArrangeControls() {
    if (!controls_created_) return;
    const TRect bevel = client_bevel_->GetBoundsRect();
    const int height = GetCreateButton().GetHeight();
    for (int i = 0; i < 3; ++i) {
        TQXCustomGraphicBtn& button = *buttons_[i];
        button.SetBounds(button.GetLeft(), QXDistributePositions(bevel.Height(), height, 3, i, -1),
                         std::max(bevel.Width() - 2 * kButtonLeft, 0), button.GetHeight());
    }
}

TOpenDialog& TQXDaoDBOperationsDlg::DBOpenDialog() {
    if (!open_dialog_) open_dialog_ = &MakeFileDialog<TOpenDialog>(this, ofFileMustExist);
    return *open_dialog_;
}

TSaveDialog& TQXDaoDBOperationsDlg::DBSaveDialog() {
    if (!save_dialog_) save_dialog_ = &MakeFileDialog<TSaveDialog>(this, ofOverwritePrompt);
    return *save_dialog_;
}

// The title is set on every click because the compact handler uses the same save dialog under
// another title.
void TQXDaoDBOperationsDlg::BtnCreateDatabaseClick(TObject&) {
    DBSaveDialog().SetTitle(RStrNewDatabaseFile);
    if (!engine_ || !DBSaveDialog().Execute()) return;
    // A new file has no source to take settings from, so the settings dialog starts with a
    // concrete sort order and code page; the user can still change both.
    const auto data = New<TQXDaoDBData>(slSortGeneral, cpCodePageWesternEurope, "", cyUndefined, dvVersionUndefined);
    if (ExecuteDaoDBDataDlg(data) != mrOk) return;
    engine_->Open();
    // The new database is not needed here, so it is let go at once.
    engine_->CreateDatabase(DBSaveDialog().GetFileName(), data->GetSortLocale(), data->GetCharCodePage(),
                            data->GetDBPassword(), data->GetEncryption(), data->GetDBVersion());
}

void TQXDaoDBOperationsDlg::BtnCompactDatabaseClick(TObject&) {
    DBOpenDialog().SetTitle(RStrDatabaseToCompact);
    DBSaveDialog().SetTitle(RStrCompactedDatabaseFile);
    if (!engine_ || !DBOpenDialog().Execute()) return;
    // Undefined settings keep those of the source.
    const auto data = New<TQXDaoDBData>();
    // The target file is asked for last, and the short circuit skips that prompt when the settings
    // are cancelled. Either refusal returns before the engine is opened.
    if (ExecuteDaoDBDataDlg(data) != mrOk || !DBSaveDialog().Execute()) return;
    engine_->Open();
    engine_->CompactDatabase(DBOpenDialog().GetFileName(), DBSaveDialog().GetFileName(), data->GetSortLocale(),
                             data->GetCharCodePage(), data->GetDBPassword(), data->GetEncryption(),
                             data->GetDBVersion());
}

void TQXDaoDBOperationsDlg::BtnRepairDatabaseClick(TObject&) {
    DBOpenDialog().SetTitle(RStrDatabaseToRepair);
    // One file name is enough here: the engine gets no separate target, unlike when compacting.
    if (!engine_ || !DBOpenDialog().Execute()) return;
    engine_->Open();
    engine_->RepairDatabase(DBOpenDialog().GetFileName());
}

int ExecuteDaoDBOperationsDlg(TQXDaoEngine* engine) {
    if (!engine) return mrCancel;
    const auto dialog = New<TQXDaoDBOperationsDlg>(engine);
    return dialog->ShowModal();
}

}  // namespace qx
