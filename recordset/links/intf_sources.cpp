/*
 * Connects components to a recordset and hands its fields, state and notifications on to them. The
 * base source asks the recordset for its interfaces at each call, so a missing one ends as E_FAIL,
 * false or a fallback text and not as an exception. The derived sources add the names of the
 * fields they bind to, and the field and tree sources report a changed name through one shared
 * helper. Assign goes through the same setters as a direct change, so limits and events apply
 * there too.
 */
#include "recordset/links/intf_sources.h"

#include "foundation/conversions.h"
#include "foundation/errors/messages.h"
#include "foundation/text/string_utils.h"
#include "platform/com/connection_point.h"
#include "platform/rtl/properties.h"
#include "recordset/internal/items.h"
#include "recordset/record_operations.h"
#include "recordset/recordset_publishing.h"
#include "recordset/sql/sql_text.h"

namespace qx {

namespace {

// The placeholders are filled by position: the order of the seven labels has to match the
// arguments in TQXTreeIntfSource::DesignTimeDisplayText.
constexpr ResourceString RStrTreeDesignDisplayFmt =
    "Table:\t%s\r\rKey:\t%s\rParent:\t%s\rTitle:\t%s\rImage:\t%s\rSelected:\t%s\rState:\t%s";

// Splits a list such as "Code;Name" into "Code" and "Name". An empty list gives an empty array.
TStringArray FieldNamesOf(const std::string& list) {
    TStringArray names;
    // Positions count from 1. The extractor has to move `pos` on by itself, since nothing else
    // here does, and the first empty name ends the loop.
    int pos = 1;
    for (std::string name; !(name = QXExtractNextFieldName(pos, list)).empty();) names.push_back(name);
    return names;
}

// Tells of a change only when the text differs. The comparison is exact, so "id" to "ID" counts as
// a change.
void ChangeFieldName(IUnknown* sender, const TQXFieldNameChangeNotifyEvent& event, std::string& name,
                     const std::string& value) {
    // The exchange stores the new name and yields the old one before the event runs, so a handler
    // that reads the property already sees the new name.
    if (name != value) event(sender, std::exchange(name, value), value);
}

}  // namespace

void TQXRecordsetIntfSource::Publish(Publisher<TQXRecordsetIntfSource> published) { PublishRelayedEvents(published); }

// The recordset must offer lookup by name and connection points, the latter because the
// notifications listed here arrive through them. What a subclass or caller asks for is added to
// these lists and does not replace them.
void TQXRecordsetIntfSource::Create(TObject* owner, OpenArray<TGUID> neededIIDs,
                                    OpenArray<TQXIntfConnectData> connectData) {
    inherited::Create(owner, {IQXGetIntfByName::IID, IConnectionPointContainer::IID},
                      {{IQXPositionChangeNotifications::IID},
                       {IQXOperationNotifications::IID},
                       {IQXNamedValueChange::IID},
                       {IQXSQLChangeNotifications::IID},
                       {IQXValidateValues::IID}});
    AddNeededIntfIDs(neededIIDs);
    AddIntfIDsToConnect(connectData);
}

int TQXRecordsetIntfSource::SourceState() const {
    const int state = inherited::SourceState();
    // The inherited -1 stands for a state that could not be told. Mapping it to a real state lets
    // callers compare the result with the `rs` values alone.
    return state == -1 ? Ord(rsInactive) : state;
}

HRESULT TQXRecordsetIntfSource::GetIntfByName(const std::string& name, const IntfOut& intf) const {
    const auto fields = Source<IQXGetIntfByName>();
    // E_FAIL covers both a missing recordset and one that cannot look up by name; otherwise the
    // recordset's own result is passed on unchanged.
    return fields ? fields->GetIntfByName(name, intf) : E_FAIL;
}

HRESULT TQXRecordsetIntfSource::GetIntfByPosition(int position, const IntfOut& intf) const {
    const auto fields = Source<IQXGetIntfByPosition>();
    return fields ? fields->GetIntfByPosition(position, intf) : E_FAIL;
}

void TQXRecordsetIntfSource::EnumerateValues(int enumId, IUnknown* sink) {
    EnumerateValuesOf(GetInterfaceSource(), enumId, sink);
}

// An unknown field counts as read-only, just like one whose definition says that it cannot be
// updated.
bool TQXRecordsetIntfSource::FieldCanModify(const std::string& fieldName) const {
    const auto field = ItemByName<IQXGetValueDefinition>(GetInterfaceSource(), fieldName);
    return field && field->GetUpdatable();
}

bool TQXRecordsetIntfSource::CanEdit() { return QXObjectCanBeEdited(GetInterfaceSource()); }

bool TQXRecordsetIntfSource::Edit() { return QXEditObject(GetInterfaceSource()); }

// Prefers the recordset's own display text. The SQL text is used only when the recordset lacks
// that interface, not when its text is empty.
std::string TQXRecordsetIntfSource::DesignTimeDisplayText() {
    if (const auto text = Source<IQXGetDisplayText>()) return text->GetDisplayText();
    Ref<IQXGetAsString> sql;
    return Succeeded(GetPropertyIntf("SQL", sql)) ? sql->GetAsString() : "";
}

// Reaching the return means that no handler threw. A rejection leaves as an exception, so the
// result is never false.
bool TQXRecordsetIntfSource::ValidateValues() {
    OnValidateFieldValues();
    return true;
}

// The fallback is for a recordset without a usable SQL property. An empty name that the SQL itself
// reports is returned as it is.
std::string TQXRecordsetIntfSource::TableName(const std::string& fallback) const {
    Ref<IQXGetTableName> sql;
    return Succeeded(GetPropertyIntf("SQL", sql)) ? sql->GetTableName() : fallback;
}

void TQXRecordsetMasterSource::Publish(Publisher<TQXRecordsetMasterSource> published) {
    published.Property("AutoActivate", &ThisClass::auto_activate_).Default(true);
}

// Without `AutoActivate` both directions are dropped: the call neither opens nor closes anything.
void TQXRecordsetMasterSource::SetActive(bool value) {
    if (auto_activate_) inherited::SetActive(value);
}

void TQXFieldIntfSource::Publish(Publisher<TQXFieldIntfSource> published) {
    published.Property("FieldName", &ThisClass::GetFieldName, &ThisClass::SetFieldName);
    published.Event("OnAfterFieldNameChange", &ThisClass::OnAfterFieldNameChange);
}

void TQXFieldIntfSource::SetFieldName(const std::string& value) {
    ChangeFieldName(this, OnAfterFieldNameChange, field_name_, value);
}

// Stripping the dots tidies up a missing half: with no table, ".ID" shows as "ID", and with no
// field, "Orders." shows as "Orders".
std::string TQXFieldIntfSource::DesignTimeDisplayText() { return QXStrip(TableName("") + '.' + field_name_, "."); }

void TQXFieldIntfSource::Assign(TPersistent* source) {
    inherited::Assign(source);
    // Goes through the setter, so OnAfterFieldNameChange fires on this object if the name differs.
    // A source of another class passes on only what the inherited Assign copies.
    if (const auto* other = As<TQXFieldIntfSource>(source)) SetFieldName(other->field_name_);
}

void TQXLookupIntfSource::Publish(Publisher<TQXLookupIntfSource> published) {
    published.Property("KeyFieldName", &ThisClass::key_field_name_);
    published.Property("DisplayFieldNames", &ThisClass::GetDisplayFieldNames, &ThisClass::SetDisplayFieldNames);
    // The setter limits the index by the names present at that moment, so the display field names
    // have to be set before it.
    published.Property("DisplaySearchFieldIdx", &ThisClass::GetDisplaySearchFieldIdx,
                       &ThisClass::SetDisplaySearchFieldIdx);
}

void TQXLookupIntfSource::Create(TObject* owner) { inherited::Create(owner, {IQXLookupValues::IID}); }

// A shorter list can leave the index past its end, so it is limited again. Going from three names
// to two turns index 2 into 1.
void TQXLookupIntfSource::SetDisplayFieldNames(const std::string& value) {
    display_field_names_ = value;
    LimitSearchFieldIndex();
}

TStringArray TQXLookupIntfSource::GetDisplayFields() const { return FieldNamesOf(display_field_names_); }

void TQXLookupIntfSource::SetDisplaySearchFieldIdx(int value) {
    display_search_field_idx_ = value;
    LimitSearchFieldIndex();
}

// Both setters end here, which keeps the index in step with the list whichever of them is called.
// The highest index is the count less one.
void TQXLookupIntfSource::LimitSearchFieldIndex() {
    display_search_field_idx_ =
        QXBoundedInt(display_search_field_idx_, 0, static_cast<int>(GetDisplayFields().size()) - 1);
}

void TQXLookupIntfSource::Assign(TPersistent* source) {
    inherited::Assign(source);
    if (const auto* other = As<TQXLookupIntfSource>(source)) {
        key_field_name_ = other->key_field_name_;
        // The names go first. Were the index copied while this object still had a single display
        // field, an index of 1 would be cut to 0 and stay there once the longer list arrived.
        SetDisplayFieldNames(other->display_field_names_);
        SetDisplaySearchFieldIdx(other->display_search_field_idx_);
    }
}

void TQXTreeIntfSource::Publish(Publisher<TQXTreeIntfSource> published) {
    using Self = TQXTreeIntfSource;
    // This default has to agree with the value that Create sets, and the -1 defaults below with
    // the initial values of their fields.
    published.Inherited("AlwaysNotify").Default(true);
    published.Property("KeyFieldName", &Self::GetKeyFieldName, &Self::SetKeyFieldName);
    published.Property("NodeTitleFieldNames", &Self::GetNodeTitleFieldNames, &Self::SetNodeTitleFieldNames);
    published.Property("ParentFieldName", &Self::GetParentFieldName, &Self::SetParentFieldName);
    published.Property("ImageIndexFieldName", &Self::GetImageIndexFieldName, &Self::SetImageIndexFieldName);
    published.Property("SelectedIndexFieldName", &Self::GetSelectedIndexFieldName, &Self::SetSelectedIndexFieldName);
    published.Property("StateImageIdxFieldName", &Self::GetStateImageIdxFieldName, &Self::SetStateImageIdxFieldName);
    published.Property("FixedImageIndex", &Self::fixed_image_index_).Default(-1);
    published.Property("FixedSelectedImageIndex", &Self::fixed_selected_image_index_).Default(-1);
    published.Event("OnAfterFieldNameChange", &Self::OnAfterFieldNameChange);
}

void TQXTreeIntfSource::Create(TObject* owner) {
    inherited::Create(owner, {IQXCreateCopyQI::IID, IQXGetPropertyIntf::IID, IQXUnidirectionalCursor::IID});
    // Set after the inherited Create, so the tree's own choice is the one that holds once
    // construction ends.
    SetAlwaysNotify(true);
}

TStringArray TQXTreeIntfSource::GetNodeTitleFields() const { return FieldNamesOf(node_titles_); }

std::string TQXTreeIntfSource::DesignTimeDisplayText() {
    // RStrUnknown takes the place of the table name when the recordset has no SQL property to ask.
    return Format(RStrTreeDesignDisplayFmt, TableName(RStrUnknown), key_, parent_, node_titles_, image_index_,
                  selected_index_, state_image_);
}

void TQXTreeIntfSource::Assign(TPersistent* source) {
    inherited::Assign(source);
    const auto* other = As<TQXTreeIntfSource>(source);
    if (!other) return;
    // Each name that differs raises its own event, in this order. A handler called for the key
    // still sees the old title, parent and image names.
    for (const auto name : {&ThisClass::key_, &ThisClass::node_titles_, &ThisClass::parent_, &ThisClass::image_index_,
                            &ThisClass::selected_index_}) {
        Rename(this->*name, other->*name);
    }
}

void TQXTreeIntfSource::Rename(std::string& name, const std::string& value) {
    ChangeFieldName(this, OnAfterFieldNameChange, name, value);
}

}  // namespace qx
