#include "examples/sample/window.h"

#include <algorithm>

#include "controls/dialogs/about_box.h"
#include "controls/dialogs/exception_dialog.h"
#include "controls/dialogs/progress_dialog.h"
#include "foundation/system/environment.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/gui/widgets/edits.h"
#include "platform/rtl/forms/form_file.h"

namespace shop {
namespace {

using namespace qx;

constexpr std::string_view kWindowForm =
#include "examples/sample/window.form.inc"
    ;

}  // namespace

Owned<TForm> MakeWindow(Shop& shop) {
    // The window refers to the components of the shop's data, which are loaded already.
    auto window = New<TForm>(nullptr);
    ReadForm(kWindowForm, *window);
    Part<TButton>(*window, "AboutButton").OnClick = [](TObject&) {
        QXShowAboutForm({{"Program", QXApplicationExeName()}}, "About QX Shop", "", nullptr, "", nullptr);
    };
    // An exception that no one catches reaches the exception dialog.
    Part<TButton>(*window, "FailButton").OnClick = [](TObject&) { throw Exception("This button always fails."); };
    // The download runs under the progress dialog.
    Part<TButton>(*window, "PricesButton").OnClick = [&shop, &prices = Part<TMemo>(*window, "PriceList")](TObject&) {
        const auto download = [&](TQXProgressForm& progress, TObject*) {
            progress.SetupPhaseProgressRange(0, 100, 0);
            prices.SetText(shop.DownloadPriceList([&](LongWord bytes, bool&) {
                progress.SetCurrentPhaseProgress(static_cast<int>(std::min<LongWord>(bytes, 100)));
            }));
        };
        QXExecuteProgressDlg(download, 1, nullptr, nullptr, csNormalCaption, true);
    };
    return window;
}

void RunWindow(Shop& shop) {
    const auto window = MakeWindow(shop);
    InstallQXExceptionHandler();
    Application().Run(*window);
}

}  // namespace shop
