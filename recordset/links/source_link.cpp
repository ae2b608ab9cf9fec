#include "recordset/links/source_link.h"

#include "foundation/operations.h"
#include "foundation/system/environment.h"
#include "platform/rtl/properties.h"
#include "recordset/recordset_publishing.h"

namespace qx {

template <class Result, class Method, class I, class... Args>
Result TQXInterfaceSourceLink::Ask(Result fallback, Method I::*method, Args&&... args) const {
    const Ref<I> recordset = source_ ? source_->Source<I>() : nullptr;
    return recordset ? ((*recordset).*method)(std::forward<Args>(args)...) : fallback;
}

template <class Method, class I, class... Args>
void TQXInterfaceSourceLink::Tell(Method I::*method, Args&&... args) const {
    if (const Ref<I> recordset = source_->Source<I>()) ((*recordset).*method)(std::forward<Args>(args)...);
}

void TQXInterfaceSourceLink::Publish(Publisher<TQXInterfaceSourceLink> published) {
    published.Inherited("ActivationProperties").Withdraw();
    published.Inherited("CallEventsWhenDisabled").Withdraw();
    published.Property("InterfaceSource", &ThisClass::GetInterfaceSource, &ThisClass::SetInterfaceSource);
    published.Event("OnAfterIntfSourceChange", &ThisClass::OnAfterIntfSourceChange);
    published.Inherited("OnBeforeActiveChange").MoveHere();
    published.Inherited("OnAfterActiveChange").MoveHere();
    PublishRelayedEvents(published);
}

void TQXInterfaceSourceLink::Create(TComponent* owner) {
    inherited::Create(owner);
    for (const TGUID& iid :
         {IQXActiveChangeNotifications::IID, IQXOperationNotifications::IID, IQXPositionChangeNotifications::IID,
          IQXNamedValueChange::IID, IQXValidateValues::IID, IQXSQLChangeNotifications::IID}) {
        CreateConnectionPoint(iid);
    }
    source_ = New<TQXRecordsetIntfSource>(this, NeededSourceIIDs());
    SetupIntfSourceConnector(*source_);
}

void TQXInterfaceSourceLink::SetupIntfSourceConnector(TQXRecordsetIntfSource& source) {
    source.OnAfterIntfSourceChange = {this, &ThisClass::AfterInterfaceSrcObjChange};
    source.OnBeforeActiveChange = {this, &ThisClass::BeforeActiveChange};
    source.OnAfterActiveChange = {this, &ThisClass::AfterActiveChange};
    source.OnBeforePositionChange = {this, &ThisClass::BeforePositionChange};
    source.OnAfterPositionChange = {this, &ThisClass::AfterPositionChange};
    source.OnBeforeOperation = {this, &ThisClass::BeforeOperation};
    source.OnAfterOperation = {this, &ThisClass::AfterOperation};
    source.OnAfterFieldValueChange = {this, &ThisClass::AfterSourceValueChange};
    source.OnAfterSQLChange = {this, &ThisClass::AfterSQLChange};
    source.OnValidateFieldValues = {this, &ThisClass::ValidateValues};
}

void TQXInterfaceSourceLink::InternalOpen() {
    QXSetIntfActive(source_->GetInterfaceSource(), true, "TQXInterfaceSourceLink.InternalOpen");
}

Ref<IUnknown> TQXInterfaceSourceLink::GetReferencedObject(int kind) {
    return kind == Ord(okiInterfaceSource) ? source_->GetInterfaceSource() : nullptr;
}

std::string TQXInterfaceSourceLink::GetAbout() const { return QXAboutModuleCaption(ThisModule()); }

HRESULT TQXInterfaceSourceLink::GetPropertyIntf(const std::string& propertyName, const IntfOut& intf) {
    return source_->GetPropertyIntf(propertyName, intf);
}

int TQXInterfaceSourceLink::GetNotifyDisableCount() const {
    return Ask(0, &IQXEnableNotifications::GetNotifyDisableCount);
}

int TQXInterfaceSourceLink::DisableNotifications(int argument) {
    return Ask(0, &IQXEnableNotifications::DisableNotifications, argument);
}

int TQXInterfaceSourceLink::EnableNotifications(int argument) {
    return Ask(0, &IQXEnableNotifications::EnableNotifications, argument);
}

bool TQXInterfaceSourceLink::CanExecuteOperation(int operation, IUnknown* parameter) {
    return Ask(false, &IQXCanExecuteOperation::CanExecuteOperation, operation, parameter);
}

bool TQXInterfaceSourceLink::ExecuteOperation(int operation, IUnknown* parameter) {
    return Ask(false, &IQXExecuteOperation::ExecuteOperation, operation, parameter);
}

int TQXInterfaceSourceLink::AskBoolean(int valueId) {
    return Ask(Ord(barUnknown), &IQXAskBoolean::AskBoolean, valueId);
}

int TQXInterfaceSourceLink::AskInteger(int valueId) { return Ask(0, &IQXAskInteger::AskInteger, valueId); }

LongWord TQXInterfaceSourceLink::GetAttributes() const { return Ask(LongWord{0}, &IQXGetAttributes::GetAttributes); }

void TQXInterfaceSourceLink::SetAttributes(LongWord value) { Tell(&IQXGetSetAttributes::SetAttributes, value); }

Ref<IUnknown> TQXInterfaceSourceLink::CaptureState() {
    return Ask(Ref<IUnknown>(), &IQXSaveRestoreState::CaptureState);
}

void TQXInterfaceSourceLink::RestoreState(IUnknown* state) { Tell(&IQXSaveRestoreState::RestoreState, state); }

void TQXInterfaceSourceLink::AfterValueChange(const std::string& name) {
    Tell(&IQXNamedValueChange::AfterValueChange, name);
}

int TQXInterfaceSourceLink::GetCount() { return Ask(-1, &IQXGetCount::GetCount); }

int TQXInterfaceSourceLink::GetPosition() const { return Ask(-1, &IQXGetPosition::GetPosition); }

void TQXInterfaceSourceLink::SetPosition(int value) { Tell(&IQXGetSetPosition::SetPosition, value); }

bool TQXInterfaceSourceLink::GetBOF() const { return Ask(true, &IQXUnidirectionalCursor::GetBOF); }

bool TQXInterfaceSourceLink::GetEOF() const { return Ask(true, &IQXUnidirectionalCursor::GetEOF); }

void TQXInterfaceSourceLink::MoveToNext() { Tell(&IQXUnidirectionalCursor::MoveToNext); }

void TQXInterfaceSourceLink::MoveToPrevious() { Tell(&IQXBidirectionalCursor::MoveToPrevious); }

void TQXInterfaceSourceLink::MoveToFirst() { Tell(&IQXCursorFirstLast::MoveToFirst); }

void TQXInterfaceSourceLink::MoveToLast() { Tell(&IQXCursorFirstLast::MoveToLast); }

bool TQXInterfaceSourceLink::LookupValues(const std::string& resultColumns, IUnknown* values) {
    return Ask(false, &IQXLookupValues::LookupValues, resultColumns, values);
}

bool TQXInterfaceSourceLink::LocateValues(IUnknown* values) {
    return Ask(false, &IQXLocateValues::LocateValues, values);
}

bool TQXInterfaceSourceLink::PositionOfValues(IUnknown* values, int& position) {
    return Ask(false, &IQXPositionOfValues::PositionOfValues, values, position);
}

TQXSortOrder TQXInterfaceSourceLink::GetColumnSortOrder(const std::string& columnName) {
    return Ask(soNone, &IQXGetColumnSortOrder::GetColumnSortOrder, columnName);
}

void TQXInterfaceSourceLink::SetColumnSortOrder(const std::string& columnName, TQXSortOrder sortOrder,
                                                bool keepOtherColumns, bool reExecute) {
    Tell(&IQXSetColumnSortOrder::SetColumnSortOrder, columnName, sortOrder, keepOtherColumns, reExecute);
}

void TQXInterfaceSourceLink::BeforePositionChange() {
    OnBeforePositionChange();
    NotifySinks(IQXPositionChangeNotifications::IID, QXCallSinkBeforePositionChange);
}

void TQXInterfaceSourceLink::AfterPositionChange() {
    NotifySinks(IQXPositionChangeNotifications::IID, QXCallSinkAfterPositionChange);
    TryIgnore(OnAfterPositionChange);
}

void TQXInterfaceSourceLink::BeforeOperation(int operation, IUnknown* parameter) {
    OnBeforeOperation(operation, parameter);
    NotifySinks(IQXOperationNotifications::IID, QXCallSinkBeforeOperation, {operation, Variant(parameter)});
}

void TQXInterfaceSourceLink::AfterOperation(int operation, IUnknown* parameter) {
    NotifySinks(IQXOperationNotifications::IID, QXCallSinkAfterOperation, {operation, Variant(parameter)});
    OnAfterOperation(operation, parameter);
}

void TQXInterfaceSourceLink::AfterSourceValueChange(IUnknown* sender, const std::string& fieldName) {
    NotifySinks(IQXNamedValueChange::IID, QXCallSinkAfterFieldValueChange, {fieldName});
    TryIgnore([&] { OnAfterFieldValueChange(sender, fieldName); });
}

void TQXInterfaceSourceLink::AfterSQLChange() {
    NotifySinks(IQXSQLChangeNotifications::IID, QXCallSinkAfterSQLChange);
    TryIgnore(OnAfterSQLChange);
}

void TQXInterfaceSourceLink::ValidateValues() {
    NotifySinks(IQXValidateValues::IID, QXCallSinkValidateValue);
    OnValidateFieldValues();
}

}  // namespace qx
