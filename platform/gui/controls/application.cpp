#include "platform/gui/controls/application.h"

#include <cerrno>

#include "platform/gui/controls/form.h"
#include "platform/gui/desktop/desktop.h"
#include "platform/gui/desktop/message_box.h"
#include "platform/gui/internal/desktop.h"
#include "platform/system/message_loop.h"

namespace qx {

TApplication& Application() {
    static TApplication& application = *New<TApplication>(nullptr).release();
    return application;
}

void FreeApplicationComponents() { Application().DestroyComponents(); }

void TApplication::Create(TComponent* owner) {
    inherited::Create(owner);
    handle_ = AllocateHWnd([](TMessage&) {});
}

void TApplication::Run(TForm& mainForm) {
    // Without a display the loop would wait for ever for a person who cannot see the window.
    if (const std::string reason = NoDisplayReason(); !reason.empty()) {
        throw EInvalidOperation("Cannot show the window \"" + mainForm.GetCaption() + "\": " + reason);
    }
    terminated_ = false;
    const ScopedValue running(main_form_, &mainForm);
    mainForm.Show();
    ProcessMessagesUntil([this] { return terminated_ || !main_form_; });
    if (main_form_) mainForm.Hide();
}

TForm* TApplication::GetMainForm() const { return As<TForm>(main_form_); }

void TApplication::Terminate() {
    terminated_ = true;
    PostToMainThread([] {});  // Wakes the loop.
}

void TApplication::ProcessMessages() { qx::ProcessMessages(); }

void TApplication::HandleException(TObject* sender) {
    Exception* error = ExceptObject();
    if (!error || As<EAbort>(error)) return;
    OnException ? OnException(sender, *error) : ShowException(*error);
}

void TApplication::ShowException(const Exception& error) {
    MessageBox(error.Message, GetTitle(), MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, LongWord flags) {
    return qx::MessageBox(handle_, text, caption, flags);
}

std::string TApplication::GetTitle() const { return title_.empty() ? program_invocation_short_name : title_; }

TIcon& TApplication::GetIcon() {
    if (!icon_) {
        icon_ = New<TIcon>();
        icon_->LoadSystemIcon(TSystemIcon::Application);
    }
    return *icon_;
}

}  // namespace qx
