#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/rtl/object.h"

// The classes of this process that can be created by class id. A library registers its own when it loads.

namespace qx {

using ComClassFactory = std::function<Ref<IUnknown>()>;

/// Replaces an earlier registration of the class id.
void RegisterComClass(const TGUID& classId, std::string progId, ComClassFactory factory);
void UnregisterComClass(const TGUID& classId);

/// A new object of the class. REGDB_E_CLASSNOTREG for an unknown one, E_NOINTERFACE when it lacks the interface, and
/// E_FAIL when its factory fails.
HRESULT CoCreateInstance(const TGUID& classId, const IntfOut& intf);

/// Nothing for an unknown class.
std::optional<std::string> ProgIDFromCLSID(const TGUID& classId);

}  // namespace qx
