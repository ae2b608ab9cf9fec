#pragma once

#include <functional>
#include <span>

#include "foundation/components/activatable_component.h"
#include "foundation/interfaces.h"
#include "foundation/system/timer.h"
#include "recordset/recordset_types.h"
#include "recordset/sql_property.h"

namespace qx {

/// The base of every SQL statement and recordset. Opening it prepares the SQL text, checks it, traces it and hands it
/// to the descendant's `APIExecuteSQL`. A descendant must publish "SQL", or it has no parameters.
class TQXSqlStatementBase
    : public Implements<TQXHandleActivateComponent, IQXGetSubItems, IQXGetSortColumnName, IQXSetColumnSortOrder,
                        IQXGetColumnSortOrder, IQXGetSetReferencedObject, IQXExecuteOperation, IQXSaveRestoreState,
                        IQXCanExecuteOperation, IQXEnumerateValues, IQXGetState> {
    QX_CLASS(TQXSqlStatementBase, TQXHandleActivateComponent);

public:
    static constexpr int kDefaultReExecutionDelay = 300;

    TQXSqlProperty& GetSQL() const { return *sql_; }
    void SetSQL(TQXSqlProperty* value) { sql_->Assign(value); }
    /// How the data source reads SQL text, which decides how values are written into it.
    virtual SqlDialect GetSqlDialect() { return {}; }

    Ref<IUnknown> GetConnectionIntf() const;
    /// Throws while the statement is active.
    void SetConnectionIntf(IUnknown* value);
    /// `okiConnection` is the connection.
    Ref<IUnknown> GetReferencedObject(int kind) override;
    void SetReferencedObject(int kind, IUnknown* object) override;

    /// Closes, and takes the other statement's connection and SQL.
    void Assign(TPersistent* source) override;

    /// Closes and opens.
    virtual void Execute();
    /// With `disableNotify` the sinks see one `roReExecuteStatement` in place of a close and an open, and only then
    /// can `keepState` bring back the position and a pending edit.
    virtual void ReExecuteStatement(bool disableNotify, bool keepState);
    /// Executes when no further request has come for `TimedReExecutionDelay`, or at once when that is 0.
    virtual void ScheduleReExecution(bool disableNotify);
    /// In milliseconds.
    int GetTimedReExecutionDelay() const { return timer_->GetInterval(); }
    void SetTimedReExecutionDelay(int value) { timer_->SetInterval(value); }

    /// The ordinal of a `TQXRecordsetState`.
    int GetState() const override { return Ord(state_); }
    /// Whether the connection allows changes.
    virtual bool CanModify();
    bool CanExecuteOperation(int operation, IUnknown* parameter) override;
    /// A re-execution without a parameter is quiet and keeps the state; with any, it is a plain close and open.
    bool ExecuteOperation(int operation, IUnknown* parameter) override;
    void EnumerateValues(int /*enumId*/, IUnknown* /*sink*/) override {}
    Ref<IUnknown> CaptureState() override { return nullptr; }
    void RestoreState(IUnknown* /*state*/) override {}

    /// An unopened copy of the statement for the rows in which `name` has this value.
    HRESULT GetSubItems(const std::string& name, const OleVariant& value, const IntfOut& intf) override;
    TQXSortOrder GetColumnSortOrder(const std::string& columnName) override;
    void SetColumnSortOrder(const std::string& columnName, TQXSortOrder sortOrder, bool keepOtherColumns,
                            bool reExecute) override;
    bool GetSortColumnName(std::string& columnName) override;

    TNotifyEvent OnAfterSQLChange;

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;

    /// A descendant gets its handle first, and lets go of it before `ReleaseHandle` comes here.
    void AllocHandle() override;
    void ReleaseHandle() override;
    virtual void ResetMembers();

    virtual std::string GetPreparedSQLStatement();
    /// Refuses an empty text and a SELECT.
    virtual void CheckPreparedSQLStatement(const std::string& sql);
    virtual void InternalExecute();
    virtual void APIExecuteSQL(const std::string& sql) = 0;

    /// Runs a record operation: notifies, runs `action` if there is one, enters the new state, notifies. An operation
    /// that only leads to the present state is skipped.
    virtual void DoStateChange(TQXOperation operation, const std::function<void()>& action, IUnknown* parameter);

    virtual void SQLChanged(TObject& sender);
    virtual void OnTimedReExecution(TObject& sender);
    virtual void NotifyAfterSQLChange();
    virtual void NotifyBeforeOperation(int /*operation*/, IUnknown* /*parameter*/) {}
    virtual void NotifyAfterOperation(int /*operation*/, IUnknown* /*parameter*/) {}
    virtual void NotifyConnectedObjectsBeforePositionChange() {}
    virtual void NotifyConnectedObjectsAfterPositionChange() {}
    void NotifyConnectedObjectsOnFirstDisable(int argument) override;
    void NotifyConnectedObjectsOnReEnable(int argument) override;
    /// A sink caller that drops the sink's exceptions.
    void CallSinkAfterSQLChange(IUnknown* sink, std::span<const Variant> params);

    TQXRecordsetState state_ = rsInactive;
    /// The text has been handed to the data source, so there may be a cursor to close.
    bool executed_ = false;

private:
    Owned<TQXSqlProperty> sql_;
    Owned<TQXTimer> timer_;
    bool disable_notify_when_due_ = false;
};

}  // namespace qx
