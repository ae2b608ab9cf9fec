#pragma once

#include <string>
#include <string_view>

#include "platform/odbc/results.h"

namespace qx::odbc {

/// A value of a packed row as it lies there: text and bytes are views of the row.
struct StoredValue {
    enum class Kind : char { Empty, Null, Boolean, Integer, Double, Date, Text, Bytes };

    bool IsNullOrEmpty() const { return kind <= Kind::Null; }
    bool HoldsBytes() const { return kind == Kind::Text || kind == Kind::Bytes; }
    Variant ToVariant() const;

    Kind kind = Kind::Empty;
    std::int64_t integer = 0;  // Also a Boolean, as 0 or 1.
    double number = 0;         // A Double or a Date.
    std::string_view bytes;
};

/// The values of a row in one block of memory: each a kind, then the value, a whole number in as few bytes as it
/// needs. A result kept on the client takes a fraction of the memory that variants would take.
class PackedRow {
public:
    PackedRow() = default;
    /// Of the kinds that results hold (results.h); other numbers count as doubles, and other values as text.
    explicit PackedRow(const Values& values);

    Values Unpacked() const;
    /// Views of the values, valid while the row is.
    std::vector<StoredValue> Stored() const;
    /// The same, into `values`: a cursor that reads row after row takes their room again.
    void Stored(std::vector<StoredValue>& values) const;

private:
    std::string bytes_;
};

}  // namespace qx::odbc
