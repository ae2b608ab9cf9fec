/*
 * Shows an exception in a modal dialog with its class, raiser, routine, address and message, and
 * can print, copy or mail it. InstallQXExceptionHandler puts a TQXExceptionHandlerObj into the
 * application's OnException, whose handler creates the dialog or falls back to the handler found
 * before it. The dialog reads everything through info_, an exception information interface that
 * Create obtains before it builds any control. Storage, persistent name and support address are
 * shared settings, changed through the references that the accessor functions return.
 */
#include "controls/dialogs/exception_dialog.h"

#include "controls/dialogs/dialog_texts.h"
#include "controls/helpers/control_trees.h"
#include "controls/helpers/drawing.h"
#include "controls/helpers/window_rects.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/hooks.h"
#include "foundation/errors/messages.h"
#include "foundation/system/environment.h"
#include "foundation/text/words.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/desktop/simple_mapi.h"
#include "platform/gui/desktop/sounds.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/library.h"
#include "platform/rtl/text/format.h"
#include "platform/system/module.h"

namespace qx {
namespace {

constexpr int kRowHeight = 17;
constexpr int kRowGap = 3;
// Five rows of 17 pixels with four gaps of 3 take 97, which fits the panel's height of 113. The
// count must agree with the two arrays in CreateControls, which are indexed by row.
constexpr int kRowCount = 5;
constexpr TColor kNavy = 0x800000;
// Behind the address: the file name of the program or library whose code raised the exception.
constexpr ResourceString kInModule = " in %s";

// The values a dialog starts from. They are read when a dialog is created or a button is clicked,
// so a change affects later uses without any registration.
struct DialogSettings {
    Ref<IQXValueStorage> value_storage;
    std::string persistent_name = "ExceptionDialog";
    std::string support_name = RStrQXSupportName;
    std::string support_mail_address = RStrQXSupportMailAddr;
    std::string support_mail_subject = RStrQXSupportMailSubject;
};

// Indexed by the severity level, so the sounds must stay in the order of the enumeration.
constexpr EnumArray<svError, LongWord> kSeveritySounds{
    {SND_ALIAS_SYSTEMASTERISK, SND_ALIAS_SYSTEMQUESTION, SND_ALIAS_SYSTEMEXCLAMATION, SND_ALIAS_SYSTEMHAND}};

constinit Global<DialogSettings> settings;
// Null while no handler is installed. Both the install and the uninstall function rely on this to
// tolerate repeated calls.
constinit TQXExceptionHandlerObj* handler = nullptr;

std::string OrUnknown(const std::string& text) { return text.empty() ? std::string(RStrUnknown) : text; }

}  // namespace

Ref<IQXValueStorage>& ExceptionDlgValueStorage() { return settings->value_storage; }
std::string& ExceptionDlgPersistentName() { return settings->persistent_name; }
std::string& QXSupportName() { return settings->support_name; }
std::string& QXSupportMailAddress() { return settings->support_mail_address; }
std::string& QXSupportMailSubject() { return settings->support_mail_subject; }

void TQXExceptionDlg::Create(Exception* error) {
    CreateNew(nullptr);
    // An exception that provides the information itself is used directly; any other is wrapped in
    // an object that does. From here on info_ is set, and the sound, the icon and the texts depend
    // on it.
    info_ = Query<IQXExceptionInformation>(error);
    if (!info_) info_ = NewRef<TQXExceptionInformation>(error, true);
    PlaySound(kSeveritySounds[info_->GetSeverityLevel()], SND_ALIAS_ID | SND_ASYNC);
    SetBounds(GetLeft(), GetTop(), 320, 255);
    GetConstraints().SetMinWidth(320);
    GetConstraints().SetMinHeight(255);
    // A stored position that cannot be read must not keep the exception from being shown, so
    // errors are ignored here and the default size set above remains.
    TryIgnore([this] {
        QXLoadWindowRect(this, ExceptionDlgValueStorage().get(), ExceptionDlgPersistentName(), poScreenCenter);
    });
    SetCaption(Format(RStrExceptionDlgCaption, QXApplicationExeName()));
    CreateControls(info_->GetSeverityLevel());
    SetupGeneralInfo();
    SetupMessage();
}

void TQXExceptionDlg::Destroy() {
    QXStoreWindowRect(ExceptionDlgValueStorage().get(), ExceptionDlgPersistentName(), GetBoundsRect());
    inherited::Destroy();
}

// The order matters: the rows are placed by the height and width of the bevel, so the panel and
// the bevel come first, then the labels, and the fields only when the widest label is known.
void TQXExceptionDlg::CreateControls(TSeverityLevel severity) {
    info_panel_ = New<TQXWinControl>(this).release();
    info_panel_->SetParent(this);
    info_panel_->SetAlign(alTop);
    info_panel_->SetBevelInner(bvNone);
    info_panel_->SetBevelOuter(bvNone);
    info_panel_->SetBorderWidth(2);
    info_panel_->SetClientHeight(113);
    info_panel_->SetColor(clBtnFace);
    info_bevel_ = New<TBevel>(this).release();
    info_bevel_->SetParent(info_panel_);
    info_bevel_->SetAlign(alClient);

    auto* icon = New<TImage>(this).release();
    icon->SetParent(info_panel_);
    icon->SetBounds(12, 12, 32, 32);
    QXAssignStandardIcon(icon->GetPicture(), CSeverityIcons[severity]);
    auto* iconBevel = New<TBevel>(this).release();
    iconBevel->SetParent(info_panel_);
    // The frame lies 4 pixels outside the icon on each side: from 12, 12 and 32 square it becomes
    // 8, 8 and 40 square.
    iconBevel->SetBounds(icon->GetLeft() - 4, icon->GetTop() - 4, icon->GetWidth() + 8, icon->GetHeight() + 8);

    // 8 + 40 + 8 = 56, the left edge of the labels.
    const int x = iconBevel->GetLeft() + iconBevel->GetWidth() + 8;
    // Has to keep the same order as the fields below, because a label and its field are matched by
    // row number alone.
    const ResourceString* captions[] = {&RStrExceptionClass, &RStrObjectName, &RStrObjectClass, &RStrRoutineName,
                                        &RStrExceptAddr};
    for (int row = 0; row < kRowCount; ++row) InsertLabel(x, *captions[row], row);
    // MaxLabelLength goes through the labels created so far, so this line must follow the loop
    // above. With a widest label of 80 the fields start at 56 + 4 + 80 = 140.
    const int x2 = x + 4 + MaxLabelLength();
    // Addresses of the member pointers, so that InsertStatic can store each new control in its
    // member and SetupGeneralInfo can fill it later.
    TStaticText** fields[] = {&exception_class_, &object_name_, &object_class_, &routine_name_, &exception_address_};
    for (int row = 0; row < kRowCount; ++row) InsertStatic(x2, *fields[row], row);

    TQXWinControl& bar = QXCreateBottomBar(*this, 33);
    QXCreateStdToolButton(&bar, bnPrint, RStrHintBtnPrint, {this, &TQXExceptionDlg::BtnPrintClick});
    QXCreateStdToolButton(&bar, bnClipboard, RStrHintCopyToClipboard,
                          {this, &TQXExceptionDlg::BtnCopyToClipboardClick});
    QXCreateStdToolButton(&bar, bnMail, RStrHintBtnMail.str() + QXSupportName(),
                          {this, &TQXExceptionDlg::BtnMailClick});

    TQXFramedWinControl* panel = QXCreateRaisedPanel(this);
    list_view_ = New<TQXListView2>(this).release();
    list_view_->SetParent(panel);
    list_view_->SetAlign(alClient);
    list_view_->SetRowSelect(true);
    // The list and the text box both fill the same panel and start hidden; SetupMessage decides
    // which of them the exception needs.
    list_view_->SetVisible(false);
    list_view_->GetFont().SetStyle({fsBold});
    rich_edit_ = New<TQXRedrawRichEdit>(this).release();
    rich_edit_->SetParent(panel);
    rich_edit_->SetAlign(alClient);
    rich_edit_->SetVisible(false);
    rich_edit_->SetReadOnly(true);
    rich_edit_->GetFont().SetStyle({fsBold});
    rich_edit_->SetScrollBars(ssBoth);

    auto* close = New<TQXStandardBtn>(&bar, bnClose, 0).release();
    QXPlaceBarButton(*close, bar, 15);
}

// Leaves the spreading of the rows over the bevel's height to one place, so that a label and its
// field get the same base position.
int TQXExceptionDlg::RowTop(int row) const {
    return QXDistributePositions(info_bevel_->GetHeight(), kRowHeight, kRowCount, row, kRowGap);
}

void TQXExceptionDlg::InsertLabel(int x, const std::string& caption, int row) {
    auto* label = New<TLabel>(this).release();
    label->SetParent(info_panel_);
    label->SetCaption(caption + ":");
    label->SetLeft(x);
    // Two pixels lower than the field of the same row, which brings the caption level with the
    // text inside the sunken border.
    label->SetTop(RowTop(row) + 2);
}

void TQXExceptionDlg::InsertStatic(int x, TStaticText*& field, int row) {
    field = New<TStaticText>(this).release();
    field->SetParent(info_panel_);
    // The fields have a fixed width up to 5 pixels before the bevel's edge instead of following
    // their text. With a bevel 316 wide and x at 140 that is 171.
    field->SetAutoSize(false);
    field->GetFont().SetColor(kNavy);
    field->GetFont().SetStyle({fsBold});
    field->SetBorderStyle(sbsSunken);
    field->SetBounds(x, RowTop(row), info_bevel_->GetWidth() - x - 5, kRowHeight);
    field->SetAnchors({akLeft, akRight, akBottom});
}

// Looks at every component the form owns and counts those that are labels; without any the result
// is 0.
int TQXExceptionDlg::MaxLabelLength() const {
    int widest = 0;
    for (const TComponent* component : GetComponents()) {
        if (const auto* label = As<TLabel>(component)) widest = std::max(widest, label->GetWidth());
    }
    return widest;
}

void TQXExceptionDlg::SetupGeneralInfo() {
    exception_class_->SetCaption(OrUnknown(info_->GetExceptionClassName()));
    // Shown as it is, so the field can be empty, whereas the other texts fall back to the word for
    // unknown.
    object_name_->SetCaption(info_->GetRaisorName());
    object_class_->SetCaption(OrUnknown(info_->GetRaisorClassName()));
    routine_name_->SetCaption(OrUnknown(info_->GetRoutineName()));
    const void* where = info_->GetExceptAddress();
    const auto address = reinterpret_cast<std::uintptr_t>(where);
    // The address appears twice, in hexadecimal and in decimal: 0x1000 becomes "$1000 (4096)".
    std::string text = Format("$%x (%d)", address, address);
    // An address that belongs to no module leaves the text without the addition. Otherwise the
    // path is cut to its last part, so "/usr/lib/libdemo.so" adds " in libdemo.so".
    if (const HMODULE module = ModuleOfAddress(where))
        text += Format(kInModule, QXLastWord(QXModuleFileName(module), "/"));
    exception_address_->SetCaption(text);
}

void TQXExceptionDlg::SetupMessage() {
    SetMessageKind(mkSingleMessage);
    // An exception that can list its contents as rows gets the list view; any other shows its
    // message as one text. The columns are created before the rows that fill them.
    if (const auto grid = Query<IQXGridEnum>(info_)) {
        SetMessageKind(mkMessageList);
        grid->CreateColumns({this, &TQXExceptionDlg::CreateColumns});
        grid->EnumRows({this, &TQXExceptionDlg::AddRow});
    } else {
        SetSingleMsg(info_->GetMessage());
    }
}

// The clipboard and the mail both take their text from here, so they carry the same report.
std::string TQXExceptionDlg::ReportText() const { return QXBuildExceptionMsg(info_.get(), true); }

// Prints the picture of the form, not the report text.
void TQXExceptionDlg::BtnPrintClick(TObject&) { QXPrintForm(this); }

void TQXExceptionDlg::BtnCopyToClipboardClick(TObject&) { Clipboard::SetAsText(ReportText()); }

void TQXExceptionDlg::BtnMailClick(TObject&) {
    const HWND parent = QXMsgBoxParentWnd;
    LHANDLE session = 0;
    const LongWord logon = MapiLogOn(parent, {}, {}, MAPI_LOGON_UI, session);
    // A canceled logon is on the accepted list so that it brings up no warning, but there is no
    // session then, so the method ends. Other failures have already been reported by the check.
    if (!QXCheckMapiResult(logon, {SUCCESS_SUCCESS, MAPI_USER_ABORT}, "MapiLogOn") || logon == MAPI_USER_ABORT) return;
    // Once logged on, the session must be closed again, even if building the report or sending it
    // raises an exception.
    TryFinally(
        [&] {
            MapiMessage message;
            message.lpRecips.push_back({MAPI_TO, QXSupportName(), QXSupportMailAddress()});
            message.lpszSubject = QXSupportMailSubject();
            message.lpszNoteText = Format(RStrMailNote, ReportText());
            // The mail program shows the message for editing before it goes out, and canceling
            // there counts as a normal outcome. The answer is not needed, as the check reports a
            // failure itself.
            QXCheckMapiResult(MapiSendMail(session, parent, message, MAPI_DIALOG), {SUCCESS_SUCCESS, MAPI_USER_ABORT},
                              "MAPISendMail");
        },
        [&] { MapiLogOff(session, parent, 0); });
}

bool QXCheckMapiResult(LongWord resultCode, std::initializer_list<LongWord> acceptedCodes,
                       const std::string& functionName) {
    // With 0 and 1 accepted, a result of 1 passes silently and 2 brings up the warning. Codes
    // above 255 count as failures even when listed.
    if (resultCode <= 255 && std::ranges::find(acceptedCodes, resultCode) != acceptedCodes.end()) return true;
    QXMessageBox(Format(RStrMapiError, functionName, resultCode, resultCode), svWarning, 0);
    return false;
}

void TQXExceptionHandlerObj::Create() {
    // The handler found here is kept for exceptions that the dialog does not take and is put back
    // by Destroy.
    previous_ = Application().OnException;
    Application().OnException = {this, &TQXExceptionHandlerObj::OnException};
}

void TQXExceptionHandlerObj::Destroy() {
    // Has to happen before the object is gone, or the application would go on calling a method of
    // a freed object.
    Application().OnException = previous_;
    inherited::Destroy();
}

// Three steps down: the dialog if it is enabled and the application still runs, then the previous
// handler, and at last the application's own message.
void TQXExceptionHandlerObj::OnException(TObject* sender, Exception& error) {
    if (UseQXExceptionDlg && !Application().GetTerminated()) {
        // The switch also guards against nesting: an exception raised while the dialog is open
        // finds it off and takes one of the simpler branches.
        UseQXExceptionDlg = false;
        // The dialog is created inside the guarded part, so the switch comes back on even if its
        // construction fails. It has no owner and is freed at the end of the statement.
        TryFinally([&] { New<TQXExceptionDlg>(&error)->ShowModal(); }, [] { UseQXExceptionDlg = true; });
    } else if (previous_) {
        previous_(sender, error);
    } else {
        Application().ShowException(error);
    }
}

void InstallQXExceptionHandler() {
    // A second call changes nothing. Another handler would take the first for its predecessor and
    // only lengthen the chain.
    if (!handler) handler = New<TQXExceptionHandlerObj>().release();
}

bool UnInstallQXExceptionHandler() {
    // The pointer is cleared before the object is freed, so a repeated call finds null and does
    // nothing. The result is true in either case.
    if (auto* installed = std::exchange(handler, nullptr)) installed->Free();
    return true;
}

void QXApplicationHandleException() {
    // Without a handler of its own the application shows the exception in a message box, which the library's hook for
    // message boxes already puts in front of it.
    if (!Application().OnException) return QXShowExceptionMsgBox();
    // Passes the current exception on to OnException, with no sender; once the library's handler
    // is installed, this leads to the dialog.
    Application().HandleException(nullptr);
}

void QXInitDialogs() {
    QXSupportName();
    // Routes the library's exception hook to the function above. The dialog itself is used only
    // after InstallQXExceptionHandler has been called as well.
    QXHandleException = QXApplicationHandleException;
}

void QXDoneDialogs() {
    // Gives up the reference to the storage at shutdown, so the settings do not keep it alive.
    ExceptionDlgValueStorage() = nullptr;
    UnInstallQXExceptionHandler();
}

}  // namespace qx
