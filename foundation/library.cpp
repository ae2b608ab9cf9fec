// What qxbase does when it is loaded and unloaded.

#include "platform/rtl/library.h"

#include "foundation/system/environment.h"
#include "foundation/system/timer.h"

namespace qx {

namespace {

const Library library{
    {QXInitProfileStrBufSize, QXFreeTimerList},
};

}  // namespace

}  // namespace qx
