/*
 * Runs a recordset over an in-memory SQLite database and sets up the fixture that the recordset
 * tests share. Opening runs the SELECT, loads all rows and builds one field per column; field
 * buffers then fetch their values from the loaded rows. Changes enter through `ExecuteOperation`,
 * where the modifier turns them into SQL for `ExecuteSQL`, which logs and runs it, and the rows
 * are loaded again. `Run` is the path below the log, used for set-up, loading and checks, so
 * `executed` holds just what was sent through `ExecuteSQL`.
 */
#include "tests/recordset/sample_source.h"

#include <sqlite3.h>

#include <algorithm>

#include "foundation/operations.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/text.h"
#include "recordset/fields/state_holders.h"
#include "recordset/record_operations.h"

namespace qx::test {

namespace {

// Fetches from the row that is current at the moment of the fetch. `position_` here is the
// one-based place of the column, not of the row, hence the minus one. The modified flag is cleared
// after the value is set, so that a fetched value does not count as an edit.
class TCellBuffer : public TQXFieldValueBuffer {
    QX_CLASS(TCellBuffer, TQXFieldValueBuffer);

    void InternalFetchData(bool) override {
        SetValue(Cast<TRows>(owner_).Cell(position_ - 1));
        SetModified(false);
    }
};

class TCellField : public TQXDBField {
    QX_CLASS(TCellField, TQXDBField);

    ClassOf<TQXFieldValueBuffer> ValueBufferCreateClass() const override { return Class<TCellBuffer>(); }
};

}  // namespace

Table TDatabase::Run(const std::string& sql) {
    // Opened on first use and then kept, because a :memory: database lives and dies with its
    // connection; a second connection would see an empty one.
    if (!connection_) {
        sqlite3* opened = nullptr;
        sqlite3_open(":memory:", &opened);
        connection_.reset(opened, sqlite3_close);
    }
    Table table;
    sqlite3_stmt* statement = nullptr;
    // Also runs when an exception leaves the function; finalizing a null statement does nothing.
    const ScopeExit finalize([&] { sqlite3_finalize(statement); });
    // Just the first statement of the text is compiled; the tail is not asked for. If this fails,
    // the statement stays null, both loops are passed over, and `result` carries the error down to
    // the throw.
    int result = sqlite3_prepare_v2(connection_.get(), sql.c_str(), -1, &statement, nullptr);
    for (int column = 0; column < sqlite3_column_count(statement); ++column)
        table.columns.push_back(sqlite3_column_name(statement, column));
    while (statement && (result = sqlite3_step(statement)) == SQLITE_ROW) {
        auto& row = table.rows.emplace_back();
        for (int column = 0; column < std::ssize(table.columns); ++column) {
            // Every value arrives as text, so the number 5 is held as "5"; a null pointer means
            // SQL NULL.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            row.push_back(text ? Variant(text) : Null);
        }
    }
    // Anything but a completed run ends here, such as a syntax error or a trigger's RAISE. The
    // message is read before the statement is finalized during unwinding.
    if (result != SQLITE_DONE) throw Exception(sqlite3_errmsg(connection_.get()));
    return table;
}

std::string TDatabase::Column(const std::string& sql) {
    TStringArray values;
    for (const auto& row : Run(sql).rows) values.push_back(VarToStr(row[0]));
    return Join(values, ",");
}

void TDatabase::ExecuteSQL(const std::string& sql, int*) {
    // Logged before it runs, so a statement that the database rejects is in the log too.
    executed.push_back(sql);
    Run(sql);
}

void TStatement::Publish(Publisher<TStatement> published) {
    published.Property("SQL", &ThisClass::GetSQL, &ThisClass::SetSQL);
}

void TStatement::AllocHandle() {
    // There is no real handle to hold: 1 marks it as allocated and `ReleaseHandle` sets it back to
    // 0, each before the inherited method runs.
    handle_ = 1;
    inherited::AllocHandle();
}

void TStatement::ReleaseHandle() {
    handle_ = 0;
    inherited::ReleaseHandle();
}

void TRows::Publish(Publisher<TRows> published) {
    published.Property("CascadedContentsProperties", &ThisClass::cascaded);
}

void TRows::Create(TComponent* owner) {
    inherited::Create(owner);
    // The `NotifySinks` calls below send through these three ids.
    for (const TGUID& iid :
         {IQXPositionChangeNotifications::IID, IQXOperationNotifications::IID, IQXNamedValueChange::IID})
        CreateConnectionPoint(iid);
}

// Replaces the inherited version that goes through `ExecuteSQL`, so opening a recordset leaves no
// entry in `executed`. The old fields have to be cleared before the loop, since each new position
// is the count plus one: T gives Id 1, Name 2, Parent 3.
void TRows::APIExecuteSQL(const std::string& sql) {
    table_ = Database().Run(sql);
    position_ = 1;
    fields_->Clear();
    modifier->Reset();
    for (const std::string& name : table_.columns) {
        const TQXFieldCreateData column{.Name = name,
                                        .Position = fields_->GetCount() + 1,
                                        .DataType = name == "Name" ? fdtString : fdtInt32,
                                        .Updatable = true};
        fields_->Add(New<TCellField>(this, column).release());
    }
    state_ = rsBrowsing;
}

void TRows::Reload() {
    table_ = Database().Run(GetPreparedSQLStatement());
    // Deleting the last of five rows moves the position from 5 to 4. With no rows left the upper
    // bound is still 1, because `std::clamp` needs a range that is not reversed; `Cell` then
    // answers Null.
    position_ = std::clamp(position_, 1, std::max(GetCount(), 1));
}

TQXDBField& TRows::Field(const std::string& name) {
    Ref<IUnknown> field;
    GetIntfByName(name, field);
    return Cast<TQXDBField>(field);
}

// The column counts from zero, the row position from one.
Variant TRows::Cell(int column) const { return table_.rows.empty() ? Null : table_.rows[position_ - 1][column]; }

HRESULT TRows::GetIntfByName(const std::string& name, const IntfOut& intf) {
    const auto found = std::ranges::find(table_.columns, name);
    return found == table_.columns.end()
               ? E_FAIL
               : fields_->GetIntfByPosition(static_cast<int>(found - table_.columns.begin()), intf);
}

void TRows::SetPosition(int value) {
    // Comes first, while `position_` still names the edited row, so that pending changes are saved
    // or dropped for the right record. If saving throws, the position does not change.
    QXCheckExecRSOperation(this, roLeaveModifyingState);
    NotifySinks(IQXPositionChangeNotifications::IID, QXCallSinkBeforePositionChange);
    // With five rows, 9 becomes 5 and 0 becomes 1, so moving on from the last row stays there. The
    // notifications are sent all the same.
    position_ = std::clamp(value, 1, std::max(GetCount(), 1));
    // Fields are told before the outside listeners, which can then read values of the new row.
    QXNotifyFieldsAfterPositionChange(fields_);
    NotifySinks(IQXPositionChangeNotifications::IID, QXCallSinkAfterPositionChange);
}

void TRows::AfterValueChange(const std::string& name) {
    NotifySinks(IQXNamedValueChange::IID, QXCallSinkAfterFieldValueChange, {name});
}

void TRows::EnumerateValues(int enumId, IUnknown* sink) {
    TStringArray names = table_.columns;
    // For keys, columns not starting with "Id" are dropped and the hidden keys added; any other id
    // lists all columns.
    if (enumId == Ord(eidKeyFieldNames)) {
        std::erase_if(names, [](const std::string& name) { return !name.starts_with("Id"); });
        names.insert(names.end(), hidden_keys.begin(), hidden_keys.end());
    }
    for (const std::string& name : names) Query<IQXTellEnumString>(sink)->TellEnumString(this, enumId, name);
}

bool TRows::CanExecuteOperation(int operation, IUnknown* parameter) {
    switch (static_cast<TQXOperation>(operation)) {
        case roInsert: return state_ == rsBrowsing;
        case roEdit:
        case roRefreshCurrent: return state_ == rsBrowsing && GetCount() > 0;
        // The comparison uses the first column, so `undeletable` works just for statements that
        // select the Id first.
        case roDelete: return state_ == rsBrowsing && GetCount() > 0 && Cell(0) != Database().undeletable;
        case roApplyChanges:
        case roCancelChanges:
        case roLeaveModifyingState: return IsUpdatableState(state_);
        default: return inherited::CanExecuteOperation(operation, parameter);
    }
}

bool TRows::ExecuteOperation(int ordinal, IUnknown* parameter) {
    auto operation = static_cast<TQXOperation>(ordinal);
    // Leaving is turned into a save or a cancel before anything else, so listeners are told of
    // that operation instead.
    if (operation == roLeaveModifyingState)
        operation = attributes.Contains(raAutoSaveChanges) ? roApplyChanges : roCancelChanges;
    // Relies on the order of the enumeration: operations after roRefreshCurrent belong to the base
    // class.
    if (operation > roRefreshCurrent) return inherited::ExecuteOperation(ordinal, parameter);
    // Reads `state_` when it is called, not when it is created, so `DoStateChange` must call it
    // before the inserting state ends; otherwise a new record would be sent as an UPDATE.
    // Cancelling does not reload, as the loaded rows were not touched.
    const auto write = [&] {
        if (operation == roDelete) modifier->Delete(&Database());
        if (operation == roApplyChanges)
            state_ == rsInserting ? modifier->Insert(&Database()) : modifier->Update(&Database());
        if (operation != roCancelChanges && operation > roInsert) Reload();
    };
    DoStateChange(operation, write, parameter);
    return true;
}

Ref<IUnknown> TRows::CaptureState() { return NewRef<TQXRecordsetStateHolder>(this); }

void TRows::NotifyBeforeOperation(int operation, IUnknown*) {
    NotifySinks(IQXOperationNotifications::IID, QXCallSinkBeforeOperation, {operation});
}

void TRows::NotifyAfterOperation(int operation, IUnknown* parameter) {
    QXNotifyFieldsAfterOperation(fields_, operation, parameter);
    NotifySinks(IQXOperationNotifications::IID, QXCallSinkAfterOperation, {operation});
}

RecordsetTest::RecordsetTest()
    : message_box_(QXMessageBox, [](const std::string& text, TSeverityLevel, LongWord) {
          asked.push_back(text);
          return answer;
      }) {
    asked.clear();
    answer = IDYES;
    // As an INTEGER PRIMARY KEY, Id is filled in by SQLite when an INSERT omits it: 6 after these
    // five rows.
    database.Run("CREATE TABLE T (Id INTEGER PRIMARY KEY, Name TEXT, Parent INTEGER)");
    database.Run("INSERT INTO T VALUES (1, 'a', NULL), (2, 'b', 1), (3, 'c', 1), (4, 'd', 2), (5, 'e', NULL)");
}

TRows& RecordsetTest::Open(const std::string& sql) {
    TRows& rows = Make(sql);
    rows.Open();
    return rows;
}

TQXRecordsetIntfSource& RecordsetTest::Listen(TObject& source, const std::string& prefix) {
    // The fixture keeps the source alive. `listeners_` is declared after `owner`, so the sources
    // are destroyed before the recordsets that `owner` holds.
    auto& listener = *listeners_.emplace_back(New<TQXRecordsetIntfSource>(nullptr));
    // The prefix is captured by value, because the handlers run long after this call has returned.
    const auto note = [this, prefix](const std::string& text) { heard.push_back(prefix + text); };
    const auto name = [](int operation) { return std::string(EnumName(static_cast<TQXOperation>(operation))); };
    listener.OnAfterActiveChange = [=](bool active) { note(active ? "opened" : "closed"); };
    listener.OnBeforePositionChange = [=] { note("moving"); };
    listener.OnAfterPositionChange = [=] { note("moved"); };
    listener.OnBeforeOperation = [=](int operation, IUnknown*) { note("before " + name(operation)); };
    listener.OnAfterOperation = [=](int operation, IUnknown*) { note("after " + name(operation)); };
    listener.OnAfterFieldValueChange = [=](IUnknown*, const std::string& field) { note("changed " + field); };
    listener.OnAfterSQLChange = [=] { note("SQL changed"); };
    // Connected last, when all handlers are in place.
    listener.SetInterfaceSourceObject(&source);
    return listener;
}

}  // namespace qx::test
