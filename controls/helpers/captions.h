#pragma once

#include "platform/rtl/text/resource_string.h"

namespace qx {

inline constexpr ResourceString RStrCaptionOk = "&Ok";
inline constexpr ResourceString RStrCaptionCancel = "C&ancel";
inline constexpr ResourceString RStrCaptionClose = "Cl&ose";

// The fields of an about box.
inline constexpr ResourceString RStrVersion = "Version";
inline constexpr ResourceString RStrCompany = "Company";
inline constexpr ResourceString RStrProduct = "Product";
inline constexpr ResourceString RStrCopyright = "Copyright";
inline constexpr ResourceString RStrComments = "Comments";

}  // namespace qx
