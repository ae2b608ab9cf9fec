/*
 * Implements the statement settings that can be shared with the connection: the query timeout,
 * asynchronous operation and the case of catalog names. A getter answers from the followed
 * connection if there is one and from the group's own value otherwise; a setter writes to the
 * followed connection too. SetODBCValue brings values of the group's own to a handle, while
 * LoadData and StoreData exchange them with a storage under fixed key names. Assigning one group
 * to another touches neither a connection nor a handle.
 */
#include "odbc/statement_settings.h"

#include "foundation/queries.h"
#include "odbc/statement.h"
#include "platform/rtl/properties.h"

namespace qx {

namespace {

SQLPOINTER AsPointer(SQLULEN value) { return reinterpret_cast<SQLPOINTER>(value); }

}  // namespace

void QXOdbcDeleteValue(IQXValueStorage* storage, const std::string& name) {
    // A storage that does not offer the directory interface cannot delete, and the call then has
    // no effect.
    if (const auto directory = Query<IQXKeyValueDirectory>(storage)) directory->DeleteValue(name);
}

void QXOdbcStoreValue(IQXValueStorage* storage, const std::string& name, int value, int defaultValue) {
    // With a default of 0, a timeout of 15 is written, while a timeout of 0 removes the entry.
    // Reading then falls back to the default that the caller passes to the storage.
    value != defaultValue ? storage->WriteInteger(name, value) : QXOdbcDeleteValue(storage, name);
}

void QXOdbcStoreValue(IQXValueStorage* storage, const std::string& name, bool value, bool defaultValue) {
    value != defaultValue ? storage->WriteBoolean(name, value) : QXOdbcDeleteValue(storage, name);
}

void TStmtCNAwareSubProperty::Publish(Publisher<TStmtCNAwareSubProperty> published) {
    published
        .Property("UseValueFromConnection", &ThisClass::GetUseValueFromConnection,
                  &ThisClass::SetUseValueFromConnection)
        .Default(true);
}

// Null when the component that owns the group is not an ODBC statement.
TQXOdbcStatementBase* TStmtCNAwareSubProperty::Statement() const { return As<TQXOdbcStatementBase>(GetComponent()); }

TQXOdbcConnection* TStmtCNAwareSubProperty::FollowedConnection() const {
    TQXOdbcStatementBase* statement = Statement();
    // Null means that the group's own value counts. That is so when the flag is off, when there is
    // no statement, and when the statement has no connection.
    return use_value_from_connection_ && statement ? statement->GetODBCConnection() : nullptr;
}

void TStmtCNAwareSubProperty::ApplyToHandle(SQLINTEGER attribute, SQLULEN value, const std::string& name) const {
    TQXOdbcStatementBase* statement = Statement();
    // A closed or absent statement has no handle to set, so the call ends quietly. Errors from the
    // driver are raised in the name of the statement.
    if (!statement || !statement->GetActive()) return;
    ODBCCheck(SQLSetStmtAttr(statement->OdbcHandleValue(), attribute, AsPointer(value), 0), statement, name);
}

void TStmtCNAwareSubProperty::SetUseValueFromConnection(bool value) {
    // An unchanged flag returns before the hook for derived groups is called.
    if (value == use_value_from_connection_) return;
    use_value_from_connection_ = value;
    ValueFromConnectionChanged();
}

bool TStmtCNAwareSubProperty::IsEqualTo(const TStmtCNAwareSubProperty* other) const {
    // Compares the flag alone, and a null group counts as equal. The overrides add the comparison
    // of their value.
    return !other || other->use_value_from_connection_ == use_value_from_connection_;
}

void TStmtCNAwareSubProperty::Assign(TPersistent* source) {
    auto* other = As<TStmtCNAwareSubProperty>(source);
    if (!other) return inherited::Assign(source);
    // The flag first, and the value only into the group itself: copying never changes a connection.
    use_value_from_connection_ = other->use_value_from_connection_;
    // Between different kinds of groups only the flag is copied. The exact class match is also
    // what makes the static_cast in the AssignValue overrides valid.
    if (&other->ClassType() == &ClassType()) AssignValue(*other);
}

LongWord TStmtTimeoutProperties::GetTimeoutForStatements() const {
    const TQXOdbcConnection* connection = FollowedConnection();
    // With a timeout of 60 on the connection and 10 in the group, the answer is 60 while the
    // connection is followed and 10 once the flag is off.
    return connection ? connection->GetTimeoutForStatements() : value_;
}

void TStmtTimeoutProperties::SetTimeoutForStatements(LongWord value) {
    // The comparison is with the effective value, which may be the connection's, and not with
    // value_.
    if (value == GetTimeoutForStatements()) return;
    // The check precedes every change, so a refused call leaves both the connection and the group
    // as they were.
    if (TQXOdbcStatementBase* statement = Statement())
        statement->CheckIsInactive("TimeoutForStatements " + RStrProperty.str());
    // While the connection is followed, the new value becomes the connection's and so applies to
    // its other followers as well.
    if (TQXOdbcConnection* connection = FollowedConnection()) connection->SetTimeoutForStatements(value);
    ApplyToHandle(SQL_ATTR_QUERY_TIMEOUT, value, "SetODBCTimeoutForStatements");
    // The group keeps a copy too, which counts as soon as the connection is no longer followed.
    value_ = value;
}

bool TStmtTimeoutProperties::IsEqualTo(const TStmtCNAwareSubProperty* other) const {
    const auto* same = As<TStmtTimeoutProperties>(other);
    // Compares what the two groups effectively yield, so they can be equal although their own
    // stored values differ. A group of another kind is judged by the flag alone.
    return inherited::IsEqualTo(other) && (!same || same->GetTimeoutForStatements() == GetTimeoutForStatements());
}

void TStmtTimeoutProperties::SetODBCValue() {
    // An own timeout of 15 is sent; an own timeout of 0 and a value taken from the connection are
    // not.
    if (GetTimeoutForStatements() != 0 && !GetUseValueFromConnection())
        ApplyToHandle(SQL_ATTR_QUERY_TIMEOUT, GetTimeoutForStatements(), "SetODBCTimeoutForStatements");
}

void TStmtTimeoutProperties::AssignValue(const TStmtCNAwareSubProperty& source) {
    // Takes the effective value of the source. If the source follows a connection with a timeout
    // of 60, value_ becomes 60 here although the source may hold another number itself.
    value_ = static_cast<const TStmtTimeoutProperties&>(source).GetTimeoutForStatements();
}

void TStmtTimeoutProperties::LoadData(IQXValueStorage* storage) {
    if (!storage) return;
    // The flag is loaded first because the setter of the value consults it to find out where the
    // value belongs.
    SetUseValueFromConnection(storage->ReadBoolean("Use Timeout from Connection", true));
    SetTimeoutForStatements(storage->ReadInteger("Timeout for Statements", 0));
}

void TStmtTimeoutProperties::StoreData(IQXValueStorage* storage) {
    if (!storage) return;
    // The key names must stay identical to those in LoadData; renaming one makes existing entries
    // unreadable.
    QXOdbcStoreValue(storage, "Use Timeout from Connection", GetUseValueFromConnection(), true);
    QXOdbcStoreValue(storage, "Timeout for Statements", static_cast<int>(GetTimeoutForStatements()), 0);
}

void TStmtTimeoutProperties::Publish(Publisher<TStmtTimeoutProperties> published) {
    published.Property("TimeoutForStatements", &ThisClass::GetTimeoutForStatements, &ThisClass::SetTimeoutForStatements)
        .Default(LongWord{0});
}

bool TStmtAsyncOperationProperties::GetAsynchronOperations() const {
    const TQXOdbcConnection* connection = FollowedConnection();
    return connection ? connection->GetAttributes().Contains(caAsynchronOperations) : value_;
}

void TStmtAsyncOperationProperties::SetAsynchronOperations(bool value) {
    if (value == GetAsynchronOperations()) return;
    if (TQXOdbcConnection* connection = FollowedConnection()) {
        // The connection keeps its options in one set. Changing a single member of a copy and
        // assigning it back leaves the other options as they are.
        TOdbcConnectionAttributes attributes = connection->GetAttributes();
        attributes.Put(caAsynchronOperations, value);
        connection->SetAttributes(attributes);
    }
    // This setter has no check for an inactive statement, unlike the one for the timeout, so an
    // open handle receives the new value at once.
    ApplyToHandle(SQL_ATTR_ASYNC_ENABLE, value, "SetODBCAsynchronOperations");
    value_ = value;
}

bool TStmtAsyncOperationProperties::IsEqualTo(const TStmtCNAwareSubProperty* other) const {
    const auto* same = As<TStmtAsyncOperationProperties>(other);
    return inherited::IsEqualTo(other) && (!same || same->GetAsynchronOperations() == GetAsynchronOperations());
}

void TStmtAsyncOperationProperties::SetODBCValue() {
    if (GetAsynchronOperations() && !GetUseValueFromConnection())
        ApplyToHandle(SQL_ATTR_ASYNC_ENABLE, 1, "SetODBCAsynchronOperations");
}

void TStmtAsyncOperationProperties::AssignValue(const TStmtCNAwareSubProperty& source) {
    // As with the timeout, the effective value is copied, not the source's own field.
    value_ = static_cast<const TStmtAsyncOperationProperties&>(source).GetAsynchronOperations();
}

void TStmtAsyncOperationProperties::LoadData(IQXValueStorage* storage) {
    if (!storage) return;
    SetUseValueFromConnection(storage->ReadBoolean("Use Asynchron from Connection", true));
    SetAsynchronOperations(storage->ReadBoolean("Asynchron Operations", false));
}

void TStmtAsyncOperationProperties::StoreData(IQXValueStorage* storage) {
    if (!storage) return;
    QXOdbcStoreValue(storage, "Use Asynchron from Connection", GetUseValueFromConnection(), true);
    QXOdbcStoreValue(storage, "Asynchron Operations", GetAsynchronOperations(), false);
}

void TStmtAsyncOperationProperties::Publish(Publisher<TStmtAsyncOperationProperties> published) {
    published.Property("AsynchronOperations", &ThisClass::GetAsynchronOperations, &ThisClass::SetAsynchronOperations)
        .Default(false);
}

bool TStmtCatalogNameCaseProperties::GetCaseSensitiveCatalogNames() const {
    const TQXOdbcConnection* connection = FollowedConnection();
    return connection ? connection->GetAttributes().Contains(caCaseSensitiveCatalogNames) : value_;
}

void TStmtCatalogNameCaseProperties::SetCaseSensitiveCatalogNames(bool value) {
    if (value == GetCaseSensitiveCatalogNames()) return;
    // Writes through to the connection's option set, in the same way as for asynchronous
    // operation.
    if (TQXOdbcConnection* connection = FollowedConnection()) {
        TOdbcConnectionAttributes attributes = connection->GetAttributes();
        attributes.Put(caCaseSensitiveCatalogNames, value);
        connection->SetAttributes(attributes);
    }
    // The ODBC attribute has the opposite sense: 1 makes the driver treat catalog arguments as
    // identifiers, whose case does not matter. Case-sensitive names therefore send 0 and the
    // others 1.
    ApplyToHandle(SQL_ATTR_METADATA_ID, value ? 0 : 1, "SetODBCCaseSensitiveCatalogNames");
    value_ = value;
}

bool TStmtCatalogNameCaseProperties::IsEqualTo(const TStmtCNAwareSubProperty* other) const {
    const auto* same = As<TStmtCatalogNameCaseProperties>(other);
    return inherited::IsEqualTo(other) &&
           (!same || same->GetCaseSensitiveCatalogNames() == GetCaseSensitiveCatalogNames());
}

void TStmtCatalogNameCaseProperties::SetODBCValue() {
    if (GetCaseSensitiveCatalogNames() && !GetUseValueFromConnection())
        ApplyToHandle(SQL_ATTR_METADATA_ID, 0, "SetODBCCaseSensitiveCatalogNames");
}

void TStmtCatalogNameCaseProperties::AssignValue(const TStmtCNAwareSubProperty& source) {
    value_ = static_cast<const TStmtCatalogNameCaseProperties&>(source).GetCaseSensitiveCatalogNames();
}

void TStmtCatalogNameCaseProperties::LoadData(IQXValueStorage* storage) {
    if (!storage) return;
    // The spelling of this key is part of the stored format and has to match StoreData exactly.
    SetUseValueFromConnection(storage->ReadBoolean("Use catalogcase from Connection", true));
    SetCaseSensitiveCatalogNames(storage->ReadBoolean("Case sensitive Catalog Names", false));
}

void TStmtCatalogNameCaseProperties::StoreData(IQXValueStorage* storage) {
    if (!storage) return;
    QXOdbcStoreValue(storage, "Use catalogcase from Connection", GetUseValueFromConnection(), true);
    QXOdbcStoreValue(storage, "Case sensitive Catalog Names", GetCaseSensitiveCatalogNames(), false);
}

void TStmtCatalogNameCaseProperties::Publish(Publisher<TStmtCatalogNameCaseProperties> published) {
    published
        .Property("CaseSensitiveCatalogNames", &ThisClass::GetCaseSensitiveCatalogNames,
                  &ThisClass::SetCaseSensitiveCatalogNames)
        .Default(false);
}

}  // namespace qx
