#pragma once

#include <string>
#include <vector>

#include "platform/rtl/string_list.h"

namespace qx {

class TWinControl;

/// Clearing `doDefaultLoad` keeps the control from loading the files itself.
using TQXFilesDroppedEvent = Event<void(TObject& sender, const TStrings& fileNames, bool& doDefaultLoad)>;
using TQXDroppedFilesProc = Event<void(const TStrings& fileNames)>;

/// Does nothing for null, for a control that has no handle yet, and in a designer.
void QXSetAcceptDroppedFiles(TWinControl* control, bool accept);

/// For a control's `FilesDropped`: runs the event and then the default loader, unless there are no names.
void QXHandleDroppedFiles(const std::vector<std::string>& fileNames, TObject& sender,
                          const TQXFilesDroppedEvent& onFilesDropped, const TQXDroppedFilesProc& defaultLoad = {});

}  // namespace qx
