// What qxbase does when it is loaded and unloaded.

#include "platform/rtl/library.h"

namespace qx {

namespace {

const Library library{};

}  // namespace

}  // namespace qx
