#include "controls/helpers/file_dropping.h"

#include "platform/gui/controls/win_control.h"

namespace qx {

void QXSetAcceptDroppedFiles(TWinControl* control, bool accept) {
    if (control && control->HandleAllocated() && !control->IsDesigning()) control->DragAcceptFiles(accept);
}

void QXHandleDroppedFiles(const std::vector<std::string>& fileNames, TObject& sender,
                          const TQXFilesDroppedEvent& onFilesDropped, const TQXDroppedFilesProc& defaultLoad) {
    if (fileNames.empty()) return;
    const auto list = New<TStringList>();
    list->SetLines(fileNames);
    const TQXDroppedFilesProc load = defaultLoad;  // The event may free the control that holds it.
    bool doDefaultLoad = true;
    onFilesDropped(sender, *list, doDefaultLoad);
    if (doDefaultLoad) load(*list);
}

}  // namespace qx
