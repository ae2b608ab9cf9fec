#pragma once

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exception.h"

// The plain steps of ODBC. They take raw handles, so they also serve callers that make their own. Texts are UTF-8.

namespace qx::odbc {

struct Diagnostic {
    std::string State;
    int NativeError = 0;
    std::string Message;
};

/// What a driver or this layer refused, and why. There is at least one record.
class EOdbcFailure : public Exception {
    QX_EXCEPTION(EOdbcFailure, Exception);

public:
    explicit EOdbcFailure(std::vector<Diagnostic> records)
        : Exception(records.at(0).Message), Records(std::move(records)) {}

    std::vector<Diagnostic> Records;
};

/// The records of the last call on the handle, each with its whole text.
std::vector<Diagnostic> ReadDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

/// Throws EOdbcFailure unless the call succeeded. Answers false for SQL_NO_DATA. `function` names the call, for a
/// driver that leaves no diagnostic.
bool Check(SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle, std::string_view function = {});

/// Owns a handle. A connection is rolled back and disconnected before it is freed.
class OwnedHandle {
public:
    /// An environment is set to ODBC 3.
    explicit OwnedHandle(SQLSMALLINT type, SQLHANDLE parent = nullptr);
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle();

    operator SQLHANDLE() const { return handle_; }
    bool Check(SQLRETURN result, std::string_view function = {}) const {
        return odbc::Check(result, type_, handle_, function);
    }

private:
    SQLSMALLINT type_;
    SQLHANDLE handle_ = nullptr;
};

/// A number, as the attribute calls take it.
inline SQLPOINTER AsAttribute(SQLLEN value) { return reinterpret_cast<SQLPOINTER>(value); }
/// A text, as the calls take it that do not write to it.
inline SQLCHAR* AsSqlText(const std::string& text) {
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

/// Connects without asking the user, and answers the completed connection string.
std::string Connect(SQLHDBC connection, const std::string& connectionString);
/// A text that SQLGetInfo knows.
std::string InfoText(SQLHDBC connection, SQLUSMALLINT info);

bool IsAutoCommit(SQLHDBC connection);
void SetAutoCommit(SQLHDBC connection, bool value);
/// SQL_COMMIT or SQL_ROLLBACK.
void EndTransaction(SQLHDBC connection, SQLSMALLINT completion);

/// Makes or replaces a data source of the user.
void WriteDataSource(const std::string& name, const std::string& driver,
                     const std::vector<std::pair<std::string, std::string>>& attributes);

}  // namespace qx::odbc
