#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comdataset/db_error.h"
#include "comdataset/fields/com_column.h"
#include "foundation/interfaces/notification.h"
#include "foundation/interfaces/sql.h"
#include "platform/data/data_source.h"
#include "platform/data/params.h"
#include "platform/rtl/string_list.h"

namespace qx {

class TQXComDataset;
class TQXSQLStatmentPartitioner;
class TQXTimer;

enum class TRecordSetType {
    rtTable,
    rtQuery,
    rtSnapshot,
    rtDynamic,
    rtStoredProcedure,
    rtCommand,
    rtSchema,
    rtTableDirect,
    rtView,
};
using enum TRecordSetType;

/// The types that are opened by a table's name and sorted by an index.
constexpr bool IsTableType(TRecordSetType type) { return type == rtTable || type == rtTableDirect; }
/// The types that are opened by the SQL text.
constexpr bool IsQueryType(TRecordSetType type) { return type == rtQuery || type == rtSnapshot || type == rtDynamic; }

enum class TLockStrategy {
    lkUnspecified,
    lkPessimistic,
    lkOptimistic,
    lkReadOnly,
    lkOptimisticValue,
    lkOptimisticBatch
};
using enum TLockStrategy;

/// Whose field collection `COMFields` is.
enum class TDatasetKind { dkUnknown, dkDAO, dkADO };
using enum TDatasetKind;

enum class TModifyFlag : unsigned char { mfNone, mfEdited, mfInserted };
using enum TModifyFlag;

enum class TQXDatasetAttribute {
    daRestrictFilterToIndexedFields,  ///< In dsSetKey only indexed fields count as index fields.
    daSetEmptyStringsAsNULLValues,
    daOnlySortFieldsVisible,
    daUpdateIndexDefsOnOpen,
    daAutoOpenMasterSources,
    daRetrieveFieldRequiredAttributesOnOpen,  ///< For the descendant to heed.
    daTruncateStringValuesToFieldSize,
};
using enum TQXDatasetAttribute;
using TQXDatasetAttributes = Set<TQXDatasetAttribute>;

using TQXRecordsetOperationProc = Event<void(TQXComDataset& sender)>;
using TOpenRSDecideFunc = Event<bool(TQXComDataset& dataset)>;
using TGetNameProc = Event<void(const std::string& name)>;

/// The link from a detail dataset to its master.
class TQXRecordsetDataLink : public TDataLink {
    QX_CLASS(TQXRecordsetDataLink, TDataLink);

protected:
    void Create(TQXComDataset& detail) { detail_ = &detail; }
    void ActiveChanged() override { RecordChanged(nullptr); }
    void RecordChanged(TField* field) override;
    void CheckBrowseMode() override;

private:
    TQXComDataset* detail_ = nullptr;
};

/// A dataset whose rows live in one COM recordset; a descendant supplies the object model.
///
/// A record buffer holds only the calculated and lookup fields, and behind them the descendant's bookmark and flags.
/// Data fields move the COM cursor to the shown buffer's row and read it there. An edit lives in the fields until it is
/// posted, and only then does the recordset hear of it, so other rows can be read in the meantime.
class TQXComDataset : public Implements<TDataSet, IQXVerifyActivation, IQXGetActive, IQXGetSetActive> {
    QX_CLASS(TQXComDataset, TDataSet);

public:
    /// The `Offset` of a field that has no slot in the record buffers.
    static constexpr int kNoSlot = 0xFFFF;
    static constexpr int kDefaultDetailUpdateDelay = 300;

    bool GetActive() const override { return inherited::GetActive(); }
    void SetActive(bool value) override { inherited::SetActive(value); }
    void CheckActive() override;
    void CheckInactive() override;
    void CheckIsActive(const std::string& name) override;
    /// Closes the dataset instead of throwing while a form file is read.
    void CheckIsInactive(const std::string& name) override;
    /// Closes this dataset and takes the settings of another. Any other component gives only its `Tag`.
    void Assign(TPersistent* source) override;

    // What is opened.
    TDatasetKind DatasetKind() const { return dataset_kind_; }
    /// The COM fields that the dataset's fields read, kept while it is open.
    ComColumns& Columns() { return columns_; }
    TRecordSetType GetRecordSetType() const { return record_set_type_; }
    /// Rebuilds the parameters.
    virtual void SetRecordSetType(TRecordSetType value);
    TLockStrategy GetLockStrategy() const { return lock_strategy_; }
    virtual void SetLockStrategy(TLockStrategy value);
    TQXDatasetAttributes GetAttributes() const { return attributes_; }
    void SetAttributes(TQXDatasetAttributes value);
    /// By the record set type: the table, the stored procedure, the view, or the table behind FROM.
    std::string GetTableName() { return IDEGetTableName(); }
    void SetTableName(const std::string& value) { IDESetTableName(value); }
    virtual std::string IDEGetTableName();
    virtual void IDESetTableName(const std::string& value);

    // The SQL text, its clauses, and its parameters, which are written as ":Name".
    virtual TStrings& GetSQL() { return *sql_; }
    virtual void SetSQL(TStrings* value);
    virtual std::string GetSQLText() const { return sql_->GetText(); }
    virtual void SetSQLText(const std::string& value);
    virtual std::string IDEGetSQLSelectedFields() const { return Clauses().GetSQLSelectedFields(); }
    virtual void IDESetSQLSelectedFields(const std::string& value) { Clauses().SetSQLSelectedFields(value); }
    virtual std::string IDEGetSQLWhere() const { return Clauses().GetSQLWhere(); }
    virtual void IDESetSQLWhere(const std::string& value) { Clauses().SetSQLWhere(value); }
    virtual std::string IDEGetSQLGroupBy() const { return Clauses().GetSQLGroupBy(); }
    virtual void IDESetSQLGroupBy(const std::string& value) { Clauses().SetSQLGroupBy(value); }
    virtual std::string IDEGetSQLHaving() const { return Clauses().GetSQLHaving(); }
    virtual void IDESetSQLHaving(const std::string& value) { Clauses().SetSQLHaving(value); }
    virtual std::string IDEGetSQLOrderBy() const { return Clauses().GetSQLOrderBy(); }
    virtual void IDESetSQLOrderBy(const std::string& value) { Clauses().SetSQLOrderBy(value); }
    virtual std::string IDEGetSQLForUpdateOf() const { return Clauses().GetSQLForUpdateOf(); }
    virtual void IDESetSQLForUpdateOf(const std::string& value) { Clauses().SetSQLForUpdateOf(value); }
    TParams& GetParams() const { return *params_; }
    /// Takes the values of the parameters that have the same names.
    void SetSQLParameter(const TParams& value) { params_->AssignValues(value); }
    /// Fills `params` with one parameter for each name in the text.
    static void ParseForSQLParameter(TParams& params, std::string_view text);
    /// The SQL text with a literal in place of each parameter.
    virtual std::string GetPreparedSQLStatement();
    /// Executes the recordset again.
    virtual void Requery() {}

    // Master and detail. Parameters that are not bound take their values from the master's fields.
    TDataSource* GetDataSource() const override { return master_link_ ? master_link_->GetDataSource() : nullptr; }
    void SetDataSource(TDataSource* value);
    TDataSource* GetMasterSource() const { return GetDataSource(); }
    void SetMasterSource(TDataSource* value) { SetDataSource(value); }
    /// The milliseconds for which the master must rest before the detail follows it.
    int GetDetailUpdateDelay() const;
    void SetDetailUpdateDelay(int value);
    virtual void UpdateDetailRecordset();

    // Indexes. Field lists have ";" between the names.
    const std::string& GetIndex() const { return index_; }
    virtual void SetIndex(const std::string& value) { index_ = value; }
    TIndexDefs& GetIndexDefs();
    // These three answer "" when there is no such index.
    virtual std::string FieldsOfIndex(const std::string& indexName);
    /// The index of just these fields, or else one that begins with them.
    virtual std::string IndexForFields(const std::string& fields);
    std::string PrimaryIndex();
    bool IsIndexedField(const std::string& fieldName);
    bool GetIsIndexField(const TField* field) override;
    /// Shows the fields of the sort order, if there is one, and hides the others.
    void SetupVisibleFields();

    // Names for a designer to offer.
    virtual void GetIndexNames(const TGetNameProc&) {}
    virtual void GetTableNames(const TGetNameProc&) {}
    virtual void GetStoredProcNames(const TGetNameProc&) {}
    virtual void GetViewNames(const TGetNameProc&) {}

    // Searching.
    bool Locate(const std::string& keyFields, const Variant& keyValues, TLocateOptions options = {}) override;
    Variant Lookup(const std::string& keyFields, const Variant& keyValues, const std::string& resultFields) override;
    /// "([Name] LIKE 'Smi%') AND ([Age] >= 42)". loCaseInsensitive makes no difference.
    std::string BuildLocateSQLCriteria(const std::string& keyFields, const Variant& keyValues, TLocateOptions options);

    /// These copy values by field name into the writable data fields of a dataset that is being edited.
    void AssignRecordTo(TDataSet* dest);
    void AssignRecordFrom(TDataSet* source);

    // The COM recordset and its cursor, which these move without telling the dataset.
    virtual bool COMObjDefined() const { return com_recordset_ != nullptr; }
    IUnknown* COMRecordset() const { return com_recordset_.get(); }
    virtual Ref<IUnknown> COMFields() = 0;
    virtual bool ComBOF() = 0;
    virtual bool ComEOF() = 0;
    virtual bool ComRecordsetEmpty() { return !COMObjDefined() || (ComBOF() && ComEOF()); }
    virtual void MoveFirst() = 0;
    virtual void MoveNext() = 0;
    virtual void MovePrevious() = 0;
    virtual bool InTransaction() { return false; }
    void SetToActiveRecord();

    // For the fields.
    /// Moves the COM cursor to the row of the buffer that the fields show.
    virtual void Synchronize();
    /// Synchronizes, and answers whether there is a row to read.
    bool SeekShownRecord();
    /// Whether the COM cursor is known to stand on the record's row. A descendant that tracks its cursor answers.
    virtual bool CursorIsOnRecord(TRecordBuffer /*buffer*/) const { return false; }
    /// Whether the shown buffer is the one being edited, so that the fields answer from their edit caches.
    bool ActiveRecordIsEdited() { return IsEdited(GetRecordBuffer()); }
    /// Where the fields find the values of the shown record.
    enum class ShownValues { None, Edits, Cursor };
    /// `ActiveRecordIsEdited`, and else `SeekShownRecord`, in one look at the shown buffer.
    ShownValues SeekShownValues();
    /// Whether the fields are being cleared for a new record.
    bool IsClearingRecord() const { return clearing_record_; }
    void NotifyFieldChange(TField& field);
    bool GetFieldData(const TField& field, void* dest) override;
    void SetFieldData(TField& field, const void* source) override;
    Ref<TStream> CreateBlobStream(TField& field, TBlobStreamMode mode) override;

    TQXRecordsetOperationProc OnBeforeDetailUpdate;
    TQXRecordsetOperationProc OnAfterDetailUpdate;

protected:
    /// Ends with `AssignFromOwner`, whose exceptions are dropped.
    void Create(TComponent* owner) override;
    void Destroy() override;
    bool FindDelegatedInterface(const IntfOut& intf) override;
    /// Takes the settings of the dataset that the owner is, or refers to.
    virtual void AssignFromOwner(TComponent* owner);
    virtual void CheckFixups(const std::string& routineName);
    void InternalHandleException() override { QXHandleExceptionDuringLoad(); }
    /// The parameters of an SQL text read from a form are known before the dataset opens.
    void Loaded() override;

    // What a descendant supplies.
    /// Opens the recordset and stores it in `com_recordset_`.
    virtual void CreateCOMObject() = 0;
    virtual void ReleaseCOMObject() { com_recordset_.reset(); }
    /// Also called when there is no recordset.
    virtual void ComClose() = 0;
    virtual void ComMoveLast() = 0;
    virtual void ComEdit() = 0;
    virtual void ComAddNew() = 0;
    /// Leaves the cursor on the row that it wrote.
    virtual void ComPost() = 0;
    virtual void ComCancel() = 0;
    /// Whether the recordset is still in the edit, or the addition, of a post that failed.
    virtual bool ComEdited() { return false; }
    virtual bool ComInserted() { return false; }
    /// Gives each field its `FieldNo` and `Offset`. A slot takes `FieldBufferSize` + 1 bytes.
    virtual void InitFieldOffsets() = 0;
    virtual int CalculateBookmarkSize() { return 0; }
    /// The bytes that the descendant keeps at `BookmarkInfo`.
    virtual int GetBookmarkInfoSize() = 0;
    /// Stores the bookmark of the COM cursor's row.
    virtual void AssignRecordBufferBookmark(TRecordBuffer buffer) = 0;
    virtual TModifyFlag GetModifyFlag(TRecordBuffer buffer) = 0;
    virtual void SetModifyFlag(TRecordBuffer buffer, TModifyFlag value) = 0;
    /// Moves the COM cursor to the row, and with `syncCursor` the dataset too, by `ResyncWithScroll`.
    virtual bool LocateRecord(const std::string& keyFields, const Variant& keyValues, TLocateOptions options,
                              bool syncCursor);

    // The SQL dialect, and the parameters.
    virtual bool ParseForSQLXxxxProperties() const { return true; }
    virtual std::string SQLWildcardChar() const { return "%"; }
    /// The LIKE operand that matches the texts starting with the text of a quoted literal: the pattern characters in
    /// it match themselves, and `SQLWildcardChar` follows.
    virtual std::string SQLPrefixPattern(std::string literal) const;
    virtual char SQLStrQuoteChar() const { return '\''; }
    virtual std::string SQLFormatStrForDateTime() const { return {}; }
    virtual void SQLChanged(TObject& sender);
    virtual void RebuildSQLParameters();
    virtual void RebuildProcParameters() { DataEvent(dePropertyChange); }

    // The master.
    /// Null without a master source. One without a dataset throws, unless `silent`.
    TDataSet* GetMasterDataSet(bool silent);
    virtual void AssignLinkedParamValues(TParams& params);
    /// Gives a new record's field the master's value wherever the SQL text compares it with a parameter.
    void AssignMasterFieldValues();
    virtual void ReExecuteDetailQuery();
    void OnDetailUpdateTimer(TObject& sender);

    // The cursor.
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return COMObjDefined(); }
    TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
    bool GetCurrentRecord(TRecordBuffer buffer) override;
    /// Makes the COM cursor's row the active record, between the scroll events. A pending edit is first posted to its
    /// own row.
    void ResyncWithScroll(TResyncMode mode);
    /// Until the result is dropped, fields read the row on which the COM cursor stands instead of moving it. Hold it
    /// around a handler that is called in the middle of a move.
    ScopedValue<bool> HoldCursor() { return {cursor_held_, true}; }

    // Editing.
    void InternalEdit() override;
    void InternalInsert() override;
    void InternalPost() override;
    void InternalCancel() override;
    void DoBeforeCancel() override;
    void DoOnNewRecord() override;
    virtual void ClearDataFields();

    // Record buffers. They start filled with zeros, and nothing in them is aligned.
    TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(TRecordBuffer& buffer) override;
    /// The size of the field slots.
    int GetRecordSize() const override { return field_area_size_; }
    std::byte* BookmarkInfo(TRecordBuffer buffer) const { return buffer + field_area_size_; }
    void InternalInitRecord(TRecordBuffer buffer) override;
    void ClearCalcFields(TRecordBuffer buffer) override;
    /// Frees the texts that the buffer owns for fields of these kinds, or of all kinds when none is given.
    void FinalizeRecordBuffer(TRecordBuffer buffer, TFieldKinds kinds = {});
    virtual int FieldBufferSize(const TField& field) const;
    virtual void CalculateRecordBufferSize();
    /// The buffer that the fields show in the present state; null when there is none.
    virtual TRecordBuffer GetRecordBuffer();
    TRecordBuffer KeyBuffer();

    const std::string& StoredProcedureName() const { return stored_procedure_name_; }
    /// For a descendant whose `GetSQL` shows a text other than the dataset's own.
    TStrings& SecondSQLList() const { return *second_sql_; }

    Ref<IUnknown> com_recordset_;
    TDatasetKind dataset_kind_ = dkUnknown;
    TLockStrategy lock_strategy_ = lkPessimistic;

private:
    class ScratchBuffer;

    /// A field that keeps an edit of its own, with the interface through which the dataset loads and writes it.
    struct BoundField {
        TField* field;
        IQXField* edit;
    };

    /// The fields that keep an edit of their own, in field order; each is asked for its interface once for every
    /// change to the fields.
    const std::vector<BoundField>& BoundFields();

    IQXSqlStatementParts& Clauses() const;
    void CheckPropertyCanChange(const std::string& name);
    TGetResult MoveCursor(TGetMode mode);
    /// `SeekShownRecord` for the buffer that the fields show.
    bool SeekShownRecord(TRecordBuffer shown);
    bool IsEdited(TRecordBuffer buffer) { return buffer && (buffer == key_buffer_ || GetModifyFlag(buffer) != mfNone); }
    /// Fields read the shown record again and again, mostly with the cursor on it already.
    bool CursorIsOnShown(TRecordBuffer shown) { return !cursor_held_ && !IsEmpty() && CursorIsOnRecord(shown); }
    std::string LocateCriterion(const TField& field, const Variant& key, TLocateOptions options) const;

    TRecordSetType record_set_type_ = rtTable;
    ComColumns columns_;
    TQXDatasetAttributes attributes_{daUpdateIndexDefsOnOpen};
    std::string table_name_;
    std::string stored_procedure_name_;
    std::string view_name_;
    std::string index_;
    Owned<TIndexDefs> index_defs_;

    Owned<TStringList> sql_;
    Owned<TStringList> second_sql_;
    Ref<TQXSQLStatmentPartitioner> partitioner_;
    Owned<TParams> params_;
    Owned<TQXRecordsetDataLink> master_link_;
    Owned<TQXTimer> detail_timer_;

    std::vector<BoundField> bound_fields_;
    /// The fields' version for which `bound_fields_` was made; none before the first.
    std::optional<unsigned> bound_fields_version_;
    TRecordBuffer key_buffer_ = nullptr;
    int field_area_size_ = 0;
    int record_buffer_size_ = 0;
    bool cursor_held_ = false;
    bool clearing_record_ = false;
};

}  // namespace qx
