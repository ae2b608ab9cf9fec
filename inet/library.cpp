// What qxinet does when it is loaded and unloaded.

#include "platform/rtl/library.h"

#include "inet/ftp_connection.h"
#include "inet/http_connection.h"
#include "platform/rtl/forms/form_file.h"

namespace qx {

namespace {

void RegisterInetClasses() {
    RegisterClasses({Class<TQXInternetSession>(), Class<TQXFtpConnection>(), Class<TQXHttpConnection>(),
                     Class<TQXGopherConnection>()});
}

const Library library{{RegisterInetClasses}, {QXInitInetUnit, QXDoneInetUnit}};

}  // namespace

}  // namespace qx
