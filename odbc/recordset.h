#pragma once

#include "odbc/recordset_base.h"
#include "recordset/links/intf_sources.h"

namespace qx {

/// The palette recordset: a SELECT whose ":name" parameters take the values of the same-named fields of its master.
/// It re-executes when the master opens, moves or changes those fields.
class TQXOdbcRecordset : public TQXOdbcRecordsetBase {
    QX_CLASS(TQXOdbcRecordset, TQXOdbcRecordsetBase);

public:
    TQXRecordsetMasterSource& GetMasterSource() const { return *master_source_; }
    void IDESetMasterSource(TQXRecordsetMasterSource* value) { master_source_->Assign(value); }
    void OpenMasterSource(const std::string& methodName);
    /// The new record takes the master's values in the columns that the SQL compares with parameters.
    void Insert(IUnknown* parameter) override;
    void EnumerateValues(int enumId, IUnknown* sink) override;
    /// `okiMasterSource` is the master.
    Ref<IUnknown> GetReferencedObject(int kind) override;
    void SetReferencedObject(int kind, IUnknown* object) override;

    static void Publish(Publisher<TQXOdbcRecordset> published);

protected:
    void Create(TComponent* owner) override;
    std::string GetPreparedSQLStatement() override;
    void CheckPreparedSQLStatement(const std::string& sql) override;

    virtual void AfterMasterActiveChange(bool active);
    virtual void AfterMasterPositionChange();
    virtual void AfterMasterOperation(int operation, IUnknown* parameter);
    virtual void AfterMasterFieldValueChange(IUnknown* master, const std::string& fieldName);
    /// Quietly: setting them would schedule yet another execution.
    virtual void AssignMasterParamValues();
    virtual void AssignFieldValuesFromMasterSource();

private:
    Owned<TQXRecordsetMasterSource> master_source_;
};

/// Re-executes at once when its master moves, instead of after the delay.
class TQXOdbcGroupSlaveRS : public TQXOdbcRecordset {
    QX_CLASS(TQXOdbcGroupSlaveRS, TQXOdbcRecordset);

public:
    void ScheduleReExecution(bool disableNotify) override;

protected:
    void Create(TComponent* owner) override;
};

/// The value of one column of the first row, read with a temporary recordset.
OleVariant QXOdbcSelectSingleValue(TQXOdbcConnection* connection, const std::string& fieldName,
                                   const std::string& tableName, const std::string& whereClause);
OleVariant QXOdbcSelectSingleValue(TQXOdbcConnection* connection, const std::string& selectedFields,
                                   const std::string& resultFieldName, const std::string& tableName,
                                   const std::string& whereClause);

}  // namespace qx
