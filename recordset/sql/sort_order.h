#pragma once

// The columns of an ORDER BY clause, given without its keyword.

#include <string>
#include <string_view>

#include "foundation/vocabulary.h"
#include "platform/rtl/enum_array.h"

namespace qx {

inline constexpr EnumArray<soDescending, std::string_view> CSQLSortOrderNames = {{"", "ASC", "DESC"}};

/// `pos` receives the position, from 1, of the column's item; for `soNone`, the one behind the last item.
TQXSortOrder QXFindSortOrderPos(std::string_view columnName, std::string_view orderBy, int& pos);
TQXSortOrder QXFindSortOrder(std::string_view columnName, std::string_view orderBy);

/// A column that had an order keeps its place, a new one comes last, and `soNone` removes it.
std::string QXSetSortOrder(const std::string& columnName, TQXSortOrder sortOrder, std::string orderBy,
                           bool keepOtherColumns);

}  // namespace qx
