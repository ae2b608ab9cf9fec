#pragma once

// All capability interfaces. Objects find each other's features by asking for these at run time. An enumeration
// crosses them as its ordinal, and a method with an `IntfOut` answers like `QueryInterface`.

#include "foundation/interfaces/collections.h"
#include "foundation/interfaces/cursors.h"
#include "foundation/interfaces/exception_info.h"
#include "foundation/interfaces/geometry.h"
#include "foundation/interfaces/identity.h"
#include "foundation/interfaces/notification.h"
#include "foundation/interfaces/operations.h"
#include "foundation/interfaces/sql.h"
#include "foundation/interfaces/storage.h"
#include "foundation/interfaces/values.h"
