#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/exception.h"

// Pictures and other data that a library carries with it (see `qx_embed`) and registers when it loads. All modules of
// a process share one set of names, in which letter case is ignored.

namespace qx {

QX_DEFINE_EXCEPTION(EResNotFound, Exception);

inline constexpr char RT_BITMAP[] = "BITMAP";
inline constexpr char RT_ICON[] = "ICON";

/// Replaces an earlier resource of that type and name. The bytes are not copied, and must stay valid.
void RegisterResource(const std::string& type, const std::string& name, std::string_view bytes);
bool HasResource(const std::string& type, const std::string& name);
/// Throws EResNotFound.
std::string_view LoadResource(const std::string& type, const std::string& name);

}  // namespace qx
