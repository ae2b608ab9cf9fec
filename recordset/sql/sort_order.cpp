/*
 * Finds and changes one column's direction in an ORDER BY list. QXSetSortOrder uses the position
 * reported by QXFindSortOrderPos to split the list around the column's item, then joins the parts
 * again.
 */
#include "recordset/sql/sort_order.h"

#include <algorithm>

#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"
#include "recordset/sql/scanner.h"

namespace qx {

TQXSortOrder QXFindSortOrderPos(std::string_view columnName, std::string_view orderBy, int& pos) {
    for (int next = 1;;) {
        // Set before the item is read, so it points at the item itself when the column is found in
        // it.
        pos = next;
        const std::string item = QXStrip(QXNextWord(next, orderBy, ",;"));
        if (item.empty()) return soNone;
        int at = 1;
        if (!QXFindToken(item, columnName, at, CSqlWordSeparators, true, true)) continue;
        at += static_cast<int>(columnName.size());
        // Four letters are enough to read "DESCENDING" as "DESC".
        const std::string direction = QXNextWord(at, item, CSqlWordSeparators).substr(0, 4);
        return QXIsPrefixStr(direction, CSQLSortOrderNames[soDescending], true) ? soDescending : soAscending;
    }
}

TQXSortOrder QXFindSortOrder(std::string_view columnName, std::string_view orderBy) {
    int pos = 0;
    return QXFindSortOrderPos(columnName, orderBy, pos);
}

std::string QXSetSortOrder(const std::string& columnName, TQXSortOrder sortOrder, std::string orderBy,
                           bool keepOtherColumns) {
    if (!keepOtherColumns) orderBy.clear();
    int pos = 1;
    QXFindSortOrderPos(columnName, orderBy, pos);
    const std::string rest = Copy(orderBy, pos);
    const std::string before = QXStrip(Copy(orderBy, 1, pos - 1), ",;");
    const std::string after = rest.substr(std::min(rest.find_first_of(",;"), rest.size()));
    // The item brings its own leading comma, and the final strip removes it when nothing stands
    // before. Setting `a` to descending in "a, b" joins "", ", a DESC" and ", b" into "a DESC, b".
    const std::string item = sortOrder == soNone ? "" : Format(", %s %s", columnName, CSQLSortOrderNames[sortOrder]);
    return QXStrip(before + item + after, ",; \t\n\r");
}

}  // namespace qx
