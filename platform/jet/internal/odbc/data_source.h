#pragma once

#include "platform/jet/internal/objects/database.h"

// ODBC workspaces.

namespace qx::jet {

/// What the databases of one ODBC workspace share.
struct OdbcSession;

std::shared_ptr<OdbcSession> NewOdbcSession(const std::string& user, const std::string& password);
THandle EnvironmentOf(const OdbcSession& session);

Ref<TDatabase> OpenOdbcDatabase(TWorkspace& workspace, const std::shared_ptr<OdbcSession>& session,
                                const std::string& name, bool readOnly, const std::string& connect);

/// `attributes` are "key=value" items between carriage returns.
void RegisterDataSource(const std::string& name, const std::string& driver, const std::string& attributes);

}  // namespace qx::jet
