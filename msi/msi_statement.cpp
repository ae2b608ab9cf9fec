#include "msi/msi_statement.h"

#include "foundation/components/interface_connector.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "foundation/system/environment.h"
#include "foundation/system/system_objects.h"
#include "foundation/text/string_utils.h"
#include "msi/msi_sql.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"

namespace qx {

void TQXMsiStatement::Publish(Publisher<TQXMsiStatement> published) {
    published.Property("MsiDatabase", &ThisClass::GetMsiDatabase, &ThisClass::SetMsiDatabase);
    published.Property("SQL", &ThisClass::GetSQL, &ThisClass::SetSQL);
}

TQXMsiDatabase* TQXMsiStatement::GetMsiDatabase() const {
    TObject* source = GetInterfaceConnector().GetInterfaceSourceObject();
    return source ? &Cast<TQXMsiDatabase>(source) : nullptr;
}

void TQXMsiStatement::SetMsiDatabase(TQXMsiDatabase* value) {
    if (value == GetMsiDatabase()) return;
    CheckIsInactive("MsiDatabase " + RStrProperty.str());
    GetInterfaceConnector().SetInterfaceSourceObject(value);
}

void TQXMsiStatement::Assign(TPersistent* source) {
    inherited::Assign(source);
    const auto* other = As<TQXMsiStatement>(source);
    if (other && other->GetMsiDatabase()) SetMsiDatabase(other->GetMsiDatabase());
}

std::string TQXMsiStatement::GetAbout() const { return QXAboutModuleCaption(ThisModule()); }

std::string TQXMsiStatement::OnOneLine(std::string_view sql) {
    const auto flatten = [](std::string_view code) { return QXReplaceChars(std::string(code), "\r\n\t", "   "); };
    return QXStrip(ChangeSQLCode(sql, flatten, CSqlWithoutComments), " ;");
}

void TQXMsiStatement::APIExecuteSQL(const std::string& sql) {
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    const TMsiBoundSQL bound = QXMsiBindValues(sql);
    if (handle_ == 0) {
        const Ref<IUnknown> database = GetConnectionIntf();
        if (!database) throw EQXException(Format(RStrMissingPropVal, "MsiDatabase"), this, "APIExecuteSQL");
        QXSetIntfActive(database, true, "APIExecuteSQL");
        MsiCheck(MsiDatabaseOpenViewA(QXHandleFromIntf(database, "APIExecuteSQL"), bound.Text, handle_), this,
                 "MsiDatabaseOpenView");
    }
    if (!executed_) MsiCheck(MsiViewExecute(handle_, bound.Parameters), this, "MsiViewExecute");
}

void TQXMsiStatement::ReleaseHandle() {
    if (executed_) MsiViewClose(handle_);
    MsiCloseHandle(std::exchange(handle_, 0));
    inherited::ReleaseHandle();
}

}  // namespace qx
