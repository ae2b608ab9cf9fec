/*
 * Packs one row of mixed values, unpacks it and compares each type and value, then reads the
 * stored bytes in place and tries an empty row.
 */
#include "platform/odbc/packed_row.h"

#include "tests/support/testing.h"

namespace qx::odbc {
namespace {

TEST(PackedRows, GiveBackEachValueOfEachKindAsItWas) {
    // Longer than 65,535 bytes, so a length cut to 16 bits would show.
    const std::string longText(70'000, 'x');
    // The explicit lengths 8 and 4 keep the zero bytes, at which a plain literal would end.
    const Values values = {Variant(),
                           Null,
                           true,
                           false,
                           std::int64_t{0},
                           std::int64_t{-1},
                           std::int64_t{300},
                           std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max(),
                           -0.25,
                           1e300,
                           Variant(TDateTime(45000.5)),
                           "",
                           std::string("with\0nul", 8),
                           longText,
                           Variant::Bytes(std::string("\x01\x00\x00\x00", 4)),
                           Variant::Bytes("")};
    const PackedRow row(values);
    const Values unpacked = row.Unpacked();
    ASSERT_EQ(unpacked.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(unpacked[i].Type(), values[i].Type());
        EXPECT_TRUE(unpacked[i] == values[i]);
    }
    // Texts are read where they lie.
    const auto stored = row.Stored();
    // Index 14 is longText, counted from zero; inserting a value before it shifts the index.
    EXPECT_EQ(stored[14].bytes, longText);
    EXPECT_EQ(stored[14].bytes.data(), row.Stored()[14].bytes.data());
    EXPECT_TRUE(PackedRow(Values{}).Unpacked().empty());
}

}  // namespace
}  // namespace qx::odbc
