#pragma once

#include <optional>
#include <vector>

#include "foundation/collections/lists.h"
#include "foundation/components/connection_points.h"
#include "msi/msi_fields.h"
#include "msi/msi_statement.h"
#include "recordset/modify_via_sql.h"

namespace qx {

/// `raAutoSaveChanges` to `raExposeBookmarkColumn` only.
using TMsiRSAttribute = TQXRecordsetAttribute;
using TMsiRSAttributes = Set<TMsiRSAttribute>;

using TQXMsiRecordsetEvent = Event<void(TQXMsiRecordset& sender)>;
using TQXMsiRecordsetOperationEvent = Event<void(TQXMsiRecordset& sender, TQXRecordsetOperation operation)>;
using TQXMsiRecordsetFieldValueChangeEvent = Event<void(TQXMsiRecordset& sender, const std::string& fieldName)>;
using TQXMsiFieldCreateEvent = Event<void(const std::string& fieldName, TQXFieldCreateData& createData)>;

/// One value of a row in memory, and the row, indexed by the positions of the fields.
using TFieldDataBuffer = Variant;
using TQXMsiRecordBuffer = std::vector<TFieldDataBuffer>;

/// The result of a SELECT on an installer database, read whole when it opens. Changes are written with SQL, by the
/// table's primary key. A null text reads as "", and a stream as an empty binary value.
class TQXMsiRecordset : public Implements<TQXMsiStatement, IQXGetIntfByPosition, IQXGetIntfByName, IQXGetTableName,
                                          IQXAskInteger, IQXAskBoolean, IQXNamedValueChange, IQXGetSetAttributes,
                                          IQXGetAttributes, IQXCursorFirstLast, IQXBidirectionalCursor,
                                          IQXUnidirectionalCursor, IQXGetSetPosition, IQXGetPosition, IQXGetCount> {
    QX_CLASS(TQXMsiRecordset, TQXMsiStatement);

public:
    static constexpr TMsiRSAttributes kDefaultAttributes = {raAutoSaveChanges, raAutoEdit, raConfrimDeletions};

    int GetCount() override { return static_cast<int>(records_.size()); }
    bool GetIsEmpty() const { return records_.empty(); }
    /// From 1, which it is on an empty recordset too; 0 while closed.
    int GetPosition() const override { return position_; }
    /// Stops at either end. A real move first saves or cancels a pending change.
    void SetPosition(int value) override { MoveTo(value, GetCount()); }
    /// These two are true on the first and on the last row, not beyond them.
    bool GetBOF() const override { return position_ <= 1; }
    bool GetEOF() const override { return position_ >= std::ssize(records_); }
    void MoveToNext() override { SetPosition(position_ + 1); }
    void MoveToPrevious() override { SetPosition(position_ - 1); }
    void MoveToFirst() override { SetPosition(1); }
    void MoveToLast() override;

    /// By name, or by position from 1.
    virtual OleVariant GetFieldValue(const OleVariant& index);
    virtual void SetFieldValue(const OleVariant& index, const OleVariant& value);
    HRESULT GetIntfByName(const std::string& name, const IntfOut& intf) override;
    HRESULT GetIntfByPosition(int position, const IntfOut& intf) override;
    std::string GetTableName() const override { return GetSQL().IDEGetTableName(); }
    /// Knows all three lists, and opens what it needs for as long as it takes.
    void EnumerateValues(int enumId, IUnknown* sink) override;

    TMsiRSAttributes GetRecordsetAttributes() const { return attributes_; }
    void SetRecordsetAttributes(TMsiRSAttributes value) { attributes_ = value; }
    LongWord GetAttributes() const override { return RSAttributesToLongWord(attributes_); }
    void SetAttributes(LongWord value) override;
    int AskBoolean(int valueId) override;
    int AskInteger(int valueId) override;
    void Assign(TPersistent* source) override;

    bool CanExecuteOperation(int operation, IUnknown* parameter) override;
    /// Does not ask `CanExecuteOperation`.
    bool ExecuteOperation(int operation, IUnknown* parameter) override;
    /// A new record takes the current position.
    void ApplyChanges();
    /// Applies a pending change with `raAutoSaveChanges`, and cancels it otherwise or when that fails.
    void LeaveModifyingState();
    Ref<IUnknown> CaptureState() override;
    void RestoreState(IUnknown* state) override;
    void AfterValueChange(const std::string& name) override;

    TQXMsiRecordsetOperationEvent OnBeforeOperation;
    TQXMsiRecordsetOperationEvent OnAfterOperation;
    TQXMsiRecordsetFieldValueChangeEvent OnAfterFieldValueChange;
    TQXMsiRecordsetEvent OnBeforePositionChange;
    TQXMsiRecordsetEvent OnAfterPositionChange;
    /// Rejects the values by throwing.
    TQXMsiRecordsetEvent OnValidateFieldValues;
    /// May change the definition. Fires also while notifications are disabled.
    TQXMsiFieldCreateEvent OnCreateField;

    static void Publish(Publisher<TQXMsiRecordset> published);

protected:
    void Create(TComponent* owner) override;
    void CheckPreparedSQLStatement(const std::string& sql) override;
    void AllocHandle() override;
    void ReleaseHandle() override;
    void ResetMembers() override;

    virtual void NotifyBeforePositionChange();
    virtual void NotifyAfterPositionChange();
    virtual void NotifyValidateFieldValues();
    void NotifyConnectedObjectsBeforePositionChange() override;
    void NotifyConnectedObjectsAfterPositionChange() override;
    void NotifyBeforeOperation(int operation, IUnknown* parameter) override;
    void NotifyAfterOperation(int operation, IUnknown* parameter) override;
    void NotifyBeforeActiveChange(bool newActive) override;
    void NotifyAfterActiveChange(bool newActive) override;

    /// Throws when there are no rows.
    TQXMsiRecordBuffer& CurrentRecordBuffer();

private:
    friend class TQXMsiFieldValueBuffer;

    /// Null when there is no row, or no such column.
    TFieldDataBuffer* CurrentCell(int fieldPosition);
    /// Null when there is none.
    TQXMsiDBField* FieldNamed(std::string_view name) const;
    TQXMsiDBField* FieldAt(int position) const;
    void CreateFields();
    void ClearFields();
    void FetchRecords();
    static void FitToField(TFieldDataBuffer& value, TQXFieldDataType type);
    void MoveTo(int position, int expectedCount);
    void WriteRecord();
    void DeleteRecord();
    TStringArray TableNames() const;
    TStringArray KeyFieldNames() const;

    int position_ = 0;
    int column_count_ = 0;
    std::vector<TQXMsiRecordBuffer> records_;
    TMsiRSAttributes attributes_ = kDefaultAttributes;
    Owned<TQXModifyViaSql> modifier_;
    Owned<TQXObjectList> fields_by_position_;
    std::vector<TQXMsiDBField*> fields_;  // The same, to search and tell without the list's lock.
    Ref<TQXConnectionPointImpl> position_point_;
    std::optional<bool> moving_listened_;  // From the start of a move to its end.
};

}  // namespace qx
