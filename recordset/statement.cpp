/*
 * Runs an SQL statement as the opening of a component and repeats it on request. Opening comes to
 * AllocHandle and InternalExecute, which resolves the parameters, checks and traces the text and
 * passes it to APIExecuteSQL; closing comes to ReleaseHandle, which drops a waiting request and
 * resets the state. Requests to run again arrive through ExecuteOperation, directly or by way of
 * the timer, and end in ReExecuteStatement. Changes of the SQL text are passed on to connected
 * sinks and to OnAfterSQLChange.
 */
#include "recordset/statement.h"

#include "foundation/components/interface_connector.h"
#include "foundation/components/sinks.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/trace.h"
#include "foundation/operations.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/rtl/text/text.h"
#include "recordset/lookups.h"
#include "recordset/record_operations.h"
#include "recordset/sql/sort_order.h"
#include "recordset/sql/sql_text.h"

namespace qx {

namespace {

constexpr ResourceString RStrNoSelectSQL = "Only Modifying SQL Statements can be executed with this Component.";
constexpr std::size_t kTraceSeparatorLength = 51;

}  // namespace

void TQXSqlStatementBase::Create(TComponent* owner) {
    inherited::Create(owner);
    timer_ = New<TQXTimer>(TNotifyEvent(this, &TQXSqlStatementBase::OnTimedReExecution), kDefaultReExecutionDelay,
                           false, false);
    sql_ = New<TQXSqlProperty>(this);
    sql_->OnChange = {this, &TQXSqlStatementBase::SQLChanged};
    CreateConnectionPoint(IQXSQLChangeNotifications::IID);
}

void TQXSqlStatementBase::Destroy() {
    // timer_ is null when Create did not get as far as making it. Stopping comes first, so that no
    // tick reaches a statement whose base is already being torn down.
    if (timer_) timer_->Stop();
    inherited::Destroy();
}

Ref<IUnknown> TQXSqlStatementBase::GetConnectionIntf() const { return GetInterfaceConnector().GetInterfaceSource(); }

void TQXSqlStatementBase::SetConnectionIntf(IUnknown* value) {
    if (value == GetConnectionIntf()) return;
    CheckIsInactive("ConnectionIntf " + RStrProperty.str());
    GetInterfaceConnector().SetInterfaceSource(value);
}

Ref<IUnknown> TQXSqlStatementBase::GetReferencedObject(int kind) {
    return kind == Ord(okiConnection) ? GetConnectionIntf() : nullptr;
}

void TQXSqlStatementBase::SetReferencedObject(int kind, IUnknown* object) {
    if (kind == Ord(okiConnection)) GetInterfaceConnector().SetInterfaceSource(object);
}

void TQXSqlStatementBase::Assign(TPersistent* source) {
    const auto* other = As<TQXSqlStatementBase>(source);
    if (!other) return inherited::Assign(source);
    // SetConnectionIntf throws on an active statement when the two connections differ.
    Close();
    SetConnectionIntf(other->GetConnectionIntf());
    sql_->Assign(other->sql_);
}

void TQXSqlStatementBase::Execute() {
    Close();
    Open();
}

void TQXSqlStatementBase::ReExecuteStatement(bool disableNotify, bool keepState) {
    // An active statement stops the timer in ReleaseHandle as it closes; an inactive one has no
    // close that would do so.
    if (!GetActive()) timer_->Stop();
    if (!disableNotify) return Execute();

    keepState = keepState && GetActive();
    // Runs before the notifications are disabled and before the state is captured, so the sinks
    // can still hear of what it does.
    if (keepState) QXAutoSaveChanges(this, "ReExecuteStatement");
    const auto reopen = [&] {
        const Ref<IUnknown> state = keepState ? CaptureState() : nullptr;
        TryFinally([&] { Execute(); },
                   [&] {
                       // An opening that failed leaves no rows to restore the state into.
                       if (keepState && GetActive()) RestoreState(state);
                   });
    };
    // If the new opening fails, the sinks have seen only a re-execution and could take the
    // statement for open. This tells them of the close. It has to run after EnableNotifications,
    // or the notice would be held back too.
    const auto tellOfClose = [this] {
        if (GetActive()) return;
        NotifyBeforeActiveChange(false);
        NotifyAfterActiveChange(false);
    };
    DisableNotifications(CNotifyReExecution);
    TryFinally([&] { TryFinally(reopen, [this] { EnableNotifications(CNotifyReExecution); }); }, tellOfClose);
}

void TQXSqlStatementBase::ScheduleReExecution(bool disableNotify) {
    // The last request decides for those before it. With a delay of 300, requests at 0 ms and 200
    // ms lead to one execution at about 500 ms.
    disable_notify_when_due_ = disableNotify;
    timer_->GetInterval() == 0 ? OnTimedReExecution(*this) : timer_->Restart(-1);
}

void TQXSqlStatementBase::OnTimedReExecution(TObject&) { ReExecuteStatement(disable_notify_when_due_, true); }

bool TQXSqlStatementBase::CanModify() { return QXAskBoolean(GetConnectionIntf(), bvCanModify, false); }

bool TQXSqlStatementBase::CanExecuteOperation(int operation, IUnknown*) {
    return (operation == Ord(roReExecuteStatement) || operation == Ord(roScheduleReExecution)) &&
           !IsUpdatableState(state_);
}

bool TQXSqlStatementBase::ExecuteOperation(int operation, IUnknown* parameter) {
    switch (static_cast<TQXOperation>(operation)) {
        case roReExecuteStatement: ReExecuteStatement(!parameter, true); return true;
        case roScheduleReExecution: ScheduleReExecution(!parameter); return true;
        default: return false;
    }
}

HRESULT TQXSqlStatementBase::GetSubItems(const std::string& name, const OleVariant& value, const IntfOut& intf) {
    return QXGetSubItemsBySQL(this, name, value, intf, GetSqlDialect());
}

TQXSortOrder TQXSqlStatementBase::GetColumnSortOrder(const std::string& columnName) {
    return QXFindSortOrder(columnName, sql_->IDEGetSQLOrderBy());
}

void TQXSqlStatementBase::SetColumnSortOrder(const std::string& columnName, TQXSortOrder sortOrder,
                                             bool keepOtherColumns, bool reExecute) {
    const std::string old = sql_->IDEGetSQLOrderBy();
    const std::string orderBy = QXSetSortOrder(columnName, sortOrder, old, keepOtherColumns);
    // Letter case does not count as a change. A clause that stays the same ends the call here, so
    // nothing is executed even with `reExecute`.
    if (SameText(orderBy, old)) return;
    sql_->IDESetSQLOrderBy(orderBy);
    if (reExecute) ReExecuteStatement(true, true);
}

bool TQXSqlStatementBase::GetSortColumnName(std::string& columnName) {
    const std::string item = QXFirstWord(sql_->IDEGetSQLOrderBy(), ",;");
    // From "Name DESC, City" the step above takes "Name DESC", and this one leaves "Name".
    columnName =
        QXStrip(QXDeleteWords(item, {"ASCENDING", "ASC", "DESCENDING", "DESC"}, CSqlWordSeparators, true, true),
                CSqlWordSeparators);
    return !columnName.empty();
}

void TQXSqlStatementBase::AllocHandle() {
    InternalExecute();
    // Reached only when the execution did not throw, so a failed one leaves no cursor marked for
    // closing.
    executed_ = true;
}

void TQXSqlStatementBase::ReleaseHandle() {
    timer_->Stop();
    ResetMembers();
}

void TQXSqlStatementBase::ResetMembers() {
    executed_ = false;
    state_ = rsInactive;
}

std::string TQXSqlStatementBase::GetPreparedSQLStatement() {
    // A text of nothing but blanks and semicolons becomes empty here and is then refused by
    // CheckPreparedSQLStatement.
    return QXStrip(sql_->ResolveSQLParamValues(GetSqlDialect()), " \t\n\r;");
}

void TQXSqlStatementBase::CheckPreparedSQLStatement(const std::string& sql) {
    QXCheckSQLNotEmpty(sql, this, "CheckPreparedSQLStatement");
    if (IsSelectSQL(sql)) throw EQXException(RStrNoSelectSQL, this, "CheckPreparedSQLStatement");
}

void TQXSqlStatementBase::InternalExecute() {
    timer_->Stop();  // This execution serves a request that is waiting; an INSERT must not run twice.
    const std::string sql = GetPreparedSQLStatement();
    CheckPreparedSQLStatement(sql);
    // Traced between check and execution: a refused text does not appear, while one that the data
    // source rejects does, with the parameter values written into it.
    if (QXDoTracing()) QXTrace(std::string(kTraceSeparatorLength, '=') + sLineBreak + sql, tpSQL);
    APIExecuteSQL(sql);
}

void TQXSqlStatementBase::DoStateChange(TQXOperation operation, const std::function<void()>& action,
                                        IUnknown* parameter) {
    const TQXRecordsetState newState = RecordsetStateAfterOperation(operation, this);
    // roDelete and the operations from roRefreshCurrent on have work to do even when the state
    // stays the same, so they are not skipped. This relies on the order of the TQXOperation
    // values.
    if (state_ == newState && operation != roDelete && operation < roRefreshCurrent) return;
    NotifyBeforeOperation(Ord(operation), parameter);
    // If the action throws, `state_` keeps its old value and NotifyAfterOperation is not called.
    if (action) action();
    state_ = newState;
    NotifyAfterOperation(Ord(operation), parameter);
}

void TQXSqlStatementBase::SQLChanged(TObject&) {
    NotifyAfterSQLChange();
    OnAfterSQLChange(*this);
}

void TQXSqlStatementBase::NotifyAfterSQLChange() {
    NotifySinks(IQXSQLChangeNotifications::IID, QXCallSinkAfterSQLChange);
}

void TQXSqlStatementBase::CallSinkAfterSQLChange(IUnknown* sink, std::span<const Variant>) {
    Ref<IQXSQLChangeNotifications> notifications;
    if (DoNotifySink(sink, notifications)) TryIgnore([&] { notifications->AfterSQLChange(); });
}

// Gives the opening notice that stands for everything held back until the notifications are
// enabled again; NotifyConnectedObjectsOnReEnable gives the closing one. An argument handled in
// one of the two needs its counterpart in the other, or sinks see half a pair.
void TQXSqlStatementBase::NotifyConnectedObjectsOnFirstDisable(int argument) {
    inherited::NotifyConnectedObjectsOnFirstDisable(argument);
    if (argument == CNotifyPositionChange) NotifyConnectedObjectsBeforePositionChange();
    if (argument == CNotifyRefresh) NotifyBeforeOperation(Ord(roRefreshCurrent), nullptr);
    if (argument == CNotifyReExecution) NotifyBeforeOperation(Ord(roReExecuteStatement), nullptr);
}

void TQXSqlStatementBase::NotifyConnectedObjectsOnReEnable(int argument) {
    inherited::NotifyConnectedObjectsOnReEnable(argument);
    if (argument == CNotifyPositionChange) NotifyConnectedObjectsAfterPositionChange();
    if (argument == CNotifyRefresh) NotifyAfterOperation(Ord(roRefreshCurrent), nullptr);
    if (argument == CNotifyReExecution) NotifyAfterOperation(Ord(roReExecuteStatement), nullptr);
}

}  // namespace qx
