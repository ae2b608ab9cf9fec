#pragma once

#include <initializer_list>

#include "controls/dialogs/standard_dialogs.h"
#include "foundation/interfaces/exception_info.h"
#include "platform/gui/controls/application.h"

namespace qx {

/// Whether the installed handler shows exceptions in the dialog. While it is false, the handler passes them on.
inline constinit bool UseQXExceptionDlg = true;
/// Where the exception dialog keeps its window rectangle: none at first.
Ref<IQXValueStorage>& ExceptionDlgValueStorage();
/// The key of that rectangle: "ExceptionDialog" at first.
std::string& ExceptionDlgPersistentName();
// Where the exception dialog mails its reports. They start as the deployment's settings, which are empty.
std::string& QXSupportName();
std::string& QXSupportMailAddress();
std::string& QXSupportMailSubject();

/// Shows one exception: its severity, where it was raised, and its message as text or as a list. It prints itself,
/// copies the report to the clipboard, or mails it to the support address.
class TQXExceptionDlg : public TQXMsgBaseDlg {
    QX_CLASS(TQXExceptionDlg, TQXMsgBaseDlg);

public:
    IQXExceptionInformation& GetExceptionInformation() const { return *info_; }
    /// The verbose report, which the clipboard and the mail get.
    std::string ReportText() const;

    void BtnPrintClick(TObject& sender);
    void BtnCopyToClipboardClick(TObject& sender);
    /// Nothing is sent when the user cancels the mail program's logon.
    void BtnMailClick(TObject& sender);

protected:
    /// Takes what the exception tells; any exception, or none, will do.
    void Create(Exception* error);
    void Destroy() override;

    void CreateControls(TSeverityLevel severity);
    void InsertLabel(int x, const std::string& caption, int row);
    void InsertStatic(int x, TStaticText*& field, int row);
    /// The widest label of the dialog.
    int MaxLabelLength() const;
    void SetupGeneralInfo();
    void SetupMessage();

private:
    int RowTop(int row) const;

    Ref<IQXExceptionInformation> info_;
    TQXWinControl* info_panel_ = nullptr;
    TStaticText* exception_class_ = nullptr;
    TStaticText* object_name_ = nullptr;
    TStaticText* object_class_ = nullptr;
    TStaticText* routine_name_ = nullptr;
    TStaticText* exception_address_ = nullptr;
    TBevel* info_bevel_ = nullptr;
};

/// True when the code is one of those accepted. Otherwise the user is told of the mail system's error, through
/// `QXMessageBox`.
bool QXCheckMapiResult(LongWord resultCode, std::initializer_list<LongWord> acceptedCodes,
                       const std::string& functionName);

/// Shows the application's exceptions in the dialog.
class TQXExceptionHandlerObj : public TObject {
    QX_CLASS(TQXExceptionHandlerObj, TObject);

public:
    /// Shows the dialog, unless one is open already, `UseQXExceptionDlg` is false or the application is ending; then
    /// it passes the exception to the handler from before, or to the application's own display.
    void OnException(TObject* sender, Exception& error);

protected:
    void Create();
    void Destroy() override;

private:
    TExceptionEvent previous_;
};

/// A second call keeps the first handler.
void InstallQXExceptionHandler();
/// Gives the application back the handler that it had before. Answers true.
bool UnInstallQXExceptionHandler();
/// For `QXHandleException`: the application's handler of the current exception; without one, a message box.
void QXApplicationHandleException();

// When the library starts and shuts down.
void QXInitDialogs();
void QXDoneDialogs();

}  // namespace qx
