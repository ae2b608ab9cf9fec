#include "odbc/settings.h"

#include "foundation/conversions.h"
#include "foundation/encryption/encrypted_values.h"
#include "foundation/queries.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/properties.h"
#include "recordset/sql/connection_string.h"

namespace qx {

namespace {

// In stored SQL, tab, line feed and carriage return stand as these three characters.
constexpr char kLineChars[] = "\t\n\r";
constexpr char kStoredLineChars[] = "\xFD\xFE\xFF";

template <class T>
void ReadSet(IQXBinaryStorage* binary, const std::string& name, Set<T>& set) {
    Byte value = static_cast<Byte>(set.Bits());
    binary->ReadBinary(name, &value, 1, false);
    set = Set<T>::FromBits(value);
}

template <class T>
void StoreSet(IQXValueStorage* storage, IQXBinaryStorage* binary, const std::string& name, Set<T> set,
              Set<T> defaultSet) {
    const Byte value = static_cast<Byte>(set.Bits());
    set != defaultSet ? binary->WriteBinary(name, &value, 1) : QXOdbcDeleteValue(storage, name);
}

void StoreText(IQXValueStorage* storage, const std::string& name, const std::string& value) {
    value.empty() ? QXOdbcDeleteValue(storage, name) : storage->WriteString(name, value);
}

template <class Enum>
Enum ReadEnum(IQXValueStorage* storage, const std::string& name, Enum defaultValue, Enum last) {
    return static_cast<Enum>(QXBoundedInt(storage->ReadInteger(name, Ord(defaultValue)), 0, Ord(last)));
}

}  // namespace

// Connection settings.

void TQXOdbcConnectProperties::Publish(Publisher<TQXOdbcConnectProperties> published) {
    published.Property("AccessMode", &ThisClass::AccessMode).Default(amReadWrite);
    published.Property("Attributes", &ThisClass::Attributes).Default(TQXOdbcConnection::kDefaultAttributes);
    published.Property("Username", &ThisClass::Username);
    published.Property("Password", &ThisClass::Password);
    published.Property("ConnectionString", &ThisClass::ConnectionString);
    published.Property("TimeoutForStatements", &ThisClass::TimeoutForStatements).Default(LongWord{0});
    published.Property("TimeoutForLogin", &ThisClass::TimeoutForLogin).Default(LongWord{30});
    published.Property("CursorOrigin", &ThisClass::CursorOrigin).Default(coUseODBCCursorsIfNeeded);
    published.Property("TransactionIsolation", &ThisClass::TransactionIsolation)
        .Default(TQXOdbcConnection::kDefaultIsolation);
}

void TQXOdbcConnectProperties::Create(bool refLifeTime) {
    inherited::Create(refLifeTime);
    SetDefaultValues();
}

void TQXOdbcConnectProperties::Create(TPersistent* source, bool refLifeTime) {
    Create(refLifeTime);
    if (source) Assign(source);
}

void TQXOdbcConnectProperties::Create(IQXValueStorage* storage, bool refLifeTime) {
    Create(refLifeTime);
    if (storage) LoadData(storage);
}

void TQXOdbcConnectProperties::SetDefaultValues() {
    AccessMode = amReadWrite;
    Attributes = TQXOdbcConnection::kDefaultAttributes;
    Username.clear();
    Password.clear();
    ConnectionString.clear();
    TimeoutForStatements = 0;
    TimeoutForLogin = 30;
    CursorOrigin = coUseODBCCursorsIfNeeded;
    TransactionIsolation = TQXOdbcConnection::kDefaultIsolation;
}

std::string TQXOdbcConnectProperties::GetName() const { return ExtractDSNFromConnectionString(ConnectionString); }

void TQXOdbcConnectProperties::AssignFromObj(TObject* source) {
    if (const auto* other = As<TQXOdbcConnectProperties>(source)) {
        AccessMode = other->AccessMode;
        Attributes = other->Attributes;
        Username = other->Username;
        Password = other->Password;
        ConnectionString = other->ConnectionString;
        TimeoutForStatements = other->TimeoutForStatements;
        TimeoutForLogin = other->TimeoutForLogin;
        CursorOrigin = other->CursorOrigin;
        TransactionIsolation = other->TransactionIsolation;
    } else if (const auto* connection = As<TQXOdbcConnection>(source)) {
        AccessMode = connection->GetAccessMode();
        Username = connection->GetUsername();
        Password = connection->GetPassword();
        ConnectionString = connection->GetConnectionString();
        TimeoutForStatements = connection->GetTimeoutForStatements();
        TimeoutForLogin = connection->GetTimeoutForLogin();
        CursorOrigin = connection->GetCursorOrigin();
        TransactionIsolation = connection->GetTransactionIsolation();
        Attributes = connection->GetAttributes();
    }
}

void TQXOdbcConnectProperties::AssignToObj(TObject* dest) {
    auto* connection = As<TQXOdbcConnection>(dest);
    if (!connection) return;
    connection->SetAccessMode(AccessMode);
    connection->SetConnectionString(ConnectionString);
    connection->SetTimeoutForStatements(TimeoutForStatements);
    connection->SetTimeoutForLogin(TimeoutForLogin);
    connection->SetCursorOrigin(CursorOrigin);
    connection->SetTransactionIsolation(TransactionIsolation);
    connection->SetAttributes(Attributes);
    connection->SetUsername(Username);
    connection->SetPassword(Password);
}

void TQXOdbcConnectProperties::LoadData(IQXValueStorage* storage) {
    if (!storage) return;
    // A connection string with a password is kept enciphered; one stored in the clear still reads.
    ConnectionString = QXOdbcDecipherSecret(storage->ReadString("ConnectionString", ""));
    CursorOrigin = ReadEnum(storage, "Cursor Origin", coUseODBCCursorsIfNeeded, coUseDriverCursors);
    Username = storage->ReadString("Username", "");
    Password = QXReadEncryptedString(storage, "Password", "");
    if (Password.empty()) Password = storage->ReadString("Password", "");
    TimeoutForLogin = storage->ReadInteger("Timeout for Login", 30);
    TimeoutForStatements = storage->ReadInteger("Timeout for Statements", 0);
    AccessMode = ReadEnum(storage, "Access Mode", amReadWrite, amReadOnly);
    TransactionIsolation = TQXOdbcConnection::kDefaultIsolation;
    Attributes = TQXOdbcConnection::kDefaultAttributes;
    const auto binary = CheckedQuery<IQXBinaryStorage>(storage, "TQXOdbcConnectProperties.LoadData");
    ReadSet(binary, "Transaction Isolation", TransactionIsolation);
    ReadSet(binary, "Attributes", Attributes);
}

void TQXOdbcConnectProperties::StoreData(IQXValueStorage* storage) {
    if (!storage) return;
    StoreText(
        storage, "ConnectionString",
        QXConnectionStringHasPassword(ConnectionString) ? QXOdbcEncipherSecret(ConnectionString) : ConnectionString);
    QXOdbcStoreValue(storage, "Cursor Origin", Ord(CursorOrigin), 0);
    StoreText(storage, "Username", Username);
    QXWriteEncryptedString(storage, "Password", Password, this);
    QXOdbcStoreValue(storage, "Timeout for Login", static_cast<int>(TimeoutForLogin), 30);
    QXOdbcStoreValue(storage, "Timeout for Statements", static_cast<int>(TimeoutForStatements), 0);
    QXOdbcStoreValue(storage, "Access Mode", Ord(AccessMode), 0);
    const auto binary = CheckedQuery<IQXBinaryStorage>(storage, "TQXOdbcConnectProperties.StoreData");
    StoreSet(storage, binary.get(), "Transaction Isolation", TransactionIsolation,
             TQXOdbcConnection::kDefaultIsolation);
    StoreSet(storage, binary.get(), "Attributes", Attributes, TQXOdbcConnection::kDefaultAttributes);
}

// Statement settings.

void TQXOdbcStatementProperties::Publish(Publisher<TQXOdbcStatementProperties> published) {
    published.Property("SQL", &ThisClass::SQL);
    published.Property("ReExecuteAfterSQLChange", &ThisClass::ReExecuteAfterSQLChange).Default(false);
    published.Property("UseSQLEscapeSequences", &ThisClass::UseSQLEscapeSequences).Default(true);
    published.Property("TimedReExecutionDelay", &ThisClass::TimedReExecutionDelay)
        .Default(TQXSqlStatementBase::kDefaultReExecutionDelay);
    published.Property("TimeoutProperties", &ThisClass::GetTimeoutProperties, &ThisClass::SetTimeoutProperties);
    published.Property("AsyncOperationProperties", &ThisClass::GetAsyncOperationProperties,
                       &ThisClass::SetAsyncOperationProperties);
    published.Property("CatalogNameCaseProperties", &ThisClass::GetCatalogNameCaseProperties,
                       &ThisClass::SetCatalogNameCaseProperties);
}

void TQXOdbcStatementProperties::Create(bool includeSQL, bool refLifeTime) {
    inherited::Create(refLifeTime);
    include_sql_ = includeSQL;
    timeout_ = New<TStmtTimeoutProperties>(nullptr);
    async_ = New<TStmtAsyncOperationProperties>(nullptr);
    catalog_case_ = New<TStmtCatalogNameCaseProperties>(nullptr);
    SetDefaultValues();
}

void TQXOdbcStatementProperties::Create(TPersistent* source, bool includeSQL, bool refLifeTime) {
    Create(includeSQL, refLifeTime);
    if (source) Assign(source);
}

void TQXOdbcStatementProperties::Create(IQXValueStorage* storage, bool includeSQL, bool refLifeTime) {
    Create(includeSQL, refLifeTime);
    if (storage) LoadData(storage);
}

void TQXOdbcStatementProperties::Destroy() {
    timeout_.reset();
    async_.reset();
    catalog_case_.reset();
    inherited::Destroy();
}

void TQXOdbcStatementProperties::SetDefaultValues() {
    SQL.clear();
    ReExecuteAfterSQLChange = false;
    UseSQLEscapeSequences = true;
    TimedReExecutionDelay = TQXSqlStatementBase::kDefaultReExecutionDelay;
}

void TQXOdbcStatementProperties::AssignFromObj(TObject* source) {
    if (auto* other = As<TQXOdbcStatementProperties>(source)) {
        if (include_sql_) SQL = other->SQL;
        ReExecuteAfterSQLChange = other->ReExecuteAfterSQLChange;
        UseSQLEscapeSequences = other->UseSQLEscapeSequences;
        TimedReExecutionDelay = other->TimedReExecutionDelay;
        timeout_->Assign(other->timeout_);
        async_->Assign(other->async_);
        catalog_case_->Assign(other->catalog_case_);
    } else if (auto* statement = As<TQXOdbcStatementBase>(source)) {
        if (include_sql_) SQL = statement->GetSQL().GetSQLText().GetText();
        ReExecuteAfterSQLChange = statement->GetSQL().GetReExecuteAfterSQLChange();
        UseSQLEscapeSequences = statement->GetUseSQLEscapeSequences();
        TimedReExecutionDelay = statement->GetTimedReExecutionDelay();
        timeout_->Assign(&statement->GetTimeoutProperties());
        async_->Assign(&statement->GetAsynchronOperationProperties());
        catalog_case_->Assign(&statement->GetCatalogNameCaseProperties());
    }
}

void TQXOdbcStatementProperties::AssignToObj(TObject* dest) {
    auto* statement = As<TQXOdbcStatementBase>(dest);
    if (!statement) return;
    if (include_sql_) statement->GetSQL().GetSQLText().SetText(SQL);
    statement->GetSQL().SetReExecuteAfterSQLChange(ReExecuteAfterSQLChange);
    statement->SetUseSQLEscapeSequences(UseSQLEscapeSequences);
    statement->SetTimedReExecutionDelay(TimedReExecutionDelay);
    statement->SetTimeoutProperties(timeout_);
    statement->SetAsynchronOperationProperties(async_);
    statement->SetCatalogNameCaseProperties(catalog_case_);
}

void TQXOdbcStatementProperties::LoadData(IQXValueStorage* storage) {
    if (!storage) return;
    if (include_sql_) SQL = QXReplaceChars(storage->ReadString("SQL", ""), kStoredLineChars, kLineChars);
    ReExecuteAfterSQLChange = storage->ReadBoolean("Reexecute After SQl Change", false);
    UseSQLEscapeSequences = storage->ReadBoolean("Use SQL Escape Sequences", true);
    TimedReExecutionDelay =
        storage->ReadInteger("Timed ReExecution Delay", TQXSqlStatementBase::kDefaultReExecutionDelay);
    timeout_->LoadData(storage);
    async_->LoadData(storage);
    catalog_case_->LoadData(storage);
}

void TQXOdbcStatementProperties::StoreData(IQXValueStorage* storage) {
    if (!storage) return;
    if (include_sql_) StoreText(storage, "SQL", QXReplaceChars(SQL, kLineChars, kStoredLineChars));
    QXOdbcStoreValue(storage, "Reexecute After SQl Change", ReExecuteAfterSQLChange, false);
    QXOdbcStoreValue(storage, "Use SQL Escape Sequences", UseSQLEscapeSequences, true);
    QXOdbcStoreValue(storage, "Timed ReExecution Delay", TimedReExecutionDelay,
                     TQXSqlStatementBase::kDefaultReExecutionDelay);
    timeout_->StoreData(storage);
    async_->StoreData(storage);
    catalog_case_->StoreData(storage);
}

// Recordset settings.

void TQXOdbcRecordsetProperties::Publish(Publisher<TQXOdbcRecordsetProperties> published) {
    published.Property("Attributes", &ThisClass::Attributes).Default(TQXOdbcRecordsetBase::kDefaultAttributes);
    published.Property("UpdateStrategy", &ThisClass::UpdateStrategy).Default(usMinimalLock);
    published.Property("PositionedUpdateSimulation", &ThisClass::PositionedUpdateSimulation)
        .Default(pusAllowNonUniqueUpdate);
    published.Property("CursorSensitivity", &ThisClass::CursorSensitivity).Default(csUnspecified);
    published.Property("CursorType", &ThisClass::CursorType).Default(ctKeyset);
    published.Property("KeysetSize", &ThisClass::KeysetSize).Default(LongWord{0});
    published.Property("MaxRecordsReturned", &ThisClass::MaxRecordsReturned).Default(LongWord{0});
    published.Property("MaxFieldDataSize", &ThisClass::MaxFieldDataSize).Default(LongWord{0});
    published.Property("BlobCompressionType", &ThisClass::BlobCompressionType).Default(ctMaximum);
    published.Property("RecordCountStrategies", &ThisClass::RecordCountStrategies)
        .Default(TQXOdbcRecordsetBase::kDefaultCountStrategies);
}

void TQXOdbcRecordsetProperties::SetDefaultValues() {
    inherited::SetDefaultValues();
    Attributes = TQXOdbcRecordsetBase::kDefaultAttributes;
    UpdateStrategy = usMinimalLock;
    PositionedUpdateSimulation = pusAllowNonUniqueUpdate;
    CursorSensitivity = csUnspecified;
    CursorType = ctKeyset;
    KeysetSize = 0;
    MaxRecordsReturned = 0;
    MaxFieldDataSize = 0;
    BlobCompressionType = ctMaximum;
    RecordCountStrategies = TQXOdbcRecordsetBase::kDefaultCountStrategies;
}

void TQXOdbcRecordsetProperties::AssignFromObj(TObject* source) {
    inherited::AssignFromObj(source);
    if (const auto* other = As<TQXOdbcRecordsetProperties>(source)) {
        Attributes = other->Attributes;
        UpdateStrategy = other->UpdateStrategy;
        PositionedUpdateSimulation = other->PositionedUpdateSimulation;
        CursorSensitivity = other->CursorSensitivity;
        CursorType = other->CursorType;
        KeysetSize = other->KeysetSize;
        MaxRecordsReturned = other->MaxRecordsReturned;
        MaxFieldDataSize = other->MaxFieldDataSize;
        BlobCompressionType = other->BlobCompressionType;
        RecordCountStrategies = other->RecordCountStrategies;
    } else if (const auto* recordset = As<TQXOdbcRecordsetBase>(source)) {
        Attributes = recordset->GetRecordsetAttributes();
        UpdateStrategy = recordset->GetUpdateStrategy();
        PositionedUpdateSimulation = recordset->GetPositionedUpdateSimulation();
        CursorSensitivity = recordset->GetCursorSensitivity();
        CursorType = recordset->GetCursorType();
        KeysetSize = recordset->GetKeysetSize();
        MaxRecordsReturned = recordset->GetMaxRecordsReturned();
        MaxFieldDataSize = recordset->GetMaxFieldDataSize();
        BlobCompressionType = recordset->GetBlobCompressionType();
        RecordCountStrategies = recordset->GetRecordCountStrategies();
    }
}

void TQXOdbcRecordsetProperties::AssignToObj(TObject* dest) {
    inherited::AssignToObj(dest);
    auto* recordset = As<TQXOdbcRecordsetBase>(dest);
    if (!recordset) return;
    recordset->SetRecordsetAttributes(Attributes);
    recordset->SetUpdateStrategy(UpdateStrategy);
    recordset->SetPositionedUpdateSimulation(PositionedUpdateSimulation);
    recordset->SetCursorSensitivity(CursorSensitivity);
    recordset->SetCursorType(CursorType);
    recordset->SetKeysetSize(KeysetSize);
    recordset->SetMaxRecordsReturned(MaxRecordsReturned);
    recordset->SetMaxFieldDataSize(MaxFieldDataSize);
    recordset->SetBlobCompressionType(BlobCompressionType);
    recordset->SetRecordCountStrategies(RecordCountStrategies);
}

void TQXOdbcRecordsetProperties::LoadData(IQXValueStorage* storage) {
    if (!storage) return;
    inherited::LoadData(storage);
    UpdateStrategy = ReadEnum(storage, "Update Strategy", usMinimalLock, usCompareValuesBeforeWrite);
    PositionedUpdateSimulation =
        ReadEnum(storage, "Positioned Update Simulation", pusAllowNonUniqueUpdate, pusGuaranteeUniqueUpdate);
    CursorSensitivity = ReadEnum(storage, "Cursor Sensitivity", csUnspecified, csReflectChanges);
    CursorType = ReadEnum(storage, "Cursor Type", ctKeyset, ctDynamic);
    KeysetSize = storage->ReadInteger("Keyset Size", 0);
    MaxRecordsReturned = storage->ReadInteger("Maximum Records Returned", 0);
    MaxFieldDataSize = storage->ReadInteger("Maximum Field Data Size", 0);
    BlobCompressionType = ReadEnum(storage, "BLOB Compression Type", ctMaximum, ctMaximum);
    Attributes = TQXOdbcRecordsetBase::kDefaultAttributes;
    RecordCountStrategies = TQXOdbcRecordsetBase::kDefaultCountStrategies;
    const auto binary = CheckedQuery<IQXBinaryStorage>(storage, "TQXOdbcRecordsetProperties.LoadData");
    ReadSet(binary, "Attributes", Attributes);
    ReadSet(binary, "Count Strategies", RecordCountStrategies);
}

void TQXOdbcRecordsetProperties::StoreData(IQXValueStorage* storage) {
    if (!storage) return;
    inherited::StoreData(storage);
    QXOdbcStoreValue(storage, "Update Strategy", Ord(UpdateStrategy), Ord(usMinimalLock));
    QXOdbcStoreValue(storage, "Positioned Update Simulation", Ord(PositionedUpdateSimulation), 0);
    QXOdbcStoreValue(storage, "Cursor Sensitivity", Ord(CursorSensitivity), 0);
    QXOdbcStoreValue(storage, "Cursor Type", Ord(CursorType), Ord(ctKeyset));
    QXOdbcStoreValue(storage, "Keyset Size", static_cast<int>(KeysetSize), 0);
    QXOdbcStoreValue(storage, "Maximum Records Returned", static_cast<int>(MaxRecordsReturned), 0);
    QXOdbcStoreValue(storage, "Maximum Field Data Size", static_cast<int>(MaxFieldDataSize), 0);
    QXOdbcStoreValue(storage, "BLOB Compression Type", Ord(BlobCompressionType), Ord(ctMaximum));
    const auto binary = CheckedQuery<IQXBinaryStorage>(storage, "TQXOdbcRecordsetProperties.StoreData");
    StoreSet(storage, binary.get(), "Attributes", Attributes, TQXOdbcRecordsetBase::kDefaultAttributes);
    StoreSet(storage, binary.get(), "Count Strategies", RecordCountStrategies,
             TQXOdbcRecordsetBase::kDefaultCountStrategies);
}

}  // namespace qx
