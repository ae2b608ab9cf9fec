/*
 * Connects the graphical controls to the runtime: it puts in place the maker of the Qt application
 * and the handler for exceptions, and registers the component classes. All of this is in one
 * function, handed to a static `Library` object.
 */
#include "platform/rtl/library.h"

#include "platform/gui/controls/application.h"
#include "platform/gui/controls/form.h"
#include "platform/gui/controls/menu.h"
#include "platform/gui/internal/desktop.h"
#include "platform/gui/media/media_player.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/gui/widgets/containers.h"
#include "platform/gui/widgets/edits.h"
#include "platform/gui/widgets/file_dialogs.h"
#include "platform/gui/widgets/lists.h"
#include "platform/gui/widgets/page_control.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/system/internal/qt_application.h"
#include "platform/system/message_loop.h"

namespace qx {
namespace {

// The handler that was in place before, for cases in which the application object cannot be used.
void (*plainHandleException)() = nullptr;

void HandleException() {
    // The application's handler is used on the main thread and until the GUI is shut down;
    // otherwise the earlier one takes over.
    IsMainThread() && !IsGuiShutDown() ? Application().HandleException(nullptr) : plainHandleException();
}

void Initialize() {
    MakeQtApplication = MakeGuiApplication;
    // Must run just once: a second exchange would store `HandleException` as its own fallback, and
    // it would call itself without end.
    plainHandleException = std::exchange(ApplicationHandleException, HandleException);
    RegisterMediaPlayerClass();
    RegisterClasses({Class<TAction>(), Class<TActionList>(), Class<TForm>(), Class<TImageList>(), Class<TMainMenu>(),
                     Class<TMenuItem>(), Class<TPopupMenu>()});
    RegisterClasses({Class<TBevel>(),       Class<TBitBtn>(),    Class<TButton>(),      Class<TCheckBox>(),
                     Class<TComboBox>(),    Class<TEdit>(),      Class<TGroupBox>(),    Class<TImage>(),
                     Class<TLabel>(),       Class<TListBox>(),   Class<TMemo>(),        Class<TOpenDialog>(),
                     Class<TPageControl>(), Class<TPanel>(),     Class<TProgressBar>(), Class<TRadioButton>(),
                     Class<TSaveDialog>(),  Class<TScrollBox>(), Class<TSplitter>(),    Class<TStaticText>(),
                     Class<TTabSheet>()});
}

const Library library{{Initialize}};

}  // namespace
}  // namespace qx
