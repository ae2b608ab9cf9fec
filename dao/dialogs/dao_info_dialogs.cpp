#include "dao/dialogs/dao_info_dialogs.h"

#include <array>

#include "comdataset/db_helpers.h"
#include "comdataset/db_texts.h"
#include "controls/dialogs/standard_dialogs.h"
#include "dao/dialogs/dao_dialog_texts.h"
#include "foundation/errors/hooks.h"
#include "foundation/errors/messages.h"
#include "platform/gui/desktop/screen.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

constexpr std::array<std::string_view, 24> kTypeNames{
    "",         "dbBoolean",   "dbByte", "dbInteger",    "dbLong",    "dbCurrency", "dbSingle", "dbDouble",
    "dbDate",   "dbBinary",    "dbText", "dbLongBinary", "dbMemo",    "",           "",         "dbGUID",
    "dbBigInt", "dbVarBinary", "dbChar", "dbNumeric",    "dbDecimal", "dbFloat",    "dbTime",   "dbTimeStamp"};

constexpr char kMask[] = "********";
constexpr int kGridFrame = 40;  // Between the columns and the dialog's edges: frames and the scroll bar.

/// The text of a value, with what would give a password away masked: the whole value of a property that is a
/// password, and each "pwd=" item of a connect string.
std::string ShownValue(const std::string& propertyName, const std::string& text) {
    if (Pos("password", LowerCase(propertyName)) > 0 || SameText(propertyName, "pwd"))
        return text.empty() ? text : kMask;
    std::string shown = text;
    for (std::size_t at = LowerCase(shown).find("pwd="); at != std::string::npos;
         at = LowerCase(shown).find("pwd=", at + 1)) {
        if (at > 0 && shown[at - 1] != ';' && shown[at - 1] != ' ') continue;
        const std::size_t from = at + 4;
        const std::size_t to = std::min(shown.find(';', from), shown.size());
        if (to > from) shown.replace(from, to - from, kMask);
    }
    return shown;
}

/// A grid dialog wide enough for its columns, as far as the screen allows.
Owned<TQXGridDlg> MakeGridDlg(const std::vector<TQXColumnDesc>& columns, const std::string& caption) {
    auto dialog = New<TQXGridDlg>(columns, caption, nullptr, "", nullptr);
    int width = kGridFrame;
    for (const TQXColumnDesc& column : columns) width += column.Width;
    width = std::min(width, Screen().GetWidth() * 9 / 10);
    if (width > dialog->GetWidth()) dialog->SetWidth(width);
    return dialog;
}

/// The cell's text, or "Value not Accessible" when reading it fails.
template <class Read>
std::string Cell(Read&& read) {
    try {
        return read();
    } catch (...) {
        return RStrValueNotAccessible;
    }
}

}  // namespace

std::string DaoFieldTypeName(int type) {
    if (type < 0 || type >= static_cast<int>(kTypeNames.size()) || kTypeNames[type].empty()) return RStrUnknownDaoType;
    return std::string(kTypeNames[type]);
}

std::vector<TQXColumnDesc> DaoErrorColumns() {
    return {QXColumnDesc(RStrErrorSource, 200), QXColumnDesc(RStrErrorDescription, 200)};
}

void ShowDaoEngineErrors(dao::DBEngine* engine) {
    const std::vector<TQXColumnDesc> columns = DaoErrorColumns();
    const auto dialog = MakeGridDlg(columns, RStrEngineErrors);
    if (const Ref<dao::Errors> errors = engine ? engine->GetErrors() : nullptr) {
        for (int i = 0, count = errors->GetCount(); i < count; ++i) {
            dialog->AddRow({errors->GetItem(i)->GetSource(), errors->GetItem(i)->GetDescription()}, -1, nullptr);
        }
    }
    dialog->ShowModal();
}

void ShowDAOProperties(IUnknown* object, const std::string& name) {
    const std::string shownName = name.empty() ? RStrUnknown.str() : name;
    const Ref<dao::Properties> properties = object ? Query<dao::Properties>(object) : nullptr;
    if (!properties) {
        QXMessageBox(Format(RStrNoProperties, shownName), svInformation, 0);
        return;
    }
    const std::vector<TQXColumnDesc> columns{CPropListColName(), CPropListColType(), CPropListColVType(),
                                             CPropListColValue()};
    const auto dialog = MakeGridDlg(columns, RStrPropListDlgCaption.str() + shownName);
    for (int i = 0, count = properties->GetCount(); i < count; ++i) {
        const std::string propertyName = Cell([&] { return properties->GetItem(i)->GetName(); });
        dialog->AddRow({propertyName, Cell([&] { return DaoFieldTypeName(properties->GetItem(i)->GetType()); }),
                        Cell([&] { return GetVariantTypeName(properties->GetItem(i)->GetValue()); }),
                        Cell([&] { return ShownValue(propertyName, VarToStr(properties->GetItem(i)->GetValue())); })},
                       -1, nullptr);
    }
    dialog->ShowModal();
}

}  // namespace qx
