#pragma once

#include "foundation/components/activatable_component.h"
#include "recordset/links/intf_sources.h"

namespace qx {

/// Stands between one recordset and any number of controls, so that replacing the recordset rebinds them all. It passes
/// their calls to the recordset, answering a default where that lacks the interface, and passes its notifications on.
///
/// It is active exactly while the recordset is. Opening it opens the recordset; closing it closes only its own clients.
class TQXInterfaceSourceLink
    : public Implements<TQXActivatableComponent, IQXGetState, IQXEnumerateValues, IQXCanExecuteOperation,
                        IQXExecuteOperation, IQXGetPosition, IQXGetSetPosition, IQXAskBoolean, IQXAskInteger,
                        IQXGetIntfByName, IQXGetIntfByPosition, IQXGetCount, IQXSaveRestoreState,
                        IQXUnidirectionalCursor, IQXBidirectionalCursor, IQXCursorFirstLast, IQXNamedValueChange,
                        IQXGetAttributes, IQXGetSetAttributes, IQXLookupValues, IQXLocateValues, IQXPositionOfValues,
                        IQXGetReferencedObject, IQXGetColumnSortOrder, IQXSetColumnSortOrder> {
    QX_CLASS(TQXInterfaceSourceLink, TQXActivatableComponent);

public:
    /// The binding to the recordset. Its events belong to the link.
    TQXRecordsetIntfSource& GetInterfaceSource() const { return *source_; }
    void SetInterfaceSource(TQXRecordsetIntfSource* value) { source_->Assign(value); }
    /// `okiInterfaceSource` is the recordset.
    Ref<IUnknown> GetReferencedObject(int kind) override;

    std::string GetAbout() const override;
    bool GetActive() const override { return source_ && source_->SourceIsActive(); }
    HRESULT GetPropertyIntf(const std::string& propertyName, const IntfOut& intf) override;
    int GetNotifyDisableCount() const override;
    int DisableNotifications(int argument) override;
    int EnableNotifications(int argument) override;

    int GetState() const override { return source_->SourceState(); }
    void EnumerateValues(int enumId, IUnknown* sink) override { source_->EnumerateValues(enumId, sink); }
    bool CanExecuteOperation(int operation, IUnknown* parameter) override;
    bool ExecuteOperation(int operation, IUnknown* parameter) override;
    int AskBoolean(int valueId) override;
    /// 0 without an answer.
    int AskInteger(int valueId) override;
    LongWord GetAttributes() const override;
    void SetAttributes(LongWord value) override;
    Ref<IUnknown> CaptureState() override;
    void RestoreState(IUnknown* state) override;

    HRESULT GetIntfByName(const std::string& name, const IntfOut& intf) override {
        return source_->GetIntfByName(name, intf);
    }
    HRESULT GetIntfByPosition(int position, const IntfOut& intf) override {
        return source_->GetIntfByPosition(position, intf);
    }
    /// Tells the recordset that a value has changed.
    void AfterValueChange(const std::string& name) override;

    /// These two are -1 without an answer.
    int GetCount() override;
    int GetPosition() const override;
    void SetPosition(int value) override;
    bool GetBOF() const override;
    bool GetEOF() const override;
    void MoveToNext() override;
    void MoveToPrevious() override;
    void MoveToFirst() override;
    void MoveToLast() override;

    bool LookupValues(const std::string& resultColumns, IUnknown* values) override;
    bool LocateValues(IUnknown* values) override;
    bool PositionOfValues(IUnknown* values, int& position) override;
    TQXSortOrder GetColumnSortOrder(const std::string& columnName) override;
    void SetColumnSortOrder(const std::string& columnName, TQXSortOrder sortOrder, bool keepOtherColumns,
                            bool reExecute) override;

    // A "before" event fires ahead of the sinks, the others behind them. Exceptions of `OnAfterPositionChange`,
    // `OnAfterFieldValueChange` and `OnAfterSQLChange` are dropped; the others reach the recordset.
    TQXIntfSourceChangeEvent OnAfterIntfSourceChange;
    TQXObjectProc OnBeforePositionChange;
    TQXObjectProc OnAfterPositionChange;
    TQXOperationNotifyEvent OnBeforeOperation;
    TQXOperationNotifyEvent OnAfterOperation;
    TQXFieldValueChangeNotifyEvent OnAfterFieldValueChange;
    TQXObjectProc OnAfterSQLChange;
    TQXObjectProc OnValidateFieldValues;

    static void Publish(Publisher<TQXInterfaceSourceLink> published);

protected:
    void Create(TComponent* owner) override;
    void InternalOpen() override;
    /// What a recordset must have beyond the needs of every source.
    virtual std::vector<TGUID> NeededSourceIIDs() const { return {}; }
    void SetupIntfSourceConnector(TQXRecordsetIntfSource& source);

    // What the source hears from the recordset.
    virtual void AfterInterfaceSrcObjChange(IUnknown* oldSource, IUnknown* newSource) {
        OnAfterIntfSourceChange(oldSource, newSource);
    }
    virtual void BeforeActiveChange(bool newActive) { NotifyBeforeActiveChange(newActive); }
    virtual void AfterActiveChange(bool newActive) { NotifyAfterActiveChange(newActive); }
    virtual void BeforePositionChange();
    virtual void AfterPositionChange();
    virtual void BeforeOperation(int operation, IUnknown* parameter);
    virtual void AfterOperation(int operation, IUnknown* parameter);
    virtual void AfterSourceValueChange(IUnknown* sender, const std::string& fieldName);
    virtual void AfterSQLChange();
    void ValidateValues();

private:
    /// Calls a method of the recordset, or answers `fallback` when it lacks the interface.
    template <class Result, class Method, class I, class... Args>
    Result Ask(Result fallback, Method I::*method, Args&&... args) const;
    /// The same for a method without a result.
    template <class Method, class I, class... Args>
    void Tell(Method I::*method, Args&&... args) const;

    Owned<TQXRecordsetIntfSource> source_;
};

}  // namespace qx
