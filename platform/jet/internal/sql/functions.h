#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/jet/internal/store/sqlite.h"

namespace qx::jet {

/// A function of the dialect. SQLite knows it as "qx_" and its name. It answers Null when an argument is Null.
struct Function {
    const char* name;
    int result;
    /// kNoType ends the list.
    std::array<int, 3> arguments;
    Variant (*compute)(std::span<const Variant> arguments);
    /// How many of the last arguments may be left out.
    int optional = 0;
};

/// In any letter case; null for an unknown one. The functions behind operators have names that start with "op ".
const Function* FindFunction(std::string_view name);

/// Also registers qx_cast(value, from type, to type); qx_concat(a, b), which is Null only when both are; and the
/// aggregate qx_only(value), which fails for more than one row.
void RegisterFunctions(Sqlite& db);

}  // namespace qx::jet
