#pragma once

#include "recordset/sql/partitioner.h"
#include "recordset/sql_parameters.h"

namespace qx {

/// A statement's SQL: its lines, a view of them as clauses, and their parameters. It answers the interfaces of that
/// view too.
class TQXSqlProperty : public Implements<TQXInterfacedPersistent, IQXEnumerateValues> {
    QX_CLASS(TQXSqlProperty, TQXInterfacedPersistent);

public:
    TStrings& GetSQLText() const { return *lines_; }
    /// Null changes nothing.
    virtual void SetSQLStrings(TStrings* value);
    TQXSqlParameterList& GetSQLParameter() const { return *parameters_; }
    void SetParameterList(TQXSqlParameterList* value) { parameters_->Assign(value); }

    /// Whether each change of the text schedules an execution.
    bool GetReExecuteAfterSQLChange() const { return re_execute_; }
    void SetReExecuteAfterSQLChange(bool value) { re_execute_ = value; }

    // The single clauses, without their keywords.
    virtual std::string IDEGetTableName() const { return partitioner_->GetTableName(); }
    virtual void IDESetTableName(const std::string& value) { partitioner_->SetTableName(value); }
    virtual std::string IDEGetSQLSelectedFields() const { return partitioner_->GetSQLSelectedFields(); }
    virtual void IDESetSQLSelectedFields(const std::string& value) { partitioner_->SetSQLSelectedFields(value); }
    virtual std::string IDEGetSQLWhere() const { return partitioner_->GetSQLWhere(); }
    virtual void IDESetSQLWhere(const std::string& value) { partitioner_->SetSQLWhere(value); }
    virtual std::string IDEGetSQLGroupBy() const { return partitioner_->GetSQLGroupBy(); }
    virtual void IDESetSQLGroupBy(const std::string& value) { partitioner_->SetSQLGroupBy(value); }
    virtual std::string IDEGetSQLHaving() const { return partitioner_->GetSQLHaving(); }
    virtual void IDESetSQLHaving(const std::string& value) { partitioner_->SetSQLHaving(value); }
    virtual std::string IDEGetSQLOrderBy() const { return partitioner_->GetSQLOrderBy(); }
    virtual void IDESetSQLOrderBy(const std::string& value) { partitioner_->SetSQLOrderBy(value); }
    virtual std::string IDEGetSQLForUpdateOf() const { return partitioner_->GetSQLForUpdateOf(); }
    virtual void IDESetSQLForUpdateOf(const std::string& value) { partitioner_->SetSQLForUpdateOf(value); }

    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() const override { return As<TPersistent>(owner_); }
    /// Enumerates for the statement.
    void EnumerateValues(int enumId, IUnknown* sink) override;

    /// The text with literals in place of the parameters. Throws EQXException with every name that it does not know.
    virtual std::string ResolveSQLParamValues(SqlDialect dialect = {});

    /// The statement's own handler, called after the parameters have been rebuilt.
    TNotifyEvent OnChange;

    static void Publish(Publisher<TQXSqlProperty> published);

protected:
    void Create(TObject* owner, TQXParseCallback parseCallback = {});
    bool FindDelegatedInterface(const IntfOut& intf) override {
        return partitioner_ && partitioner_->GetInterface(intf);
    }
    virtual void SQLChanged(TObject& sender);

private:
    TObject* owner_ = nullptr;
    Owned<TStringList> lines_;
    Ref<TQXSQLStatmentPartitioner> partitioner_;
    Owned<TQXSqlParameterList> parameters_;
    bool re_execute_ = false;
};

}  // namespace qx
