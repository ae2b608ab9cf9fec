#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/variant.h"

namespace qx {

/// A statement as the installer takes it.
struct TMsiBoundSQL {
    std::string Text;
    std::vector<Variant> Parameters;
};

/// Rewrites what the installer's own SQL cannot say. Every value becomes a parameter: texts with doubled quotes, bare
/// GUIDs, numbers and NULL. A column that is compared or written gets back quotes, so it may be called Key or Order.
TMsiBoundSQL QXMsiBindValues(std::string_view sql);

}  // namespace qx
