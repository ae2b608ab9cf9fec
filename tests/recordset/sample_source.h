#pragma once

// The smallest real data source: statements and a recordset over an SQLite database in memory.

#include "foundation/collections/lists.h"
#include "foundation/errors/hooks.h"
#include "recordset/fields/field.h"
#include "recordset/links/intf_sources.h"
#include "recordset/modify_via_sql.h"
#include "recordset/recordset_properties.h"
#include "recordset/statement.h"
#include "tests/support/testing.h"

struct sqlite3;

namespace qx::test {

struct Table {
    TStringArray columns;
    std::vector<std::vector<Variant>> rows;
};

class TDatabase : public Implements<TQXConnectableComponent, IQXExecuteSQL, IQXAskBoolean> {
    QX_CLASS(TDatabase, TQXConnectableComponent);

public:
    Table Run(const std::string& sql);
    /// The values of the first column, joined by commas.
    std::string Column(const std::string& sql);
    void ExecuteSQL(const std::string& sql, int* rowsAffected) override;
    int AskBoolean(int valueId) override { return Ord(valueId == Ord(bvCanModify) ? barTrue : barUnknown); }

    /// What `ExecuteSQL` was given.
    Log executed;
    /// A recordset refuses to delete the record with this Id.
    int undeletable = -1;

private:
    std::shared_ptr<sqlite3> connection_;
};

class TStatement : public TQXSqlStatementBase {
    QX_CLASS(TStatement, TQXSqlStatementBase);

public:
    static void Publish(Publisher<TStatement> published);

protected:
    TDatabase& Database() const { return Cast<TDatabase>(GetConnectionIntf()); }
    void AllocHandle() override;
    void ReleaseHandle() override;
    void APIExecuteSQL(const std::string& sql) override { Database().ExecuteSQL(sql, nullptr); }
};

/// Holds all rows, and writes through `TQXModifyViaSql`. Columns named "Id..." are the key.
class TRows : public Implements<TStatement, IQXGetIntfByName, IQXGetIntfByPosition, IQXGetCount, IQXGetPosition,
                                IQXGetSetPosition, IQXUnidirectionalCursor, IQXGetAttributes, IQXNamedValueChange,
                                IQXGetTableName, IQXAskBoolean, IQXAskInteger> {
    QX_CLASS(TRows, TStatement);

public:
    TQXDBField& Field(const std::string& name);
    Variant Cell(int column) const;

    HRESULT GetIntfByName(const std::string& name, const IntfOut& intf) override;
    HRESULT GetIntfByPosition(int position, const IntfOut& intf) override {
        return fields_->GetIntfByPosition(position - 1, intf);
    }
    int GetCount() override { return static_cast<int>(table_.rows.size()); }
    int GetPosition() const override { return position_; }
    void SetPosition(int value) override;
    bool GetBOF() const override { return position_ == 1; }
    bool GetEOF() const override { return position_ >= std::ssize(table_.rows); }
    void MoveToNext() override { SetPosition(position_ + 1); }
    LongWord GetAttributes() const override { return RSAttributesToLongWord(attributes); }
    void AfterValueChange(const std::string& name) override;
    std::string GetTableName() const override { return GetSQL().IDEGetTableName(); }
    int AskBoolean(int valueId) override { return Database().AskBoolean(valueId); }
    int AskInteger(int valueId) override {
        return valueId == Ord(ivFieldCount) ? fields_->GetCount() : CUnknownInteger;
    }

    void EnumerateValues(int enumId, IUnknown* sink) override;
    bool CanExecuteOperation(int operation, IUnknown* parameter) override;
    bool ExecuteOperation(int operation, IUnknown* parameter) override;
    Ref<IUnknown> CaptureState() override;
    void RestoreState(IUnknown* state) override { Query<IQXAssignToIntf>(state)->AssignToIntf(this); }

    TQXRecordsetAttributes attributes = {raAutoSaveChanges, raAutoEdit};
    Owned<TQXCascadedContentsProperties> cascaded = New<TQXCascadedContentsProperties>(this);
    Owned<TQXModifyViaSql> modifier = New<TQXModifyViaSql>(this, false);
    /// The keys that it names beyond those among its columns.
    TStringArray hidden_keys;

    static void Publish(Publisher<TRows> published);

protected:
    void Create(TComponent* owner) override;
    void CheckPreparedSQLStatement(const std::string&) override {}
    void APIExecuteSQL(const std::string& sql) override;
    void NotifyBeforeOperation(int operation, IUnknown* parameter) override;
    void NotifyAfterOperation(int operation, IUnknown* parameter) override;

private:
    void Reload();

    Table table_;
    int position_ = 1;
    Owned<TQXObjectList> fields_ = New<TQXObjectList>(true);
};

/// A database with the table T (Id, Name, Parent): 1 a, with the children 2 b and 3 c; 4 d, a child of 2; 5 e.
class RecordsetTest : public testing::Test {
protected:
    RecordsetTest();

    template <class Statement = TRows>
    Statement& Make(const std::string& sql) {
        Statement& statement = *New<Statement>(owner).release();
        statement.SetConnectionIntf(&database);
        statement.GetSQL().GetSQLText().SetText(sql);
        return statement;
    }
    TRows& Open(const std::string& sql = "SELECT * FROM T ORDER BY Id");
    /// Connects a source that writes what it hears into `heard`, each line behind the prefix.
    TQXRecordsetIntfSource& Listen(TObject& source, const std::string& prefix = {});
    std::string Ids() { return database.Column("SELECT Id FROM T ORDER BY Id"); }

    /// Message boxes write into `asked`, and take `answer`.
    static inline Log asked;
    static inline int answer = 0;

    Log heard;
    const Owned<TComponent> owner = New<TComponent>(nullptr);
    TDatabase& database = *New<TDatabase>(owner).release();

private:
    std::vector<Owned<TQXRecordsetIntfSource>> listeners_;
    ScopedValue<decltype(QXMessageBox)> message_box_;
};

}  // namespace qx::test
