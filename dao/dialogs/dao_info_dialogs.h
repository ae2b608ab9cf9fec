#pragma once

#include <string>
#include <vector>

#include "foundation/vocabulary.h"
#include "platform/jet/dao.h"

// Read-only lists of what the engine reports: its errors, and the properties of a DAO object.

namespace qx {

/// "dbBoolean" to "dbTimeStamp" for the engine's type numbers 1 to 23 (13 and 14 excepted); "Unkown DAO Type" for
/// any other.
std::string DaoFieldTypeName(int type);

/// The columns of the error list: "Source" and "Description".
std::vector<TQXColumnDesc> DaoErrorColumns();

/// Lists the errors of the engine's last operation, modally; the list is empty without an engine.
void ShowDaoEngineErrors(dao::DBEngine* engine);

/// Lists a Properties collection with each property's type and value, modally. For anything else it says that the
/// object has none. `name` names the object; "?" when empty. Values of passwords are shown masked.
void ShowDAOProperties(IUnknown* properties, const std::string& name);

}  // namespace qx
