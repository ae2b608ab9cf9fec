#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "foundation/collections/lists.h"
#include "foundation/components/connection_points.h"
#include "odbc/fields.h"
#include "odbc/statement.h"
#include "recordset/recordset_properties.h"

namespace qx {

enum class TRecordCountStrategy {
    csUseCountFromODBCDriver,
    csUseSelectCountStatement,
    csCountByLogarithmicPositioning
};
using enum TRecordCountStrategy;
using TRecordCountStrategies = Set<TRecordCountStrategy>;

/// The outcome of the last fetch.
struct TQXFetchResult {
    SQLRETURN ReturnCode = SQL_SUCCESS;
    std::string ErrorText;
};

using TQXOdbcRecordsetEvent = Event<void(TQXOdbcRecordsetBase& sender)>;
using TQXOdbcRecordsetOperationEvent = Event<void(TQXOdbcRecordsetBase& sender, TQXRecordsetOperation operation)>;
using TQXOdbcRecordsetFieldValueChangeEvent = Event<void(TQXOdbcRecordsetBase& sender, const std::string& fieldName)>;
using TQXOdbcFieldCreateEvent = Event<void(const std::string& fieldName, TQXFieldCreateData& createData)>;

inline constexpr ResourceString RStrNoFieldValueSet = "No Field Value has been set before inserting a new Record";
inline constexpr ResourceString RStrNoLocateValues = "No Values passed to Locate";
inline constexpr ResourceString RStrNotSortedByField = "The Recordset is not sorted by Field: '%s'";
inline constexpr ResourceString RStrInsertedRecordNotCurrent =
    "The inserted Record cannot be changed before the forward-only cursor reaches it after the last Record";
inline constexpr ResourceString RStrCannotRefresh =
    "The Record cannot be refreshed: the Recordset is read-only, or its rows do not come from one table with their "
    "whole primary key";

/// A recordset over an ODBC cursor: it walks the result of its statement row by row, with one row bound at a time.
/// Fetches never throw: their outcome shows in `GetEOF`, `ODBCFetchSucess` and the fields' display texts.
class TQXOdbcRecordsetBase
    : public Implements<TQXOdbcStatementBase, IQXAskInteger, IQXAskBoolean, IQXNamedValueChange, IQXGetSetAttributes,
                        IQXGetAttributes, IQXPositionOfValues, IQXLocateValues, IQXLookupValues, IQXGetCount,
                        IQXGetIntfByPosition, IQXGetIntfByName, IQXGetSetPosition, IQXGetPosition, IQXCursorFirstLast,
                        IQXBidirectionalCursor, IQXUnidirectionalCursor> {
    QX_CLASS(TQXOdbcRecordsetBase, TQXOdbcStatementBase);

public:
    static constexpr TQXRecordsetAttributes kDefaultAttributes = {raAutoSaveChanges, raAutoEdit, raConfrimDeletions};
    static constexpr TRecordCountStrategies kDefaultCountStrategies = {csUseCountFromODBCDriver,
                                                                       csUseSelectCountStatement};

    // Settings.
    TQXRecordsetAttributes GetRecordsetAttributes() const { return attributes_; }
    void SetRecordsetAttributes(TQXRecordsetAttributes value);
    TUpdateStrategy GetUpdateStrategy() const { return update_strategy_; }
    void SetUpdateStrategy(TUpdateStrategy value);
    TPositionedUpdateSimulation GetPositionedUpdateSimulation() const { return update_simulation_; }
    void SetPositionedUpdateSimulation(TPositionedUpdateSimulation value);
    TCursorSensitivity GetCursorSensitivity() const { return cursor_sensitivity_; }
    void SetCursorSensitivity(TCursorSensitivity value);
    TQXCursorType GetCursorType() const { return cursor_type_; }
    void SetCursorType(TQXCursorType value);
    LongWord GetKeysetSize() const { return keyset_size_; }
    void SetKeysetSize(LongWord value);
    LongWord GetMaxRecordsReturned() const { return max_records_returned_; }
    void SetMaxRecordsReturned(LongWord value);
    LongWord GetMaxFieldDataSize() const { return max_field_data_size_; }
    void SetMaxFieldDataSize(LongWord value);
    TQXCompressionType GetBlobCompressionType() const { return blob_compression_type_; }
    void SetBlobCompressionType(TQXCompressionType value);
    TRecordCountStrategies GetRecordCountStrategies() const { return count_strategies_; }
    void SetRecordCountStrategies(TRecordCountStrategies value) { count_strategies_ = value; }
    TQXCascadedContentsProperties& GetCascadedContentsProperties() const { return *cascaded_contents_; }
    void SetCascadedContentsProperties(TQXCascadedContentsProperties* value) { cascaded_contents_->Assign(value); }
    void Assign(TPersistent* source) override;

    // The cursor.
    bool IsForwardOnly() const { return cursor_type_ == ctUnidirectional; }
    bool ODBCFetchSucess() const { return ODBCSucceeded(fetch_result_.ReturnCode); }
    const TQXFetchResult& FetchResult() const { return fetch_result_; }
    bool IsEmpty();
    int GetODBCRowNumber();
    bool GetBOF() const override;
    /// While the count is unknown, it goes by the last fetch.
    bool GetEOF() const override;
    void MoveToNext() override;
    void MoveToPrevious() override;
    void MoveToFirst() override;
    void MoveToLast() override;
    int GetPosition() const override { return position_; }
    void SetPosition(int value) override;

    // Counting.
    int GetCount() override;
    virtual void ComputeRecordCount();
    int ODBCRecordCount();

    // Fields and values.
    int GetODBCFieldCount();
    HRESULT GetIntfByName(const std::string& name, const IntfOut& intf) override;
    HRESULT GetIntfByPosition(int position, const IntfOut& intf) override;
    virtual OleVariant GetFieldValue(const OleVariant& index);
    virtual void SetFieldValue(const OleVariant& index, const OleVariant& value);
    void AfterValueChange(const std::string& fieldName) override;
    LongWord GetAttributes() const override { return RSAttributesToLongWord(attributes_); }
    void SetAttributes(LongWord value) override { SetRecordsetAttributes(RSAttributesFromLongWord(value)); }
    int AskBoolean(int valueId) override;
    int AskInteger(int valueId) override;
    bool CanModify() override;

    // Record operations.
    virtual void Edit();
    virtual void Insert(IUnknown* parameter);
    virtual void RefreshRecord();
    virtual void Delete();
    virtual void CancelChanges();
    virtual void Applychanges();
    virtual void SetSimplestConfiguration();
    virtual void LeaveModifyingState();
    bool PositionalInsert();
    bool CanExecuteOperation(int operation, IUnknown* parameter) override;
    bool ExecuteOperation(int operation, IUnknown* parameter) override;
    Ref<IUnknown> CaptureState() override;
    void RestoreState(IUnknown* state) override;

    // Locating.
    virtual int PositionOfNearestValues(IUnknown* values);
    bool PositionOfValues(IUnknown* values, int& position) override;
    bool LocateValues(IUnknown* values) override;
    bool LookupValues(const std::string& resultColumns, IUnknown* values) override;
    void EnumerateValues(int enumId, IUnknown* sink) override;

    TQXOdbcRecordsetOperationEvent OnBeforeOperation;
    TQXOdbcRecordsetOperationEvent OnAfterOperation;
    TQXOdbcRecordsetFieldValueChangeEvent OnAfterFieldValueChange;
    TQXOdbcRecordsetEvent OnBeforePositionChange;
    TQXOdbcRecordsetEvent OnAfterPositionChange;
    TQXOdbcRecordsetEvent OnValidateFieldValues;
    TQXOdbcFieldCreateEvent OnCreateField;

    static void Publish(Publisher<TQXOdbcRecordsetBase> published);

protected:
    void Create(TComponent* owner) override;
    ClassOf<TQXActivationProperties> ActivationPropertyCreateClass() const override;
    void AllocHandle() override;
    void ReleaseHandle() override;
    void APIExecuteSQL(const std::string& sql) override;
    /// Hands the statement's result to the cursor, which keeps it when it scrolls or writes.
    void TakeResult(const std::string& sql);
    void ResetMembers() override;
    void SetODBCAttributes() override;

    virtual void InternalApplyChanges();
    virtual void CreateFields();
    virtual void ClearFieldLists();
    virtual void NotifyBeforePositionChange();
    virtual void NotifyAfterPositionChange();
    virtual void NotifyValidateFieldValues();
    void NotifyBeforeActiveChange(bool newActive) override;
    void NotifyAfterActiveChange(bool newActive) override;
    void NotifyBeforeOperation(int operation, IUnknown* parameter) override;
    void NotifyAfterOperation(int operation, IUnknown* parameter) override;
    void NotifyConnectedObjectsBeforePositionChange() override;
    void NotifyConnectedObjectsAfterPositionChange() override;

    void DoCursorMove(SQLSMALLINT orientation, int offset, std::string_view methodName);
    void DoCursorFetch(SQLSMALLINT orientation, int offset, bool notify, std::string_view methodName);
    void ApplyChangesWithDataAtExec(SQLSETPOSIROW rowNumber, SQLUSMALLINT operation);

    // Statement attributes of an open cursor.
    void SetODBCRowArraySize(SQLULEN value);
    void SetODBCRowStatusPtr(SQLUSMALLINT* value);
    void SetODBCUseSQLEscapeSequences(bool value);
    void SetODBCCursorType(TQXCursorType value);
    void SetODBCUpdateStrategy(TUpdateStrategy value);
    void SetODBCCursorScrollable(bool value);
    void SetODBCCursorSensitivity(TCursorSensitivity value);
    void SetODBCPositionedUpdateSimulation(TPositionedUpdateSimulation value);
    void SetODBCMaxRecordsReturned(LongWord value);
    void SetODBCKeysetSize(LongWord value);
    void SetODBCMaxFieldDataSize(LongWord value);
    void SetODBCBookmarksEnabled(bool value);

    /// False for a recordset whose rows come from elsewhere than an SQL text.
    virtual bool CountsWithSQL() const { return true; }
    int CountRecordsBySelectCount();
    int CountRecordsByPositioning();
    /// The first position in [low, high] that cannot be fetched, by halving.
    int BisectLastRowPosition(int low, int high);
    /// Whether the cursor keeps its rows, and writes them by key.
    bool KeepsRows() const { return !IsForwardOnly() || update_strategy_ != usReadOnly; }

    std::vector<TQXOdbcField*> fields_;  // By position, the bookmark field included.
    Owned<TQXObjectList> fields_by_position_;
    std::vector<TQXOdbcField*> fields_at_;  // Indexed by position, with gaps.
    std::vector<std::string> names_;        // Of `fields_`, asked once.

private:
    TQXOdbcField* FieldAt(int position) const;
    /// The field whose value the driver asks for with `token`; null when there is none.
    TQXOdbcField* FieldOfDataAtExecToken(SQLPOINTER token) const;
    /// By position or by name; null when there is none.
    TQXOdbcField* FieldOf(const OleVariant& index) const;
    /// Null when there is none; the bookmark field is not found by its name.
    TQXOdbcField* FieldNamed(std::string_view name) const;
    /// Each field of the position list; they are the same objects.
    void NotifyFieldsBeforePositionChange();
    void NotifyFieldsAfterPositionChange();
    /// Whether a sink listens to moves: finding out costs less than telling nobody, row after row.
    bool PositionChangeListened();
    TQXFieldCreateData ColumnCreateData(SQLUSMALLINT column, TQXCompressionType compression);
    void CheckLocateValues(IUnknown* values);
    TCompareResult CompareRowAt(IUnknown* values, int position);
    bool LocateResult(IUnknown* values, int position);
    /// Leaves a pending change; a saved one is not brought back with the state.
    template <class Search>
    auto Searching(int notifyKind, Search&& search);
    void CheckRowWritten(const std::string& methodName);
    /// Refuses a write or refresh while the fields show a row that the cursor does not stand on.
    void CheckCursorOnShownRow(const char* methodName);
    /// Whether the cursor can read its row again.
    bool CanRefresh();

    TQXRecordsetAttributes attributes_ = kDefaultAttributes;
    TUpdateStrategy update_strategy_ = usMinimalLock;
    TPositionedUpdateSimulation update_simulation_ = pusAllowNonUniqueUpdate;
    TCursorSensitivity cursor_sensitivity_ = csUnspecified;
    TQXCursorType cursor_type_ = ctKeyset;
    LongWord keyset_size_ = 0;
    LongWord max_records_returned_ = 0;
    LongWord max_field_data_size_ = 0;
    TQXCompressionType blob_compression_type_ = ctMaximum;
    TRecordCountStrategies count_strategies_ = kDefaultCountStrategies;
    Owned<TQXCascadedContentsProperties> cascaded_contents_;

    int record_count_ = -1;
    int position_ = 0;
    // A forward-only cursor stays on its row after an insert, while the fields show the new row.
    bool shows_inserted_row_ = false;
    TQXFetchResult fetch_result_;
    SQLUSMALLINT row_status_ = 0;
    // Row after row, finding out whether a sink listens costs less than telling nobody.
    Ref<TQXConnectionPointImpl> position_point_;
    Ref<TQXConnectionPointImpl> value_change_point_;
    Ref<TQXConnectionPointImpl> operation_point_;
    Ref<TQXConnectionPointImpl> validate_point_;
    std::optional<bool> moving_listened_;  // From the start of a move to its end.
};

/// A closed, forward-only list of the tables of the recordset's data source.
Owned<TQXOdbcRecordsetBase> CreateSchemaTablesList(TQXOdbcRecordsetBase* source);
/// Where that list has the table's name.
inline constexpr int CTableNameColumn = 3;

}  // namespace qx
