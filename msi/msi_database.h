#pragma once

#include "foundation/components/activatable_component.h"
#include "msi/msi_errors.h"

namespace qx {

/// A component whose handle is the installer's.
class TQXMsiHandleComponent : public TQXHandleActivateComponent {
    QX_CLASS(TQXMsiHandleComponent, TQXHandleActivateComponent);

public:
    std::string GetAbout() const override;

protected:
    void Destroy() override;
    void ReleaseHandle() override;
};

/// The direct modes write every change at once. The two creating ones start empty, but need the file to exist.
enum class TMsiDBAccessMode { maReadonly, maTransact, maDirect, maCreate, maCreateDirect };
using enum TMsiDBAccessMode;

enum class TMsiDBAttribute {
    daIsPatchFile,
    daAutoCommit,  ///< Commits after each `ExecuteSQL`, and on closing.
};
using enum TMsiDBAttribute;
using TMsiDBAttributes = Set<TMsiDBAttribute>;

/// One installer database file. Changes reach it with a commit; closing without one drops them.
class TQXMsiDatabase : public Implements<TQXMsiHandleComponent, IQXExecuteSQL, IQXTransactions, IQXAskBoolean> {
    QX_CLASS(TQXMsiDatabase, TQXMsiHandleComponent);

public:
    /// These two cannot be changed while the database is open.
    std::string GetMsiDBFileName() const { return file_name_; }
    void SetMsiDBFileName(const std::string& value);
    TMsiDBAccessMode GetAccessMode() const { return access_mode_; }
    void SetAccessMode(TMsiDBAccessMode value);
    TMsiDBAttributes GetAttributes() const { return attributes_; }
    void SetAttributes(TMsiDBAttributes value) { attributes_ = value; }

    /// Runs the text as it is, without parameters, and opens the database for it. The count is always -1.
    void ExecuteSQL(const std::string& sql, int* rowsAffected = nullptr) override;

    /// There are no levels and no rollback: only the commit does something.
    int GetTransactionLevel() const override { return 0; }
    void BeginTransaction() override {}
    void CommitTransaction() override;
    void RollbackTransaction() override {}

    /// Knows `bvCanModify`.
    int AskBoolean(int valueId) override;

    static void Publish(Publisher<TQXMsiDatabase> published);

protected:
    void AllocHandle() override;
    /// When the automatic commit fails, the database stays open.
    void ReleaseHandle() override;

private:
    std::string file_name_;
    TMsiDBAccessMode access_mode_ = maTransact;
    TMsiDBAttributes attributes_ = {daAutoCommit};
};

}  // namespace qx
