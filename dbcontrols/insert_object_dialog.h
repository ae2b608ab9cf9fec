#pragma once

#include <string>

#include "platform/rtl/guid.h"
#include "platform/rtl/text/resource_string.h"
#include "platform/rtl/types.h"

namespace qx {

class TWinControl;

// Flags of the insert-object dialog: which way was chosen, whether the file is linked, and what is offered.
inline constexpr LongWord IOF_SELECTCREATENEW = 0x0004;
inline constexpr LongWord IOF_SELECTCREATEFROMFILE = 0x0008;
inline constexpr LongWord IOF_CHECKLINK = 0x0010;
inline constexpr LongWord IOF_DISABLEDISPLAYASICON = 0x0400;

inline constexpr ResourceString RStrInsertObjectTitle = "Insert Object";
inline constexpr ResourceString RStrInsertCreateNew = "Create &New";
inline constexpr ResourceString RStrInsertCreateFromFile = "Create from &File";
inline constexpr ResourceString RStrInsertObjectType = "Object &Type:";
inline constexpr ResourceString RStrInsertBrowse = "&Browse ...";
inline constexpr ResourceString RStrInsertLink = "&Link";

struct TQXInsertObject {
    /// In: which way is chosen first. Out: the way chosen, and `IOF_CHECKLINK`.
    LongWord Flags = IOF_SELECTCREATENEW;
    TGUID ClassId;
    std::string FileName;
};

/// Offers a new document of a class that can make one, or one made from a file. False when the user cancels.
bool QXInsertObjectDialog(TWinControl* owner, TQXInsertObject& choice);

}  // namespace qx
