#pragma once

// How the recordset looks for rows without being seen to move: counting by positioning and locating share it.

#include "foundation/operations.h"
#include "odbc/recordset_base.h"
#include "recordset/record_operations.h"

namespace qx {

template <class Search>
auto TQXOdbcRecordsetBase::Searching(int notifyKind, Search&& search) {
    DisableNotifications(notifyKind);
    const Ref<IUnknown> state = CaptureState();
    const int position = position_;
    const bool pending = IsUpdatableState(state_);
    const auto restore = [&] {
        if (!pending || IsUpdatableState(state_)) {
            RestoreState(state);
        } else if (GetActive() && position_ != position && position > 0) {
            // The pending change has been saved: only the position comes back, browsing.
            DoCursorFetch(SQL_FETCH_ABSOLUTE, position, false, "RestoreState");
            NotifyFieldsAfterPositionChange();
        }
    };
    return TryFinally([&] { return search(restore); }, [&] { EnableNotifications(notifyKind); });
}

}  // namespace qx
