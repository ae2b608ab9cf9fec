// The database component: its settings, opening and closing, and the datasets attached to it.

#include "dao/dao_database.h"

#include <filesystem>

#include "comdataset/db_texts.h"
#include "dao/dao_dataset.h"
#include "foundation/encryption/encrypted_values.h"
#include "foundation/errors/hooks.h"
#include "foundation/system/system_objects.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/gui/desktop/message_box.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "recordset/recordset_types.h"

namespace qx {
namespace {

constexpr ResourceString kNoWorkspace = "Unable to find a Workspace where the Database can be created in.";
constexpr ResourceString kNoFile =
    "Unable to connect to the Database. Database File '%s' does not exist or is presently not avaiable to the System.";
constexpr ResourceString kWrongType = "The %s can only be used for Databases in a Workspace of Type: %s";
constexpr ResourceString kLibraryDiffers =
    "The Value of the DaoLibrary Property cannot differ from the Value of the Workspace this Database belongs to";

constexpr std::string_view kParamSeparators = ";=";
constexpr std::string_view kPasswordKey = "pwd";

bool FileExists(const std::string& name) {
    std::error_code error;
    return !name.empty() && std::filesystem::is_regular_file(name, error);
}

}  // namespace

void TQXDaoDataBase::Publish(Publisher<TQXDaoDataBase> published) {
    published.Property("QueryTimeout", &ThisClass::GetQueryTimeout, &ThisClass::SetQueryTimeout).NoDefault();
    published.Property("DatabaseFile", &ThisClass::GetDatabaseFile, &ThisClass::SetDatabaseFile);
    published.Property("ODBCDataSourceName", &ThisClass::GetODBCDataSourceName, &ThisClass::SetODBCDataSourceName);
    published.Property("DAOWorkspace", &ThisClass::GetDAOWorkspace, &ThisClass::SetDAOWorkspace);
    published.Property("ReadOnly", &ThisClass::GetReadOnly, &ThisClass::SetReadOnly).NoDefault();
    published.Property("JetExclusive", &ThisClass::GetJetExclusive, &ThisClass::SetJetExclusive).NoDefault();
    published.Property("ODBCOptions", &ThisClass::GetODBCOptions, &ThisClass::SetODBCOptions).NoDefault();
    published.Property("JetConnectParams", &ThisClass::GetJetConnectParams, &ThisClass::SetJetConnectParams);
    published.Property("ODBCConnectParams", &ThisClass::GetODBCConnectParams, &ThisClass::SetODBCConnectParams);
    published.Property("JetVersion", &ThisClass::GetJetVersion, [](ThisClass&, const std::string&) {}).Stored(false);
    published.Property("RecordsetCount", &ThisClass::GetRecordsetCount, [](ThisClass&, int) {}).Stored(false);
    published.Property("JetDBPassword", &ThisClass::GetJetDBPassword, &ThisClass::SetJetDBPassword).Stored(false);
    published.Event("BeforeOpen", &ThisClass::BeforeOpen);
    published.Event("AfterOpen", &ThisClass::AfterOpen);
    published.Event("BeforeClose", &ThisClass::BeforeClose);
    published.Event("AfterClose", &ThisClass::AfterClose);
    published.Event("BeforeAttachedRecordsetOpen", &ThisClass::BeforeAttachedRecordsetOpen);
    published.Event("AfterAttachedRecordsetOpen", &ThisClass::AfterAttachedRecordsetOpen);
    published.Event("BeforeAttachedRecordsetClose", &ThisClass::BeforeAttachedRecordsetClose);
    published.Event("AfterAttachedRecordsetClose", &ThisClass::AfterAttachedRecordsetClose);
    published.Event("AttachedRecordsetLoaded", &ThisClass::AttachedRecordsetLoaded);
}

void TQXDaoDataBase::Create(TComponent* owner) {
    inherited::Create(owner);
    recordset_list_ = New<TQXObjectList>(false, true, false, nullptr, false);
    query_timeout_ = 30;
}

void TQXDaoDataBase::Destroy() {
    TryFinally(
        [this] {
            if (GetActive()) Close();
        },
        [this] {
            while (recordset_list_ && !recordset_list_->IsEmpty()) {
                TObject* last = recordset_list_->Last();
                auto* dataset = As<TQXDaoBaseDataset>(last);
                dataset ? dataset->SetDAODatabase(nullptr) : void(recordset_list_->Remove(last));
            }
            recordset_list_.reset();
            if (dao_workspace_) dao_workspace_->DatabaseList().Remove(this);
            dao_workspace_ = nullptr;
            inherited::Destroy();
        });
}

Ref<dao::Workspace> TQXDaoDataBase::COMWorkspace() {
    if (dao_workspace_) {
        if (!dao_workspace_->GetActive()) dao_workspace_->Open();
        return dao_workspace_->COMWorkspace();
    }
    const Ref<dao::Workspaces> workspaces = DAOEngine(GetDaoLibrary())->GetWorkspaces();
    return workspaces && workspaces->GetCount() > 0 ? workspaces->GetItem(0) : nullptr;
}

TWorkspaceTypes TQXDaoDataBase::WorkspaceType() const {
    if (dao_workspace_) return dao_workspace_->GetWorkspaceType();
    const Ref<dao::DBEngine> engine = COMEngine();
    const Ref<dao::Workspaces> workspaces = engine ? engine->GetWorkspaces() : nullptr;
    if (!workspaces || workspaces->GetCount() == 0) return wtUseJet;
    return workspaces->GetItem(0)->GetType() == dao::dbUseODBC ? wtUseODBC : wtUseJet;
}

Ref<dao::Database> TQXDaoDataBase::COMDatabase() const {
    const Ref<IUnknown> object = COMObject();
    return object ? Query<dao::Database>(object) : nullptr;
}

int TQXDaoDataBase::GetRecordsetCount() const { return recordset_list_ ? recordset_list_->GetCount() : 0; }

void TQXDaoDataBase::CheckWorkspaceType(TWorkspaceTypes required, const std::string& what) {
    if (GetComponentState().Contains(csReading) || WorkspaceType() == required) return;
    throw EQXDBError(Format(kWrongType, what, WorkspaceTypeName(required)), this, "CheckWorkspaceType");
}

bool TQXDaoDataBase::OpenAllRecordSets(bool suppressMessages, const TOpenRSDecideFunc& decide) {
    bool suppressed = suppressMessages;
    const int count = recordset_list_->GetCount();
    for (int i = 0; i < count && i < recordset_list_->GetCount(); ++i) {
        auto* dataset = As<TQXDaoBaseDataset>(recordset_list_->GetItem(i));
        if (!dataset || (decide && !decide(*dataset))) continue;
        try {
            dataset->Open();
        } catch (...) {
            const Exception* error = ExceptObject();
            if (error && !suppressed) {
                suppressed = QXMessageBox(error->Message + RStrSuppressFurtherMsg.str(), svWarning, MB_YESNO) == IDYES;
            }
        }
    }
    return suppressed;
}

void TQXDaoDataBase::DoOnAllRecordsets(const TDAORecordsetOperationProc& proc) {
    if (!proc) return;
    for (int i = 0; i < recordset_list_->GetCount(); ++i) {
        if (auto* dataset = As<TQXDaoBaseDataset>(recordset_list_->GetItem(i))) proc(*dataset);
    }
}

Ref<dao::Properties> TQXDaoDataBase::GetCOMProperties() {
    const Ref<dao::Database> database = COMDatabase();
    return database ? database->GetProperties() : nullptr;
}

TDaoLibrary TQXDaoDataBase::GetDaoLibrary() const {
    return dao_workspace_ ? dao_workspace_->GetDaoLibrary() : OwnDaoLibrary();
}

void TQXDaoDataBase::SetDaoLibrary(TDaoLibrary value) {
    if (value == OwnDaoLibrary()) return;
    CheckIsInactive(PropertyText("DaoLibrary"));
    if (dao_workspace_) throw EQXDBError(kLibraryDiffers, this, "SetDaoLibrary");
    inherited::SetDaoLibrary(value);
}

void TQXDaoDataBase::CreateCOMObject() {
    if (COMObjDefined()) return;
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    const Ref<dao::Workspace> workspace = COMWorkspace();
    if (!workspace) throw EQXDBError(kNoWorkspace, this, "CreateComObj");
    if (workspace->GetType() == dao::dbUseJet && !FileExists(database_file_)) {
        throw EQXDBError(Format(kNoFile, database_file_), this, "CreateComObj");
    }
    QXDBGuard(this, "CreateComObj", [&] {
        switch (workspace->GetType()) {
            case dao::dbUseJet:
                com_object_ = workspace->OpenDatabase(database_file_, jet_exclusive_, read_only_,
                                                      Variant::OleStr(jet_connect_params_));
                break;
            case dao::dbUseODBC:
                com_object_ = workspace->OpenDatabase(odbc_data_source_name_, static_cast<int>(odbc_options_),
                                                      read_only_, Variant::OleStr(odbc_connect_params_));
                break;
            default: break;
        }
    });
    const Ref<dao::Database> database = COMDatabase();
    if (!database) return;
    if (WorkspaceType() == wtUseODBC) {
        odbc_data_source_name_ = database->GetName();
        odbc_connect_params_ = database->GetConnect();
    }
    SetQueryTimeout(query_timeout_);
}

void TQXDaoDataBase::InternalClose() {
    if (GetActive()) {
        const int count = recordset_list_->GetCount();
        for (int i = 0; i < count && i < recordset_list_->GetCount(); ++i) {
            if (auto* dataset = As<TQXDaoBaseDataset>(recordset_list_->GetItem(i))) dataset->Close();
        }
    }
    inherited::InternalClose();
}

void TQXDaoDataBase::SetDAOWorkspace(TQXDaoWorkspace* value) {
    if (value == dao_workspace_) return;
    CheckIsInactive(PropertyText("DAOWorkspace"));
    if (dao_workspace_) dao_workspace_->DatabaseList().Remove(this);
    dao_workspace_ = nullptr;
    if (!value) return;
    value->DatabaseList().Add(this);
    TQXDaoObject::SetDaoLibrary(value->GetDaoLibrary());
    dao_workspace_ = value;
}

void TQXDaoDataBase::CheckSettingCanChange(const std::string& name) { CheckIsInactive(PropertyText(name)); }

void TQXDaoDataBase::SetQueryTimeout(std::int16_t value) {
    if (const Ref<dao::Database> database = COMDatabase()) database->SetQueryTimeout(value);
    query_timeout_ = value;
}

void TQXDaoDataBase::SetDatabaseFile(const std::string& value) {
    if (value == database_file_) return;
    CheckSettingCanChange("DatabaseFile");
    database_file_ = value;
}

void TQXDaoDataBase::SetODBCDataSourceName(const std::string& value) {
    if (value == odbc_data_source_name_) return;
    CheckSettingCanChange("ODBCDataSourceName");
    odbc_data_source_name_ = value;
}

void TQXDaoDataBase::SetReadOnly(bool value) {
    if (value == read_only_) return;
    CheckSettingCanChange("ReadOnly");
    read_only_ = value;
}

void TQXDaoDataBase::SetJetExclusive(bool value) {
    if (value == jet_exclusive_) return;
    CheckSettingCanChange("JetExclusive");
    jet_exclusive_ = value;
}

void TQXDaoDataBase::SetODBCOptions(TODBCOptions value) {
    if (value == odbc_options_) return;
    CheckSettingCanChange("ODBCOptions");
    odbc_options_ = value;
}

std::string TQXDaoDataBase::GetJetConnectParams() const {
    if (!GetComponentState().Contains(csWriting)) return jet_connect_params_;
    return QXEncryptString(jet_connect_params_, QXMachineGuid(), this);
}

void TQXDaoDataBase::SetJetConnectParams(const std::string& value) {
    if (GetComponentState().Contains(csReading)) {
        jet_connect_params_ = QXDecryptString(value, QXMachineGuid(), this);
        return;
    }
    const std::string stripped = QXStripRight(value, "; ");
    if (stripped == jet_connect_params_) return;
    CheckSettingCanChange("JetConnectParams");
    jet_connect_params_ = stripped;
}

std::string TQXDaoDataBase::GetODBCConnectParams() const {
    if (!GetComponentState().Contains(csWriting)) return odbc_connect_params_;
    return QXEncryptString(odbc_connect_params_, QXMachineGuid(), this);
}

void TQXDaoDataBase::SetODBCConnectParams(const std::string& value) {
    if (GetComponentState().Contains(csReading)) {
        odbc_connect_params_ = QXDecryptString(value, QXMachineGuid(), this);
        return;
    }
    if (value == odbc_connect_params_) return;
    CheckSettingCanChange("ODBCConnectParams");
    odbc_connect_params_ = value;
}

std::string TQXDaoDataBase::GetJetDBPassword() const {
    const std::string item = QXFindTextPart(jet_connect_params_, kParamSeparators, {kPasswordKey}, {}, true);
    if (item.empty()) return "";
    // The key and its "=" go; the password itself is kept exactly, separators and blanks included.
    const std::size_t equals = item.find('=', kPasswordKey.size());
    return equals == std::string::npos ? "" : item.substr(equals + 1);
}

void TQXDaoDataBase::SetJetDBPassword(const std::string& value) {
    if (value == GetJetDBPassword()) return;
    const std::string item = value.empty() ? "" : std::string(kPasswordKey) + '=' + value;
    std::string params = jet_connect_params_;
    const std::string old = QXFindTextPart(params, kParamSeparators, {kPasswordKey}, {}, true);
    if (!old.empty()) {
        params = QXReplaceTextPart(params, kParamSeparators, item, {kPasswordKey}, {}, true);
    } else if (!item.empty()) {
        if (!params.empty() && !params.ends_with(';')) params += ';';
        params += item;
    }
    // The password runs to the end and is kept as it is; only what stood before a removed one is stripped.
    if (item.empty()) params = QXStripRight(params, "; ");
    if (params != jet_connect_params_) CheckSettingCanChange("JetConnectParams");
    if (!params.empty() && !params.starts_with(';')) params.insert(0, 1, ';');
    jet_connect_params_ = params;
}

std::string TQXDaoDataBase::GetJetVersion() const {
    const Ref<dao::Database> database = COMDatabase();
    return database ? database->GetVersion() : "";
}

void TQXDaoDataBase::Assign(TPersistent* source) {
    if (const auto* component = As<TComponent>(source)) SetTag(component->GetTag());
    auto* other = As<TQXDaoDataBase>(source);
    if (!other || other == this) return;
    if (GetActive()) Close();
    SetDesignMasterID(other->GetDesignMasterID());
    SetQueryTimeout(other->query_timeout_);
    SetDatabaseFile(other->database_file_);
    SetODBCDataSourceName(other->odbc_data_source_name_);
    SetDAOWorkspace(other->dao_workspace_);
    SetReadOnly(other->read_only_);
    SetJetExclusive(other->jet_exclusive_);
    SetODBCOptions(other->odbc_options_);
    SetJetConnectParams(other->jet_connect_params_);
    SetODBCConnectParams(other->odbc_connect_params_);
    if (other->GetActive()) Open();
}

}  // namespace qx
