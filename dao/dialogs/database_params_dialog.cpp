/*
 * Lets the user edit the settings of a database file and writes them back to a holder object when
 * the dialog closes with OK. Building the dialog fills the lists from the name tables, copies the
 * holder into the controls and then fits the layout. On closing, the password is checked against
 * its confirmation before the controls are copied back. List positions stand for enumeration
 * values in both directions, so the name tables must follow the order of their enumerations.
 */
#include "dao/dialogs/database_params_dialog.h"

#include "controls/helpers/control_trees.h"
#include "dao/dialogs/dao_dialog_texts.h"
#include "dao/dialogs/dialog_controls.h"
#include "foundation/conversions.h"
#include "foundation/errors/hooks.h"
#include "foundation/errors/messages.h"
#include "platform/gui/controls/application.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

constexpr int kSpace = kDaoDlgSpace;
constexpr int kRowBand = 99;   // The four lists share a band this high,
constexpr int kBandTop = 6;    // this far below the bevel's top.
constexpr int kFrameGap = 18;  // Between the band and the password frame.
constexpr int kComboHeight = 21;
constexpr int kComboFrame = 36;  // What a combo box needs besides its text: its frame and its arrow.

TLabel& MakeLabel(TWinControl& parent, const std::string& caption, int left) {
    auto& label = MakeDaoDlgControl<TLabel>(parent);
    label.SetCaption(caption);
    label.SetLeft(left);
    return label;
}

// Adds the names in enumeration order, so an entry's index equals the ordinal of its value;
// LoadData and Chosen depend on that. Clearing first keeps a repeated InitControls from doubling
// the entries.
template <auto Last>
void Fill(TComboBox& box, const EnumArray<Last, std::string_view>& names) {
    box.Clear();
    for (std::string_view name : names) box.GetItems().Add(std::string(name));
}

// The index is bounded to 0 through `last` before the cast, because a combo box without a
// selection reports -1, which is no value of the enumeration. `last` has to be the final
// enumerator, or the values after it could not be chosen.
template <class Enum>
Enum Chosen(const TComboBox& box, Enum last) {
    return static_cast<Enum>(QXBoundedInt(box.GetItemIndex(), 0, static_cast<int>(last), true));
}

}  // namespace

// The defaults repeat the member initialisers and the default arguments of Create, so a change to
// one belongs in all three places.
void TQXDaoDBData::Publish(Publisher<TQXDaoDBData> published) {
    published.Property("SortLocale", &ThisClass::sort_locale_).Default(slSortUndefined);
    published.Property("CharCodePage", &ThisClass::char_code_page_).Default(cpCodePageUndefined);
    published.Property("Encryption", &ThisClass::encryption_).Default(cyUndefined);
    published.Property("DBPassword", &ThisClass::db_password_);
    published.Property("DBVersion", &ThisClass::db_version_).Default(dvVersionUndefined);
}

void TQXDaoDBData::Create(TQXDaoDBSortLocale sortLocale, TQXDaoDBCharCodePage charCodePage,
                          const std::string& dbPassword, TQXDaoDBEncryption encryption, TQXDaoDBVersion dbVersion) {
    inherited::Create();
    sort_locale_ = sortLocale;
    char_code_page_ = charCodePage;
    db_password_ = dbPassword;
    encryption_ = encryption;
    db_version_ = dbVersion;
}

void TQXDaoDBData::Assign(TPersistent* source) {
    const auto* other = As<TQXDaoDBData>(source);
    if (!other) return inherited::Assign(source);
    db_version_ = other->db_version_;
    encryption_ = other->encryption_;
    sort_locale_ = other->sort_locale_;
    char_code_page_ = other->char_code_page_;
    db_password_ = other->db_password_;
}

void TQXDaoDBDataDlg::Create(TQXDaoDBData* data) {
    inherited::Create(&Application(), {bnOk, bnCancel});
    data_ = data;
    SetHeight(270);
    SetWidth(300);
    GetConstraints().SetMinHeight(270);
    GetConstraints().SetMinWidth(300);
    SetCaption(RStrSelectDBProperties);
    OnCloseQuery = TCloseQueryEvent(this, &ThisClass::FormCloseQuery);

    TWinControl& panel = GetClientPanel();
    const TRect bevel = client_bevel_->GetBoundsRect();
    const int left = bevel.Left + kSpace;
    // Collects the right edge of the widest label plus a gap, so that the boxes line up whatever
    // the length of the captions. With labels at 18 and the widest 80 wide, it becomes 18 + 80 +
    // 10 = 108, and the boxes start at 118.
    int tracked = 0;
    const std::array<const ResourceString*, 4> captions{&RStrSortLocale, &RStrCharCodePage, &RStrEncryption,
                                                        &RStrDBVersion};
    for (int i = 0; i < 4; ++i) {
        TLabel& label = MakeLabel(panel, *captions[i], left);
        label.SetTop(bevel.Top + kBandTop + QXDistributePositions(kRowBand, label.GetHeight(), 4, i, -1));
        tracked = std::max(tracked, label.GetLeft() + label.GetWidth() + kSpace);
    }
    // Boxes and captions share the index, and the getters rely on it: 0 sort locale, 1 code page,
    // 2 encryption, 3 version. Labels and boxes are spread over the same band, each by its own
    // height, which keeps a row together.
    for (int i = 0; i < 4; ++i) {
        TComboBox& box = *(combo_boxes_[i] = &MakeDaoDlgControl<TComboBox>(panel));
        box.SetStyle(csDropDownList);
        box.SetBounds(tracked + kSpace, bevel.Top + kBandTop + QXDistributePositions(kRowBand, kComboHeight, 4, i, -1),
                      box.GetWidth(), kComboHeight);
    }
    GetSortLocaleBox().SetDropDownCount(20);
    GetCharCodePageBox().SetDropDownCount(15);

    password_frame_ = &MakeDaoDlgControl<TBevel>(panel);
    password_frame_->SetShape(bsFrame);
    // The frame starts 6 + 99 + 18 = 123 below the top of the bevel. Its width and height are
    // provisional, since ArrangeControls stretches both.
    password_frame_->SetBounds(left, bevel.Top + kBandTop + kRowBand + kFrameGap, password_frame_->GetWidth(), 67);
    const TRect frame = password_frame_->GetBoundsRect();

    specify_password_ = &MakeDaoDlgControl<TCheckBox>(panel);
    specify_password_->SetCaption(RStrSpecifyPassword);
    // Raising the box by half its height sets it across the frame's top edge, like the title of a
    // group box: at a height of 17 it begins 8 above the edge.
    specify_password_->SetBounds(frame.Left + kSpace, frame.Top - specify_password_->GetHeight() / 2,
                                 GetCanvas().TextWidth(RStrSpecifyPassword.str()) + 18, specify_password_->GetHeight());
    specify_password_->OnClick = TNotifyEvent(this, &ThisClass::CheckBoxSpecifyPasswordClick);

    const std::string password = RStrPassword.str() + ":";
    const std::string confirmation = RStrConfirm.str() + " " + RStrPassword.str() + ":";
    // Started afresh, because the password edits align with their own two labels and not with the
    // lists above.
    tracked = 0;
    for (int i = 0; i < 2; ++i) {
        TLabel& label =
            *(password_labels_[i] = &MakeLabel(panel, i == 0 ? password : confirmation, frame.Left + kSpace));
        tracked = std::max(tracked, label.GetLeft() + label.GetWidth() + kSpace);
    }
    for (auto& edit : password_edits_) {
        edit = &MakeDaoDlgControl<TEdit>(panel);
        edit->SetPasswordChar('*');
        edit->SetLeft(tracked + kSpace);
    }
    // From here on ArrangeControls may touch the controls; the size changes earlier in this method
    // could reach it through Resize while the pointers were still null. The calls that follow
    // depend on their order: LoadData selects entries that InitControls has added, and
    // WidenForEntries measures boxes that ArrangeControls has sized.
    controls_created_ = true;
    InitControls();
    LoadData();
    ArrangeControls();
    WidenForEntries();
}

// Finds the largest shortfall over all entries and widens the dialog by it; the boxes gain the
// same amount because their right edges follow the bevel. An entry 140 wide needs 140 + 36 = 176,
// so a box of 150 lacks 26 and a dialog of 300 grows to 326. Starting from 0 means the dialog is
// not narrowed when there is room to spare.
void TQXDaoDBDataDlg::WidenForEntries() {
    int missing = 0;
    for (const TComboBox* box : combo_boxes_) {
        for (const std::string& entry : box->GetItems().GetLines())
            missing = std::max(missing, GetCanvas().TextWidth(entry) + kComboFrame - box->GetWidth());
    }
    if (missing > 0) SetWidth(GetWidth() + missing);
}

void TQXDaoDBDataDlg::Resize() {
    inherited::Resize();
    ArrangeControls();
}

void TQXDaoDBDataDlg::ArrangeControls() {
    if (!controls_created_) return;
    const TRect bevel = client_bevel_->GetBoundsRect();
    // Moves the right edge and leaves the left one where Create put it. The limit of 0 covers a
    // bevel that ends to the left of the control.
    const auto fitRight = [](TControl& control, int right) {
        control.SetWidth(std::max(right - kSpace - control.GetLeft(), 0));
    };
    for (TComboBox* box : combo_boxes_) fitRight(*box, bevel.Right);
    fitRight(*password_frame_, bevel.Right);
    password_frame_->SetHeight(std::max(bevel.Bottom - kSpace - password_frame_->GetTop(), 0));
    // Read after the frame has been resized, since the two password rows are spread over its new
    // height.
    const TRect frame = password_frame_->GetBoundsRect();
    for (int i = 0; i < 2; ++i) {
        for (TControl* control :
             {static_cast<TControl*>(password_labels_[i]), static_cast<TControl*>(password_edits_[i])})
            control->SetTop(frame.Top + QXDistributePositions(frame.Height(), control->GetHeight(), 2, i, -1));
        fitRight(*password_edits_[i], frame.Right);
    }
}

void TQXDaoDBDataDlg::InitControls() {
    Fill(GetSortLocaleBox(), CQXDaoDBSortLocaleNames);
    Fill(GetCharCodePageBox(), CQXDaoDBCharCodePageNames);
    Fill(GetEncryptionBox(), CQXDaoDBEncrytionNames);
    Fill(GetVersionBox(), CQXDaoDBVersionNames);
    specify_password_->SetChecked(false);
    // Called directly because unticking a box that is already clear need not raise a click, and
    // the password fields have to start out disabled.
    CheckBoxSpecifyPasswordClick(*specify_password_);
}

void TQXDaoDBDataDlg::CheckBoxSpecifyPasswordClick(TObject&) {
    const bool ticked = specify_password_->GetChecked();
    for (int i = 0; i < 2; ++i) {
        password_labels_[i]->SetEnabled(ticked);
        password_edits_[i]->SetEnabled(ticked);
    }
}

// Both edits receive the holder's password, so ticking the box without typing anything passes the
// confirmation check.
void TQXDaoDBDataDlg::LoadData() {
    if (!data_) return;
    GetSortLocaleBox().SetItemIndex(Ord(data_->GetSortLocale()));
    GetCharCodePageBox().SetItemIndex(Ord(data_->GetCharCodePage()));
    GetEncryptionBox().SetItemIndex(Ord(data_->GetEncryption()));
    GetVersionBox().SetItemIndex(Ord(data_->GetDBVersion()));
    // The box stays clear: a password that the holder brings is kept only when the user ticks it.
    for (TEdit* edit : password_edits_) edit->SetText(data_->GetDBPassword());
}

void TQXDaoDBDataDlg::StoreData() {
    if (!data_) return;
    data_->SetSortLocale(Chosen(GetSortLocaleBox(), slSortSlovenian));
    data_->SetCharCodePage(Chosen(GetCharCodePageBox(), cpCodePageThai));
    data_->SetEncryption(Chosen(GetEncryptionBox(), cyDecrypt));
    data_->SetDBVersion(Chosen(GetVersionBox(), dvVersion40));
    // With the box clear, this overwrites any password the holder had with an empty one.
    data_->SetDBPassword(specify_password_->GetChecked() ? GetPasswordEdit().GetText() : std::string());
}

// Cancelling leaves the holder as it was. Passwords that differ veto the close and keep the dialog
// open for another try; the comparison is skipped while the box is clear, as the edits are then
// disabled. `canClose` is tested again before storing, so a close that was already refused stores
// nothing either.
void TQXDaoDBDataDlg::FormCloseQuery(TObject&, bool& canClose) {
    if (GetModalResult() != mrOk) return;
    if (specify_password_->GetChecked() && GetPasswordEdit().GetText() != GetConfirmationEdit().GetText()) {
        canClose = false;
        QXMessageBox(RStrPasswordsDiffer, svWarning, 0);
    }
    if (canClose) StoreData();
}

int ExecuteDaoDBDataDlg(TQXDaoDBData* data) {
    if (!data) return mrCancel;
    const auto dialog = New<TQXDaoDBDataDlg>(data);
    return dialog->ShowModal();
}

}  // namespace qx
