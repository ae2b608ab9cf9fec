#include "platform/rtl/library.h"

#include "platform/gui/graphics/image_list.h"
#include "platform/gui/internal/desktop.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/system/internal/qt_application.h"

namespace qx {

QWidget* WidgetOfHandle(HWND) { return nullptr; }
void CancelMouseCapture() {}
void FreeApplicationComponents() {}

namespace {

void Initialize() {
    MakeQtApplication = MakeGuiApplication;
    RegisterClasses({Class<TImageList>()});
}

const Library library{{Initialize}};

}  // namespace
}  // namespace qx
