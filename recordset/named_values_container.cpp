#include "recordset/named_values_container.h"

#include "foundation/system/environment.h"
#include "platform/rtl/properties.h"
#include "recordset/internal/items.h"

namespace qx {

namespace {

constexpr ResourceString RStrNoSuchValueFmt = "A value with name '%s' doesn't exist";

}  // namespace

void TQXNamedValuesContainer::Publish(Publisher<TQXNamedValuesContainer> published) {
    published.Inherited("CallEventsWhenDisabled").Withdraw();
    published.Property("MasterSource", &ThisClass::GetMasterSource, &ThisClass::SetMasterSource);
    published.Property("TimedReCalculationDelay", &ThisClass::delay_).Default(kDefaultDelay);
    published.Event("OnAfterValueChange", &ThisClass::OnAfterValueChange);
    published.Inherited("OnBeforeActiveChange").MoveHere();
    published.Inherited("OnAfterActiveChange").MoveHere();
    published.Event("OnRecalculateValues", &ThisClass::OnRecalculateValues);
}

void TQXNamedValuesContainer::Create(TComponent* owner) {
    inherited::Create(owner);
    values_ = New<TQXNameAndValueList>(TStringArray());
    master_source_ = New<TQXRecordsetMasterSource>(this);
    timer_ = New<TQXTimer>(TNotifyEvent(this, &ThisClass::RecalculateValues), kDefaultDelay, false);
    master_source_->OnAfterActiveChange = {this, &ThisClass::AfterMasterActiveChange};
    master_source_->OnAfterPositionChange = {this, &ThisClass::AfterMasterPositionChange};
    master_source_->OnAfterOperation = {this, &ThisClass::AfterMasterOperation};
    CreateConnectionPoint(IQXNamedValueChange::IID);
}

void TQXNamedValuesContainer::AddNamedValue(const std::string& name, const OleVariant& value, bool readOnly,
                                            bool notify) {
    values_->Add(New<TQXFieldNameAndValue>(this, name, value, readOnly).release());
    if (notify) AfterValueChange(name);
}

OleVariant TQXNamedValuesContainer::GetValue(const OleVariant& index) const {
    return Item(index, "TQXNamedValuesContainer.GetValue").GetValue();
}

void TQXNamedValuesContainer::SetValue(const OleVariant& index, const OleVariant& value) {
    Item(index, "TQXNamedValuesContainer.SetValue").SetValue(value);
}

TQXNameAndValueObj& TQXNamedValuesContainer::Item(const OleVariant& index, const char* routineName) const {
    if (IndexIsPosition(index, GetOwner(), routineName))
        return Cast<TQXNameAndValueObj>(values_->GetItem(index.AsInteger()));
    TQXNameAndValueObj* item = values_->FindValueByName(index.Text());
    if (!item) throw EQXException(Format(RStrNoSuchValueFmt, index.Text()), GetOwner(), routineName);
    return *item;
}

void TQXNamedValuesContainer::EnumerateValues(int enumId, IUnknown* sink) {
    const auto listener = Query<IQXTellEnumString>(sink);
    if (enumId != Ord(eidFieldNames) || !listener) return;
    const bool wasActive = GetActive();
    Open();
    for (int index = 0; index < values_->GetCount(); ++index) {
        TryIgnore([&] {
            listener->TellEnumString(this, enumId, Cast<TQXNameAndValueObj>(values_->GetItem(index)).GetName());
        });
    }
    if (!wasActive) Close();
}

void TQXNamedValuesContainer::AfterValueChange(const std::string& name) {
    NotifySinks(IQXNamedValueChange::IID, QXCallSinkAfterFieldValueChange, {name});
    OnAfterValueChange(*this, name);
}

Ref<IUnknown> TQXNamedValuesContainer::GetReferencedObject(int kind) {
    return kind == Ord(okiMasterSource) ? master_source_->GetInterfaceSource() : nullptr;
}

void TQXNamedValuesContainer::SetReferencedObject(int kind, IUnknown* object) {
    if (kind == Ord(okiMasterSource)) master_source_->SetInterfaceSource(object);
}

void TQXNamedValuesContainer::ScheduleReCalculation() {
    delay_ == 0 ? RecalculateValues(*this) : timer_->Restart(delay_);
}

void TQXNamedValuesContainer::RecalculateValues(TObject&) {
    timer_->Stop();
    OnRecalculateValues(*this);
    Close();
    Open();
}

std::string TQXNamedValuesContainer::GetAbout() const { return QXAboutModuleCaption(ThisModule()); }

bool TQXNamedValuesContainer::CanExecuteOperation(int operation, IUnknown*) {
    switch (static_cast<TQXOperation>(operation)) {
        case roEdit:
        case roInsert:
        case roDelete:
        case roRefreshCurrent: return state_ == rsBrowsing;
        case roCancelChanges:
        case roApplyChanges:
        case roLeaveModifyingState: return IsUpdatableState(state_);
        case roReExecuteStatement:
        case roScheduleReExecution: return !IsUpdatableState(state_);
        default: return false;
    }
}

bool TQXNamedValuesContainer::ExecuteOperation(int operation, IUnknown*) {
    switch (static_cast<TQXOperation>(operation)) {
        case roEdit:
        case roInsert:
            values_->SaveValues();
            state_ = operation == Ord(roEdit) ? rsEditing : rsInserting;
            return true;
        case roCancelChanges: values_->RestoreValues(); [[fallthrough]];
        case roApplyChanges:
        case roLeaveModifyingState:
            values_->ClearOldValues();
            state_ = rsBrowsing;
            return true;
        case roReExecuteStatement: RecalculateValues(*this); return true;
        case roScheduleReExecution: ScheduleReCalculation(); return true;
        case roDelete:
        case roRefreshCurrent: return true;
        default: return false;
    }
}

void TQXNamedValuesContainer::InternalClose() {
    timer_->Stop();
    state_ = rsInactive;
}

void TQXNamedValuesContainer::AfterMasterActiveChange(bool newActive) {
    if (master_source_->GetAutoActivate()) newActive ? ScheduleReCalculation() : Close();
}

void TQXNamedValuesContainer::AfterMasterOperation(int operation, IUnknown*) {
    constexpr Set<TQXOperation> kChanges = {roInsert, roCancelChanges, roApplyChanges, roRefreshCurrent,
                                            roReExecuteStatement};
    if (kChanges.Contains(static_cast<TQXOperation>(operation))) ScheduleReCalculation();
}

}  // namespace qx
