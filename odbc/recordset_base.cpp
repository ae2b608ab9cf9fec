#include "odbc/recordset_base.h"

#include <algorithm>

#include "foundation/collections/value_objects.h"
#include "foundation/conversions.h"
#include "foundation/errors/checks.h"
#include "foundation/errors/messages.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "foundation/system/system_objects.h"
#include "platform/odbc/statement_cursor.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"
#include "recordset/record_operations.h"
#include "recordset/recordset_publishing.h"

namespace qx {

namespace {

constexpr HRESULT kUnknownName = MakeHResult(0x80020006);
constexpr HRESULT kBadIndex = MakeHResult(0x8002000B);

SQLULEN CursorTypeValue(TQXCursorType type) {
    switch (type) {
        case ctUnidirectional: return SQL_CURSOR_FORWARD_ONLY;
        case ctStatic: return SQL_CURSOR_STATIC;
        case ctKeyset: return SQL_CURSOR_KEYSET_DRIVEN;
        case ctDynamic: return SQL_CURSOR_DYNAMIC;
    }
    throw EQXException(MsgUnknownValue("TQXCursorType", Ord(type)), nullptr, "SetODBCCursorType");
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
    const auto pointOf = [this](const TGUID& iid) {
        Ref<IConnectionPoint> point;
        FindConnectionPoint(iid, point);
        return Ref<TQXConnectionPointImpl>(&Cast<TQXConnectionPointImpl>(point.get()));
    };
    position_point_ = pointOf(IQXPositionChangeNotifications::IID);
    value_change_point_ = pointOf(IQXNamedValueChange::IID);
    operation_point_ = pointOf(IQXOperationNotifications::IID);
    validate_point_ = pointOf(IQXValidateValues::IID);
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
    shows_inserted_row_ = false;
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
        names_.push_back(field->GetName());
    }
}

void TQXOdbcRecordsetBase::ClearFieldLists() {
    fields_.clear();
    fields_at_.clear();
    names_.clear();
    fields_by_position_->Clear();
}

TQXOdbcField* TQXOdbcRecordsetBase::FieldAt(int position) const {
    return position >= 0 && position < std::ssize(fields_at_) ? fields_at_[position] : nullptr;
}

TQXOdbcField* TQXOdbcRecordsetBase::FieldNamed(std::string_view name) const {
    for (std::size_t index = 0; index < names_.size(); ++index) {
        if (SameText(names_[index], name) && fields_[index]->GetPosition() != 0) return fields_[index];
    }
    return nullptr;
}

HRESULT TQXOdbcRecordsetBase::GetIntfByName(const std::string& name, const IntfOut& intf) {
    TQXOdbcField* field = FieldNamed(name);
    return field ? field->QueryInterface(intf) : kUnknownName;
}

HRESULT TQXOdbcRecordsetBase::GetIntfByPosition(int position, const IntfOut& intf) {
    TQXOdbcField* field = FieldAt(position);
    return field ? field->QueryInterface(intf) : kBadIndex;
}

TQXOdbcField* TQXOdbcRecordsetBase::FieldOf(const OleVariant& index) const {
    // A position, as most callers give it, in one step.
    if (index.Type() == varInteger) return FieldAt(static_cast<int>(index.AsInt64()));
    if (index.IsNumber()) return FieldAt(index.AsInteger());
    return index.IsText() ? FieldNamed(index.Text()) : nullptr;
}

OleVariant TQXOdbcRecordsetBase::GetFieldValue(const OleVariant& index) {
    // The same as through the interfaces, without their detour for each value.
    TQXOdbcField* field = index.Type() == varInteger ? FieldAt(index.AsInteger()) : FieldOf(index);
    if (!field) return QXGetFieldValueImpl(this, index);
    TODBCFieldValueBuffer* direct = field->DirectBuffer();
    return direct ? direct->DirectValue() : field->GetValue();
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
    if (value_change_point_->HasConnections())
        NotifySinks(IQXNamedValueChange::IID, QXCallSinkAfterFieldValueChange, {fieldName});
    if (DoCallEvents()) OnAfterFieldValueChange(*this, fieldName);
}

// The cursor.

int TQXOdbcRecordsetBase::GetODBCRowNumber() {
    if (!GetActive()) return -1;
    SQLULEN number = 0;
    if (!SQL_SUCCEEDED(Cursor().RowNumber(&number))) return -1;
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

void TQXOdbcRecordsetBase::DoCursorMove(SQLSMALLINT orientation, int offset, std::string_view methodName) {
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
                                         std::string_view /*methodName*/) {
    if (IsForwardOnly() && orientation != SQL_FETCH_NEXT) return;
    if (notify) NotifyBeforePositionChange();
    if (orientation == SQL_FETCH_ABSOLUTE) {
        const int count = GetCount();
        offset = count < 0 ? std::max(offset, 1) : QXBoundedInt(offset, 1, count);
    }
    fetch_result_.ReturnCode = IsForwardOnly() ? Cursor().Fetch() : Cursor().FetchScroll(orientation, offset);
    shows_inserted_row_ = false;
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

// Notifications.

void TQXOdbcRecordsetBase::NotifyFieldsBeforePositionChange() {
    for (TQXOdbcField* field : fields_) field->BeforePositionChange();
}

void TQXOdbcRecordsetBase::NotifyFieldsAfterPositionChange() {
    for (TQXOdbcField* field : fields_) {
        TryIgnore([field] {
            // A short value that is read straight from the bound memory only forgets the row it had.
            TODBCFieldValueBuffer* direct = field->DirectBuffer();
            direct ? direct->ResetAfterFetch() : field->AfterPositionChange();
        });
    }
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
    if (operation_point_->HasConnections())
        NotifySinks(IQXOperationNotifications::IID, QXCallSinkBeforeOperation, {operation, Variant(parameter)});
    // The fields of the position list, told as the framework tells a list: a failure ends a "before".
    for (TQXOdbcField* field : fields_) field->BeforeOperation(operation, parameter);
}

void TQXOdbcRecordsetBase::NotifyAfterOperation(int operation, IUnknown* parameter) {
    inherited::NotifyAfterOperation(operation, parameter);
    for (TQXOdbcField* field : fields_) TryIgnore([&] { field->AfterOperation(operation, parameter); });
    if (operation_point_->HasConnections())
        NotifySinks(IQXOperationNotifications::IID, QXCallSinkAfterOperation, {operation, Variant(parameter)});
    if (DoCallEvents()) OnAfterOperation(*this, static_cast<TQXOperation>(operation));
}

void TQXOdbcRecordsetBase::NotifyValidateFieldValues() {
    if (validate_point_->HasConnections()) NotifySinks(IQXValidateValues::IID, QXCallSinkValidateValue);
    if (DoCallEvents()) OnValidateFieldValues(*this);
}

}  // namespace qx
