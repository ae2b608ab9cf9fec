#pragma once

#include "controls/buttons/graphic_button.h"
#include "controls/dialogs/standard_dialogs.h"
#include "dao/dao_object.h"
#include "platform/gui/widgets/file_dialogs.h"

// The dialog that creates, compacts and repairs database files through an engine component.

namespace qx {

/// Three buttons, each of which asks for the files (and for new settings where they apply) and runs the engine
/// component's operation. A failure leaves the handler, to be shown by the application, and the dialog open.
class TQXDaoDBOperationsDlg : public TQXStandardDlg {
    QX_CLASS(TQXDaoDBOperationsDlg, TQXStandardDlg);

public:
    TQXCustomGraphicBtn& GetCreateButton() const { return *buttons_[0]; }
    TQXCustomGraphicBtn& GetCompactButton() const { return *buttons_[1]; }
    TQXCustomGraphicBtn& GetRepairButton() const { return *buttons_[2]; }

    void ArrangeControls();
    /// Made on first use, and kept while the dialog lives, so the last folder and name stay.
    TOpenDialog& DBOpenDialog();
    TSaveDialog& DBSaveDialog();

    void BtnCreateDatabaseClick(TObject& sender);
    void BtnCompactDatabaseClick(TObject& sender);
    void BtnRepairDatabaseClick(TObject& sender);

protected:
    /// The dialog belongs to `Application()`; it does not own the engine.
    void Create(TQXDaoEngine* engine);
    void Resize() override;

private:
    TQXDaoEngine* engine_ = nullptr;
    std::array<TQXCustomGraphicBtn*, 3> buttons_{};
    TOpenDialog* open_dialog_ = nullptr;
    TSaveDialog* save_dialog_ = nullptr;
    bool controls_created_ = false;
};

/// Runs the dialog for the engine component; without one, answers mrCancel and shows nothing.
int ExecuteDaoDBOperationsDlg(TQXDaoEngine* engine);

/// The images of the dialog's buttons: create, compact, repair. Made on first use, and shared by all such dialogs.
TCustomImageList* QXDaoDlgBtnImages();

// When the library starts and shuts down.
void QXRegisterDaoDlgBtnImages();
void QXFreeDaoDlgBtnImages();

}  // namespace qx
