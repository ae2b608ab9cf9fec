#pragma once

// Record operations on any recordset, through its capability interfaces. One that it refuses is skipped.

#include <string>
#include <string_view>

#include "recordset/recordset_types.h"

namespace qx {

/// False for null, and without `IQXGetState`.
bool QXObjectIsInUpdatableState(const IUnknown* recordset);
bool QXObjectCanBeEdited(const IUnknown* recordset);
/// Starts an edit, or an insert when the recordset is empty, unless one is under way. Answers whether one is now.
bool QXEditObject(IUnknown* recordset);

/// Throws EQXException for an operation that is not `roEdit` to `roLeaveModifyingState`.
TQXRecordsetState RecordsetStateAfterOperation(TQXOperation operation, const IUnknown* raisor);

/// Throws EQXException, with the operation's name, when the recordset accepts the operation and fails.
void QXCheckExecRSOperation(IUnknown* recordset, TQXRecordsetOperation operation, std::string_view callerName = {},
                            IUnknown* parameter = nullptr);

/// None without `IQXGetAttributes`.
TQXRecordsetAttributes QXRecordsetAttributes(const IUnknown* recordset);

/// Saves a pending edit or insert when the recordset has `raAutoSaveChanges`. Call it before capturing a state: a
/// record that was saved after the capture would be restored as pending, and so be saved twice.
void QXAutoSaveChanges(IUnknown* recordset, std::string_view callerName = {});

/// Asks the user unless the recordset answers `bvConfirmDeletions` with no. An empty text is "Delete current record ?".
bool QXConfirmDeletion(const IUnknown* recordset, const std::string& text = {});

/// After confirmation, deletes the records of the control's "SelectedPositions" when there are several, and otherwise
/// the current record.
void QXDoDeletion(IUnknown* recordset, IUnknown* control = nullptr);

/// After confirmation, deletes the current record of a self-referencing table and all below it, children first. A
/// deletion that is refused ends it, and keeps the records above.
void QXDeleteCascaded(IUnknown* recordset, const std::string& keyValueName,
                      const std::string& parentReferenceValueName);
/// With the names of the recordset's "CascadedContentsProperties".
void QXDeleteCascaded(IUnknown* recordset);

/// Starts to insert a record whose parent is the current one.
void QXInsertChild(IUnknown* recordset);

/// The positions in the control's "SelectedPositions", ascending; none when it has no such property.
std::vector<int> QXSelectedPositions(const IUnknown* control);

}  // namespace qx
