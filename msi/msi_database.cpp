#include "msi/msi_database.h"

#include "foundation/files/files.h"
#include "foundation/operations.h"
#include "foundation/system/environment.h"
#include "foundation/system/system_objects.h"
#include "msi/msi_statement.h"
#include "platform/rtl/properties.h"

namespace qx {

namespace {

/// Runs a text as it is: SQL lines would change its line breaks, and take its colons for parameters.
class TPlainStatement : public TQXMsiStatement {
    QX_CLASS(TPlainStatement, TQXMsiStatement);

public:
    std::string text;

private:
    std::string GetPreparedSQLStatement() override { return OnOneLine(text); }
};

}  // namespace

std::string TQXMsiHandleComponent::GetAbout() const { return QXAboutModuleCaption(ThisModule()); }

void TQXMsiHandleComponent::Destroy() {
    TryFinally([this] { inherited::Destroy(); },
               [this] { TQXMsiHandleComponent::ReleaseHandle(); });  // Closing may fail.
}

void TQXMsiHandleComponent::ReleaseHandle() { MsiCloseHandle(std::exchange(handle_, 0)); }

void TQXMsiDatabase::Publish(Publisher<TQXMsiDatabase> published) {
    published.Property("MsiDBFileName", &ThisClass::GetMsiDBFileName, &ThisClass::SetMsiDBFileName);
    published.Property("AccessMode", &ThisClass::GetAccessMode, &ThisClass::SetAccessMode).Default(maTransact);
    published.Property("Attributes", &ThisClass::attributes_).Default(TMsiDBAttributes{daAutoCommit});
}

void TQXMsiDatabase::SetMsiDBFileName(const std::string& value) {
    if (value != file_name_) CheckIsInactive("MsiDBFileName " + RStrProperty.str());
    file_name_ = value;
}

void TQXMsiDatabase::SetAccessMode(TMsiDBAccessMode value) {
    if (value != access_mode_) CheckIsInactive("AccessMode " + RStrProperty.str());
    access_mode_ = value;
}

void TQXMsiDatabase::ExecuteSQL(const std::string& sql, int* rowsAffected) {
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    if (rowsAffected) *rowsAffected = -1;
    if (sql.empty()) return;
    const auto statement = New<TPlainStatement>(nullptr);
    statement->SetMsiDatabase(this);
    statement->text = sql;
    statement->Execute();
    if (attributes_.Contains(daAutoCommit)) CommitTransaction();
}

void TQXMsiDatabase::CommitTransaction() { MsiCheck(MsiDatabaseCommit(handle_), this, "CommitTransaction"); }

int TQXMsiDatabase::AskBoolean(int valueId) {
    return Ord(valueId == Ord(bvCanModify) ? QXBoolAskResult(access_mode_ != maReadonly) : barUnknown);
}

void TQXMsiDatabase::AllocHandle() {
    QXCheckFileExists(file_name_, this, "AllocHandle");
    QXCheckFileOpenReadOnly(file_name_, access_mode_ == maReadonly, this, "AllocHandle");
    const int persist = Ord(access_mode_) + (attributes_.Contains(daIsPatchFile) ? MSIDBOPEN_PATCHFILE : 0);
    MsiCheck(MsiOpenDatabaseA(file_name_, persist, handle_), this, "AllocHandle");
}

void TQXMsiDatabase::ReleaseHandle() {
    if (attributes_.Contains(daAutoCommit)) CommitTransaction();
    inherited::ReleaseHandle();
}

}  // namespace qx
