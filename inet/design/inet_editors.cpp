#include "inet/design/inet_editors.h"

#include "foundation/system/environment.h"
#include "inet/ftp_connection.h"
#include "inet/http_connection.h"
#include "inet/internet_components.h"
#include "platform/ide/palette.h"

namespace qx {

namespace {

/// The palette's images, named after the classes in capitals.
constexpr std::pair<const char*, std::string_view> kPaletteImages[] = {
#include "inet/design/images/palette_images.inc"
};

}  // namespace

std::string QXInetAboutCaption() { return QXAboutModuleCaption(ThisModule()); }

void QXShowInetPackageAbout() { QXShowModulePackageAbout(ThisModule()); }

void inet_reg::Register() {
    QXRegisterPaletteImages(kPaletteImages);
    // The HTTP request is made by its connection, and is on no page.
    RegisterComponents("QXINet", {Class<TQXInternetSession>(), Class<TQXFtpConnection>(), Class<TQXHttpConnection>(),
                                  Class<TQXGopherConnection>()});
    RegisterPropertyEditor(TypeOf<std::string>(), &TQXInternetBaseComponent::StaticClass(), "About",
                           Class<TINetAboutProperty>());
    RegisterComponentEditor(TQXInternetBaseComponent::StaticClass(), Class<TINetComponentEditor>());
}

}  // namespace qx

/// What a designer calls once it has loaded the library as a package.
extern "C" [[gnu::visibility("default")]] void QXRegisterPackage() { qx::inet_reg::Register(); }
