// The DAO dataset's settings, opening, refreshing and requerying.

#include "dao/dao_dataset.h"

#include "comdataset/db_texts.h"
#include "foundation/system/environment.h"
#include "foundation/system/system_objects.h"
#include "foundation/vocabulary.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "recordset/recordset_types.h"

namespace qx {
namespace {

// CheckWorkspaceType fills the first placeholder with the setting it was asked about and the
// second with the name of the workspace type that setting needs.
constexpr ResourceString kWrongType = "The %s can only be used for Recordsets in a Workspaces of Type: %s";
constexpr ResourceString kUnknownLocking = "Unknown Locking Strategy.";
constexpr ResourceString kUpdateOptionsCursor =
    "The ODBCUpdateOptions Property can only be used with Recordsets in a Workspace of Type 'wtUseODBC' with "
    "CursorType 'ctUseClientBatchCursor'.";
constexpr ResourceString kUpdateOptionsWrite =
    "Exact One of the Options ouCriteriaDeleteInsert or ouCriteriaUpdate must be set in the ODBCUpdateOptions "
    "Property.";
constexpr ResourceString kUpdateOptionsFind =
    "Exact One of the Options ouCriteriaKey or ouCriteriaModValues or ouCriteriaAllCols or ouCriteriaTimestamp must "
    "be set in the ODBCUpdateOptions Property.";
constexpr ResourceString kNoDatabase = "The DAODatabase Property must be defined before opening the Record Set.";
constexpr ResourceString kDatabaseClosed = "Unable to open Database '%s'. So the Recordset could not be opened either.";
constexpr ResourceString kNoTableName = "The Tablename property cannot be empty if the Recordset Type is 'rtTable'.";
constexpr ResourceString kNoProcedureName =
    "The StoredProcedureName Property cannot be empty if the Recordset Type is 'rtStoredProcedure'";
constexpr ResourceString kNoSQL = "The SQL Statement cannot be empty if the Recordset Type is not 'rtTable'.";

/// The engine's value of each option, and whether it is given for a workspace and recordset type.
struct OptionRule {
    // Added into the options sum that goes to the engine; 0 marks an option for which the engine
    // is given nothing.
    int value;
    // A plain function pointer, so the rules below must be lambdas without captures; `jet` is true
    // for a Jet workspace and false for an ODBC one.
    bool (*applies)(bool jet, TRecordSetType type);
};

// Looked up by the ordinal of TRecordSetOption, so the rows must stay in the order of that enum; a
// row out of place would pass another option's value without any error. A new option needs a row
// here, and the array's bound moves if it is added after roDontShowSystemFields.
constexpr EnumArray<roDontShowSystemFields, OptionRule> kOptionRules{{
    {dao::dbDenyWrite, [](bool jet, TRecordSetType) { return jet; }},
    {dao::dbDenyRead, [](bool jet, TRecordSetType type) { return jet && type == rtTable; }},
    {dao::dbReadOnly, [](bool jet, TRecordSetType) { return jet; }},
    {dao::dbAppendOnly, [](bool jet, TRecordSetType type) { return jet && type == rtQuery; }},
    {dao::dbInconsistent, [](bool jet, TRecordSetType type) { return jet && (type == rtQuery || type == rtSnapshot); }},
    {dao::dbConsistent, [](bool jet, TRecordSetType type) { return jet && (type == rtQuery || type == rtSnapshot); }},
    {dao::dbSQLPassThrough, [](bool jet, TRecordSetType type) { return jet && type == rtSnapshot; }},
    {dao::dbFailOnError, [](bool, TRecordSetType) { return true; }},
    {dao::dbForwardOnly, [](bool jet, TRecordSetType type) { return jet && type == rtSnapshot; }},
    {dao::dbSeeChanges, [](bool jet, TRecordSetType type) { return jet && type == rtQuery; }},
    {dao::dbRunAsync, [](bool jet, TRecordSetType) { return !jet; }},
    {dao::dbExecDirect, [](bool jet, TRecordSetType) { return !jet; }},
    {0, [](bool, TRecordSetType) { return false; }},
}};

// Indexed by TODBCUpdateOption and therefore in its order. The first four choose how a row is
// found again in a batch update, the last two how it is written; SetODBCUpdateOptions wants
// exactly one from either group.
constexpr EnumArray<ouCriteriaUpdate, int> kUpdateCriteria{{dao::dbCriteriaKey, dao::dbCriteriaModValues,
                                                            dao::dbCriteriaAllCols, dao::dbCriteriaTimestamp,
                                                            dao::dbCriteriaDeleteInsert, dao::dbCriteriaUpdate}};

// Adds 1 for a member that is in the set and 0 for one that is not. The default {ouCriteriaKey,
// ouCriteriaUpdate} counts 1 in the write group and 1 in the find group, so it passes both checks
// of SetODBCUpdateOptions.
int CountOf(TODBCUpdateOptions options, std::initializer_list<TODBCUpdateOption> members) {
    int count = 0;
    for (TODBCUpdateOption member : members) count += options.Contains(member);
    return count;
}

}  // namespace

std::string TQXDaoDataset::GetAbout() const { return QXAboutModuleCaption(ThisModule()); }

// The defaults declared for LockEditedPages and AutoFillUpRecordSet repeat the initial values of
// their fields in the base class. Change both places together, or a value left out as default
// would come back as something else.
void TQXDaoDataset::Publish(Publisher<TQXDaoDataset> published) {
    published.Property("Active", &ThisClass::GetActive, &ThisClass::SetActive).Default(false);
    published.Property("AutoCalcFields", &ThisClass::GetAutoCalcFields, &ThisClass::SetAutoCalcFields).Default(true);
    // The setter drops what it is given, so the property can be assigned without effect and always
    // shows the module's caption.
    published.Property("About", &ThisClass::GetAbout, [](ThisClass&, const std::string&) {}).Stored(false);
    published.Property("Attributes", &ThisClass::GetAttributes, &ThisClass::SetAttributes).NoDefault();
    published.Property("MasterSource", &ThisClass::GetMasterSource, &ThisClass::SetMasterSource);
    published.Property("DAODatabase", &ThisClass::GetDAODatabase, &ThisClass::SetDAODatabase);
    published.Property("TableName", &ThisClass::GetTableName, &ThisClass::SetTableName);
    published.Property("SQL", &ThisClass::GetSQL, &ThisClass::SetSQL);
    published.Property("RecordSetType", &ThisClass::GetRecordSetType, &ThisClass::SetRecordSetType).NoDefault();
    published.Property("Options", &ThisClass::GetOptions, &ThisClass::SetOptions).NoDefault();
    published.Property("LockStrategy", &ThisClass::GetLockStrategy, &ThisClass::SetLockStrategy).NoDefault();
    published.Property("Index", &ThisClass::GetIndex, &ThisClass::SetIndex);
    published.Property("LockEditedPages", &ThisClass::GetLockEditedPages, &ThisClass::SetLockEditedPages).Default(true);
    published
        .Property("BatchInstructionCount", &ThisClass::GetBatchInstructionCount, &ThisClass::SetBatchInstructionCount)
        .NoDefault();
    published.Property("ODBCUpdateOptions", &ThisClass::GetODBCUpdateOptions, &ThisClass::SetODBCUpdateOptions)
        .NoDefault();
    // The clause properties, from this one to SQLHaving, are published but not stored, while SQL
    // itself is.
    published.Property("SQLOrderBy", &ThisClass::IDEGetSQLOrderBy, &ThisClass::IDESetSQLOrderBy).Stored(false);
    published.Property("SQLSelectedFields", &ThisClass::IDEGetSQLSelectedFields, &ThisClass::IDESetSQLSelectedFields)
        .Stored(false);
    published.Property("SQLParameter", &ThisClass::GetParams, &ThisClass::SetSQLParameter);
    published.Property("SQLWhere", &ThisClass::IDEGetSQLWhere, &ThisClass::IDESetSQLWhere).Stored(false);
    published.Property("CachedRecordCount", &ThisClass::GetCachedRecordCount, &ThisClass::SetCachedRecordCount)
        .NoDefault();
    published.Property("AutoFillUpRecordSet", &ThisClass::GetAutoFillUpRecordSet, &ThisClass::SetAutoFillUpRecordSet)
        .Default(true);
    published.Property("SQLGroupBy", &ThisClass::IDEGetSQLGroupBy, &ThisClass::IDESetSQLGroupBy).Stored(false);
    published.Property("SQLHaving", &ThisClass::IDEGetSQLHaving, &ThisClass::IDESetSQLHaving).Stored(false);
    published.Property("DetailUpdateDelay", &ThisClass::GetDetailUpdateDelay, &ThisClass::SetDetailUpdateDelay)
        .Default(kDefaultDetailUpdateDelay);
    published.Property("IndexDefs", &ThisClass::GetIndexDefs).Stored(false);
    published.Event("BeforeOpen", &ThisClass::BeforeOpen);
    published.Event("AfterOpen", &ThisClass::AfterOpen);
    published.Event("BeforeClose", &ThisClass::BeforeClose);
    published.Event("AfterClose", &ThisClass::AfterClose);
    published.Event("BeforeInsert", &ThisClass::BeforeInsert);
    published.Event("AfterInsert", &ThisClass::AfterInsert);
    published.Event("BeforeEdit", &ThisClass::BeforeEdit);
    published.Event("AfterEdit", &ThisClass::AfterEdit);
    published.Event("BeforePost", &ThisClass::BeforePost);
    published.Event("AfterPost", &ThisClass::AfterPost);
    published.Event("BeforeCancel", &ThisClass::BeforeCancel);
    published.Event("AfterCancel", &ThisClass::AfterCancel);
    published.Event("BeforeDelete", &ThisClass::BeforeDelete);
    published.Event("AfterDelete", &ThisClass::AfterDelete);
    published.Event("BeforeScroll", &ThisClass::BeforeScroll);
    published.Event("AfterScroll", &ThisClass::AfterScroll);
    published.Event("OnCalcFields", &ThisClass::OnCalcFields);
    published.Event("OnDeleteError", &ThisClass::OnDeleteError);
    published.Event("OnEditError", &ThisClass::OnEditError);
    published.Event("OnNewRecord", &ThisClass::OnNewRecord);
    published.Event("OnPostError", &ThisClass::OnPostError);
    published.Event("OnDAOCursorMove", &ThisClass::OnDAOCursorMove);
    published.Event("OnInvalidBookmark", &ThisClass::OnInvalidBookmark);
    published.Event("OnBeforeDetailUpdate", &ThisClass::OnBeforeDetailUpdate);
    published.Event("OnAfterDetailUpdate", &ThisClass::OnAfterDetailUpdate);
}

void TQXDaoBaseDataset::Create(TComponent* owner) {
    // The base's construction ends by copying a dataset that owns this one, which may open it: everything that takes
    // part in that is set up already, and nothing here may overwrite what it copied.
    dataset_kind_ = dkDAO;
    inherited::Create(owner);
}

void TQXDaoBaseDataset::Destroy() {
    // Close comes first because DoBeforeClose and DoAfterClose still report to dao_database_. The
    // second part runs even when Close throws, so the database's list does not keep a pointer to a
    // destroyed dataset.
    TryFinally([this] { Close(); },
               [this] {
                   if (dao_database_) dao_database_->RecordsetList().Remove(this);
                   dao_database_ = nullptr;
                   inherited::Destroy();
               });
}

Ref<dao::Recordset> TQXDaoBaseDataset::COMRecordset() const {
    // The caller can now move the cursor unnoticed, so the remembered row no longer proves where
    // the engine stands.
    cursor_at_.clear();
    return recordset_;
}

// Without a database the workspace counts as Jet. Settings that need Jet can thus be made before a
// database is assigned, while those that need ODBC are refused until then, except during reading.
TWorkspaceTypes TQXDaoBaseDataset::WorkspaceType() const {
    return dao_database_ ? dao_database_->WorkspaceType() : wtUseJet;
}

// The check is skipped during reading because the settings arrive one by one: rtDynamic may be
// read before DAODatabase, when WorkspaceType still answers wtUseJet. CreateCOMObject checks the
// ODBC settings again for that reason.
void TQXDaoBaseDataset::CheckWorkspaceType(TWorkspaceTypes required, const std::string& what) {
    if (GetComponentState().Contains(csReading) || WorkspaceType() == required) return;
    throw EQXDBError(Format(kWrongType, what, WorkspaceTypeName(required)), this, "CheckWorkspaceType");
}

// Keeps the rule that the dataset is listed by the database it points to and by no other that it
// was attached to here. Null detaches it.
void TQXDaoBaseDataset::SetDAODatabase(TQXDaoDataBase* value) {
    if (value == dao_database_) return;
    CheckIsInactive(PropertyText("DAODatabase"));
    if (dao_database_) dao_database_->RecordsetList().Remove(this);
    // Cleared before the new list is touched: should Add throw, the dataset is left without a
    // database instead of pointing to one that no longer lists it.
    dao_database_ = nullptr;
    if (value) value->RecordsetList().Add(this);
    dao_database_ = value;
}

// rtTable and rtStoredProcedure need a Jet workspace, rtDynamic needs ODBC, and rtQuery and
// rtSnapshot go with both. The value reaches the base after these checks, so a refused type leaves
// the old one in place.
void TQXDaoBaseDataset::SetRecordSetType(TRecordSetType value) {
    if (value == GetRecordSetType()) return;
    CheckIsInactive(PropertyText("RecordSetType"));
    switch (value) {
        case rtTable: CheckWorkspaceType(wtUseJet, "Rrecordset Type 'rtTable'"); break;
        case rtQuery:
        case rtSnapshot: break;
        case rtDynamic: CheckWorkspaceType(wtUseODBC, "Rrecordset Type 'rtDynamic'"); break;
        case rtStoredProcedure: CheckWorkspaceType(wtUseJet, "Rrecordset Type 'rtStoredProcedure'"); break;
        default: throw EQXDBError(RStrUnsupportedRecordSetType, this, "SetRecordSetType");
    }
    inherited::SetRecordSetType(value);
}

// Takes combinations that do not suit the workspace or recordset type without complaint;
// BuildDAOOptionsForCOMObj leaves those options out when the recordset is opened.
void TQXDaoBaseDataset::SetOptions(TRecordSetOptions value) {
    CheckIsInactive(PropertyText("Options"));
    options_ = value;
}

// Has no early return for an unchanged value, unlike SetRecordSetType. ValidateProperties depends
// on that: it passes the current strategy to have it checked against the present workspace.
void TQXDaoBaseDataset::SetLockStrategy(TLockStrategy value) {
    CheckIsInactive(PropertyText("LockStrategy"));
    switch (value) {
        case lkPessimistic:
        case lkOptimistic:
        case lkReadOnly: break;
        case lkOptimisticValue: CheckWorkspaceType(wtUseODBC, "Lock Strategy 'lkOptimisticValue'"); break;
        case lkOptimisticBatch: CheckWorkspaceType(wtUseODBC, "Lock Strategy 'lkOptimisticBatch'"); break;
        default: throw EQXDBError(kUnknownLocking, this, "SetLockStrategy");
    }
    lock_strategy_ = value;
}

// Without a recordset the value is stored unchecked; CreateCOMObject calls this again with the
// stored value once a batch recordset is open, and the checks happen then. With a recordset, a
// refused value leaves the field as it was.
void TQXDaoBaseDataset::SetODBCUpdateOptions(TODBCUpdateOptions value) {
    if (COMObjDefined()) {
        if (!GetComponentState().Contains(csReading)) {
            const TQXDaoWorkspace* workspace = dao_database_ ? dao_database_->GetDAOWorkspace() : nullptr;
            if (WorkspaceType() != wtUseODBC || !workspace ||
                workspace->GetODBCCursorType() != ctUseClientBatchCursor) {
                throw EQXDBError(kUpdateOptionsCursor, this, "SetODBCUpdateOptions");
            }
            if (CountOf(value, {ouCriteriaDeleteInsert, ouCriteriaUpdate}) != 1)
                throw EQXDBError(kUpdateOptionsWrite, this, "SetODBCUpdateOptions");
            if (CountOf(value, {ouCriteriaKey, ouCriteriaModValues, ouCriteriaAllCols, ouCriteriaTimestamp}) != 1)
                throw EQXDBError(kUpdateOptionsFind, this, "SetODBCUpdateOptions");
        }
        // The engine's criteria are separate bits and an option is met once in the loop, so adding
        // them equals combining them with OR. The default set gives dbCriteriaKey +
        // dbCriteriaUpdate.
        int criteria = 0;
        for (int option = 0; option <= Ord(ouCriteriaUpdate); ++option) {
            if (value.Contains(TODBCUpdateOption(option))) criteria += kUpdateCriteria[TODBCUpdateOption(option)];
        }
        // Goes to the engine before the field changes, so an error raised here does not leave a
        // value stored that the recordset does not have.
        recordset_->SetUpdateOptions(criteria);
    }
    odbc_update_options_ = value;
}

void TQXDaoBaseDataset::ValidateProperties() { SetLockStrategy(GetLockStrategy()); }

// More than a test: it opens the attached database when that is closed. What must not be empty
// then depends on the recordset type.
void TQXDaoBaseDataset::CheckForAbleToOpen() {
    if (!dao_database_) throw EQXDBError(kNoDatabase, this, "CheckForAbleToOpen");
    if (!dao_database_->GetActive()) dao_database_->Open();
    // Asked again because Open may return without an exception and still leave the database
    // inactive.
    if (!dao_database_->GetActive())
        throw EQXDBError(Format(kDatabaseClosed, dao_database_->GetName()), this, "CheckForAbleToOpen");
    switch (GetRecordSetType()) {
        case rtTable:
            if (GetTableName().empty()) throw EQXDBError(kNoTableName, this, "CheckForAbleToOpen");
            break;
        case rtStoredProcedure:
            if (StoredProcedureName().empty()) throw EQXDBError(kNoProcedureName, this, "CheckForAbleToOpen");
            break;
        default:
            // Trimmed, so a statement of blanks and line breaks counts as empty. The qualified
            // call takes the base's text, past any override.
            if (Trim(TQXComDataset::GetSQLText()).empty()) throw EQXDBError(kNoSQL, this, "CheckForAbleToOpen");
    }
}

// Sums the values of the chosen options whose rule holds. With {roReadOnly, roForwardOnly} in a
// Jet workspace, rtSnapshot gives dbReadOnly + dbForwardOnly, but rtQuery gives dbReadOnly alone,
// as forward-only is for snapshots. In an ODBC workspace just roFailOnError, roRunAsync and
// roExecDirect can count.
int TQXDaoBaseDataset::BuildDAOOptionsForCOMObj() {
    const bool jet = WorkspaceType() == wtUseJet;
    int options = 0;
    for (int ordinal = 0; ordinal <= Ord(roDontShowSystemFields); ++ordinal) {
        const OptionRule& rule = kOptionRules[TRecordSetOption(ordinal)];
        if (options_.Contains(TRecordSetOption(ordinal)) && rule.applies(jet, GetRecordSetType()))
            options += rule.value;
    }
    return options;
}

// Does nothing while a recordset exists, so a caller that wants a new one must release the old one
// first, as COMReOpen and Requery do. It settles the open type, options and lock type, opens the
// recordset, and then applies the settings that need an open one.
void TQXDaoBaseDataset::CreateCOMObject() {
    if (COMObjDefined()) return;
    cursor_at_.clear();
    CheckForAbleToOpen();
    // Held in a local so that it lasts until the function ends, by return or by exception.
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    int openType = 0;
    switch (GetRecordSetType()) {
        case rtTable:
            // Checked again although SetRecordSetType did so: that check is skipped during
            // reading, and the database may have been exchanged since.
            CheckWorkspaceType(wtUseJet, "Recordset Type 'rtTable'");
            openType = dao::dbOpenTable;
            break;
        case rtQuery:
        // A stored procedure's result is opened as a dynaset, like a query's.
        case rtStoredProcedure: openType = dao::dbOpenDynaset; break;
        case rtSnapshot: openType = dao::dbOpenSnapshot; break;
        case rtDynamic:
            CheckWorkspaceType(wtUseODBC, "Recordset Type 'rtDynamic'");
            openType = dao::dbOpenDynamic;
            break;
        default: throw EQXDBError(RStrUnsupportedRecordSetType, this, "CreateCOMObj");
    }
    const int options = BuildDAOOptionsForCOMObj();
    int lockType = 0;
    switch (GetLockStrategy()) {
        case lkPessimistic: lockType = dao::dbPessimistic; break;
        case lkOptimistic: lockType = dao::dbOptimistic; break;
        case lkReadOnly: lockType = dao::dbReadOnly; break;
        case lkOptimisticValue:
            CheckWorkspaceType(wtUseODBC, "Lock Strategy 'lkOptimisticValue'");
            lockType = dao::dbOptimisticValue;
            break;
        case lkOptimisticBatch:
            CheckWorkspaceType(wtUseODBC, "Lock Strategy 'lkOptimisticBatch'");
            lockType = dao::dbOptimisticBatch;
            break;
        default: throw EQXDBError(kUnknownLocking, this, "CreateCOMObj");
    }
    switch (GetRecordSetType()) {
        case rtTable:
            recordset_ = QXDBGuard(this, "CreateCOMObj", [&] {
                return dao_database_->OpenRecordset(GetTableName(), openType, options, lockType);
            });
            break;
        case rtStoredProcedure:
            // Linked values go into the parameters first and from there to the stored query; both
            // steps must precede OpenRecordset, which runs the query with the values it holds at
            // that moment.
            AssignLinkedParamValues(GetParams());
            AssignProcCOMParamValues();
            recordset_ = QXDBGuard(this, "CreateCOMObj",
                                   [&] { return StoredQuery()->OpenRecordset(openType, options, lockType); });
            break;
        default: recordset_ = dao_database_->OpenRecordset(GetPreparedSQLStatement(), openType, options, lockType);
    }
    com_recordset_ = recordset_;
    // Opening may yield no recordset without an exception; the settings below would then have no
    // object to work on.
    if (!recordset_) return;
    const bool jet = WorkspaceType() == wtUseJet;
    const TRecordSetType type = GetRecordSetType();
    // DAO has a current index only on a table-type recordset, so for other types the Index setting
    // is left unused here.
    if (!GetIndex().empty() && jet && type == rtTable) recordset_->SetIndex(GetIndex());
    if (jet && (type == rtTable || type == rtQuery)) SetLockEditedPages(lock_edited_pages_);
    const TQXDaoWorkspace* workspace = dao_database_->GetDAOWorkspace();
    // The options were stored unchecked while there was no recordset, so this call can still throw
    // for an unsuitable combination.
    if (!jet && workspace && workspace->GetODBCCursorType() == ctUseClientBatchCursor)
        SetODBCUpdateOptions(odbc_update_options_);
    if (jet && type != rtTable) SetCachedRecordCount(cached_record_count_);
}

// Drops this class's reference before the base releases its own. It does not close the recordset;
// COMReOpen and Requery call DAOClose beforehand, while the object is still there.
void TQXDaoBaseDataset::ReleaseCOMObject() {
    cursor_at_.clear();
    recordset_.reset();
    inherited::ReleaseCOMObject();
}

// Looks the query up by name at each call and keeps nothing. It uses dao_database_ untested, so
// callers make sure of an open database first: CreateCOMObject through CheckForAbleToOpen, Requery
// by its own condition.
Ref<dao::QueryDef> TQXDaoBaseDataset::StoredQuery() {
    return dao_database_->COMDatabase()->GetQueryDefs()->GetItem(Variant::OleStr(StoredProcedureName()));
}

void TQXDaoBaseDataset::InternalOpen() {
    inherited::InternalOpen();
    if (!COMObjDefined()) return;
    // A new recordset has not reached its last row, so a flag left from an earlier opening must
    // not survive; it is reset before the optional fill.
    record_set_filled_up_ = false;
    if (auto_fill_up_record_set_) FillUpRecordSet();
}

void TQXDaoBaseDataset::COMReOpen() {
    if (COMObjDefined()) {
        DAOClose();
        // Needed for more than tidiness: CreateCOMObject returns at once while a recordset is
        // defined, so without the release no new one would be opened.
        ReleaseCOMObject();
        record_set_filled_up_ = false;
    }
    CreateCOMObject();
}

// Tells InternalRefresh where a row number can be saved and restored. rtTable uses a percentage
// instead, and rtDynamic has neither, so its position is not restored.
bool TQXDaoBaseDataset::IsPositionedByNumber() const {
    const TRecordSetType type = GetRecordSetType();
    return type == rtQuery || type == rtSnapshot || type == rtStoredProcedure;
}

// Saves the position, renews the rows and goes back to about the same place. The place is a number
// or a percentage, not a bookmark, so after insertions or deletions a different record may stand
// there.
void TQXDaoBaseDataset::InternalRefresh() {
    if (!COMObjDefined()) return;
    cursor_at_.clear();
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    const TRecordSetType type = GetRecordSetType();
    int position = 0;
    float percent = 0.0F;
    // An empty recordset has no current row to ask for a position; the zeros then lead to the
    // start if rows have appeared.
    if (!ComRecordsetEmpty()) {
        if (type == rtTable) percent = recordset_->GetPercentPosition();
        if (IsPositionedByNumber()) position = recordset_->GetAbsolutePosition();
    }
    // A table is closed and opened again, the other types go through COMRefresh.
    type == rtTable ? COMReOpen() : COMRefresh();
    if (ComRecordsetEmpty()) {
        // With no rows the count of 0 is already complete, so the set counts as filled even when
        // automatic filling is off.
        record_set_filled_up_ = true;
        return;
    }
    record_set_filled_up_ = auto_fill_up_record_set_ && type != rtTable;
    // DAO counts the rows of a dynaset or snapshot only as far as they have been visited. Going to
    // the last one completes the count before it limits the position below.
    if (record_set_filled_up_) MoveLast(0);
    if (type == rtTable) recordset_->SetPercentPosition(percent);
    // Positions start at 0, so the last valid one is the count less 1. If row 99 was current and
    // 40 rows remain, min(99, 39) puts the cursor on 39, the last row.
    if (IsPositionedByNumber()) recordset_->SetAbsolutePosition(std::min(position, GetRecordCount() - 1));
}

// Query types get a new recordset, while a stored procedure keeps its recordset and runs again
// with fresh parameter values. Controls are disabled throughout, so they do not follow the moves
// in between.
void TQXDaoBaseDataset::Requery() {
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    WithControlsDisabled([this] {
        // Settles a pending edit or insert while the recordset it belongs to still exists.
        CheckBrowseMode();
        const TRecordSetType type = GetRecordSetType();
        if (IsQueryType(type)) {
            if (COMObjDefined()) {
                DAOClose();
                ReleaseCOMObject();
            }
            // Opening anew asks for the prepared statement again, so changes to the SQL text or
            // its parameters take effect.
            CreateCOMObject();
        } else if (type == rtStoredProcedure && COMObjDefined() && dao_database_ && dao_database_->GetActive()) {
            AssignLinkedParamValues(GetParams());
            AssignProcCOMParamValues();
            // The query definition is passed along because it carries the parameter values
            // assigned just above.
            COMRequery(Variant(StoredQuery().get()));
        }
        record_set_filled_up_ = auto_fill_up_record_set_ && !ComRecordsetEmpty() && type != rtTable;
        if (record_set_filled_up_) {
            // The trip to the last row completes the count; InternalFirst then returns to the
            // start, so that Resync loads the buffers from there and not from the end.
            MoveLast(0);
            InternalFirst();
        }
        Resync();
    });
}

bool TQXDaoBaseDataset::InTransaction() { return dao_database_ && dao_database_->InTransaction(); }

// A source of another class is left to the base, and assigning the dataset to itself changes none
// of the settings here and does not close it.
void TQXDaoBaseDataset::Assign(TPersistent* source) {
    auto* other = As<TQXDaoBaseDataset>(source);
    if (other && other != this) {
        // The recordset type and the lock strategy are checked against the workspace of the database.
        Close();
        SetDAODatabase(other->dao_database_);
    }
    inherited::Assign(source);
    if (!other || other == this) return;
    SetOptions(other->options_);
    SetLockEditedPages(other->lock_edited_pages_);
    // Stored without a check as long as there is no recordset; the check follows when the
    // recordset is created.
    SetODBCUpdateOptions(other->odbc_update_options_);
    auto_fill_up_record_set_ = other->auto_fill_up_record_set_;
    // Comes last so that the recordset is opened with the copied settings, most of which can no
    // longer be changed on an open dataset.
    if (other->GetActive()) Open();
}

// The database's handler runs before the base completes loading, so it can still adjust the
// dataset beforehand.
void TQXDaoBaseDataset::Loaded() {
    if (dao_database_ && dao_database_->AttachedRecordsetLoaded) {
        try {
            dao_database_->AttachedRecordsetLoaded(*this);
        } catch (...) {
            // At run time the exception goes on and the base's Loaded is not reached. In the
            // designer it is handled on the spot and loading continues, so a failing handler does
            // not keep the form from opening.
            if (!IsDesigning()) throw;
            InternalHandleException();
        }
    }
    inherited::Loaded();
}

// As in the three methods below, the base goes first and the attached database is told afterwards.
// An exception from the base therefore stops the step before the database hears of it.
void TQXDaoBaseDataset::DoBeforeOpen() {
    inherited::DoBeforeOpen();
    if (dao_database_) dao_database_->BeforeAttachedRecordsetOpen(*this);
}

void TQXDaoBaseDataset::DoAfterOpen() {
    inherited::DoAfterOpen();
    if (dao_database_) dao_database_->AfterAttachedRecordsetOpen(*this);
}

void TQXDaoBaseDataset::DoBeforeClose() {
    inherited::DoBeforeClose();
    if (dao_database_) dao_database_->BeforeAttachedRecordsetClose(*this);
}

// Still needs dao_database_ when the dataset is being destroyed, which is why Destroy detaches
// after Close.
void TQXDaoBaseDataset::DoAfterClose() {
    inherited::DoAfterClose();
    if (dao_database_) dao_database_->AfterAttachedRecordsetClose(*this);
}

}  // namespace qx
