/*
 * Wraps raw ODBC calls so that failures surface as EOdbcFailure. Results of the connection calls
 * pass through Check, which reads the diagnostics of the handle it is given before another call on
 * that handle can replace them. OwnedHandle uses the same path for allocation, but its destructor
 * ignores results, as it must not throw. WriteDataSource goes to the ODBC installer instead, which
 * has no handle, and so builds its own record.
 */
#include "platform/odbc/handles.h"

#include <odbcinst.h>

#include <algorithm>

#include "platform/rtl/scope.h"
#include "platform/rtl/text/format.h"

namespace qx::odbc {
namespace {

constexpr SQLSMALLINT kMostText = 16384;

/// Receives a text from a call.
struct TextBuffer {
    SQLCHAR* Data() { return AsSqlText(bytes); }
    // Ends at the first NUL, since `bytes` keeps its full size whatever the call wrote.
    std::string Text() const { return bytes.c_str(); }

    std::string bytes = std::string(kMostText, '\0');
    SQLSMALLINT length = 0;
};

}  // namespace

// Records count from 1, and the first number without one ends the loop.
std::vector<Diagnostic> ReadDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::vector<Diagnostic> records;
    for (SQLSMALLINT number = 1;; ++number) {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        TextBuffer message;
        if (!SQL_SUCCEEDED(
                SQLGetDiagRec(handleType, handle, number, state, &native, message.Data(), kMostText, &message.length)))
            return records;
        records.push_back({reinterpret_cast<const char*>(state), native, message.Text()});
    }
}

// SQL_SUCCESS_WITH_INFO counts as success. Any other code throws, with a made-up HY000 record if
// the driver left none, because EOdbcFailure takes its message from the first record.
bool Check(SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle, std::string_view function) {
    if (SQL_SUCCEEDED(result) || result == SQL_NO_DATA) return result != SQL_NO_DATA;
    auto records = ReadDiagnostics(handleType, handle);
    if (records.empty()) {
        records.push_back({"HY000", 0,
                           function.empty() ? Format(ResourceString("The ODBC call failed with code %d."), result)
                                            : Format(ResourceString("%s failed with code %d and gave no diagnostic."),
                                                     std::string(function), result)});
    }
    throw EOdbcFailure(std::move(records));
}

OwnedHandle::OwnedHandle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
    // A failed allocation leaves its diagnostics on the parent, so that is the handle to ask.
    odbc::Check(SQLAllocHandle(type, parent, &handle_), type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV,
                parent, "SQLAllocHandle");
    // ODBC wants the version set before a connection is allocated from the environment.
    if (type == SQL_HANDLE_ENV) SQLSetEnvAttr(handle_, SQL_ATTR_ODBC_VERSION, AsAttribute(SQL_OV_ODBC3), 0);
}

OwnedHandle::~OwnedHandle() {
    if (type_ == SQL_HANDLE_DBC) {
        // SQLDisconnect refuses while a transaction is open, so the rollback comes first.
        SQLEndTran(type_, handle_, SQL_ROLLBACK);
        SQLDisconnect(handle_);
    }
    SQLFreeHandle(type_, handle_);
}

std::string Connect(SQLHDBC connection, const std::string& connectionString) {
    TextBuffer completed;
    const SQLRETURN result = SQLDriverConnect(connection, nullptr, AsSqlText(connectionString), SQL_NTS,
                                              completed.Data(), kMostText, &completed.length, SQL_DRIVER_NOPROMPT);
    // Check would let SQL_NO_DATA pass as a mere false, but here it means that no connection was
    // made.
    Check(result == SQL_NO_DATA ? SQL_ERROR : result, SQL_HANDLE_DBC, connection, "SQLDriverConnect");
    // A length of 16384 or more means that the completed string was cut off; the caller's own
    // string is then the usable one.
    return completed.Text().empty() || completed.length >= kMostText ? connectionString : completed.Text();
}

std::string InfoText(SQLHDBC connection, SQLUSMALLINT info) {
    TextBuffer text;
    Check(SQLGetInfo(connection, info, text.Data(), kMostText, &text.length), SQL_HANDLE_DBC, connection, "SQLGetInfo");
    return text.Text();
}

bool IsAutoCommit(SQLHDBC connection) {
    // Starts at 0 so that a driver that fills only 32 bits leaves no stray upper half.
    SQLULEN value = 0;
    Check(SQLGetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, &value, SQL_IS_UINTEGER, nullptr), SQL_HANDLE_DBC,
          connection, "SQLGetConnectAttr");
    return value != SQL_AUTOCOMMIT_OFF;
}

// Switching from off to on commits a transaction that is still open.
void SetAutoCommit(SQLHDBC connection, bool value) {
    Check(SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, AsAttribute(value), SQL_IS_UINTEGER), SQL_HANDLE_DBC,
          connection, "SQLSetConnectAttr");
}

void EndTransaction(SQLHDBC connection, SQLSMALLINT completion) {
    Check(SQLEndTran(SQL_HANDLE_DBC, connection, completion), SQL_HANDLE_DBC, connection, "SQLEndTran");
}

void WriteDataSource(const std::string& name, const std::string& driver,
                     const std::vector<std::pair<std::string, std::string>>& attributes) {
    // A line break, or a key starting with '[', could add entries or a section of its own to the
    // ini data.
    const auto isOneLine = [](const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; };
    bool written = isOneLine(name + driver) && std::all_of(attributes.begin(), attributes.end(), [&](auto& item) {
                       return isOneLine(item.first + item.second) && !item.first.starts_with('[');
                   });
    SQLSetConfigMode(ODBC_USER_DSN);
    // The mode holds for the whole process, so it goes back to ODBC_BOTH_DSN on every way out, the
    // throw included.
    const ScopeExit restore([] { SQLSetConfigMode(ODBC_BOTH_DSN); });
    // Replaces the data source's old section, so it has to run before the attributes are written.
    // After a first failure `written` stays false and skips the remaining writes.
    written = written && SQLWriteDSNToIni(name.c_str(), driver.c_str());
    for (const auto& [key, value] : attributes) {
        written = written && SQLWritePrivateProfileString(name.c_str(), key.c_str(), value.c_str(), "odbc.ini");
    }
    if (!written)
        throw EOdbcFailure({{"HY000", 0, Format(ResourceString("The data source '%s' could not be written."), name)}});
}

}  // namespace qx::odbc
