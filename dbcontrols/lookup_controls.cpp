/*
 * Implements controls that show the rows of one data set and keep the key of the chosen row in a
 * field of another. The data link brings the current record's key in, and the list link resolves
 * the key and column fields and finds the row for that key. A choice travels the other way,
 * through SelectKeyValue into the data field. The combo box lends its resolved fields to a popup
 * list box and takes the key from it on closing. Field pointers hold only while their link is
 * active, so they are cleared and resolved again on each activity change.
 */
#include "dbcontrols/lookup_controls.h"

#include <cmath>

#include "controls/base/about_property.h"
#include "controls/helpers/drawing.h"
#include "foundation/text/string_utils.h"
#include "platform/gui/desktop/desktop.h"
#include "platform/gui/graphics/drawing.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

constexpr char kDefinedByLookupField[] = "Property already defined by lookup field";
constexpr char kNotInControlGrid[] = "Operation not allowed in a DBCtrlGrid";
constexpr int kSearchResetTime = 2000;
constexpr int kMaxRows = 100;

// Null matches only null and empty matches only empty. Values whose types cannot be compared make
// the comparison throw, which counts as different, so a mismatched key never breaks painting.
bool SameKey(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
    try {
        return a == b;
    } catch (const Exception&) {
        return false;
    }
}

/// The bytes of the leading characters that two texts share, ignoring case; never inside a character.
std::size_t SharedPrefix(std::string_view a, std::string_view b) {
    std::size_t length = static_cast<std::size_t>(std::max(QXCommonPrefixLen(a, b, true), 0));
    // The loop below steps back while the cut would fall before a UTF-8 continuation byte
    // (10xxxxxx). For C3 A9 against C3 A8 a common length of 1 becomes 0, because the second byte
    // belongs to the same character.
    length = std::min({length, a.size(), b.size()});
    while (length > 0 && length < a.size() && (static_cast<unsigned char>(a[length]) & 0xC0) == 0x80) --length;
    return length;
}

}  // namespace

std::string QXDBControlsAboutCaption();

// The shared base.

void TQXDBLookupControl::Create(TComponent* owner) {
    inherited::Create(owner);
    // The descendants paint their whole client area, so the background need not be erased first.
    ControlStyle.Include(csOpaque);
    SetParentColor(false);
    SetColor(clWindow);
    SetTabStop(true);
    data_link_ = New<TQXDBFieldDataLink>();
    data_link_->SetControl(this);
    data_link_->OnActiveChange = [this](TObject& sender) { DataLinkActiveChanged(sender); };
    data_link_->OnRecordChanged = [this](TObject& sender, TField* field) { DataLinkRecordChanged(sender, field); };
    list_link_ = New<TQXDBFieldDataLink>();
    list_link_->SetControl(this);
    list_link_->OnActiveChange = [this](TObject& sender) { ListLinkActiveChanged(sender); };
    // The data link follows the fields of one record, while this link follows the rows, since
    // scrolling or editing the list changes what is drawn.
    list_link_->OnDataSetChanged = [this](TObject& sender) { ListLinkDatasetChanged(sender); };
    reset_timer_ = New<TQXTimer>([this](TObject& sender) { ResetSearch(sender); }, kSearchResetTime, false);
    // Joins last, because SetupForDatasetState uses data_link_ without checking it; Destroy leaves
    // first for the same reason.
    QXDBJoinControlList(this);
}

void TQXDBLookupControl::Destroy() {
    QXDBLeaveControlList(this);
    reset_timer_ = nullptr;
    list_fields_.clear();
    // The handlers capture this. Clearing them first keeps the release of a link from calling back
    // into a control that is half taken down.
    if (list_link_) list_link_->OnActiveChange = nullptr;
    if (data_link_) data_link_->OnActiveChange = nullptr;
    list_link_ = nullptr;
    data_link_ = nullptr;
    // Released after list_link_, which may still refer to it.
    list_source_ = nullptr;
    inherited::Destroy();
}

std::string TQXDBLookupControl::GetAbout() const { return QXDBControlsAboutCaption(); }

void TQXDBLookupControl::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // Notices can also arrive while the links do not exist, before they are made or after Destroy
    // has dropped them.
    if (operation != opRemove || !data_link_) return;
    if (component == GetDataSource()) SetDataSource(nullptr);
    // The control's own source for a lookup field is left out; for such a field SetListSource
    // would throw in CheckNotLookup.
    if (component == GetListSource() && component != list_source_.get()) SetListSource(nullptr);
}

void TQXDBLookupControl::SetDataSource(TDataSource* value) {
    data_link_->SetDataSource(value);
    // Asks for a notice when the source is destroyed, even if another form owns it; Notification
    // then drops the reference.
    if (value) value->FreeNotification(this);
}

void TQXDBLookupControl::SetDataField(const std::string& value) {
    // The new name is stored before the call, which reads it to resolve the field.
    if (std::exchange(data_field_name_, value) != value) DataLinkActiveChanged(*this);
}

void TQXDBLookupControl::CheckNotLookup() const {
    // While a form is being loaded the properties arrive one after another, so a combination that
    // would be refused later has to pass.
    if (GetComponentState().ContainsAny({csLoading, csReading, csWriting})) return;
    // A lookup field dictates key field, list field and list source itself, so setting them by
    // hand is refused.
    if (DataFieldIsLookup()) throw EDatabaseError(kDefinedByLookupField);
    if (data_link_->GetDataSourceFixed()) throw EDatabaseError(kNotInControlGrid);
}

void TQXDBLookupControl::SetKeyField(const std::string& value) {
    if (value == key_field_name_) return;
    CheckNotLookup();
    key_field_name_ = value;
    ListLinkActiveChanged(*this);
}

void TQXDBLookupControl::SetListField(const std::string& value) {
    if (value == list_field_name_) return;
    CheckNotLookup();
    list_field_name_ = value;
    ListLinkActiveChanged(*this);
}

void TQXDBLookupControl::SetListSource(TDataSource* value) {
    if (value == GetListSource()) return;
    CheckNotLookup();
    list_link_->SetDataSource(value);
    if (value) value->FreeNotification(this);
}

void TQXDBLookupControl::SetSearchResetTime(int value) {
    value = std::max(value, 0);
    // An unchanged value leaves a search in progress alone. A new one ends it, so no countdown
    // goes on with the old interval.
    if (value == reset_timer_->GetInterval()) return;
    reset_timer_->Stop();
    ResetSearch(*this);
    reset_timer_->SetInterval(value);
}

void TQXDBLookupControl::SetSpacing(int value) {
    spacing_ = value;
    Invalidate();
}

void TQXDBLookupControl::SetAttributes(TLookupControlAttributes value) {
    attributes_ = value;
    Invalidate();
}

bool TQXDBLookupControl::DataFieldIsLookup() const { return data_field_ && data_field_->GetFieldKind() == fkLookup; }

// The field that a chosen key is written to. Null when the data link is inactive or the key field
// is not found; CanModify and SelectKeyValue then refuse to write.
TField* TQXDBLookupControl::KeyHolder() const {
    if (!DataFieldIsLookup()) return data_field_;
    TDataSet* dataset = data_field_->GetDataSet();
    return dataset ? dataset->FindField(data_field_->GetKeyFields()) : nullptr;
}

void TQXDBLookupControl::DataLinkActiveChanged(TObject&) {
    // Cleared first, so that an exception from FieldByName leaves no pointer to a field of the
    // previous data set.
    data_field_ = nullptr;
    if (data_link_->GetActive() && !data_field_name_.empty()) {
        data_link_->SetFieldName(data_field_name_);
        data_field_ = &data_link_->GetDataSet()->FieldByName(data_field_name_);
        if (DataFieldIsLookup()) {
            if (!list_source_) list_source_ = New<TDataSource>(nullptr);
            list_source_->SetDataSet(data_field_->GetLookupDataSet());
            // Set directly, since SetKeyField would refuse it for a lookup field, and before the
            // list link gets the source, since ListLinkActiveChanged reads the name.
            key_field_name_ = data_field_->GetLookupKeyFields();
            list_link_->SetDataSource(list_source_);
        }
    }
    // A null field stands for the whole record. With no data field the key becomes null and the
    // display is cleared.
    DataLinkRecordChanged(*this, nullptr);
}

// A lookup field shows the result; the key it stands for lies in the field that its `KeyFields` name.
void TQXDBLookupControl::DataLinkRecordChanged(TObject&, TField* field) {
    TField* holder = KeyHolder();
    // Changes to unrelated fields of the record are ignored, which spares a search in the list.
    if (field && field != data_field_ && field != holder) return;
    SetKeyValue(holder ? holder->GetValue() : Variant(Null));
}

void TQXDBLookupControl::ListLinkActiveChanged(TObject&) {
    // Goes true again only on the last line, so an exception on the way leaves the list inactive.
    list_active_ = false;
    key_field_ = nullptr;
    list_field_ = nullptr;
    list_fields_.clear();
    TDataSet* list = list_link_->GetDataSet();
    if (!list_link_->GetActive() || key_field_name_.empty() || !list) return;
    key_field_ = &list->FieldByName(key_field_name_);
    try {
        list_fields_ = list->GetFieldList(list_field_name_);
    } catch (const EDatabaseError&) {
        throw EDatabaseError(Format(SFieldNotFound, list_field_name_));
    }
    if (DataFieldIsLookup()) {
        // The result field of a lookup is put in front unless it is listed already: result Name
        // with list field City gives Name, City, while City;Name stays as it is.
        list_field_ = list->FindField(data_field_->GetLookupResultField());
        if (list_field_ && std::ranges::find(list_fields_, list_field_) == list_fields_.end()) {
            list_fields_.insert(list_fields_.begin(), list_field_);
        }
    } else {
        // Without a list field the key itself is shown. An index outside the columns, such as 3
        // with two columns, is reset to 0 and stays so.
        if (list_fields_.empty()) list_fields_.push_back(key_field_);
        if (list_field_index_ < 0 || list_field_index_ >= std::ssize(list_fields_)) list_field_index_ = 0;
        list_field_ = list_fields_[static_cast<std::size_t>(list_field_index_)];
    }
    list_active_ = true;
}

void TQXDBLookupControl::SetKeyValue(const Variant& value) {
    // KeyValueChanged searches the list and may move its cursor, so it runs only for a key that
    // differs.
    if (SameKey(key_value_, value)) return;
    key_value_ = value;
    KeyValueChanged();
}

// With a data field the value goes into the record, and the key comes back through
// DataLinkRecordChanged; without one the control just keeps it. Repaint and Click follow even when
// the record could not be edited.
void TQXDBLookupControl::SelectKeyValue(const Variant& value) {
    if (data_field_) {
        TField* holder = KeyHolder();
        // The qualified name calls the base class's Edit directly, passing over an override in the
        // field link. If it fails, nothing is written.
        if (holder && data_link_->TDataLink::Edit()) holder->SetValue(value);
    } else {
        SetKeyValue(value);
    }
    Repaint();
    Click();
}

// Moves the list data set to the row of the key, so other controls on that data set move too. A
// null key is not searched, and a failing search counts as not found.
bool TQXDBLookupControl::LocateKey() {
    if (key_value_.IsNull() || !list_link_->GetDataSet()) return false;
    try {
        return list_link_->GetDataSet()->Locate(key_field_name_, key_value_, {});
    } catch (const Exception&) {
        return false;
    }
}

bool TQXDBLookupControl::CanModify() const {
    if (!list_active_ || GetReadOnly()) return false;
    // A control without a data source has no record to protect, so an active list is enough. With
    // one, the key holder must exist and be modifiable.
    if (!data_link_->GetDataSource()) return true;
    const TField* holder = KeyHolder();
    return holder && holder->GetCanModify();
}

std::string TQXDBLookupControl::GetDisplayText() const {
    std::string text;
    for (TField* field : list_fields_) {
        const std::string shown = field->GetDisplayText();
        // The first column starts the text, and later columns are added unless they are empty:
        // Smith, an empty field and Rome give "Smith, Rome".
        if (field == list_fields_.front()) {
            text = shown;
        } else if (!shown.empty()) {
            text += ", " + shown;
        }
    }
    return text;
}

// Either link reports its own data set; only the data link's decides whether the control can be used.
void TQXDBLookupControl::SetupForDatasetState(TDataSet* dataset) {
    if (!dataset) return;
    if (attributes_.Contains(laChangeColorOnDataSetStateChange)) SetColor(QXDBCtrlColors[dataset->GetState()]);
    if (dataset != data_link_->GetDataSet()) return;
    if (GetEnabled() != dataset->GetCanModify()) SetEnabled(dataset->GetCanModify());
}

TColor TQXDBLookupControl::GetControlColor() const {
    const TDataSet* dataset = data_link_->GetDataSet();
    return attributes_.Contains(laChangeColorOnDataSetStateChange) && dataset ? QXDBCtrlColors[dataset->GetState()]
                                                                              : GetColor();
}

void TQXDBLookupControl::ResetSearch(TObject&) {
    reset_timer_->Stop();
    ClearSearchText();
}

void TQXDBLookupControl::ClearSearchText() {
    search_text_.clear();
    Invalidate();
}

void TQXDBLookupControl::ProcessSearchKey(char32_t key) {
    // Restarted on each key, so the search text expires after a pause in typing and not a fixed
    // time after the first key.
    reset_timer_->Stop();
    reset_timer_->Start();
    // The text is searched in stored string data; calculated, lookup and non-string fields take no
    // part.
    if (!list_field_ || list_field_->GetFieldKind() != fkData || list_field_->GetDataType() != ftString) return;
    if (key == VK_ESCAPE) return ClearSearchText();
    if (key == VK_BACK) {
        // Removes a whole character, which may be several bytes in UTF-8.
        if (!search_text_.empty()) search_text_ = Utf8Left(search_text_, Utf8Length(search_text_) - 1);
    } else if (key >= 32) {
        AppendCodePoint(search_text_, key);
    } else {
        return;
    }
    TDataSet* list = list_link_->GetDataSet();
    if (!CanModify() || !key_field_ || !list) return;
    // When no row begins with the text, the row and the typed text both stay, and Backspace can
    // take the last character back.
    if (list->Locate(list_field_->GetFieldName(), search_text_, {loCaseInsensitive, loPartialKey})) {
        SelectKeyValue(key_field_->GetValue());
        // Cuts the text to what the found row really displays, which can differ from the stored
        // value. If nothing is shared, the text is kept.
        const std::size_t shared = SharedPrefix(search_text_, list_field_->GetDisplayText());
        if (shared > 0) search_text_.resize(shared);
    }
    Invalidate();
}

void TQXDBLookupControl::GotFocus() {
    focused_ = true;
    inherited::GotFocus();
    Invalidate();
}

void TQXDBLookupControl::LostFocus() {
    focused_ = false;
    search_text_.clear();
    inherited::LostFocus();
    Invalidate();
}

void TQXDBLookupControl::DrawTextItem(TRect rect, const std::string& text, bool selected, bool isSearchColumn) {
    TCanvas& canvas = GetCanvas();
    const auto colours = [&](bool highlighted) {
        canvas.Brush.Color = highlighted ? clHighlight : GetControlColor();
        canvas.GetFont().SetColor(highlighted ? clHighlightText : GetFont().GetColor());
    };
    // What the text shares with the search text is shown inverted, however little that is.
    const std::size_t shared = SharedPrefix(text, search_text_);
    // The head gets the opposite colours of the rest. On a selected row with the search text "sm",
    // "Smith" shows "Sm" in normal colours and "ith" highlighted; on other rows this happens only
    // with laSearchSelectionOnAllValues.
    if (isSearchColumn && shared > 0 && (attributes_.Contains(laSearchSelectionOnAllValues) || selected)) {
        const std::string head = text.substr(0, shared);
        colours(!selected);
        canvas.TextRect(rect, rect.Left, rect.Top, head);
        rect.Left += canvas.TextWidth(head);
        colours(selected);
        canvas.TextRect(rect, rect.Left, rect.Top, text.substr(shared));
        return;
    }
    colours(selected);
    canvas.TextRect(rect, rect.Left, rect.Top, text);
}

// Draws either the given texts or, without them, the fields of the list's current record. The
// smaller count is used, since the texts may come from before the fields were last resolved.
void TQXDBLookupControl::DrawColumns(const TRect& rect, bool selected, const std::vector<std::string>* texts) {
    const std::size_t count = texts ? std::min(texts->size(), list_fields_.size()) : list_fields_.size();
    if (count == 0) return;
    // Starting at 1 prevents a division by zero and leaves a little room at the right: 200 pixels
    // with display widths 10 and 29 give a total of 40 and columns of 50 and 145.
    int total = 1;
    for (std::size_t i = 0; i < count; ++i) total += list_fields_[i]->GetDisplayWidth();
    TCanvas& canvas = GetCanvas();
    int left = rect.Left;
    const int available = rect.Width();
    for (std::size_t i = 0; i < count && left < rect.Right; ++i) {
        const TField& field = *list_fields_[i];
        const std::string text = texts ? (*texts)[i] : list_fields_[i]->GetDisplayText();
        const int width =
            static_cast<int>(std::nearbyint(static_cast<double>(available) * field.GetDisplayWidth() / total));
        const int textWidth = canvas.TextWidth(text);
        // With width 50, text 30 and spacing 1, right-justified text starts at 18, centred text at
        // 10 and the rest at 1. Text too wide for its column starts at the spacing, so its
        // beginning stays readable.
        const int offset = field.GetAlignment() == taRightJustify ? std::max(width - textWidth - 2 * spacing_, spacing_)
                           : field.GetAlignment() == taCenter     ? std::max((width - textWidth) / 2, spacing_)
                                                                  : spacing_;
        const int right = std::min(left + width, rect.Right);
        canvas.Brush.Color = selected ? clHighlight : GetControlColor();
        // The text rectangle leaves the spacing free on both sides, so the whole column is filled
        // first.
        canvas.FillRect({left, rect.Top, right, rect.Bottom});
        DrawTextItem({left + offset, rect.Top, right - spacing_, rect.Bottom}, text, selected,
                     static_cast<int>(i) == list_field_index_ || list_fields_[i] == list_field_);
        left = right;
        if (i + 1 < count && attributes_.Contains(laDrawVerticalFieldListSeparator)) {
            canvas.FillRect({left, rect.Top, left + 1, rect.Bottom}, selected ? clHighlightText : clHighlight);
            ++left;
        }
    }
}

void TQXDBLookupControl::Publish(Publisher<TQXDBLookupControl> published) {
    using Self = TQXDBLookupControl;
    // The constructor's values, so that a form file that sets them back is read as it was written.
    published.Inherited("Color").Default(clWindow);
    published.Inherited("ParentColor").Default(false);
    published.Inherited("TabStop").Default(true);
    PublishAbout(published);
    published.Property("DataField", &Self::GetDataField, &Self::SetDataField);
    published.Property("DataSource", &Self::GetDataSource, &Self::SetDataSource);
    published.Property("KeyField", &Self::GetKeyField, &Self::SetKeyField);
    published.Property("ListField", &Self::GetListField, &Self::SetListField);
    // A value equal to its default is not written to the form file, so a changed starting value
    // needs the same change here.
    published.Property("ListFieldIndex", &Self::GetListFieldIndex, &Self::SetListFieldIndex).Default(0);
    published.Property("ListSource", &Self::GetListSource, &Self::SetListSource);
    published.Property("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).Default(false);
    published.Property("SearchResetTime", &Self::GetSearchResetTime, &Self::SetSearchResetTime);
    published.Property("Spacing", &Self::GetSpacing, &Self::SetSpacing).Default(1);
    published.Property("Attributes", &Self::GetAttributes, &Self::SetAttributes)
        .Default(TLookupControlAttributes{laChangeColorOnDataSetStateChange, laDrawVerticalFieldListSeparator});
}

// The list box.

void TQXDBLookupListBox::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle.Include(csDoubleClicks);
    SetBounds(GetLeft(), GetTop(), 121, GetHeight());
    SetRowCount(7);
}

void TQXDBLookupListBox::Destroy() {
    // Goes first, because its handler uses the list link that the inherited call releases.
    scroll_timer_ = nullptr;
    inherited::Destroy();
}

void TQXDBLookupListBox::SetBorderStyle(TBorderStyle value) {
    if (std::exchange(border_style_, value) == value) return;
    BorderChanged();
    // The border takes a different height now, so the height is worked out again for the same
    // number of rows.
    SetRowCount(row_count_);
}

void TQXDBLookupListBox::CreateParams(TCreateParams& params) const {
    inherited::CreateParams(params);
    if (border_style_ == bsNone) params.Border = params.ClientEdge = false;
}

void TQXDBLookupListBox::SetRowCount(int value) {
    value = std::clamp(value, 1, kMaxRows);
    // row_count_ is not set here but in SetBounds, which derives it back from the height. With
    // text 13 high and a border of 4, 7 rows need 7 * 13 + 4 = 95.
    SetHeight(value * GetTextHeight() + GetBorderSize());
}

void TQXDBLookupListBox::SetBounds(int left, int top, int width, int height) {
    const int border = GetBorderSize();
    const int textHeight = std::max(GetTextHeight(), 1);
    // Rounds down to whole rows: with text 13 high and a border of 4, a height of 100 gives 96 /
    // 13 = 7 rows, and the control becomes 95 high.
    row_count_ = std::clamp((height - border) / textHeight, 1, kMaxRows);
    // Bounds can be set before Create has made the link.
    if (list_link_) {
        // The link buffers as many records as there are rows, so that each visible row can be read
        // through ShowRecord. The active record may get another position, which is why the counts
        // are read again.
        list_link_->SetBufferCount(row_count_);
        ListLinkDatasetChanged(*this);
    }
    inherited::SetBounds(left, top, width, row_count_ * textHeight + border);
}

void TQXDBLookupListBox::ListLinkActiveChanged(TObject& sender) {
    // The second part runs even if resolving the fields throws; the list is inactive then, and the
    // row counts fall to 0.
    TryFinally([&] { inherited::ListLinkActiveChanged(sender); },
               [&] {
                   if (GetListActive()) {
                       KeyValueChanged();
                   } else {
                       ListLinkDatasetChanged(sender);
                   }
               });
}

void TQXDBLookupListBox::ListLinkDatasetChanged(TObject&) {
    const bool active = GetListActive() && list_link_->GetActive();
    record_index_ = active ? list_link_->GetActiveRecord() : 0;
    record_count_ = active ? list_link_->GetRecordCount() : 0;
    // The scroll bar needs a window, which cannot be created without a parent.
    if (HandleAllocated() || GetParent()) UpdateScrollBar();
    Invalidate();
}

void TQXDBLookupListBox::KeyValueChanged() {
    // A row the user selected is the current one already; another key is looked up in the list.
    const bool found = GetListActive() && list_field_ && (lock_position_ || LocateKey());
    selected_item_ = found ? list_field_->GetDisplayText() : std::string();
    Invalidate();
}

// Looks only through the buffered rows, so -1 also means that the key lies outside the visible
// part of the list.
int TQXDBLookupListBox::GetKeyIndex() const {
    if (GetKeyValue().IsNull() || !key_field_) return -1;
    for (int row = 0; row < record_count_; ++row) {
        // Holds the link on this row until the end of the loop pass, then puts the active record
        // back.
        const auto shown = list_link_->ShowRecord(row);
        if (SameKey(key_field_->GetValue(), GetKeyValue())) return row;
    }
    return -1;
}

// The link's active record is moved to draw each row, and always put back, whatever a field read throws.
void TQXDBLookupListBox::Paint() {
    TCanvas& canvas = GetCanvas();
    canvas.SetFont(GetFont());
    const int rowHeight = std::max(GetTextHeight(), 1);
    const int width = GetClientWidth();
    for (int row = 0; row < row_count_; ++row) {
        const TRect rect{0, row * rowHeight, width, (row + 1) * rowHeight};
        bool selected = false;
        if (row < record_count_) {
            const auto shown = list_link_->ShowRecord(row);
            // Rows are matched by key and not by the cursor, so rows with equal keys are
            // highlighted together.
            selected = key_field_ && SameKey(key_field_->GetValue(), GetKeyValue());
            canvas.FillRect(rect, selected ? clHighlight : GetControlColor());
            DrawColumns(rect, selected);
        } else {
            canvas.FillRect(rect, GetControlColor());
        }
        // The popup list does not take the focus, so it shows the rectangle regardless.
        QXDrawFocusRect(&canvas, rect, selected && (IsFocused() || popup_), GetColor());
    }
}

void TQXDBLookupListBox::SelectCurrent() {
    if (!key_field_) return;
    // Tells KeyValueChanged that the cursor is already on the chosen row. Otherwise it would
    // search for the key and could jump to another row with the same one.
    const ScopedValue locked(lock_position_, true);
    SelectKeyValue(key_field_->GetValue());
}

void TQXDBLookupListBox::SelectItemAt(int, int y) {
    TDataSet* list = list_link_->GetDataSet();
    if (!list || !GetListActive()) return;
    // A position above or below the list counts as its first or last row, as happens while
    // dragging.
    y = std::clamp(y, 0, GetClientHeight() - 1);
    const int row = y / std::max(GetTextHeight(), 1);
    // MoveBy is relative to the active row: clicking row 5 while row 2 is active moves by 3. A
    // click below the last record just selects the current one again.
    if (row < record_count_) list->MoveBy(row - record_index_);
    SelectCurrent();
}

void TQXDBLookupListBox::KeyDown(Word& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    if (!CanModify()) return;
    int distance = 0;
    switch (key) {
        // A page is one row less than the list shows: with 7 rows the moves are -6 and 6, which
        // keeps one row in common.
        case VK_PRIOR: distance = 1 - row_count_; break;
        case VK_NEXT: distance = row_count_ - 1; break;
        case VK_END: distance = INT32_MAX; break;
        case VK_HOME: distance = -INT32_MAX; break;
        case VK_LEFT:
        case VK_UP: distance = -1; break;
        case VK_RIGHT:
        case VK_DOWN: distance = 1; break;
        default: return;
    }
    TDataSet& list = *list_link_->GetDataSet();
    ClearSearchText();
    if (distance == INT32_MAX) {
        list.Last();
    } else if (distance == -INT32_MAX) {
        list.First();
    } else {
        // The cursor may have been moved away from the key, so it returns to the key's row before
        // stepping. If that row is not visible, this key press only brings it back and selects it.
        if (const int row = GetKeyIndex(); row >= 0) {
            list.MoveBy(row - record_index_);
        } else {
            KeyValueChanged();
            distance = 0;
        }
        list.MoveBy(distance);
    }
    SelectCurrent();
    // Zero marks the key as handled, which the combo box sees when it passes its key on by
    // reference.
    key = 0;
}

void TQXDBLookupListBox::KeyPress(char32_t& key) {
    inherited::KeyPress(key);
    if (key != 0) ProcessSearchKey(key);
}

void TQXDBLookupListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        ClearSearchText();
        // A popup leaves the focus with its combo box, which would close it on losing the focus.
        if (!popup_ && CanFocus() && !Focused()) SetFocus();
    }
    inherited::MouseDown(button, shift, x, y);
    if (button != mbLeft || !CanModify()) return;
    if (shift.Contains(ssDouble)) {
        // The first click of the pair has selected the row, so a double click counts only on the
        // active row. No tracking starts in this branch.
        if (y / std::max(GetTextHeight(), 1) == record_index_) DblClick();
        return;
    }
    tracking_ = true;
    SelectItemAt(x, y);
}

// Outside the rows the list scrolls on its own, the faster the farther the mouse is.
void TQXDBLookupListBox::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    if (!tracking_) return;
    mouse_y_ = y;
    if (y >= 0 && y < GetClientHeight()) {
        if (scroll_timer_) scroll_timer_->Stop();
        SelectItemAt(x, y);
        return;
    }
    const int distance = y < 0 ? -y : y - GetClientHeight() + 1;
    if (!scroll_timer_) scroll_timer_ = New<TQXTimer>([this](TObject&) { ScrollOnTimer(); }, 200, false);
    // One pixel outside gives an interval of 185, ten pixels give 50, and from 14 pixels on it is
    // 0.
    scroll_timer_->SetInterval(std::max(200 - 15 * distance, 0));
    // A running timer is not started anew, since steady mouse movement could then keep postponing
    // its tick.
    if (!scroll_timer_->IsRunning()) scroll_timer_->Start();
}

void TQXDBLookupListBox::ScrollOnTimer() {
    TDataSet* list = list_link_->GetDataSet();
    if (!tracking_ || !list) return StopTracking();
    // Inside the rows MouseMove does the selecting.
    if (mouse_y_ >= 0 && mouse_y_ < GetClientHeight()) return;
    // MoveBy returns the distance really moved; 0 at either end of the data means there is nothing
    // new to select.
    if (list->MoveBy(mouse_y_ < 0 ? -1 : 1) != 0) SelectCurrent();
}

void TQXDBLookupListBox::StopTracking() {
    tracking_ = false;
    if (scroll_timer_) scroll_timer_->Stop();
}

void TQXDBLookupListBox::CancelMode(TControl*) { StopTracking(); }

void TQXDBLookupListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const bool tracked = tracking_;
    StopTracking();
    // Comes before the inherited call returns to TPopupDataList::MouseUp, which closes the combo
    // box and hands over the key selected here.
    if (tracked) SelectItemAt(x, y);
    inherited::MouseUp(button, shift, x, y);
}

void TQXDBLookupListBox::UpdateScrollBar() {
    TDataSet* list = list_link_->GetDataSet();
    TScrollInfo info;
    // Fewer records than rows means that the whole list is visible, and the default info is kept.
    // Otherwise the thumb knows three places: 0 at the start, 4 at the end and 2 anywhere between.
    if (list && GetListActive() && record_count_ == row_count_) {
        info = {0, 4, 1, list->GetBOF() ? 0 : list->GetEOF() ? 4 : 2};
    }
    if (info != GetScrollInfo(sbVertical)) SetScrollInfo(sbVertical, info);
}

void TQXDBLookupListBox::Scroll(TScrollBarKind bar, TScrollCode code, int position) {
    TDataSet* list = list_link_->GetDataSet();
    if (bar != sbVertical || !list || !GetListActive()) return;
    ClearSearchText();
    // The cursor goes far enough to scroll the rows. With 7 records and row 2 active, page up
    // moves by -8 to row -6, so the old top row becomes the bottom one; page down moves by 10 to
    // row 12, so the old bottom row becomes the top one.
    const int pageUp = -record_index_ - record_count_ + 1;
    const int pageDown = record_count_ - record_index_ + record_count_ - 2;
    switch (code) {
        case scLineUp: list->MoveBy(-record_index_ - 1); break;
        case scLineDown: list->MoveBy(record_count_ - record_index_); break;
        case scPageUp: list->MoveBy(pageUp); break;
        case scPageDown: list->MoveBy(pageDown); break;
        case scTop: list->First(); break;
        case scBottom: list->Last(); break;
        // Undoes the mapping of UpdateScrollBar: the ends jump to the first or last record, 1 and
        // 3 move a page, and 2 leaves the list where it is.
        case scPosition:
            if (position <= 0) list->First();
            if (position == 1) list->MoveBy(pageUp);
            if (position == 3) list->MoveBy(pageDown);
            if (position >= 4) list->Last();
            break;
        case scTrack: break;
    }
}

void TQXDBLookupListBox::Publish(Publisher<TQXDBLookupListBox> published) {
    using Self = TQXDBLookupListBox;
    // Not written to the form file, since SetBounds derives it from the height.
    published.Property("RowCount", &Self::GetRowCount, &Self::SetRowCount).Stored(false);
    published.Property("BorderStyle", &Self::GetBorderStyle, &Self::SetBorderStyle).Default(bsSingle);
}

// The drop-down list.

void TPopupDataList::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle.Include(csNoDesignVisible);
    ControlStyle.Include(csReplicatable);
    popup_ = true;
    SetTabStop(false);
}

void TPopupDataList::CreateParams(TCreateParams& params) const {
    inherited::CreateParams(params);
    params.Popup = true;
    // Set after the inherited call, which removes the border for bsNone.
    params.Border = true;
}

void TPopupDataList::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseUp(button, shift, x, y);
    // Releasing inside the list accepts the row and outside cancels. The inherited call has
    // selected the row by now.
    if (combo_ && button == mbLeft) combo_->CloseUp(GetClientRect().Contains({x, y}));
}

// The combo box.

void TQXDBLookupComboBox::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle.Include(csReplicatable);
    SetBounds(GetLeft(), GetTop(), 145, 21);
    // Has no owner; the combo box holds it and releases it in Destroy before its own links go.
    data_list_ = New<TPopupDataList>(nullptr);
    data_list_->SetCombo(this);
    data_list_->SetVisible(false);
}

void TQXDBLookupComboBox::Destroy() {
    data_list_ = nullptr;
    inherited::Destroy();
}

void TQXDBLookupComboBox::ListLinkActiveChanged(TObject& sender) {
    inherited::ListLinkActiveChanged(sender);
    // Called directly, because the key may be the same while the columns have changed, and
    // SetKeyValue would skip that.
    KeyValueChanged();
}

void TQXDBLookupComboBox::KeyValueChanged() {
    // The texts are copied here so that Paint need not touch the list, whose cursor may stand on
    // another row by then.
    column_texts_.clear();
    located_ = GetListActive() && LocateKey();
    if (located_) {
        for (TField* field : list_fields_) column_texts_.push_back(field->GetDisplayText());
    }
    display_text_.clear();
    for (const std::string& text : column_texts_) display_text_ = QXAppendWithSeparator(display_text_, ", ", text);
    Invalidate();
}

void TQXDBLookupComboBox::Paint() {
    TCanvas& canvas = GetCanvas();
    // A copy painted for another row of a control grid must not look focused, and while the list
    // is open the highlight is shown there.
    const bool selected = IsFocused() && !list_visible_ && !ControlState.Contains(csPaintCopy);
    canvas.SetFont(GetFont());
    const int available = GetClientWidth() - kButtonWidth;
    const TRect text{0, 0, available, GetClientHeight()};
    canvas.FillRect(text, selected ? clHighlight : GetControlColor());
    if (located_) DrawColumns({text.Left, text.Top + 1, available - 1, text.Bottom - 1}, selected, &column_texts_);
    if (selected) canvas.DrawFocusRect({1, 1, available - 1, GetClientHeight() - 1});
    DrawDropDownButton(canvas, {available, 0, GetClientWidth(), GetClientHeight()}, GetListActive() && GetEnabled(),
                       list_visible_);
}

// The drop-down shows the fields that the combo has resolved, which for a lookup field are the list's own.
void TQXDBLookupComboBox::DropDown() {
    if (!GetListActive() || list_visible_) return;
    // Runs before anything is handed over, so a handler's changes to the colour, font or fields
    // still reach the list.
    OnDropDown(*this);
    TPopupDataList& list = *data_list_;
    list.SetColor(GetColor());
    list.SetFont(&GetFont());
    list.SetReadOnly(!CanModify());
    // Detached first, so that the new key and list fields are not resolved one by one against the
    // old data set.
    list.SetListSource(nullptr);
    std::string names;
    for (const TField* field : list_fields_) names = QXAppendWithSeparator(names, ";", field->GetFieldName());
    list.SetKeyField(key_field_ ? key_field_->GetFieldName() : GetKeyField());
    list.SetListField(names);
    // The popup has no data field and finds its search column by this index. If the field is not
    // among the columns, the index equals their count, and the popup falls back to 0.
    const auto index = std::ranges::find(list_fields_, list_field_) - list_fields_.begin();
    list.SetListFieldIndex(static_cast<int>(index));
    list.SetListSource(list_link_->GetDataSource());
    // Follows the source, because the list must be active to find the row of the key.
    list.SetKeyValue(GetKeyValue());
    list.SetSearchResetTime(GetSearchResetTime());
    list.SetAttributes(GetAttributes());
    if (list.GetListActive() && !list.LocateKey()) list_link_->GetDataSet()->First();
    const int width = drop_down_width_ < 1 ? GetWidth() : drop_down_width_;
    list.SetParent(this);
    // Sets the width; the height comes from SetRowCount and is needed below to place the list.
    list.SetBounds(0, 0, width, 0);
    list.SetRowCount(drop_down_rows_);
    TPoint origin = ClientToScreen({0, 0}) - TPoint{GetClientOrigin().X - ClientToScreen({0, 0}).X, 0};
    origin = GetParent() ? GetParent()->ClientToScreen(GetBoundsRect().TopLeft()) : origin;
    int y = origin.Y + GetHeight();
    // Opens above the combo box if the list would reach past the bottom of the screen.
    if (y + list.GetHeight() > ScreenSize().cy) y = origin.Y - list.GetHeight();
    int x = origin.X;
    // A list 200 wide under a combo box 145 wide moves left by 55 when aligned right and by 27
    // when centred.
    if (drop_down_align_ == daRight) x -= width - GetWidth();
    if (drop_down_align_ == daCenter) x -= (width - GetWidth()) / 2;
    list.SetBounds(x, y, width, list.GetHeight());
    list.ListLinkDatasetChanged(*this);
    list.Show();
    list_visible_ = true;
    Repaint();
}

void TQXDBLookupComboBox::CloseUp(bool accept) {
    // Makes a second call do nothing, as when the focus is lost after the list has closed.
    if (!list_visible_) return;
    const Variant value = data_list_->GetKeyValue();
    data_list_->Hide();
    // Cleared before the key is written and OnCloseUp runs, so that a CloseUp called from there
    // returns at once.
    list_visible_ = false;
    data_list_->SetListSource(nullptr);
    Invalidate();
    ClearSearchText();
    // The popup has no data source, so its choice stays its own until here. When cancelled, the
    // combo box keeps its key, although the list's cursor may have moved.
    if (accept && CanModify()) SelectKeyValue(value);
    OnCloseUp(*this);
}

bool TQXDBLookupComboBox::WantsKey(Word key, TShiftState) const {
    // Enter and Escape are claimed only while the list is open; at other times they are left to
    // the form's default and cancel buttons.
    return key == VK_UP || key == VK_DOWN || (list_visible_ && (key == VK_RETURN || key == VK_ESCAPE));
}

void TQXDBLookupComboBox::KeyDown(Word& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    if (GetListActive() && (key == VK_UP || key == VK_DOWN)) {
        if (shift.Contains(ssAlt)) {
            if (list_visible_) {
                CloseUp(true);
            } else {
                DropDown();
            }
            key = 0;
        } else if (!list_visible_) {
            TDataSet& list = *list_link_->GetDataSet();
            // Returns to the row of the current key before stepping, since the cursor may be
            // elsewhere. Without a matching row the first record is taken.
            if (!LocateKey()) {
                list.First();
            } else {
                list.MoveBy(key == VK_UP ? -1 : 1);
            }
            if (key_field_) SelectKeyValue(key_field_->GetValue());
            key = 0;
        }
    }
    // Delete sets the key field to null, provided the record can be put into edit mode.
    if (key == VK_DELETE && KeyHolder() && data_link_->TDataLink::Edit()) {
        KeyHolder()->Clear();
        key = 0;
    }
    // Whatever is left, such as arrows and page keys, drives the open list.
    if (key != 0 && list_visible_) data_list_->KeyDown(key, shift);
}

void TQXDBLookupComboBox::KeyPress(char32_t& key) {
    inherited::KeyPress(key);
    if (key == 0) return;
    if (list_visible_) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            CloseUp(key == VK_RETURN);
        } else {
            data_list_->KeyPress(key);
        }
        // While the list is open each character ends here, so the combo box does not search a
        // second time.
        key = 0;
        return;
    }
    ProcessSearchKey(key);
}

void TQXDBLookupComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && CanFocus() && !Focused()) SetFocus();
    inherited::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    if (list_visible_) {
        // A click on the combo box while the list is open closes it without taking the row over.
        CloseUp(false);
    } else if (GetListActive()) {
        DropDown();
    }
}

void TQXDBLookupComboBox::LostFocus() {
    inherited::LostFocus();
    // Leaving the control counts as cancelling; with a closed list the call does nothing.
    CloseUp(false);
}

void TQXDBLookupComboBox::Publish(Publisher<TQXDBLookupComboBox> published) {
    using Self = TQXDBLookupComboBox;
    published.Property("DropDownRows", &Self::GetDropDownRows, &Self::SetDropDownRows).Default(14);
    published.Property("DropDownWidth", &Self::GetDropDownWidth, &Self::SetDropDownWidth).Default(0);
    published.Property("DropDownAlign", &Self::GetDropDownAlign, &Self::SetDropDownAlign).Default(daLeft);
    published.Event("OnDropDown", &Self::OnDropDown);
    published.Event("OnCloseUp", &Self::OnCloseUp);
}

}  // namespace qx
