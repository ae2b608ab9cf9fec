#pragma once

#include "platform/jet/internal/sql/statements.h"

namespace qx::jet {

/// The rows of the query as they are now.
std::shared_ptr<Cursor> OpenSnapshot(Store& store, const Query& query);

/// For a query over one table, a fixed set of its rows whose values are live and can be changed; rows added through
/// the cursor join at the end. For any other query, a snapshot.
std::shared_ptr<Cursor> OpenDynaset(const std::shared_ptr<Store>& store, const Query& query, int options);

}  // namespace qx::jet
