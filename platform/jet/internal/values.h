#pragma once

#include <string>
#include <vector>

#include "platform/jet/dao_constants.h"
#include "platform/rtl/variant.h"

namespace qx::jet {

using namespace dao;

/// The type of NULL, and of a parameter without declaration or value.
inline constexpr int kNoType = 0;
inline constexpr int kMostTextSize = 255;

/// The types of one kind are stored and compared alike.
enum class Kind { None, Boolean, Integer, Currency, Real, Date, Text, Binary };

Kind KindOf(int type);
int TypeOfValue(const Variant& value);

struct Column {
    std::string name;
    int type = dbText;
    int size = 0;
    int attributes = 0;
    bool required = false;
    bool updatable = false;
    std::string defaultValue;  // An expression.
    std::string foreignName;

    bool IsCounter() const { return (attributes & dbAutoIncrField) != 0; }
};

/// The size that a column of the type has when none is given.
int NaturalSize(int type);
/// A column with its type's natural size.
Column MakeColumn(std::string name, int type);
/// The position of the first column of that name; -1 when there is none.
int FindColumn(const std::vector<Column>& columns, std::string_view name);

/// Whether the value already has the form in which a field of the type hands out values, so that converting it would
/// give it back unchanged. Null, Empty, a date or a GUID never has: converting makes the last two canonical.
bool InForm(const Variant& value, int type);
/// The value as a field of the type hands it out. Empty becomes Null. Fails when it has no such form.
Variant ConvertValue(const Variant& value, int type);
/// `ConvertValue` that also holds the value to the column's size.
Variant FitValue(const Variant& value, const Column& column);
/// The same into a value whose storage it reuses, and which it leaves as it was on failure.
void FitInto(const Variant& value, const Column& column, Variant& into);
/// The same in place; on failure the value may already be converted.
void FitInPlace(Variant& value, const Column& column);
/// Fails when the value, in the column's form, is longer than the column allows.
void CheckSize(const Variant& value, const Column& column);

/// A value that may be left out of a call.
int IntegerOr(const Variant& argument, int fallback);
std::string TextOr(const Variant& argument, std::string fallback = {});
bool IsTrue(const Variant& argument);

/// Reads "m/d/y" or "y-m-d", "h:n[:s] [AM|PM]", or a date and a time. Fails for anything else.
TDateTime ParseDateLiteral(std::string_view text);

}  // namespace qx::jet
