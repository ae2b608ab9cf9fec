/*
 * Turns variants into SQL text in two layers. ValueAsSQLLiteral picks the form by type;
 * ValueAsStatementLiteral reuses it, but writes dates in a fixed form and adapts backslashes to
 * the dialect.
 */
#include "recordset/sql/literals.h"

#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/guids.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

constexpr ResourceString RStrNoLiteralForType = "Variant Type Cannot be converted to SQL Literal";

}  // namespace

std::string DuplicateQuotes(std::string_view text, char quoteChar) {
    return ReplaceAll(text, {&quoteChar, 1}, std::string(2, quoteChar));
}

std::string ValueAsSQLLiteral(const Variant& value, char quoteChar, std::string_view dateFormat) {
    const TVarType type = value.Type();
    if (value.IsNull()) return "NULL";
    if (value.IsInteger() || type == varBoolean) return value.AsString();
    if (value.IsText()) return QXIsGUID(value.Text()) ? value.Text() : QuotedStr(value.Text(), quoteChar);
    if (type == varDate) return FormatDateTime(dateFormat, value.AsDateTime());
    if (type == varCurrency) return CurrToStr(value.AsCurrency(), InvariantFormatSettings());
    // Infinity and NaN have no literal and fall through to the exception. A Single gets 7 digits
    // because widening it to a double adds noise: 0.1 would come out as 0.100000001490116 with 15.
    if (value.IsNumber() && std::isfinite(value.AsDouble())) {
        return FloatToStrF(value.AsDouble(), ffGeneral, type == varSingle ? 7 : 15, 0, InvariantFormatSettings());
    }
    throw EQXException(RStrNoLiteralForType, nullptr, "ValueAsSQLLiteral");
}

std::string SQLVarToStr(const Variant& value) { return ValueAsSQLLiteral(value, '\'', ""); }

std::string ValueAsStatementLiteral(const Variant& value, SqlDialect dialect) {
    if (value.Type() == varDate) {
        // "nn" stands for minutes, as "mm" is the month. The invariant settings keep the user's
        // time separator out of the escape.
        return "{ts '" + FormatDateTime("yyyy-mm-dd hh:nn:ss", value.AsDateTime(), InvariantFormatSettings()) + "'}";
    }
    const std::string literal = SQLVarToStr(value);
    // Doubling follows the quoting and covers the whole literal: 'a\' becomes 'a\\', so the
    // closing quote still closes it.
    return dialect.backslash_escapes ? DuplicateQuotes(literal, '\\') : literal;
}

}  // namespace qx
