#pragma once

#include "platform/jet/internal/cursor.h"

namespace qx::jet {

/// What a cursor of an ODBC workspace can do beyond the others.
class RemoteCursor : public ListCursor {
public:
    /// dbRecordUnmodified, or how the row differs from the server's while its batch is pending.
    virtual int StatusOf(const Row& row) = 0;
    /// Writes the pending changes, or those of one row. The rows that others have changed meanwhile are written only
    /// with `force`; else they stay pending, and are the answer.
    virtual std::vector<RowId> WriteBatch(const Row* only, bool force) = 0;
    virtual void CancelBatch() = 0;
    /// The next result of the statement; null after the last.
    virtual std::shared_ptr<RemoteCursor> NextResult() = 0;

    /// How a row is found and rewritten: dbCriteriaKey to dbCriteriaUpdate.
    int updateOptions = dbCriteriaKey | dbCriteriaUpdate;
};

}  // namespace qx::jet
