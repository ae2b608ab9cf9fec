#include "odbc/recordset_base.h"

#include <algorithm>

#include "foundation/collections/value_objects.h"
#include "foundation/conversions.h"
#include "foundation/errors/checks.h"
#include "foundation/errors/messages.h"
#include "foundation/keepers.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "foundation/system/system_objects.h"
#include "foundation/text/words.h"
#include "platform/odbc/statement_cursor.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"
#include "recordset/lookups.h"
#include "recordset/record_operations.h"
#include "recordset/recordset_publishing.h"
#include "recordset/sql/sql_text.h"

namespace qx {

namespace {

constexpr HRESULT kUnknownName = MakeHResult(0x80020006);
constexpr HRESULT kBadIndex = MakeHResult(0x8002000B);
constexpr char kTokenSeparators[] = ",;() \t\n\r";
constexpr int kFirstProbe = 256;

SQLULEN CursorTypeValue(TQXCursorType type) {
    switch (type) {
        case ctUnidirectional: return SQL_CURSOR_FORWARD_ONLY;
        case ctStatic: return SQL_CURSOR_STATIC;
        case ctKeyset: return SQL_CURSOR_KEYSET_DRIVEN;
        case ctDynamic: return SQL_CURSOR_DYNAMIC;
    }
    throw EQXException(MsgUnknownValue("TQXCursorType", Ord(type)), nullptr, "SetODBCCursorType");
}

TCompareResult Reversed(TCompareResult result) {
    return result == crALessThanB ? crAGreaterThanB : result == crAGreaterThanB ? crALessThanB : result;
}

}  // namespace

void TQXOdbcRecordsetBase::Publish(Publisher<TQXOdbcRecordsetBase> published) {
    published.Property("Attributes", &ThisClass::GetRecordsetAttributes, &ThisClass::SetRecordsetAttributes)
        .Default(kDefaultAttributes);
    published.Property("UpdateStrategy", &ThisClass::GetUpdateStrategy, &ThisClass::SetUpdateStrategy)
        .Default(usMinimalLock);
    published
        .Property("PositionedUpdateSimulation", &ThisClass::GetPositionedUpdateSimulation,
                  &ThisClass::SetPositionedUpdateSimulation)
        .Default(pusAllowNonUniqueUpdate);
    published.Property("CursorSensitivity", &ThisClass::GetCursorSensitivity, &ThisClass::SetCursorSensitivity)
        .Default(csUnspecified);
    published.Property("CursorType", &ThisClass::GetCursorType, &ThisClass::SetCursorType).Default(ctKeyset);
    published.Property("KeysetSize", &ThisClass::GetKeysetSize, &ThisClass::SetKeysetSize).Default(LongWord{0});
    published.Property("MaxRecordsReturned", &ThisClass::GetMaxRecordsReturned, &ThisClass::SetMaxRecordsReturned)
        .Default(LongWord{0});
    published.Property("MaxFieldDataSize", &ThisClass::GetMaxFieldDataSize, &ThisClass::SetMaxFieldDataSize)
        .Default(LongWord{0});
    published.Property("BlobCompressionType", &ThisClass::GetBlobCompressionType, &ThisClass::SetBlobCompressionType)
        .Default(ctMaximum);
    published
        .Property("RecordCountStrategies", &ThisClass::GetRecordCountStrategies, &ThisClass::SetRecordCountStrategies)
        .Default(kDefaultCountStrategies);
    published.Property("CascadedContentsProperties", &ThisClass::GetCascadedContentsProperties,
                       &ThisClass::SetCascadedContentsProperties);
    PublishRecordsetEvents(published);
}

void TQXOdbcRecordsetBase::Create(TComponent* owner) {
    inherited::Create(owner);
    fields_by_position_ = New<TQXObjectList>(true, false, true, QXCompareByPosition);
    cascaded_contents_ = New<TQXCascadedContentsProperties>(this);
    ResetMembers();
    for (const TGUID& iid : kRecordsetSinkIIDs) CreateConnectionPoint(iid);
    Ref<IConnectionPoint> point;
    FindConnectionPoint(IQXPositionChangeNotifications::IID, point);
    position_point_ = &Cast<TQXConnectionPointImpl>(point.get());
}

bool TQXOdbcRecordsetBase::PositionChangeListened() { return position_point_->HasConnections(); }

ClassOf<TQXActivationProperties> TQXOdbcRecordsetBase::ActivationPropertyCreateClass() const {
    return Class<TQXActivationStoredProperties>();
}

// Settings.

void TQXOdbcRecordsetBase::SetRecordsetAttributes(TQXRecordsetAttributes value) {
    for (const auto& [member, name] : {std::pair{raBookmarksEnabled, "raBookmarksEnabled Attribute"},
                                       std::pair{raExposeBookmarkColumn, "raExposeBookmarkColumn Attribute"}}) {
        if (value.Contains(member) != attributes_.Contains(member)) CheckIsInactive(name);
    }
    attributes_ = value;
}

void TQXOdbcRecordsetBase::SetUpdateStrategy(TUpdateStrategy value) {
    if (value == update_strategy_) return;
    CheckIsInactive("UpdateStrategy " + RStrProperty.str());
    update_strategy_ = value;
}

void TQXOdbcRecordsetBase::SetPositionedUpdateSimulation(TPositionedUpdateSimulation value) {
    if (value == update_simulation_) return;
    SetODBCPositionedUpdateSimulation(value);
    update_simulation_ = value;
}

void TQXOdbcRecordsetBase::SetCursorSensitivity(TCursorSensitivity value) {
    if (value == cursor_sensitivity_) return;
    SetODBCCursorSensitivity(value);
    cursor_sensitivity_ = value;
}

void TQXOdbcRecordsetBase::SetCursorType(TQXCursorType value) {
    if (value == cursor_type_) return;
    CheckIsInactive("CursorType " + RStrProperty.str());
    cursor_type_ = value;
}

void TQXOdbcRecordsetBase::SetKeysetSize(LongWord value) {
    if (value == keyset_size_) return;
    SetODBCKeysetSize(value);
    keyset_size_ = value;
}

void TQXOdbcRecordsetBase::SetMaxRecordsReturned(LongWord value) {
    if (value == max_records_returned_) return;
    SetODBCMaxRecordsReturned(value);
    max_records_returned_ = value;
}

void TQXOdbcRecordsetBase::SetMaxFieldDataSize(LongWord value) {
    if (value == max_field_data_size_) return;
    SetODBCMaxFieldDataSize(value);
    max_field_data_size_ = value;
}

void TQXOdbcRecordsetBase::SetBlobCompressionType(TQXCompressionType value) {
    if (value == blob_compression_type_) return;
    CheckIsInactive("BlobCompressionType " + RStrProperty.str());
    blob_compression_type_ = value;
}

void TQXOdbcRecordsetBase::Assign(TPersistent* source) {
    inherited::Assign(source);
    const auto* other = As<TQXOdbcRecordsetBase>(source);
    if (!other) return;
    SetUpdateStrategy(other->update_strategy_);
    SetCursorSensitivity(other->cursor_sensitivity_);
    SetCursorType(other->cursor_type_);
    SetRecordsetAttributes(other->attributes_);
    SetKeysetSize(other->keyset_size_);
    SetMaxRecordsReturned(other->max_records_returned_);
    SetMaxFieldDataSize(other->max_field_data_size_);
    SetBlobCompressionType(other->blob_compression_type_);
    SetPositionedUpdateSimulation(other->update_simulation_);
    count_strategies_ = other->count_strategies_;
}

// Statement attributes.

void TQXOdbcRecordsetBase::SetODBCRowArraySize(SQLULEN value) {
    SetStatementAttribute(SQL_ATTR_ROW_ARRAY_SIZE, value, "SetODBCRowArraySize");
}

void TQXOdbcRecordsetBase::SetODBCRowStatusPtr(SQLUSMALLINT* value) {
    if (GetActive()) ODBCCheck(Cursor().SetStmtAttr(SQL_ATTR_ROW_STATUS_PTR, value, 0), this, "SetODBCRowStatusPtr");
}

void TQXOdbcRecordsetBase::SetODBCUseSQLEscapeSequences(bool value) {
    SetStatementAttribute(SQL_ATTR_NOSCAN, value ? SQL_NOSCAN_OFF : SQL_NOSCAN_ON, "SetODBCUseSQLEscapeSequences");
}

void TQXOdbcRecordsetBase::SetODBCCursorType(TQXCursorType value) {
    SetStatementAttribute(SQL_ATTR_CURSOR_TYPE, CursorTypeValue(value), "SetODBCCursorType");
}

void TQXOdbcRecordsetBase::SetODBCUpdateStrategy(TUpdateStrategy value) {
    if (Ord(value) > Ord(usCompareValuesBeforeWrite))
        throw EQXException(MsgUnknownValue("TUpdateStrategy", Ord(value)), this, "SetODBCUpdateStrategy");
    SetStatementAttribute(SQL_ATTR_CONCURRENCY, Ord(value) + 1, "SetODBCUpdateStrategy");
}

void TQXOdbcRecordsetBase::SetODBCCursorScrollable(bool value) {
    SetStatementAttribute(SQL_ATTR_CURSOR_SCROLLABLE, value, "SetODBCCursorScrollable");
}

void TQXOdbcRecordsetBase::SetODBCCursorSensitivity(TCursorSensitivity value) {
    if (Ord(value) > Ord(csReflectChanges))
        throw EQXException(MsgUnknownValue("TCursorSensitivity", Ord(value)), this, "SetODBCCursorSensitivity");
    SetStatementAttribute(SQL_ATTR_CURSOR_SENSITIVITY, Ord(value), "SetODBCCursorSensitivity");
}

void TQXOdbcRecordsetBase::SetODBCPositionedUpdateSimulation(TPositionedUpdateSimulation value) {
    if (Ord(value) > Ord(pusGuaranteeUniqueUpdate))
        throw EQXException(MsgUnknownValue("TPositionedUpdateSimulation", Ord(value)), this,
                           "SetODBCPositionedUpdateSimulation");
    SetStatementAttribute(SQL_ATTR_SIMULATE_CURSOR, Ord(value), "SetODBCPositionedUpdateSimulation");
}

void TQXOdbcRecordsetBase::SetODBCMaxRecordsReturned(LongWord value) {
    SetStatementAttribute(SQL_ATTR_MAX_ROWS, value, "SetODBCMaxRecordsReturned");
}

void TQXOdbcRecordsetBase::SetODBCKeysetSize(LongWord value) {
    SetStatementAttribute(SQL_ATTR_KEYSET_SIZE, value, "SetODBCKeysetSize");
}

void TQXOdbcRecordsetBase::SetODBCMaxFieldDataSize(LongWord value) {
    SetStatementAttribute(SQL_ATTR_MAX_LENGTH, value, "SetODBCMaxFieldDataSize");
}

void TQXOdbcRecordsetBase::SetODBCBookmarksEnabled(bool value) {
    SetStatementAttribute(SQL_ATTR_USE_BOOKMARKS, value ? SQL_UB_VARIABLE : SQL_UB_OFF, "SetODBCBookmarksEnabled");
}

void TQXOdbcRecordsetBase::SetODBCAttributes() {
    if (handle_ == 0) return;
    inherited::SetODBCAttributes();
    if (update_strategy_ != usReadOnly) SetODBCUpdateStrategy(update_strategy_);
    if (cursor_sensitivity_ != csUnspecified) SetODBCCursorSensitivity(cursor_sensitivity_);
    if (cursor_type_ != ctUnidirectional) SetODBCCursorType(cursor_type_);
    if (keyset_size_ != 0) SetODBCKeysetSize(keyset_size_);
    if (max_records_returned_ != 0) SetODBCMaxRecordsReturned(max_records_returned_);
    if (max_field_data_size_ != 0) SetODBCMaxFieldDataSize(max_field_data_size_);
    if (!GetUseSQLEscapeSequences()) SetODBCUseSQLEscapeSequences(false);
    if (attributes_.Contains(raBookmarksEnabled)) SetODBCBookmarksEnabled(true);
    if (update_simulation_ != pusAllowNonUniqueUpdate) SetODBCPositionedUpdateSimulation(update_simulation_);
    SetODBCRowArraySize(1);
    SetODBCRowStatusPtr(&row_status_);
}

// Opening and closing.

void TQXOdbcRecordsetBase::APIExecuteSQL(const std::string& sql) {
    ODBCCheck(Cursor().ExecDirect(sql), this, "APIExecuteSQL");
    TakeResult(sql);
}

void TQXOdbcRecordsetBase::TakeResult(const std::string& sql) {
    ODBCCheck(Cursor().TakeResult(KeepsRows(), update_strategy_ == usReadOnly ? std::string() : sql), this,
              "APIExecuteSQL");
}

void TQXOdbcRecordsetBase::AllocHandle() {
    inherited::AllocHandle();
    if (!executed_) return;
    CreateFields();
    state_ = rsBrowsing;
}

void TQXOdbcRecordsetBase::ReleaseHandle() {
    ClearFieldLists();
    if (executed_ && handle_ != 0) {
        const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
        Cursor().CloseCursor();
        executed_ = false;
    }
    inherited::ReleaseHandle();
}

void TQXOdbcRecordsetBase::ResetMembers() {
    inherited::ResetMembers();
    record_count_ = -1;
    position_ = 0;
    fetch_result_ = {};
    row_status_ = 0;
}

void TQXOdbcRecordsetBase::NotifyBeforeActiveChange(bool newActive) {
    if (!newActive) {
        try {
            LeaveModifyingState();
        } catch (...) {
            if (!IsDestroying()) throw;
        }
    }
    inherited::NotifyBeforeActiveChange(newActive);
    QXNotifyFieldsBeforeActiveChange(fields_by_position_, newActive);
}

void TQXOdbcRecordsetBase::NotifyAfterActiveChange(bool newActive) {
    if (newActive) {
        for (TQXOdbcField* field : fields_) field->BindBuffer(true);
        DoCursorFetch(SQL_FETCH_NEXT, 0, false, "NotifyAfterActiveChange");
        position_ = 1;
    }
    QXNotifyFieldsAfterActiveChange(fields_by_position_, newActive);
    inherited::NotifyAfterActiveChange(newActive);
}

// Fields.

int TQXOdbcRecordsetBase::GetODBCFieldCount() {
    CheckIsActive("ODBCFieldCount " + RStrProperty.str());
    // The count of the descriptor is not known to every driver.
    SQLSMALLINT count = 0;
    ODBCCheck(Cursor().NumResultCols(&count), this, "GetODBCFieldCount");
    return count;
}

TQXFieldCreateData TQXOdbcRecordsetBase::ColumnCreateData(SQLUSMALLINT column, TQXCompressionType compression) {
    constexpr char kRoutine[] = "CreateFields";
    TQXFieldCreateData data;
    data.Position = column;
    if (column == 0) {
        data.Name = "Bookmark";
        data.DataType = fdtBinary;
        data.NullValuesAllowed = nvNullValuesNotAllowed;
        data.SizeInBytes = sizeof(SQLLEN);
        return data;
    }
    data.Name = ODBCFieldName(*this, column, this, kRoutine);
    data.IsSigned = ODBCIsSignedField(*this, column, this, kRoutine);
    data.DataType =
        FieldTypeFromODBCType(ODBCFieldDataType(*this, column, this, kRoutine), data.IsSigned, this, kRoutine);
    data.NullValuesAllowed = ODBCFieldNullValuesAllowed(*this, column, this, kRoutine);
    data.IsAutoIncrementing = ODBCFieldIsAutoIncrementing(*this, column, this, kRoutine);
    data.CompressionType = compression;
    data.Updatable = IsIntegerFieldDataType(data.DataType) && data.IsAutoIncrementing
                         ? false
                         : ODBCFieldUpdatable(*this, column, this, kRoutine);
    SQLLEN octets = 0;
    if (ODBCSucceeded(Cursor().ColAttribute(column, SQL_DESC_OCTET_LENGTH, &octets)))
        data.SizeInBytes = static_cast<int>(std::clamp<SQLLEN>(octets, 0, 1 << 30));
    return data;
}

void TQXOdbcRecordsetBase::CreateFields() {
    if (!GetActive()) return;
    ClearFieldLists();
    const auto add = [&](const TQXFieldCreateData& data) {
        Owned<TQXOdbcField> field = ODBCFieldClasses[data.DataType].New(this, data);
        fields_.push_back(field.get());
        fields_by_position_->Add(field.release());
    };
    if (attributes_.Contains(raBookmarksEnabled)) add(ColumnCreateData(0, ctNone));
    const int count = GetODBCFieldCount();
    for (int column = 1; column <= count; ++column) {
        try {
            TQXFieldCreateData data = ColumnCreateData(static_cast<SQLUSMALLINT>(column), blob_compression_type_);
            OnCreateField(data.Name, data);
            add(data);
        } catch (...) {  // NOLINT(bugprone-empty-catch): a column that cannot be read or mapped is left out.
        }
    }
    std::ranges::sort(fields_, {}, &TQXOdbcField::GetPosition);
    fields_at_.assign(fields_.empty() ? 0 : fields_.back()->GetPosition() + 1, nullptr);
    for (TQXOdbcField* field : fields_) {
        if (field->GetPosition() >= 0) fields_at_[field->GetPosition()] = field;
    }
}

void TQXOdbcRecordsetBase::ClearFieldLists() {
    fields_.clear();
    fields_at_.clear();
    fields_by_position_->Clear();
}

TQXOdbcField* TQXOdbcRecordsetBase::FieldAt(int position) const {
    return position >= 0 && position < std::ssize(fields_at_) ? fields_at_[position] : nullptr;
}

HRESULT TQXOdbcRecordsetBase::GetIntfByName(const std::string& name, const IntfOut& intf) {
    const auto found = std::ranges::find_if(fields_, [&](const TQXOdbcField* field) {
        return field->GetPosition() != 0 && SameText(field->GetName(), name);
    });
    return found == fields_.end() ? kUnknownName : (*found)->QueryInterface(intf);
}

HRESULT TQXOdbcRecordsetBase::GetIntfByPosition(int position, const IntfOut& intf) {
    TQXOdbcField* field = FieldAt(position);
    return field ? field->QueryInterface(intf) : kBadIndex;
}

TQXOdbcField* TQXOdbcRecordsetBase::FieldOf(const OleVariant& index) const {
    // A position, as most callers give it, in one step.
    if (index.Type() == varInteger) return FieldAt(static_cast<int>(index.AsInt64()));
    if (index.IsNumber()) return FieldAt(index.AsInteger());
    if (!index.IsText()) return nullptr;
    const auto found = std::ranges::find_if(fields_, [&](const TQXOdbcField* field) {
        return field->GetPosition() != 0 && SameText(field->GetName(), index.Text());
    });
    return found == fields_.end() ? nullptr : *found;
}

OleVariant TQXOdbcRecordsetBase::GetFieldValue(const OleVariant& index) {
    // The same as through the interfaces, without their detour for each value.
    TQXOdbcField* field = FieldOf(index);
    return field ? field->GetValue() : QXGetFieldValueImpl(this, index);
}

void TQXOdbcRecordsetBase::SetFieldValue(const OleVariant& index, const OleVariant& value) {
    TQXOdbcField* field = FieldOf(index);
    field ? field->SetValue(value) : QXSetFieldValueImpl(this, index, value);
}

int TQXOdbcRecordsetBase::AskBoolean(int valueId) {
    switch (static_cast<TQXAskBoolValueId>(valueId)) {
        case bvCanModify: return Ord(QXBoolAskResult(CanModify()));
        case bvPositionalInsert: return Ord(QXBoolAskResult(PositionalInsert()));
        case bvConfirmDeletions: return Ord(QXBoolAskResult(attributes_.Contains(raConfrimDeletions)));
        case bvCanSetPosition: return Ord(QXBoolAskResult(GetActive() && !IsForwardOnly()));
        default: return Ord(barUnknown);
    }
}

int TQXOdbcRecordsetBase::AskInteger(int valueId) {
    if (valueId == Ord(ivFieldCount))
        return static_cast<int>(std::ranges::count_if(fields_, [](auto* field) { return field->GetPosition() != 0; }));
    if (valueId == Ord(ivCursorType)) return Ord(cursor_type_);
    return CUnknownInteger;
}

bool TQXOdbcRecordsetBase::CanModify() { return inherited::CanModify() && update_strategy_ != usReadOnly; }

void TQXOdbcRecordsetBase::AfterValueChange(const std::string& fieldName) {
    NotifySinks(IQXNamedValueChange::IID, QXCallSinkAfterFieldValueChange, {fieldName});
    if (DoCallEvents()) OnAfterFieldValueChange(*this, fieldName);
}

// The cursor.

int TQXOdbcRecordsetBase::GetODBCRowNumber() {
    if (!GetActive()) return -1;
    SQLULEN number = 0;
    if (!SQL_SUCCEEDED(SQLGetStmtAttr(OdbcHandleValue(), SQL_ATTR_ROW_NUMBER, &number, 0, nullptr))) return -1;
    return static_cast<int>(number);
}

bool TQXOdbcRecordsetBase::IsEmpty() {
    const int count = GetCount();
    return count < 0 ? position_ <= 1 && !ODBCFetchSucess() : count == 0;
}

bool TQXOdbcRecordsetBase::GetBOF() const { return position_ < 2; }

bool TQXOdbcRecordsetBase::GetEOF() const {
    if (IsForwardOnly()) return !ODBCFetchSucess();
    const int count = const_cast<TQXOdbcRecordsetBase*>(this)->GetCount();
    return count < 0 ? !ODBCFetchSucess() : position_ >= count;
}

void TQXOdbcRecordsetBase::MoveToNext() { DoCursorMove(SQL_FETCH_NEXT, 0, "MoveToNext"); }
void TQXOdbcRecordsetBase::MoveToPrevious() { DoCursorMove(SQL_FETCH_PRIOR, 0, "MoveToPrevious"); }
void TQXOdbcRecordsetBase::MoveToFirst() { DoCursorMove(SQL_FETCH_FIRST, 0, "MoveToFirst"); }
void TQXOdbcRecordsetBase::MoveToLast() { DoCursorMove(SQL_FETCH_LAST, 0, "MoveToLast"); }

void TQXOdbcRecordsetBase::SetPosition(int value) {
    if (value != position_) DoCursorMove(SQL_FETCH_ABSOLUTE, value, "SetPosition");
}

void TQXOdbcRecordsetBase::DoCursorMove(SQLSMALLINT orientation, int offset, const std::string& methodName) {
    if (!GetActive()) return;
    switch (orientation) {
        case SQL_FETCH_NEXT:
        case SQL_FETCH_LAST:
            if (!GetEOF()) DoCursorFetch(orientation, offset, true, methodName);
            break;
        case SQL_FETCH_FIRST:
        case SQL_FETCH_PRIOR:
            if (!GetBOF()) DoCursorFetch(orientation, offset, true, methodName);
            break;
        case SQL_FETCH_ABSOLUTE:
            if (!IsEmpty()) DoCursorFetch(orientation, offset, true, methodName);
            break;
        default: break;
    }
}

void TQXOdbcRecordsetBase::DoCursorFetch(SQLSMALLINT orientation, int offset, bool notify,
                                         const std::string& /*methodName*/) {
    if (IsForwardOnly() && orientation != SQL_FETCH_NEXT) return;
    if (notify) NotifyBeforePositionChange();
    if (orientation == SQL_FETCH_ABSOLUTE) {
        const int count = GetCount();
        offset = count < 0 ? std::max(offset, 1) : QXBoundedInt(offset, 1, count);
    }
    fetch_result_.ReturnCode = IsForwardOnly() ? Cursor().Fetch() : Cursor().FetchScroll(orientation, offset);
    fetch_result_.ErrorText.clear();
    if (!ODBCFetchSucess()) {
        TSQLErrorDesc desc;
        OdbcErrorDesc(SQL_HANDLE_STMT, OdbcHandleValue(), 1, desc, fetch_result_.ReturnCode);
        if (!desc.SqlState.empty()) fetch_result_.ErrorText = OdbcErrorDescAsString(desc);
    }
    switch (orientation) {
        case SQL_FETCH_NEXT: ++position_; break;
        case SQL_FETCH_FIRST: position_ = 1; break;
        case SQL_FETCH_LAST: position_ = GetCount(); break;
        case SQL_FETCH_PRIOR: --position_; break;
        case SQL_FETCH_ABSOLUTE: position_ = offset; break;
        default: break;
    }
    if (notify) NotifyAfterPositionChange();
}

// Counting.

int TQXOdbcRecordsetBase::GetCount() {
    if (!GetActive()) return -1;
    // A forward-only cursor knows only whether it stands on a row.
    if (IsForwardOnly()) return ODBCFetchSucess() ? 1 : 0;
    if (record_count_ == -1) ComputeRecordCount();
    return record_count_;
}

int TQXOdbcRecordsetBase::ODBCRecordCount() {
    if (!GetActive()) return -1;
    const SQLLEN count = Cursor().CursorRowCount();
    return count <= 0 ? -1 : static_cast<int>(count);
}

void TQXOdbcRecordsetBase::ComputeRecordCount() {
    if (!GetActive() || IsForwardOnly()) return;
    if (record_count_ == -1 && count_strategies_.Contains(csUseCountFromODBCDriver)) record_count_ = ODBCRecordCount();
    if (record_count_ == -1 && count_strategies_.Contains(csUseSelectCountStatement))
        record_count_ = CountRecordsBySelectCount();
    if (record_count_ == -1 && count_strategies_.Contains(csCountByLogarithmicPositioning))
        record_count_ = CountRecordsByPositioning();
}

int TQXOdbcRecordsetBase::CountRecordsBySelectCount() {
    // A list of the catalogue has no text to count with.
    if (!CountsWithSQL() || Trim(GetSQL().GetSQLText().GetText()).empty()) return CountRecordsByPositioning();
    const std::string selected = GetSQL().IDEGetSQLSelectedFields();
    const bool grouped = !GetSQL().IDEGetSQLGroupBy().empty();
    const bool distinct = StartsText("DISTINCT", Trim(selected));
    if (IsAggregatSelectList(selected) && !grouped && !distinct) return 1;
    int count = 0;
    if (grouped || distinct) {
        // The rows of the statement itself: dropping the clause would count others.
        const TQXOdbcConnection* connection = GetODBCConnection();
        Assert(connection != nullptr);
        const odbc::OwnedHandle statement(SQL_HANDLE_STMT, connection->OdbcHandleValue());
        const std::string sql = "SELECT COUNT(*) FROM (" + GetPreparedSQLStatement() + ") qx_counted";
        ODBCCheck(SQLExecDirect(statement, odbc::AsSqlText(sql), SQL_NTS), this, "ComputeRecordCount", SQL_HANDLE_STMT,
                  statement);
        const auto row = odbc::FetchRow(statement, odbc::DescribeColumns(statement));
        count = row ? static_cast<int>(QXVarToNum(row->at(0), 0).AsInt64()) : 0;
    } else {
        Ref<IQXUnidirectionalCursor> copy;
        HRCheckObj(CreateCopyQI(copy), this, "ComputeRecordCount");
        auto& counter = Cast<TQXOdbcRecordsetBase>(copy.get());
        QXCheckExecRSOperation(copy, roSetSimplestConfiguration, "ComputeRecordCount");
        TQXSqlProperty& sql = counter.GetSQL();
        sql.IDESetSQLSelectedFields("Count(*)");
        sql.IDESetSQLGroupBy("");
        sql.IDESetSQLOrderBy("");
        sql.IDESetSQLForUpdateOf("");
        counter.SetMaxRecordsReturned(0);
        QXSetIntfActive(copy, true, "ComputeRecordCount");
        count = static_cast<int>(QXVarToNum(QXGetItemValue(copy, 1, false, "ComputeRecordCount"), 0).AsInt64());
    }
    return max_records_returned_ != 0 ? std::min<int>(count, static_cast<int>(max_records_returned_)) : count;
}

template <class Search>
auto TQXOdbcRecordsetBase::Searching(int notifyKind, Search&& search) {
    DisableNotifications(notifyKind);
    const Ref<IUnknown> state = CaptureState();
    const int position = position_;
    const bool pending = IsUpdatableState(state_);
    const auto restore = [&] {
        if (!pending || IsUpdatableState(state_)) {
            RestoreState(state);
        } else if (GetActive() && position_ != position && position > 0) {
            // The pending change has been saved: only the position comes back, browsing.
            DoCursorFetch(SQL_FETCH_ABSOLUTE, position, false, "RestoreState");
            NotifyFieldsAfterPositionChange();
        }
    };
    return TryFinally([&] { return search(restore); }, [&] { EnableNotifications(notifyKind); });
}

int TQXOdbcRecordsetBase::BisectLastRowPosition(int low, int high) {
    // The first position that cannot be fetched.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        ODBCSucceeded(Cursor().FetchScroll(SQL_FETCH_ABSOLUTE, middle)) ? low = middle + 1 : high = middle;
    }
    return low;
}

int TQXOdbcRecordsetBase::CountRecordsByPositioning() {
    fetch_result_.ErrorText.clear();
    return Searching(CNotifyNothing, [this](auto& restore) {
        int count = 0;
        TryFinally(
            [&] {
                LeaveModifyingState();
                NotifyFieldsBeforePositionChange();
                const auto fetches = [this](int row) {
                    return ODBCSucceeded(Cursor().FetchScroll(SQL_FETCH_ABSOLUTE, row));
                };
                int high = kFirstProbe;
                while (fetches(high)) high *= 2;
                count = BisectLastRowPosition(1, high) - 1;
                fetch_result_.ReturnCode = Cursor().FetchScroll(SQL_FETCH_ABSOLUTE, std::max(position_, 1));
            },
            [&] {
                NotifyFieldsAfterPositionChange();
                record_count_ = count;
                restore();
            });
        return count;
    });
}

// Notifications.

void TQXOdbcRecordsetBase::NotifyFieldsBeforePositionChange() {
    for (TQXOdbcField* field : fields_) field->BeforePositionChange();
}

void TQXOdbcRecordsetBase::NotifyFieldsAfterPositionChange() {
    for (TQXOdbcField* field : fields_) TryIgnore([field] { field->AfterPositionChange(); });
}

void TQXOdbcRecordsetBase::NotifyBeforePositionChange() {
    NotifyConnectedObjectsBeforePositionChange();
    NotifyFieldsBeforePositionChange();
    LeaveModifyingState();
}

void TQXOdbcRecordsetBase::NotifyAfterPositionChange() {
    NotifyFieldsAfterPositionChange();
    NotifyConnectedObjectsAfterPositionChange();
}

void TQXOdbcRecordsetBase::NotifyConnectedObjectsBeforePositionChange() {
    inherited::NotifyConnectedObjectsBeforePositionChange();
    if (DoCallEvents()) OnBeforePositionChange(*this);
    moving_listened_ = PositionChangeListened();
    if (*moving_listened_) NotifySinks(IQXPositionChangeNotifications::IID, QXCallSinkBeforePositionChange);
}

void TQXOdbcRecordsetBase::NotifyConnectedObjectsAfterPositionChange() {
    inherited::NotifyConnectedObjectsAfterPositionChange();
    // The sinks that heard of the move before it hear of its end.
    const bool listened = moving_listened_ ? *moving_listened_ : PositionChangeListened();
    moving_listened_.reset();
    if (listened) NotifySinks(IQXPositionChangeNotifications::IID, QXCallSinkAfterPositionChange);
    if (DoCallEvents()) OnAfterPositionChange(*this);
}

void TQXOdbcRecordsetBase::NotifyBeforeOperation(int operation, IUnknown* parameter) {
    inherited::NotifyBeforeOperation(operation, parameter);
    if (DoCallEvents()) OnBeforeOperation(*this, static_cast<TQXOperation>(operation));
    NotifySinks(IQXOperationNotifications::IID, QXCallSinkBeforeOperation, {operation, Variant(parameter)});
    QXNotifyFieldsBeforeOperation(fields_by_position_, operation, parameter);
}

void TQXOdbcRecordsetBase::NotifyAfterOperation(int operation, IUnknown* parameter) {
    inherited::NotifyAfterOperation(operation, parameter);
    QXNotifyFieldsAfterOperation(fields_by_position_, operation, parameter);
    NotifySinks(IQXOperationNotifications::IID, QXCallSinkAfterOperation, {operation, Variant(parameter)});
    if (DoCallEvents()) OnAfterOperation(*this, static_cast<TQXOperation>(operation));
}

void TQXOdbcRecordsetBase::NotifyValidateFieldValues() {
    NotifySinks(IQXValidateValues::IID, QXCallSinkValidateValue);
    if (DoCallEvents()) OnValidateFieldValues(*this);
}

// Record operations.

void TQXOdbcRecordsetBase::Edit() { DoStateChange(roEdit, nullptr, nullptr); }

void TQXOdbcRecordsetBase::Insert(IUnknown* parameter) { DoStateChange(roInsert, nullptr, parameter); }

void TQXOdbcRecordsetBase::CancelChanges() { DoStateChange(roCancelChanges, nullptr, nullptr); }

void TQXOdbcRecordsetBase::Applychanges() {
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    const TQXRecordsetState before = state_;
    NotifyValidateFieldValues();
    DoStateChange(
        roApplyChanges, [this] { InternalApplyChanges(); }, nullptr);
    if (before == rsInserting) {
        NotifyConnectedObjectsBeforePositionChange();
        NotifyConnectedObjectsAfterPositionChange();
    }
}

void TQXOdbcRecordsetBase::InternalApplyChanges() {
    const bool modified = std::ranges::any_of(fields_, [](TQXOdbcField* field) { return field->GetModified(); });
    if (state_ == rsInserting) {
        if (!modified) throw EQXException(RStrNoFieldValueSet, this, "InternalApplyChanges");
        ApplyChangesWithDataAtExec(1, SQL_ADD);
        if (IsForwardOnly()) return;
        if (record_count_ >= 0) ++record_count_;
        if (PositionalInsert()) {
            DoCursorFetch(SQL_FETCH_ABSOLUTE, position_, false, "InternalApplyChanges");
        } else {
            DoCursorFetch(SQL_FETCH_LAST, 0, false, "InternalApplyChanges");
        }
        NotifyFieldsBeforePositionChange();
        NotifyFieldsAfterPositionChange();
    } else if (state_ == rsEditing && modified) {
        ApplyChangesWithDataAtExec(1, SQL_UPDATE);
    }
}

void TQXOdbcRecordsetBase::CheckRowWritten(const std::string& methodName) {
    // A conflict reports success with information, and writes nothing.
    SQLCHAR state[6] = {};
    const bool conflict = SQL_SUCCEEDED(odbc::GetDiagField(SQL_HANDLE_STMT, OdbcHandleValue(), 1, SQL_DIAG_SQLSTATE,
                                                           state, sizeof state, nullptr)) &&
                          std::string_view(reinterpret_cast<const char*>(state)) == odbc::kConflictState;
    if (conflict || row_status_ == SQL_ROW_ERROR) throw EODBCError(SQL_ERROR, this, methodName);
}

void TQXOdbcRecordsetBase::ApplyChangesWithDataAtExec(SQLSETPOSIROW rowNumber, SQLUSMALLINT operation) {
    constexpr char kRoutine[] = "InternalApplyChanges";
    // Only the fields that were prepared get their lengths back.
    std::vector<TQXOdbcField*> prepared;
    const auto restore = [&] {
        for (TQXOdbcField* field : prepared) TryIgnore([&] { field->RestoreDataLength(); });
    };
    for (TQXOdbcField* field : fields_) {
        prepared.push_back(field);
        try {
            field->SetupDataLengthForUpdate();
        } catch (...) {
            if (!field->GetModified()) continue;
            // A value that cannot be prepared must not be left out of a write that reports success.
            restore();
            throw;
        }
    }
    TryFinally(
        [&] {
            SQLRETURN result = Cursor().SetPos(rowNumber, operation, SQL_LOCK_NO_CHANGE);
            if (result != SQL_NEED_DATA) {
                ODBCCheck(result, this, kRoutine);
                if (result == SQL_SUCCESS_WITH_INFO) CheckRowWritten(kRoutine);
                return;
            }
            try {
                for (;;) {
                    SQLPOINTER token = nullptr;
                    result = Cursor().ParamData(&token);
                    if (result != SQL_NEED_DATA) break;
                    const int position = token ? *static_cast<const SQLINTEGER*>(token) : -1;
                    TQXOdbcField* field = FieldAt(position);
                    if (!field)
                        throw EQXException(
                            Format("Unable to send BLOB data, no Field with ordinal position: %d", position), this,
                            kRoutine);
                    field->PutBlobData();
                }
            } catch (...) {
                if (result == SQL_NEED_DATA) Cursor().Cancel();
                throw;
            }
            ODBCCheck(result, this, kRoutine);
            if (result == SQL_SUCCESS_WITH_INFO) CheckRowWritten(kRoutine);
        },
        restore);
}

void TQXOdbcRecordsetBase::Delete() {
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    NotifyBeforeOperation(Ord(roDelete), nullptr);
    const SQLRETURN result = Cursor().SetPos(1, SQL_DELETE, SQL_LOCK_NO_CHANGE);
    ODBCCheck(result, this, "Delete");
    if (result == SQL_SUCCESS_WITH_INFO) CheckRowWritten("Delete");
    if (!IsForwardOnly() && record_count_ >= 0) record_count_ = std::max(record_count_ - 1, 0);
    NotifyAfterOperation(Ord(roDelete), nullptr);
    IsForwardOnly() ? DoCursorFetch(SQL_FETCH_NEXT, 0, true, "Delete")
                    : DoCursorFetch(SQL_FETCH_ABSOLUTE, position_, true, "Delete");
}

void TQXOdbcRecordsetBase::RefreshRecord() {
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    NotifyBeforeOperation(Ord(roRefreshCurrent), nullptr);
    // Only rows kept on the client are refreshed: a driver's own refresh may load another row.
    if (Cursor().IsKept()) ODBCCheck(Cursor().SetPos(1, SQL_REFRESH, SQL_LOCK_NO_CHANGE), this, "RefreshRecord");
    NotifyAfterOperation(Ord(roRefreshCurrent), nullptr);
}

void TQXOdbcRecordsetBase::LeaveModifyingState() {
    if (!IsUpdatableState(state_)) return;
    if (!attributes_.Contains(raAutoSaveChanges)) return CancelChanges();
    try {
        Applychanges();
    } catch (...) {
        if (IsUpdatableState(state_)) CancelChanges();
        throw;
    }
}

void TQXOdbcRecordsetBase::SetSimplestConfiguration() {
    SetCursorType(ctUnidirectional);
    SetUpdateStrategy(usReadOnly);
}

bool TQXOdbcRecordsetBase::PositionalInsert() {
    if (handle_ == 0) return false;
    SQLLEN value = 0;
    return SQL_SUCCEEDED(SQLGetStmtAttr(OdbcHandleValue(), 11000, &value, 0, nullptr)) && value == 1 &&
           !Cursor().IsKept();
}

bool TQXOdbcRecordsetBase::CanExecuteOperation(int operation, IUnknown* parameter) {
    switch (static_cast<TQXOperation>(operation)) {
        case roEdit:
        case roDelete: return CanModify() && state_ == rsBrowsing && !IsEmpty();
        case roInsert: return CanModify() && state_ == rsBrowsing;
        case roCancelChanges:
        case roApplyChanges:
        case roLeaveModifyingState: return GetActive() && IsUpdatableState(state_);
        case roRefreshCurrent: return state_ == rsBrowsing && !IsEmpty();
        case roReExecuteStatement:
        case roScheduleReExecution: return inherited::CanExecuteOperation(operation, parameter);
        case roSetSimplestConfiguration: return !GetActive();
        default: return false;
    }
}

bool TQXOdbcRecordsetBase::ExecuteOperation(int operation, IUnknown* parameter) {
    switch (static_cast<TQXOperation>(operation)) {
        case roEdit: Edit(); break;
        case roInsert: Insert(parameter); break;
        case roDelete: Delete(); break;
        case roCancelChanges: CancelChanges(); break;
        case roApplyChanges: Applychanges(); break;
        case roLeaveModifyingState: LeaveModifyingState(); break;
        case roRefreshCurrent: RefreshRecord(); break;
        case roReExecuteStatement:
        case roScheduleReExecution: return inherited::ExecuteOperation(operation, parameter);
        case roSetSimplestConfiguration: SetSimplestConfiguration(); break;
        default: return false;
    }
    return true;
}

Ref<IUnknown> TQXOdbcRecordsetBase::CaptureState() { return NewRef<TQXOdbcRecordsetState>(this); }

void TQXOdbcRecordsetBase::RestoreState(IUnknown* state) {
    if (const auto snapshot = Query<IQXAssignToIntf>(state)) snapshot->AssignToIntf(this);
}

// Locating.

void TQXOdbcRecordsetBase::CheckLocateValues(IUnknown* values) {
    constexpr char kRoutine[] = "CheckLoacteValues";
    const int count = CheckedQuery<IQXGetCount>(values, kRoutine)->GetCount();
    if (count == 0) throw EQXException(RStrNoLocateValues, this, kRoutine);
    const auto items = CheckedQuery<IQXGetIntfByPosition>(values, kRoutine);
    const std::string orderBy = GetSQL().IDEGetSQLOrderBy();
    int pos = 1;
    for (int index = 0; index < count; ++index) {
        Ref<IQXGetName> item;
        QXCheckGetIntfByPosition(items, index, item, RStrValue);
        const std::string name = item->GetName();
        const std::string term = QXExtractNextFieldName(pos, orderBy);
        int at = 1;
        if (!QXFindToken(term, name, at, kTokenSeparators, true, true))
            throw EQXException(Format(RStrNotSortedByField, name), this, kRoutine);
    }
}

TCompareResult TQXOdbcRecordsetBase::CompareRowAt(IUnknown* values, int position) {
    SetPosition(position);
    const auto items = CheckedQuery<IQXGetIntfByPosition>(values, "PositionOfNearestValues");
    const int count = CheckedQuery<IQXGetCount>(values, "PositionOfNearestValues")->GetCount();
    const std::string orderBy = GetSQL().IDEGetSQLOrderBy();
    int pos = 1;
    TCompareResult result = crALessThanB;
    for (int index = 0; index < count; ++index) {
        Ref<IQXGetValue> value;
        Ref<IQXGetName> name;
        QXCheckGetIntfByPosition(items, index, value, RStrValue);
        QXCheckGetIntfByPosition(items, index, name, RStrValue);
        const bool matchCase = QXCheckAskBoolean(value, bvMatchCase, "PositionOfNearestValues");
        result = QXCompareVariants(value->GetValue(), GetFieldValue(name->GetName()), matchCase);
        // A descending term sorts the other way round.
        if (QXHasToken(QXExtractNextFieldName(pos, orderBy), "DESC", kTokenSeparators, true, true))
            result = Reversed(result);
        if (result != crAEqualToB) break;
    }
    return result;
}

int TQXOdbcRecordsetBase::PositionOfNearestValues(IUnknown* values) {
    CheckedQuery<IQXGetCount>(values, "PositionOfNearestValues");
    const int count = GetCount();
    if (count <= 0) return 1;
    // The first row that is not before the values.
    int low = 1;
    int high = count + 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        switch (const TCompareResult result = CompareRowAt(values, middle)) {
            case crAGreaterThanB: low = middle + 1; break;
            case crALessThanB:
            case crAEqualToB: high = middle; break;
            default:
                throw EQXException(MsgUnknownValue("TCompareResult", Ord(result)), this, "PositionOfNearestValues");
        }
    }
    return std::min(low, count);
}

bool TQXOdbcRecordsetBase::LocateResult(IUnknown* values, int position) {
    if (IsEmpty()) return false;
    SetPosition(position);
    const auto items = CheckedQuery<IQXGetIntfByPosition>(values, "LocateResult");
    const int count = CheckedQuery<IQXGetCount>(values, "LocateResult")->GetCount();
    for (int index = 0; index < count; ++index) {
        Ref<IQXGetValue> value;
        Ref<IQXGetName> name;
        QXCheckGetIntfByPosition(items, index, value, RStrValue);
        QXCheckGetIntfByPosition(items, index, name, RStrValue);
        if (QXCheckAskInteger(value, ivMatchKind, "LocateResult") != Ord(mkExactMatch)) continue;
        const bool matchCase = QXCheckAskBoolean(value, bvMatchCase, "LocateResult");
        if (QXCompareVariants(value->GetValue(), GetFieldValue(name->GetName()), matchCase) != crAEqualToB)
            return false;
    }
    return true;
}

bool TQXOdbcRecordsetBase::PositionOfValues(IUnknown* values, int& position) {
    CheckedQuery<IQXGetIntfByPosition>(values, "PositionOfValues");
    CheckLocateValues(values);
    return Searching(CNotifyNothing, [&](auto& restore) {
        bool found = false;
        TryFinally(
            [&] {
                LeaveModifyingState();
                position = PositionOfNearestValues(values);
                found = LocateResult(values, position);
                if (!found) position = -1;
            },
            restore);
        return found;
    });
}

bool TQXOdbcRecordsetBase::LocateValues(IUnknown* values) {
    CheckedQuery<IQXGetIntfByPosition>(values, "LocateValues");
    CheckLocateValues(values);
    return Searching(CNotifyPositionChange, [&](auto& restore) {
        bool found = false;
        TryFinally(
            [&] {
                LeaveModifyingState();
                const int position = PositionOfNearestValues(values);
                found = LocateResult(values, position);
                if (found) SetPosition(position);
            },
            [&] {
                if (!found) restore();
            });
        return found;
    });
}

bool TQXOdbcRecordsetBase::LookupValues(const std::string& resultColumns, IUnknown* values) {
    return QXLookupValues(this, values, resultColumns, false);
}

void TQXOdbcRecordsetBase::EnumerateValues(int enumId, IUnknown* sink) {
    inherited::EnumerateValues(enumId, sink);
    const auto listener = Query<IQXTellEnumString>(sink);
    if (!listener) return;
    if (enumId == Ord(eidTableNames)) {
        TStringArray names;
        {
            const Owned<TQXOdbcRecordsetBase> tables = CreateSchemaTablesList(this);
            for (tables->Open(); tables->ODBCFetchSucess(); tables->MoveToNext())
                names.push_back(VarToStr(tables->GetFieldValue(CTableNameColumn)));
        }
        for (const std::string& name : names) listener->TellEnumString(this, enumId, name);
    } else if (enumId == Ord(eidFieldNames)) {
        const auto disabler = New<TQXNotificationDisabler>(this, CNotifyPositionChange, CNotifyPositionChange);
        const auto open = New<TQXActiveKeeper>(this, true);
        for (TQXOdbcField* field : std::vector(fields_)) {
            if (field->GetPosition() != 0 || attributes_.Contains(raExposeBookmarkColumn))
                TryIgnore([&] { listener->TellEnumString(this, enumId, field->GetName()); });
        }
    }
}

}  // namespace qx
