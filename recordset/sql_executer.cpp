/*
 * Hands a statement to the separately installed executer, a COM object that receives the
 * connection string and the SQL as wide text. QXExecuteSQL2 first puts the credentials into the
 * connection string and then takes the same path.
 */
#include "recordset/sql_executer.h"

#include "foundation/errors/checks.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/hooks.h"
#include "foundation/errors/messages.h"
#include "platform/com/class_table.h"
#include "platform/rtl/text/unicode.h"
#include "recordset/sql/connection_string.h"

namespace qx {

constinit Global<std::string> gSqlExecuterDownloadLocation;

namespace {

constexpr ResourceString RStrConnectionStringEmpty = "The connection string is empty";
constexpr ResourceString RStrSqlExecuter = "QX - SQL Executer";

}  // namespace

void QXExecuteSQL(const std::string& connectionString, const std::string& sql, TExploreConnectionFlags flags) {
    if (connectionString.empty()) throw EQXException(RStrConnectionStringEmpty, nullptr, "QXExecuteSQL");
    Ref<IQXSqlExecuter> executer;
    // When the object cannot be created, the user sees a message and the function returns
    // normally, so the caller does not learn that nothing was run.
    if (const HRESULT result = CoCreateInstance(CLASS_QXSqlExecuter, executer); Failed(result)) {
        QXMessageBox(MsgModuleNotInstalled(RStrSqlExecuter, HRErrorMsg(result), *gSqlExecuterDownloadLocation),
                     svInformation, 0);
        return;
    }
    HRCheckIntf(executer->ExploreConnection(ToWide(connectionString), ToWide(sql), static_cast<LongWord>(flags.Bits())),
                nullptr, "QXExecuteSQL");
}

void QXExecuteSQL2(std::string connectionString, const std::string& user, const std::string& password,
                   const std::string& sql, TExploreConnectionFlags flags) {
    // The checks matter because setting an empty value would remove the pair; this way a UID or
    // PWD already in the string stays. A password such as "a;b" goes in as "PWD={a;b}" and cannot
    // start a new pair.
    if (!user.empty()) connectionString = SetConnectionStringValue(connectionString, "UID", user);
    if (!password.empty()) connectionString = SetConnectionStringValue(connectionString, "PWD", password);
    QXExecuteSQL(connectionString, sql, flags);
}

}  // namespace qx
