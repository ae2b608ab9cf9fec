#pragma once

#include <string>

#include "platform/gui/geometry.h"
#include "platform/gui/graphics/graphic.h"
#include "platform/gui/messages.h"
#include "platform/rtl/component.h"

namespace qx {

class TForm;

using TExceptionEvent = Event<void(TObject* sender, Exception& error)>;

/// The program as its windows see it. The forms that it owns are freed when the process ends.
class TApplication : public TComponent {
    QX_CLASS(TApplication, TComponent);

public:
    /// Shows the form, and dispatches messages until it is closed or `Terminate` is called. Throws
    /// `EInvalidOperation` at once where there is no display to show it on.
    void Run(TForm& mainForm);
    /// Null outside `Run`.
    TForm* GetMainForm() const;
    /// Ends `Run` and all modal forms.
    void Terminate();
    bool GetTerminated() const { return terminated_; }
    void ProcessMessages();

    /// For a `catch`: hands the exception to `OnException`, or else to `ShowException`. EAbort is dropped.
    void HandleException(TObject* sender);
    void ShowException(const Exception& error);
    int MessageBox(const std::string& text, const std::string& caption, LongWord flags);

    /// Stands for the program where a window is asked for.
    HWND GetHandle() const { return handle_; }
    /// The name of the program's file, until it is set.
    std::string GetTitle() const;
    void SetTitle(const std::string& value) { title_ = value; }
    /// The icon of all forms.
    TIcon& GetIcon();

    TExceptionEvent OnException;

protected:
    void Create(TComponent* owner) override;

private:
    Weak<TComponent> main_form_;
    Owned<TIcon> icon_;
    std::string title_;
    HWND handle_ = 0;
    bool terminated_ = false;
};

/// Made on first use, which opens no window.
TApplication& Application();

}  // namespace qx
