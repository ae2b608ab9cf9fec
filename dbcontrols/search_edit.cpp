/*
 * Searches a dataset while the user types. Each change of the text restarts a timer, and when it
 * runs out the field to search is worked out, the text is converted to that field's type and the
 * dataset is asked to locate it. Text set by the program can bypass the search through a flag that
 * Change checks. The data link and the timer exist from Create to Destroy.
 */
#include "dbcontrols/search_edit.h"

#include "comdataset/com_dataset.h"
#include "comdataset/db_error.h"
#include "controls/base/about_property.h"
#include "foundation/components/component_utils.h"
#include "foundation/errors/hooks.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/data/data_source.h"
#include "platform/gui/desktop/message_box.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

constexpr int kDefaultSearchDelay = 400;
constexpr char kNoSuchField[] = "No Field with Name '%s' in Recordset '%s'.";
constexpr char kNotFoundStartingWith[] = "No Value found in Field '%s' starting with: '%s'.";
constexpr char kNotFoundFrom[] = "No Value found in Field '%s' that is greater than or equal to: %s.";

/// A sort order's first field: without brackets, without a direction word behind it, and without the sign of direction
/// in front of it, so that a name such as E-Mail stays whole.
std::string FirstSortField(const std::string& order) {
    // "[Last Name] DESC, City" becomes "Last Name DESC" here and "Last Name" after the next step.
    std::string name = QXStrip(QXFirstWord(QXDeleteChars(order, "[]"), ",;"));
    if (const std::size_t blank = name.find_last_of(" \t"); blank != std::string::npos) {
        // The last word goes only if it is a direction, so a field name with blanks in it
        // survives.
        if (QXIsOneOfStrings(QXStrip(name.substr(blank)), {"ASC", "DESC"}, true)) name = QXStrip(name.substr(0, blank));
    }
    if (name.starts_with('+') || name.starts_with('-')) name.erase(0, 1);
    return QXStrip(name);
}

}  // namespace

std::string QXDBControlsAboutCaption();

std::string TQXFramedCustomEdit::GetAbout() const { return QXBaseAboutCaption(); }

void TQXFramedCustomEdit::Publish(Publisher<TQXFramedCustomEdit> published) {
    using Self = TQXFramedCustomEdit;
    PublishAbout(published);
    published.Property("Frame", &Self::GetFrame, &Self::SetFrame);
}

void TQXDBSearchEdit::Create(TComponent* owner) {
    inherited::Create(owner);
    data_link_ = New<TQXDBFieldDataLink>();
    data_link_->SetControl(this);
    // The callback captures `this`, so the timer must not outlive the control; Destroy releases
    // it.
    timer_ = New<TQXTimer>([this](TObject& sender) { SearchOnTimer(sender); }, kDefaultSearchDelay, false);
    QXDBJoinControlList(this);
}

void TQXDBSearchEdit::Destroy() {
    QXDBLeaveControlList(this);
    // Released before the inherited part, so no timer can fire into a half-destroyed control.
    // Notifications that still arrive find data_link_ null, which Notification tests for.
    data_link_ = nullptr;
    timer_ = nullptr;
    inherited::Destroy();
}

std::string TQXDBSearchEdit::GetAbout() const { return QXDBControlsAboutCaption(); }

void TQXDBSearchEdit::Loaded() {
    inherited::Loaded();
    // At run time the control starts empty, whatever text was stored with the form; in the
    // designer the text is kept.
    if (!IsDesigning()) SetTextWithoutSearch({});
    // Setting properties during loading may have started the timer; stopping it prevents a search
    // that nobody typed.
    if (timer_) timer_->Stop();
}

void TQXDBSearchEdit::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // Drops a data source that is being destroyed, which would otherwise leave a dangling pointer
    // in the link.
    if (operation == opRemove && data_link_ && component == GetDataSource()) SetDataSource(nullptr);
}

void TQXDBSearchEdit::SetDataSource(TDataSource* value) {
    data_link_->SetDataSource(value);
    // Asks the source to announce its destruction, even if it belongs to another owner;
    // Notification relies on this.
    if (value) value->FreeNotification(this);
}

void TQXDBSearchEdit::SetSearchDelay(int value) {
    if (timer_) timer_->SetInterval(value);
}

void TQXDBSearchEdit::SetTextWithoutSearch(const std::string& value) {
    // Restored on leaving the scope, also when SetText throws, so that typing searches again.
    const ScopedValue quiet(no_search_, true);
    SetText(value);
    // Puts the caret at the end. The position is counted in wide characters, not in UTF-8 bytes:
    // "é" is two bytes but one position.
    SetSelStart(static_cast<int>(ToWide(GetText()).size()));
}

void TQXDBSearchEdit::Change() {
    inherited::Change();
    if (!no_search_) StartSearchTimer();
}

void TQXDBSearchEdit::StartSearchTimer() {
    // Stopping first starts the delay afresh, so quick typing leads to one search after the last
    // key.
    timer_->Stop();
    timer_->Start();
}

void TQXDBSearchEdit::SearchOnTimer(TObject&) {
    // Makes the timer fire once per change. It comes before the search because that may open a
    // message box, during which the timer could fire again.
    timer_->Stop();
    FindNearestEntry();
}

// An explicit SearchField wins. Otherwise the field follows the sort order: the index of a table,
// the ORDER BY of a query or view, or the Index property of other datasets. An empty result means
// there is nothing to search.
std::string TQXDBSearchEdit::ComputeFieldToSearchIn() const {
    std::string result = search_field_;
    TDataSet* dataset = GetDataSource() ? GetDataSource()->GetDataSet() : nullptr;
    if (result.empty() && dataset) {
        if (auto* com = As<TQXComDataset>(dataset)) {
            const TRecordSetType type = com->GetRecordSetType();
            if (IsTableType(type)) {
                result = com->FieldsOfIndex(com->GetIndex());
            } else if (IsQueryType(type) || type == rtView) {
                result = com->IDEGetSQLOrderBy();
            }
        } else {
            QXGetStringProperty(dataset, "Index", result);
        }
    }
    return result.empty() ? result : FirstSortField(result);
}

void TQXDBSearchEdit::FindNearestEntry() {
    const std::string name = ComputeFieldToSearchIn();
    TDataSet* dataset = GetDataSource() ? GetDataSource()->GetDataSet() : nullptr;
    // Without a field or dataset typing does nothing, whereas a field name that the dataset lacks
    // raises an error.
    if (name.empty() || !dataset) return;
    if (!dataset->FindField(name)) {
        throw EQXDBError(Format(kNoSuchField, name, dataset->GetName()), this, "FindNearestEntry");
    }
    try {
        // The result is not used: text that was not found has already been reported to the user.
        FindNearestWithLocate(name);
    } catch (const EQXDBError&) {
        // Stands before the general handler so that an error of this kind passes unchanged instead
        // of being wrapped again.
        throw;
    } catch (const Exception& error) {
        throw EQXDBError(error.Message, this, "FindNearestEntry");
    }
    // Handed over whether or not a record was found.
    QXSetStringProperty(dataset, "PartialSearchKey", GetText());
}

bool TQXDBSearchEdit::FindNearestWithLocate(const std::string& fieldName) {
    // Relies on FindNearestEntry having checked that the source, the dataset and the field exist.
    TDataSet& dataset = *GetDataSource()->GetDataSet();
    const std::string text = GetText();
    const TField& field = dataset.FieldByName(fieldName);
    Variant value;
    std::string message;
    try {
        switch (field.GetDataType()) {
            case ftString:
                value = text;
                message = Format(kNotFoundStartingWith, fieldName, text);
                break;
            case ftSmallint:
            case ftInteger:
            case ftWord:
            case ftAutoInc:
                value = StrToInt(text);
                message = Format(kNotFoundFrom, fieldName, text);
                break;
            case ftFloat:
            case ftCurrency:
            case ftBCD:
                value = StrToFloat(text);
                message = Format(kNotFoundFrom, fieldName, text);
                break;
            case ftDate:
            case ftTime:
            case ftDateTime:
                value = StrToDateTime(text);
                message = Format(kNotFoundFrom, fieldName, QXQuote(text, '\'', '\''));
                break;
            // Fields of other types are not searched, and no message appears.
            default: return false;
        }
    } catch (const EConvertError&) {
        // Half-typed input, such as a lone minus sign for a number, is no error: the search is
        // skipped quietly and the next key starts another.
        return false;
    }
    // With loPartialKey the beginning of a string is enough: "Sm" can find "Smith".
    const bool found = dataset.Locate(fieldName, value, {loPartialKey});
    if (!found) QXMessageBox(message, svInformation, MB_ICONINFORMATION);
    return found;
}

void TQXDBSearchEdit::Publish(Publisher<TQXDBSearchEdit> published) {
    using Self = TQXDBSearchEdit;
    PublishAbout(published);
    published.Property("DataSource", &Self::GetDataSource, &Self::SetDataSource);
    published.Property("SearchField", &Self::GetSearchField, &Self::SetSearchField);
    published.Property("SearchDelay", &Self::GetSearchDelay, &Self::SetSearchDelay);
    // Stored only when the control does not take the mode from its parent; otherwise the stored
    // value would stand against the inherited one.
    published.Property("BiDiMode", &Self::GetBiDiMode, &Self::SetBiDiMode).Stored([](Self& self) {
        return !self.GetParentBiDiMode();
    });
    published.Property("ParentBiDiMode", &Self::GetParentBiDiMode, &Self::SetParentBiDiMode).Default(true);
}

}  // namespace qx
