#include "msi/msi_recordset.h"

#include <algorithm>

#include "foundation/collections/value_objects.h"
#include "foundation/conversions.h"
#include "foundation/keepers.h"
#include "foundation/operations.h"
#include "platform/com/com_runtime.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "recordset/recordset_publishing.h"
#include "recordset/sql/sql_text.h"

namespace qx {

namespace {

constexpr HRESULT kUnknownName = MakeHResult(0x80020006);

}  // namespace

void TQXMsiRecordset::Publish(Publisher<TQXMsiRecordset> published) {
    published.Property("Attributes", &ThisClass::attributes_)
        .Default(kDefaultAttributes)
        .Range(raAutoSaveChanges, raExposeBookmarkColumn);
    PublishRecordsetEvents(published);
}

void TQXMsiRecordset::Create(TComponent* owner) {
    inherited::Create(owner);
    fields_by_position_ = New<TQXObjectList>(true, false, true, QXCompareByPosition);
    modifier_ = New<TQXModifyViaSql>(this, false);
    for (const TGUID& iid : kRecordsetSinkIIDs) CreateConnectionPoint(iid);
    Ref<IConnectionPoint> point;
    FindConnectionPoint(IQXPositionChangeNotifications::IID, point);
    position_point_ = &Cast<TQXConnectionPointImpl>(point.get());
}

void TQXMsiRecordset::Assign(TPersistent* source) {
    inherited::Assign(source);
    if (const auto* other = As<TQXMsiRecordset>(source)) attributes_ = other->attributes_;
}

void TQXMsiRecordset::SetAttributes(LongWord value) { attributes_ = RSAttributesFromLongWord(value); }

int TQXMsiRecordset::AskBoolean(int valueId) {
    switch (static_cast<TQXAskBoolValueId>(valueId)) {
        case bvCanModify: return Ord(QXBoolAskResult(CanModify()));
        case bvPositionalInsert:
        case bvConfirmDeletions: return Ord(barTrue);
        case bvCanSetPosition: return Ord(QXBoolAskResult(GetActive()));
        default: return Ord(barUnknown);
    }
}

int TQXMsiRecordset::AskInteger(int valueId) {
    return valueId == Ord(ivFieldCount) ? static_cast<int>(fields_.size()) : CUnknownInteger;
}

// Opening and closing.

void TQXMsiRecordset::CheckPreparedSQLStatement(const std::string& sql) {
    QXCheckSQLNotEmpty(sql, this, "CheckPreparedSQLStatement");
    if (!IsSelectSQL(sql)) throw EQXException(RStrNoModfifiyngSQL, this, "CheckPreparedSQLStatement");
}

void TQXMsiRecordset::AllocHandle() {
    inherited::AllocHandle();
    CreateFields();
    FetchRecords();
    state_ = rsBrowsing;
}

void TQXMsiRecordset::ReleaseHandle() {
    ClearFields();
    records_ = {};
    inherited::ReleaseHandle();
}

void TQXMsiRecordset::ResetMembers() {
    inherited::ResetMembers();
    position_ = 0;
}

void TQXMsiRecordset::CreateFields() {
    ClearFields();
    const auto names = New<TQXMsiRecord>(this, MSICOLINFO_NAMES, false);
    const auto types = New<TQXMsiRecord>(this, MSICOLINFO_TYPES, false);
    column_count_ = names->GetCount();
    for (int position = attributes_.Contains(raExposeBookmarkColumn) ? 0 : 1; position <= column_count_; ++position) {
        const std::string name = names->GetString(position, "CreateFields");
        const std::string type = types->GetString(position, "CreateFields");
        TQXFieldCreateData column{.Name = name,
                                  .Position = position,
                                  .DataType = QXMsiColumnFieldType(type, fdtString),
                                  .NullValuesAllowed = QXMsiColumnNullability(type),
                                  .Updatable = true,
                                  .IsSigned = true,
                                  .SizeInBytes = QXMsiColumnSize(type)};
        OnCreateField(name, column);
        if (TObject* field = fields_by_position_->Add(New<TQXMsiDBField>(this, column).release()))
            fields_.push_back(&Cast<TQXMsiDBField>(field));
    }
}

void TQXMsiRecordset::ClearFields() {
    fields_.clear();
    fields_by_position_->Clear();
    modifier_->Reset();
}

// The rows are moved out of the installer whole, and their values are changed in place only where a field wants another
// kind than its column holds.
void TQXMsiRecordset::FetchRecords() {
    records_.clear();
    MsiCheck(MsiViewTakeRows(handle_, records_), this, "MsiViewFetch");
    for (TQXMsiRecordBuffer& row : records_) {
        row.resize(column_count_ + 1, Null);
        for (const TQXMsiDBField* field : fields_) {
            const int position = field->GetPosition();
            if (QXIsInRange(position, 0, column_count_)) FitToField(row[position], field->GetDataType());
        }
    }
}

/// An integer field holds a number or Null, any other a text, which is never Null.
void TQXMsiRecordset::FitToField(TFieldDataBuffer& value, TQXFieldDataType type) {
    if (!IsIntegerFieldDataType(type)) {
        if (!value.IsText()) value = VarToStr(value);
    } else if (value.IsText()) {
        const std::optional<int> number = TryStrToInt(value.Text());
        value = number && *number != MSI_NULL_INTEGER ? Variant(*number) : Variant(Null);
    }
}

// Rows and fields.

TQXMsiRecordBuffer& TQXMsiRecordset::CurrentRecordBuffer() {
    CheckListIndex(position_ - 1, records_.size());
    return records_[position_ - 1];
}

TFieldDataBuffer* TQXMsiRecordset::CurrentCell(int fieldPosition) {
    return !GetIsEmpty() && QXIsInRange(fieldPosition, 0, column_count_) ? &CurrentRecordBuffer()[fieldPosition]
                                                                         : nullptr;
}

void TQXMsiRecordset::MoveToLast() {
    const bool savesInsert = state_ == rsInserting && attributes_.Contains(raAutoSaveChanges);
    MoveTo(std::numeric_limits<int>::max(), GetCount() + savesInsert);
}

void TQXMsiRecordset::MoveTo(int position, int expectedCount) {
    if (!GetActive() || QXBoundedInt(position, 1, expectedCount) == position_) return;
    NotifyBeforePositionChange();
    position_ = QXBoundedInt(position, 1, std::min(expectedCount, GetCount()));
    NotifyAfterPositionChange();
}

// Reading a row is the common case, so a field found at once is asked directly; the rest fails as everywhere.
OleVariant TQXMsiRecordset::GetFieldValue(const OleVariant& index) {
    TQXMsiDBField* field = !GetActive()       ? nullptr
                           : index.IsText()   ? FieldNamed(index.Text())
                           : index.IsNumber() ? FieldAt(index.AsInteger())
                                              : nullptr;
    if (field) return field->GetValue();
    return QXGetFieldValueImpl(this, index);
}

void TQXMsiRecordset::SetFieldValue(const OleVariant& index, const OleVariant& value) {
    QXSetFieldValueImpl(this, index, value);
}

TQXMsiDBField* TQXMsiRecordset::FieldNamed(std::string_view name) const {
    const auto found =
        std::ranges::find_if(fields_, [&](const TQXDBField* field) { return SameText(field->GetName(), name); });
    return found == fields_.end() ? nullptr : *found;
}

TQXMsiDBField* TQXMsiRecordset::FieldAt(int position) const {
    const auto found = std::ranges::find(fields_, position, &TQXDBField::GetPosition);
    return found == fields_.end() ? nullptr : *found;
}

HRESULT TQXMsiRecordset::GetIntfByName(const std::string& name, const IntfOut& intf) {
    TQXMsiDBField* field = FieldNamed(name);
    return field ? field->QueryInterface(intf) : kUnknownName;
}

HRESULT TQXMsiRecordset::GetIntfByPosition(int position, const IntfOut& intf) {
    TQXMsiDBField* field = FieldAt(position);
    return field ? field->QueryInterface(intf) : DISP_E_BADINDEX;
}

void TQXMsiRecordset::EnumerateValues(int enumId, IUnknown* sink) {
    const auto listener = Query<IQXTellEnumString>(sink);
    if (!listener) return;
    const auto tell = [&](const TStringArray& names) {
        for (const std::string& name : names) TryIgnore([&] { listener->TellEnumString(this, enumId, name); });
    };
    if (enumId == Ord(eidTableNames)) tell(TableNames());
    if (enumId == Ord(eidKeyFieldNames)) tell(KeyFieldNames());
    if (enumId != Ord(eidFieldNames)) return;

    const auto open = New<TQXActiveKeeper>(this, true);
    TStringArray names;
    for (const TQXDBField* field : fields_) {
        if (field->GetPosition() != 0 || attributes_.Contains(raExposeBookmarkColumn))
            names.push_back(field->GetName());
    }
    tell(names);
}

TStringArray TQXMsiRecordset::TableNames() const {
    const auto tables = New<TQXMsiRecordset>(nullptr);
    tables->SetMsiDatabase(GetMsiDatabase());
    tables->GetSQL().GetSQLText().SetText("SELECT * FROM _Tables");
    tables->Open();
    TStringArray names;
    for (int position = 1; position <= tables->GetCount(); ++position) {
        tables->SetPosition(position);
        names.push_back(tables->GetFieldValue("Name").AsString());
    }
    return names;
}

TStringArray TQXMsiRecordset::KeyFieldNames() const {
    constexpr char kRoutine[] = "TQXMsiRecordset.EnumerateValues";
    TQXMsiDatabase* database = GetMsiDatabase();
    Assert(database != nullptr);
    const auto open = New<TQXActiveKeeper>(database, true);
    MSIHANDLE record = 0;
    MsiCheck(MsiDatabaseGetPrimaryKeysA(database->GetHandle(), GetTableName(), record), this, kRoutine);
    const auto keys = New<TQXMsiRecord>(record, this, false);
    TStringArray names;
    for (int field = 1; field <= keys->GetCount(); ++field) names.push_back(keys->GetString(field, kRoutine));
    return names;
}

}  // namespace qx
