#pragma once

#include "foundation/errors/hooks.h"
#include "recordset/recordset_types.h"

namespace qx {

/// Shows the database wait cursor while it lives, as a `TQXTempCursor` would, without making an object on the heap for
/// it: a recordset shows it for each row that it writes.
class DatabaseWaitCursor {
public:
    DatabaseWaitCursor() : previous_(QXSetTempCursor(gDBWaitCursor)) {}
    DatabaseWaitCursor(const DatabaseWaitCursor&) = delete;
    DatabaseWaitCursor& operator=(const DatabaseWaitCursor&) = delete;
    ~DatabaseWaitCursor() { QXRestoreCursor(previous_); }

private:
    int previous_;
};

}  // namespace qx
