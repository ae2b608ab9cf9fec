#include "foundation/conversions.h"

#include <cmath>
#include <locale>

#include "foundation/errors/messages.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

std::locale UserLocale() {
    try {
        return std::locale(std::locale::classic(), "", std::locale::collate);
    } catch (const std::runtime_error&) {
        return std::locale::classic();  // The environment names one that is not installed.
    }
}

TCompareResult Collate(const std::string& a, const std::string& b) {
    static const std::locale locale = UserLocale();
    const auto& rules = std::use_facet<std::collate<char>>(locale);
    return ToCompareResult(rules.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) <=> 0);
}

}  // namespace

std::string QXBoolToStr(bool value, const std::string& falseStr, const std::string& trueStr) {
    const std::string& given = value ? trueStr : falseStr;
    return given.empty() ? (value ? RStrTrue : RStrFalse).str() : given;
}

bool QXStrToBool(std::string_view text) { return text.find_first_of("tT1wWyYsSqQ") == 0; }

std::string QXVarToNULLStr(const Variant& value) { return value.IsNullOrEmpty() ? "NULL" : value.AsString(); }

Variant QXStrToNULLVar(const std::string& text) { return text.empty() ? Variant(Null) : text; }

Variant QXVarToNum(const Variant& value, int fallback) { return value.IsNull() ? fallback : value; }

Variant QXVarToFloat(const Variant& value, double fallback) { return value.IsNull() ? fallback : value; }

TCompareResult QXCompareVariants(const Variant& a, const Variant& b, bool caseSensitive) {
    if (!a.IsText() || !b.IsText()) return ToCompareResult(a <=> b);
    return caseSensitive ? Collate(a.Text(), b.Text()) : Collate(AnsiUpperCase(a.Text()), AnsiUpperCase(b.Text()));
}

bool QXTimeIsNull(TDateTime value) { return std::trunc(value) == value; }

int QXAlignedValue(int value, int alignment) {
    if (alignment < 1 || value % alignment == 0) return value;
    const std::int64_t aligned = std::int64_t{value} + alignment - value % alignment;
    if (aligned > std::numeric_limits<int>::max()) RaiseRangeError();
    return static_cast<int>(aligned);
}

}  // namespace qx
