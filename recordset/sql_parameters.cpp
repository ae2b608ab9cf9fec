/*
 * Keeps a list of named values in step with the placeholders of an SQL text and hands them out by
 * name or position. ParseForParameters reads the text through the owner's "SQL" property, rebuilds
 * the list and carries values over by name. A value given through SetValue travels from the
 * parameter to its list and on to the list's owner as a request for re-execution, while Assign,
 * AssignParamValues and parsing write values without such a request.
 */
#include "recordset/sql_parameters.h"

#include "foundation/collections/value_objects.h"
#include "foundation/components/component_utils.h"
#include "foundation/errors/exceptions.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "recordset/internal/items.h"
#include "recordset/sql/parameter_text.h"

namespace qx {

namespace {

constexpr ResourceString RStrNoSuchParameterFmt = "A parameter with name '%s' doesn't exist";

}  // namespace

void TQXSqlParameter::Create(TObject* owner, const std::string& name, const OleVariant& value) {
    inherited::Create(false);
    owner_ = owner;
    name_ = name;
    value_ = value;
}

void TQXSqlParameter::SetValue(const OleVariant& value) {
    value_ = value;
    // The value is stored before the list is told, because a statement with a delay of 0 executes
    // within this call and reads it.
    if (auto* list = As<TQXSqlParameterList>(owner_)) list->OnParameterValueChanged();
}

void TQXSqlParameterList::Publish(Publisher<TQXSqlParameterList> published) {
    published.Property("ReExecuteAfterParamValueChange", &TQXSqlParameterList::re_execute_).Default(true);
}

void TQXSqlParameterList::Create(TObject* owner) {
    inherited::Create(false);
    owner_ = owner;
    items_ = New<TQXObjectList>(true, false, true, QXCompareByName, false);
}

TQXSqlParameter* TQXSqlParameterList::FindParameterByName(const std::string& name) const {
    return name.empty() ? nullptr : As<TQXSqlParameter>(items_->SearchForItem(New<TQXNameObj>(name, false).get()));
}

TQXSqlParameter& TQXSqlParameterList::GetParameter(const Variant& index) const {
    constexpr char kRoutine[] = "TQXSqlParameterList.GetParameter";
    if (IndexIsPosition(index, owner_, kRoutine)) return At(index.AsInteger());
    TQXSqlParameter* parameter = FindParameterByName(index.Text());
    if (!parameter) throw EQXException(Format(RStrNoSuchParameterFmt, index.Text()), owner_, kRoutine);
    return *parameter;
}

HRESULT TQXSqlParameterList::GetIntfByName(const std::string& name, const IntfOut& intf) {
    return GetParameter(name).QueryInterface(intf);
}

HRESULT TQXSqlParameterList::GetIntfByPosition(int position, const IntfOut& intf) {
    return At(position).QueryInterface(intf);
}

void TQXSqlParameterList::Assign(TPersistent* source) {
    auto* other = As<TQXSqlParameterList>(source);
    if (!other) return inherited::Assign(source);
    // Without this test Clear would empty the source before it is read.
    if (other == this) return;
    items_->Clear();
    for (int position = 0; position < other->GetCount(); ++position)
        Add(other->At(position).GetName(), other->At(position).GetValue());
    re_execute_ = other->re_execute_;
}

void TQXSqlParameterList::AssignParamValues(TPersistent* source) {
    auto* other = As<TQXSqlParameterList>(source);
    // A null source, or one of another class, ends the loop before its first pass. A name that
    // only the source has is ignored.
    for (int position = 0; other && position < other->GetCount(); ++position) {
        TQXSqlParameter& given = other->At(position);
        if (TQXSqlParameter* own = FindParameterByName(given.GetName())) own->AssignValue(given.GetValue());
    }
}

void TQXSqlParameterList::ParseForParameters() {
    Ref<IQXGetAsString> sql;
    if (Failed(QXGetPropertyIntf(owner_, "SQL", sql))) return;
    // Clear drops the present parameters, so their values wait in a second list. With A = 4 and a
    // new text that names :A and :B, both start as Null and A then takes its 4 back; a name that
    // is gone from the text loses its value.
    const auto former = New<TQXSqlParameterList>(nullptr);
    former->Assign(this);
    items_->Clear();
    for (const std::string& name : FindSQLParameters(sql->GetAsString())) Add(name, Null);
    AssignParamValues(former);
}

void TQXSqlParameterList::OnParameterValueChanged() {
    const auto* component = As<TComponent>(owner_);
    // While the component is loading, a new value must not execute a statement that is only partly
    // read.
    if (re_execute_ && component && !QXComponentIsLoading(component))
        QXCheckExecOperation(owner_, roScheduleReExecution, "", "OnParameterValueChanged");
}

void TQXSqlParameterList::Add(const std::string& name, const OleVariant& value) {
    items_->Add(New<TQXSqlParameter>(this, name, value).release());  // The list frees a duplicate.
}

}  // namespace qx
