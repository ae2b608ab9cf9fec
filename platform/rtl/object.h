#pragma once

// The object model in one include: classes, handles and interface queries.

#include "platform/rtl/handles.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/root_object.h"
