#pragma once

#include <array>
#include <string>
#include <string_view>

#include "controls/dialogs/standard_dialogs.h"
#include "dao/dao_engines.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/gui/widgets/edits.h"
#include "platform/gui/widgets/lists.h"
#include "platform/rtl/enum_array.h"

// The settings of a database file that is made or compacted, and the dialog in which the user chooses them.

namespace qx {

// What the dialog's lists show for each value, in the order of the values.
inline constexpr EnumArray<slSortSlovenian, std::string_view> CQXDaoDBSortLocaleNames{{"Undefined",
                                                                                       "Neutral",
                                                                                       "Arabic",
                                                                                       "Cyrillic",
                                                                                       "Czech",
                                                                                       "Dutch",
                                                                                       "General",
                                                                                       "Greek",
                                                                                       "Hebrew",
                                                                                       "Hungarian",
                                                                                       "Icelandic",
                                                                                       "Norwdan",
                                                                                       "PDXIntl",
                                                                                       "PDXNor",
                                                                                       "PDXSwe",
                                                                                       "Polish",
                                                                                       "Spanish",
                                                                                       "SwedFin",
                                                                                       "Turkish",
                                                                                       "Japanese",
                                                                                       "ChineseSimplified",
                                                                                       "ChineseTraditional",
                                                                                       "Korean",
                                                                                       "Thai",
                                                                                       "Slovenian"}};
inline constexpr EnumArray<cpCodePageThai, std::string_view> CQXDaoDBCharCodePageNames{
    {"Undefined", "Arabic", "EasternEurope", "WesternEurope", "Greek", "Hebrew", "Cyrillic", "Turkish", "Japanese",
     "ChineseSimplified", "ChineseTraditional", "Korean", "Thai"}};
inline constexpr EnumArray<cyDecrypt, std::string_view> CQXDaoDBEncrytionNames{{"Undefined", "Encrypt", "Decrypt"}};
inline constexpr EnumArray<dvVersion40, std::string_view> CQXDaoDBVersionNames{
    {"Undefined", "Version10 (Access 1.0)", "Version11 (Access 2.0)", "Version20 (Access 95)", "Version30 (Access 97)",
     "Version40 (Access 2000)"}};

/// The five settings of a new or compacted database file. The first value of each enumeration leaves the setting to
/// the engine; an empty password means none.
class TQXDaoDBData : public TPersistent {
    QX_CLASS(TQXDaoDBData, TPersistent);

public:
    TQXDaoDBSortLocale GetSortLocale() const { return sort_locale_; }
    void SetSortLocale(TQXDaoDBSortLocale value) { sort_locale_ = value; }
    TQXDaoDBCharCodePage GetCharCodePage() const { return char_code_page_; }
    void SetCharCodePage(TQXDaoDBCharCodePage value) { char_code_page_ = value; }
    TQXDaoDBEncryption GetEncryption() const { return encryption_; }
    void SetEncryption(TQXDaoDBEncryption value) { encryption_ = value; }
    const std::string& GetDBPassword() const { return db_password_; }
    void SetDBPassword(const std::string& value) { db_password_ = value; }
    TQXDaoDBVersion GetDBVersion() const { return db_version_; }
    void SetDBVersion(TQXDaoDBVersion value) { db_version_ = value; }

    /// Copies another holder; any other source goes to the inherited `Assign`.
    void Assign(TPersistent* source) override;

    static void Publish(Publisher<TQXDaoDBData> published);

protected:
    void Create(TQXDaoDBSortLocale sortLocale = slSortUndefined,
                TQXDaoDBCharCodePage charCodePage = cpCodePageUndefined, const std::string& dbPassword = {},
                TQXDaoDBEncryption encryption = cyUndefined, TQXDaoDBVersion dbVersion = dvVersionUndefined);

private:
    TQXDaoDBVersion db_version_ = dvVersionUndefined;
    TQXDaoDBEncryption encryption_ = cyUndefined;
    TQXDaoDBSortLocale sort_locale_ = slSortUndefined;
    TQXDaoDBCharCodePage char_code_page_ = cpCodePageUndefined;
    std::string db_password_;
};

/// Edits a holder of database settings, which it neither owns nor frees. The holder changes only when the dialog is
/// closed with OK; a password is stored only while "Specify Password" is ticked, and only when its confirmation
/// matches.
class TQXDaoDBDataDlg : public TQXStandardDlg {
    QX_CLASS(TQXDaoDBDataDlg, TQXStandardDlg);

public:
    TComboBox& GetSortLocaleBox() const { return *combo_boxes_[0]; }
    TComboBox& GetCharCodePageBox() const { return *combo_boxes_[1]; }
    TComboBox& GetEncryptionBox() const { return *combo_boxes_[2]; }
    TComboBox& GetVersionBox() const { return *combo_boxes_[3]; }
    TCheckBox& GetSpecifyPasswordBox() const { return *specify_password_; }
    TEdit& GetPasswordEdit() const { return *password_edits_[0]; }
    TEdit& GetConfirmationEdit() const { return *password_edits_[1]; }

    void InitControls();
    void LoadData();
    void StoreData();
    void ArrangeControls();
    void FormCloseQuery(TObject& sender, bool& canClose);
    void CheckBoxSpecifyPasswordClick(TObject& sender);

protected:
    /// The dialog belongs to `Application()`.
    void Create(TQXDaoDBData* data);
    void Resize() override;

private:
    /// Makes the dialog wide enough that the lists show their longest entries whole.
    void WidenForEntries();

    TQXDaoDBData* data_ = nullptr;
    std::array<TComboBox*, 4> combo_boxes_{};
    TBevel* password_frame_ = nullptr;
    TCheckBox* specify_password_ = nullptr;
    std::array<TLabel*, 2> password_labels_{};
    std::array<TEdit*, 2> password_edits_{};
    bool controls_created_ = false;
};

/// Runs the dialog on the holder and answers its modal result; without a holder, mrCancel and no dialog.
int ExecuteDaoDBDataDlg(TQXDaoDBData* data);

}  // namespace qx
