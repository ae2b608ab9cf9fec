#pragma once

// The settings of a statement that either follow its connection or carry values of their own.

#include <sql.h>

#include "foundation/interfaces.h"
#include "odbc/connection.h"

namespace qx {

/// A setting of a statement that either follows its connection or carries its own value.
class TStmtCNAwareSubProperty : public TOdbcComponentSubProperty {
    QX_CLASS(TStmtCNAwareSubProperty, TOdbcComponentSubProperty);

public:
    bool GetUseValueFromConnection() const { return use_value_from_connection_; }
    void SetUseValueFromConnection(bool value);
    virtual bool IsEqualTo(const TStmtCNAwareSubProperty* other) const;
    /// Applies a value of its own to the statement's open handle.
    virtual void SetODBCValue() = 0;
    /// Empty storages give the defaults; only values that differ from them are written, and the others deleted.
    virtual void LoadData(IQXValueStorage* storage) = 0;
    virtual void StoreData(IQXValueStorage* storage) = 0;
    void Assign(TPersistent* source) override;

    static void Publish(Publisher<TStmtCNAwareSubProperty> published);

protected:
    virtual void ValueFromConnectionChanged() = 0;
    virtual void AssignValue(const TStmtCNAwareSubProperty& source) = 0;
    /// The statement and its connection, when the group belongs to one.
    TQXOdbcStatementBase* Statement() const;
    TQXOdbcConnection* FollowedConnection() const;
    void ApplyToHandle(SQLINTEGER attribute, SQLULEN value, const std::string& name) const;

private:
    bool use_value_from_connection_ = true;
};

class TStmtTimeoutProperties : public TStmtCNAwareSubProperty {
    QX_CLASS(TStmtTimeoutProperties, TStmtCNAwareSubProperty);

public:
    LongWord GetTimeoutForStatements() const;
    void SetTimeoutForStatements(LongWord value);
    bool IsEqualTo(const TStmtCNAwareSubProperty* other) const override;
    void SetODBCValue() override;
    void LoadData(IQXValueStorage* storage) override;
    void StoreData(IQXValueStorage* storage) override;

    static void Publish(Publisher<TStmtTimeoutProperties> published);

protected:
    void ValueFromConnectionChanged() override { SetTimeoutForStatements(GetTimeoutForStatements()); }
    void AssignValue(const TStmtCNAwareSubProperty& source) override;

private:
    LongWord value_ = 0;
};

class TStmtAsyncOperationProperties : public TStmtCNAwareSubProperty {
    QX_CLASS(TStmtAsyncOperationProperties, TStmtCNAwareSubProperty);

public:
    bool GetAsynchronOperations() const;
    void SetAsynchronOperations(bool value);
    bool IsEqualTo(const TStmtCNAwareSubProperty* other) const override;
    void SetODBCValue() override;
    void LoadData(IQXValueStorage* storage) override;
    void StoreData(IQXValueStorage* storage) override;

    static void Publish(Publisher<TStmtAsyncOperationProperties> published);

protected:
    void ValueFromConnectionChanged() override { SetAsynchronOperations(GetAsynchronOperations()); }
    void AssignValue(const TStmtCNAwareSubProperty& source) override;

private:
    bool value_ = false;
};

class TStmtCatalogNameCaseProperties : public TStmtCNAwareSubProperty {
    QX_CLASS(TStmtCatalogNameCaseProperties, TStmtCNAwareSubProperty);

public:
    bool GetCaseSensitiveCatalogNames() const;
    void SetCaseSensitiveCatalogNames(bool value);
    bool IsEqualTo(const TStmtCNAwareSubProperty* other) const override;
    void SetODBCValue() override;
    void LoadData(IQXValueStorage* storage) override;
    void StoreData(IQXValueStorage* storage) override;

    static void Publish(Publisher<TStmtCatalogNameCaseProperties> published);

protected:
    void ValueFromConnectionChanged() override { SetCaseSensitiveCatalogNames(GetCaseSensitiveCatalogNames()); }
    void AssignValue(const TStmtCNAwareSubProperty& source) override;

private:
    bool value_ = false;
};

/// Writes a boolean or integer setting when it differs from its default, and deletes it otherwise, so that an older
/// value cannot come back.
void QXOdbcStoreValue(IQXValueStorage* storage, const std::string& name, int value, int defaultValue);
void QXOdbcStoreValue(IQXValueStorage* storage, const std::string& name, bool value, bool defaultValue);
void QXOdbcDeleteValue(IQXValueStorage* storage, const std::string& name);

}  // namespace qx
