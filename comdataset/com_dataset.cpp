// Life, settings, opening and closing, and the indexes.

#include "comdataset/com_dataset.h"

#include <algorithm>

#include "comdataset/db_texts.h"
#include "comdataset/sorting.h"
#include "foundation/operations.h"
#include "foundation/system/timer.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/prop_info.h"
#include "platform/rtl/text/format.h"
#include "recordset/sql/partitioner.h"

namespace qx {
namespace {

constexpr ResourceString kNotActive = "The Operation is only possible on an active Object";
constexpr ResourceString kNotInactive = "The Operation is not possible while the Object is Active";
constexpr ResourceString kNoTableName = "The TableName property cannot be used for this Type of Recordset.";

/// Stands between the table, the stored procedure and the view in a form file's `TableName`.
constexpr char kNameSeparator = '\r';

// Turns a search without a hit into an empty name, which is how the index lookups below say that
// there is none.
std::string NameOf(const TIndexDef* index) { return index ? index->Name : ""; }

/// The dataset that a new dataset with this owner takes its settings from.
TPersistent* ModelFor(TComponent* owner) {
    // Looks from the nearest to the farthest: the owner as a dataset, as a data source, then its
    // Dataset property, and at last the dataset behind its DataSource property.
    if (As<TDataSet>(owner)) return owner;
    if (const auto* source = As<TDataSource>(owner)) return source->GetDataSet();
    if (GetPropInfo(owner, "Dataset")) return As<TPersistent>(GetObjectProp(owner, "Dataset"));
    const auto* source = As<TDataSource>(GetObjectProp(owner, "DataSource"));
    return source ? source->GetDataSet() : nullptr;
}

}  // namespace

void TQXComDataset::Create(TComponent* owner) {
    inherited::Create(owner);
    sql_ = New<TStringList>();
    second_sql_ = New<TStringList>();
    // Holds a plain pointer to sql_, so the list has to exist first.
    partitioner_ = NewRef<TQXSQLStatmentPartitioner>(
        this, sql_.get(), Event<bool()>{this, &TQXComDataset::ParseForSQLXxxxProperties}, true);
    detail_timer_ =
        New<TQXTimer>(TNotifyEvent{this, &TQXComDataset::OnDetailUpdateTimer}, kDefaultDetailUpdateDelay, false, false);
    params_ = New<TParams>(this);
    master_link_ = New<TQXRecordsetDataLink>(*this);
    // Hooked up once the parts above exist, yet before AssignFromOwner, so that a text copied from
    // the owner already reaches SQLChanged.
    sql_->OnChange = {this, &TQXComDataset::SQLChanged};
    // Taking over settings is a convenience: if it fails, the dataset is still created, with what
    // it has got so far.
    TryIgnore([&] { AssignFromOwner(owner); });
}

// The second part runs even when Close throws, so the timer, the link and the COM object are
// released in either case.
void TQXComDataset::Destroy() {
    TryFinally([this] { Close(); },
               [this] {
                   // Cuts the way back into this object before its parts are taken down.
                   if (sql_) sql_->OnChange = nullptr;
                   detail_timer_.reset();
                   master_link_.reset();
                   if (key_buffer_) FreeRecordBuffer(key_buffer_);
                   ReleaseCOMObject();
                   inherited::Destroy();
               });
}

// Lets callers ask the dataset itself for three interfaces that the partitioner implements. Any
// other interface, or a call while there is no partitioner, answers false.
bool TQXComDataset::FindDelegatedInterface(const IntfOut& intf) {
    // Not its QueryInterface, which hands what it lacks back to this dataset.
    return (intf.Wants<IQXSqlStatementParts>() || intf.Wants<IQXGetTableName>() || intf.Wants<IQXGetSetTableName>()) &&
           partitioner_ && partitioner_->GetInterface(intf);
}

// Valid only after Create has made the partitioner, as there is no test for null.
IQXSqlStatementParts& TQXComDataset::Clauses() const { return *partitioner_; }

void TQXComDataset::AssignFromOwner(TComponent* owner) {
    if (TPersistent* model = ModelFor(owner)) Assign(model);
}

// Takes the tag from any component, but the rest only from another dataset of this kind. Assigning
// a dataset to itself ends before Close and so leaves it open.
void TQXComDataset::Assign(TPersistent* source) {
    if (const auto* component = As<TComponent>(source)) SetTag(component->GetTag());
    auto* other = As<TQXComDataset>(source);
    if (!other || other == this) return;
    // The setters that follow go through CheckPropertyCanChange, which objects to an active
    // dataset.
    Close();
    // Comes before the parameters are copied, because a change of the type clears them.
    SetRecordSetType(other->GetRecordSetType());
    SetMasterSource(other->GetMasterSource());
    // The text as it stands, into this dataset's own list: a descendant's setter may write it elsewhere, such as
    // into a query stored in the database.
    TQXComDataset::SetSQLText(other->GetSQLText());
    SetTableName(other->GetTableName());
    params_->Assign(other->params_);
    SetDetailUpdateDelay(other->GetDetailUpdateDelay());
    SetLockStrategy(other->GetLockStrategy());
    SetAttributes(other->GetAttributes());
    SetAutoCalcFields(other->GetAutoCalcFields());
    SetIndex(other->GetIndex());
    params_->Assign(other->params_);  // A descendant's setters may have rebuilt them.
}

void TQXComDataset::CheckActive() {
    if (!GetActive()) throw EQXDBError(kNotActive, this, "CheckActive");
}

void TQXComDataset::CheckInactive() {
    if (GetActive()) throw EQXDBError(kNotInactive, this, "CheckInActive");
}

void TQXComDataset::CheckIsActive(const std::string& name) { QXCheckObjIsActive(this, name); }

// An open dataset is closed without complaint while its properties are being read from a form
// file. At any other time it is left to QXCheckObjIsInActive to object.
void TQXComDataset::CheckIsInactive(const std::string& name) {
    if (!GetActive()) return;
    GetComponentState().Contains(csReading) ? Close() : QXCheckObjIsInActive(this, name);
}

// The setters call this after comparing the old value with the new, so setting the same value
// again is fine on an open dataset.
void TQXComDataset::CheckPropertyCanChange(const std::string& name) {
    CheckIsInactive(name + ' ' + RStrProperty.str());
}

void TQXComDataset::CheckFixups(const std::string& routineName) {
    if (GetComponentState().Contains(csFixups))
        throw EQXDBError(Format(RStrUnresolvedLinks, GetName()), this, routineName);
}

// The old parameters belong to the old kind of source and are dropped. The new type is stored
// before the rebuild, which runs for queries and stored procedures; other types end up with no
// parameters.
void TQXComDataset::SetRecordSetType(TRecordSetType value) {
    if (value == record_set_type_) return;
    CheckPropertyCanChange("RecordSetType");
    params_->Clear();
    record_set_type_ = value;
    if (IsQueryType(value)) RebuildSQLParameters();
    if (value == rtStoredProcedure) RebuildProcParameters();
}

void TQXComDataset::SetLockStrategy(TLockStrategy value) {
    if (value == lock_strategy_) return;
    CheckPropertyCanChange("LockStrategy");
    lock_strategy_ = value;
}

void TQXComDataset::SetAttributes(TQXDatasetAttributes value) {
    // std::exchange stores the new set and hands back the old one, so added holds just the flags
    // that were off before. Setting daOnlySortFieldsVisible a second time therefore does not touch
    // the fields again.
    const TQXDatasetAttributes added = value - std::exchange(attributes_, value);
    if (added.Contains(daOnlySortFieldsVisible)) SetupVisibleFields();
}

std::string TQXComDataset::IDEGetTableName() {
    // A form file gets all three names, whatever the current type, so none is lost on saving. A
    // dataset with just the table name Orders writes Orders followed by two separators.
    if (GetComponentState().Contains(csWriting)) {
        return table_name_ + kNameSeparator + stored_procedure_name_ + kNameSeparator + view_name_;
    }
    if (IsTableType(record_set_type_)) return table_name_;
    if (IsQueryType(record_set_type_)) return partitioner_->GetTableName();
    if (record_set_type_ == rtStoredProcedure) return stored_procedure_name_;
    // Commands and schemas have no name of this sort and answer an empty one.
    return record_set_type_ == rtView ? view_name_ : "";
}

void TQXComDataset::IDESetTableName(const std::string& value) {
    // While a form file is read, the names go straight into their fields, with no check against
    // the type and no rebuilding of parameters.
    if (GetComponentState().Contains(csReading)) {
        std::vector<std::string> names = Split(value, kNameSeparator);
        // Pads what is missing: a value of Orders without separators leaves the procedure and the
        // view empty.
        names.resize(3);
        table_name_ = names[0];
        stored_procedure_name_ = names[1];
        view_name_ = names[2];
        return;
    }
    if (value == IDEGetTableName()) return;
    // The name of a query's table is part of its SQL text, so the partitioner handles it and
    // table_name_ keeps its value.
    if (IsQueryType(record_set_type_)) return partitioner_->SetTableName(value);
    if (record_set_type_ == rtCommand || record_set_type_ == rtSchema)
        throw EQXDBError(kNoTableName, this, "SetTableName");
    CheckPropertyCanChange("TableName");
    if (IsTableType(record_set_type_)) {
        table_name_ = value;
        return;
    }
    (record_set_type_ == rtView ? view_name_ : stored_procedure_name_) = value;
    // Reached for procedures and views only, since a table has returned above. The parameters
    // described the previous object.
    params_->Clear();
    if (record_set_type_ == rtStoredProcedure) RebuildProcParameters();
}

// Brings the dataset from a COM object to bound fields and a record buffer. The order matters:
// field definitions yield the default fields, and the fields have to be bound before offsets and
// the buffer size are worked out from them.
void TQXComDataset::InternalOpen() {
    CheckFixups("InternalOpen");
    if (!COMObjDefined()) CreateCOMObject();
    // CreateCOMObject may leave no object without throwing; then there is nothing to bind, and the
    // method ends quietly.
    if (!COMObjDefined()) return;
    SetBookmarkSize(CalculateBookmarkSize());
    InternalInitFieldDefs();
    if (GetDefaultFields()) CreateFields();
    BindFields(true);
    InitFieldOffsets();
    CalculateRecordBufferSize();
    // Steps from the first record to the place before it, so that the dataset's first move forward
    // lands on that record. An empty recordset has nothing to step back from.
    if (!ComRecordsetEmpty()) MovePrevious();
    if (attributes_.Contains(daUpdateIndexDefsOnOpen)) UpdateIndexDefs();
    // After the index definitions, because for a table the visible fields are looked up in them.
    if (attributes_.Contains(daOnlySortFieldsVisible)) SetupVisibleFields();
}

// Undoes InternalOpen in reverse. The second part runs even if ComClose throws, so no column or
// COM object is kept from a failed close.
void TQXComDataset::InternalClose() {
    TryFinally(
        [this] {
            // Stopped first, so that no delayed detail update arrives while the fields are being
            // taken apart.
            detail_timer_->Stop();
            if (key_buffer_) FreeRecordBuffer(key_buffer_);  // While the fields still tell where its texts are.
            BindFields(false);
            // Only fields that InternalOpen created itself are destroyed; those defined beforehand
            // stay for the next opening.
            if (GetDefaultFields()) DestroyFields();
            ComClose();
        },
        [this] {
            columns_.Clear();
            ReleaseCOMObject();
        });
}

// Made on first use, so a dataset that never asks for its indexes has no list.
TIndexDefs& TQXComDataset::GetIndexDefs() {
    if (!index_defs_) index_defs_ = New<TIndexDefs>(*this);
    return *index_defs_;
}

std::string TQXComDataset::FieldsOfIndex(const std::string& indexName) {
    const TIndexDef* index = GetIndexDefs().Find(indexName);
    return index ? QXIndexFieldList(index->Fields) : "";
}

// Ignores case and square brackets, so [City] is looked up as CITY. An index on exactly these
// fields wins over one that merely begins with them.
std::string TQXComDataset::IndexForFields(const std::string& fields) {
    const std::string wanted = AnsiUpperCase(QXDeleteChars(QXStrip(fields, " ;"), "[]"));
    const auto listOf = [](const TIndexDef& index) { return AnsiUpperCase(QXIndexFieldList(index.Fields)); };
    const TIndexDef* found = GetIndexDefs().FindIf([&](const TIndexDef& index) { return listOf(index) == wanted; });
    if (found) return found->Name;
    // The added semicolon makes the match end at a whole field name: CITY finds an index on
    // CITY;NAME but not one on CITYCODE;NAME.
    return NameOf(
        GetIndexDefs().FindIf([&](const TIndexDef& index) { return listOf(index).starts_with(wanted + ';'); }));
}

std::string TQXComDataset::PrimaryIndex() { return NameOf(QXPrimaryIndexDef(GetIndexDefs())); }

bool TQXComDataset::IsIndexedField(const std::string& fieldName) {
    return GetIndexDefs().FindIf([&](const TIndexDef& index) { return QXIndexHasField(index, fieldName); }) != nullptr;
}

bool TQXComDataset::GetIsIndexField(const TField* field) {
    if (!field) return false;
    // While a key is being entered, every field counts as indexed unless
    // daRestrictFilterToIndexedFields is set.
    if (GetState() == dsSetKey && !attributes_.Contains(daRestrictFilterToIndexedFields)) return true;
    return IsIndexedField(field->GetFieldName());
}

// Shows the fields that the records are sorted by and hides all others. A table takes them from
// its current index, other types from the ORDER BY clause.
void TQXComDataset::SetupVisibleFields() {
    const std::vector<std::string> names =
        IsTableType(record_set_type_) ? Split(FieldsOfIndex(index_), ';') : QXOrderByFieldNames(IDEGetSQLOrderBy());
    // Without a sort order the fields keep their visibility; going on would hide every one of
    // them.
    if (names.empty()) return;
    for (TField* field : GetFields()) {
        const auto isField = [field](const std::string& name) { return AnsiSameText(name, field->GetFieldName()); };
        field->SetVisible(std::any_of(names.begin(), names.end(), isField));
    }
}

}  // namespace qx
