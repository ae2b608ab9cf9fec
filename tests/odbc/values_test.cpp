/*
 * Sends values of many kinds through recordsets and checks that they come back unchanged: long
 * binaries and texts, numbers, dates, nulls and texts with NUL characters. Most tests create a
 * table, write through SetFieldValue and Applychanges, and compare with Read, whose result shows
 * what is really stored, before any decompression. Several then open a new recordset, so that the
 * values come from the driver and not from buffers left by the write. Later tests cover cancelled
 * edits, replaced field classes and a driver that never tells a total length.
 */
#include <functional>
#include <map>
#include <random>

#include <gmock/gmock.h>

#include "platform/rtl/text/numbers.h"
#include "tests/odbc/odbc_fixture.h"

namespace qx::test {
namespace {

using Values = OdbcTest;

INSTANTIATE_TEST_SUITE_P(Drivers, Values, ::testing::ValuesIn(kAllDbms), ::testing::PrintToStringParamName());

// A null value shows as an empty text, a binary one as its size, its stored size and the share
// saved: 5 bytes stored as 5 give 0%.
std::string DisplayText(TQXOdbcRecordsetBase& rows, const std::string& name) {
    Ref<IQXGetDisplayText> field;
    EXPECT_TRUE(Succeeded(rows.GetIntfByName(name, field)));
    return field->GetDisplayText();
}

// Each block of 512 bytes has 256 bytes of noise, then 256 equal bytes: byte 800 is in the second
// half of block 1 and so is 1. The standard fixes the sequence of minstd_rand, so a seed gives the
// same bytes on every platform.
std::string Noise(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::minstd_rand random(seed);
    // Half noise, half runs: compressible, but not trivially.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 512 < 256 ? random() : i / 512);
    return bytes;
}

TEST_P(Values, KeepLongValuesCompressedAndReadThemBackExactly) {
    Run("DROP TABLE IF EXISTS blobs");
    Run(Format("CREATE TABLE blobs (id INTEGER PRIMARY KEY, first %s, second %s, note %s)",
               server.Pick("BLOB", "BYTEA", "LONGBLOB"), server.Pick("BLOB", "BYTEA", "LONGBLOB"),
               server.Pick("TEXT", "TEXT", "LONGTEXT")));
    const std::string first = Noise(200'000, 1);
    // A different seed from the first column, so that mixing up the two columns shows.
    const std::string second = Noise(200'000, 2);
    // In UTF-8 the repeated text takes 23 bytes, an odd number, so its two- and three-byte
    // characters fall at ever new offsets. Reading in pieces then cuts some of them in the middle,
    // and the pieces must still join up.
    std::string note;
    while (note.size() < 200'000) note += "Grüße € 'quoted' \\ ";
    {
        TQXOdbcRecordset& rows = Open("SELECT * FROM blobs");
        rows.Insert(nullptr);
        rows.SetFieldValue("id", 1);
        rows.SetFieldValue("first", Variant::Bytes(first));
        rows.SetFieldValue("second", Variant::Bytes(second));
        rows.SetFieldValue("note", note);
        rows.Applychanges();
        EXPECT_EQ(LongValue(rows, "first"), first);
        // Only the half of the data that consists of runs shrinks well, so a little over 100,000
        // of the 200,000 bytes stay. The share saved is therefore somewhat below 50%, hence the
        // pattern from 40 to 49.
        EXPECT_THAT(DisplayText(rows, "first"), ::testing::MatchesRegex("<binary data, size: 200000 bytes, stored "
                                                                        "size: 1[0-9]{5} bytes, compression ratio: "
                                                                        "4[0-9]%>"));
        rows.Close();
    }
    const auto raw = Read("SELECT first, second, note FROM blobs");
    ASSERT_EQ(raw.size(), 1u);
    const std::string stored = raw[0][0].Text();
    // 48 hex digits are the first 24 bytes of the stored value. They are part of the storage
    // format: a change here would leave values already written unreadable.
    EXPECT_EQ(BinToHex(stored.substr(0, 24)), "96F881DBC3A3004EBE3A98A594A2B7CC0000000000000000");
    EXPECT_LT(stored.size(), first.size());
    EXPECT_EQ(raw[0][2].Text(), note);

    // Five bytes put in by plain SQL, without those leading 24. They have to be read as they
    // stand, with equal size and stored size. The column second stays null in this row.
    Run(Format("INSERT INTO blobs (id, first) VALUES (2, %s)",
               server.Pick("X'0102030405'", "'\\x0102030405'::bytea", "X'0102030405'")));
    for (const TQXCursorType type : {ctKeyset, ctUnidirectional}) {
        // The order of the select list differs from the order of the reads below: second stands
        // last but is read first, so the long columns cannot simply be taken from left to right.
        TQXOdbcRecordset& rows = Make("SELECT id, first, note, second FROM blobs ORDER BY id");
        rows.SetCursorType(type);
        rows.SetUpdateStrategy(usReadOnly);
        rows.Open();
        // Another long column is read between the pieces of each.
        EXPECT_EQ(LongValue(rows, "second"), second);
        EXPECT_EQ(rows.GetFieldValue("note"), Variant(note));
        EXPECT_EQ(LongValue(rows, "first"), first);
        Ref<IQXGetModified> loaded;
        ASSERT_TRUE(Succeeded(rows.GetIntfByName("first", loaded)));
        EXPECT_FALSE(loaded->GetModified());  // Decompressing is no change.
        rows.MoveToNext();
        EXPECT_EQ(LongValue(rows, "first"), "\x01\x02\x03\x04\x05");
        EXPECT_EQ(DisplayText(rows, "first"),
                  "<binary data, size: 5 bytes, stored size: 5 bytes, compression ratio: 0%>");
        // The insert left this column out, so it is null, and null has no size to show.
        EXPECT_EQ(DisplayText(rows, "second"), "");
    }
}

TEST_P(Values, KeepTextNumbersDatesAndNulls) {
    Run("DROP TABLE IF EXISTS kinds");
    Run(
        Format("CREATE TABLE kinds (id INTEGER PRIMARY KEY, narrow VARCHAR(40), wide %s, fixed CHAR(10), "
               "real_number %s, whole BIGINT, day DATE, moment %s, wide_fixed %s)",
               server.Pick("NVARCHAR(40)", "VARCHAR(40)", "VARCHAR(40) CHARACTER SET utf8mb4"),
               server.Pick("DOUBLE", "DOUBLE PRECISION", "DOUBLE"), server.Pick("TIMESTAMP", "TIMESTAMP", "DATETIME"),
               server.Pick("NCHAR(10)", "CHAR(10)", "CHAR(10) CHARACTER SET utf8mb4")));
    // 1234567.891 has ten significant digits, so a detour through text with the usual six would
    // change it. The columns left out stay null for the checks below.
    Run("INSERT INTO kinds (id, narrow, fixed, real_number, wide_fixed) VALUES (1, 'abc', 'abc', 1234567.891, 'Üb  ')");
    const TDateTime day = EncodeDate(1850, 6, 15);
    // In a TDateTime, days before 30 December 1899 are negative while the time of day still counts
    // upwards from midnight. Date and time are therefore joined by ComposeDateTime; a plain sum
    // would give another moment.
    const TDateTime moment = ComposeDateTime(EncodeDate(1801, 1, 2), EncodeTime(10, 30, 15));
    TQXOdbcRecordset& rows = Open("SELECT * FROM kinds ORDER BY id");
    // CHAR values come back without their trailing blanks, whether the server padded them to ten
    // characters or, as with 'Üb  ', they were part of the inserted text.
    EXPECT_EQ(rows.GetFieldValue("fixed"), Variant("abc"));
    EXPECT_EQ(rows.GetFieldValue("wide_fixed"), Variant("Üb"));
    EXPECT_EQ(rows.GetFieldValue("real_number"), Variant(1234567.891));
    EXPECT_TRUE(rows.GetFieldValue("wide").IsNull());
    rows.SetFieldValue("narrow", "Grüße €");
    rows.SetFieldValue("wide", "Ünïcødé ✓");
    // 2 to the power of 40 is 1099511627776, too large for 32 bits, so any step through a 32-bit
    // integer would show.
    rows.SetFieldValue("whole", std::int64_t{1} << 40);
    rows.SetFieldValue("day", day);
    rows.SetFieldValue("moment", moment);
    rows.Applychanges();
    rows.Insert(nullptr);
    rows.SetFieldValue("id", 2);
    // An empty text in a VARCHAR column stays an empty text, while the fields never set in this
    // insert become null. The two must not be confused.
    rows.SetFieldValue("narrow", "");
    rows.Applychanges();

    const auto seen = Read("SELECT narrow, wide, whole FROM kinds ORDER BY id");
    EXPECT_EQ(seen[0][0], Variant("Grüße €"));
    EXPECT_EQ(seen[0][1], Variant("Ünïcødé ✓"));
    EXPECT_EQ(seen[0][2], Variant(std::int64_t{1} << 40));
    EXPECT_EQ(seen[1][0], Variant(""));
    EXPECT_TRUE(seen[1][1].IsNull());

    TQXOdbcRecordset& again = Open("SELECT * FROM kinds ORDER BY id");
    EXPECT_EQ(again.GetFieldValue("narrow"), Variant("Grüße €"));
    EXPECT_EQ(again.GetFieldValue("wide"), Variant("Ünïcødé ✓"));
    EXPECT_EQ(again.GetFieldValue("day").AsDateTime(), day);
    EXPECT_EQ(again.GetFieldValue("moment").AsDateTime(), moment);
    again.MoveToNext();
    EXPECT_TRUE(again.GetFieldValue("fixed").IsNull());

    // Straight from the driver too.
    TQXOdbcRecordset& forward = Make("SELECT narrow, wide, real_number FROM kinds ORDER BY id");
    // The same values once more through the simplest configuration, which must not change how text
    // and numbers are converted.
    forward.SetSimplestConfiguration();
    forward.Open();
    EXPECT_EQ(forward.GetFieldValue("narrow"), Variant("Grüße €"));
    EXPECT_EQ(forward.GetFieldValue("wide"), Variant("Ünïcødé ✓"));
    EXPECT_EQ(forward.GetFieldValue("real_number"), Variant(1234567.891));
}

TEST_P(Values, ReadEmptyBinariesAsNullAndTellTheStoredSizeOfPlainOnes) {
    const std::string binary = server.Pick("BLOB", "BYTEA", "LONGBLOB");
    Run("DROP TABLE IF EXISTS empties");
    Run(Format("CREATE TABLE empties (id INTEGER PRIMARY KEY, data %s, note %s)", binary,
               server.Pick("TEXT", "TEXT", "LONGTEXT")));
    const std::string header = "96F881DBC3A3004EBE3A98A594A2B7CC0000000000000000";
    // Row 1 holds a binary of length zero, row 2 just the 24 leading bytes with no data after
    // them. Both have to read as null. The strings behind the c_str() pointers are temporaries
    // that live to the end of this statement, so the pointers must not be kept beyond it.
    Run(Format("INSERT INTO empties (id, data, note) VALUES (1, %s, 'x'), (2, %s, 'y')",
               server.Pick("X''", "''::bytea", "X''"),
               server.Pick(("X'" + header + "'").c_str(), ("'\\x" + header + "'::bytea").c_str(),
                           ("X'" + header + "'").c_str())));
    TQXOdbcRecordset& rows = Open("SELECT id, data, note FROM empties ORDER BY id");
    for (int id = 1; id <= 2; ++id, rows.MoveToNext()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(rows.GetFieldValue("data").IsNull());
        EXPECT_EQ(DisplayText(rows, "data"), "");
    }
    rows.MoveToFirst();
    rows.SetFieldValue("note", "");
    rows.Applychanges();
    // In a long text column an empty text is stored as null, unlike in the VARCHAR column of the
    // test before.
    EXPECT_TRUE(Read("SELECT note FROM empties WHERE id = 1")[0][0].IsNull());

    // Written as it is, a value takes as much room as it has.
    TQXOdbcRecordset& plain = Make("SELECT id, data FROM empties ORDER BY id");
    plain.SetBlobCompressionType(ctNone);
    plain.Open();
    // A thousand equal bytes would shrink to almost nothing if compressed, so equal sizes below
    // prove that the value was written as it is.
    plain.SetFieldValue("data", Variant::Bytes(std::string(1000, 'x')));
    plain.Applychanges();
    EXPECT_EQ(DisplayText(plain, "data"),
              "<binary data, size: 1000 bytes, stored size: 1000 bytes, compression ratio: 0%>");
    EXPECT_EQ(Read("SELECT data FROM empties WHERE id = 1")[0][0].Text(), std::string(1000, 'x'));
}

// Each write of a row tells the cursor which long column it sends; what the cursor reads back into its buffers after
// a write must not change that, whatever the stored bytes look like.
TEST_P(Values, WriteLongColumnsAgainAndAgainInOneOpenRecordset) {
    Run("DROP TABLE IF EXISTS rewritten");
    Run(Format("CREATE TABLE rewritten (id INTEGER PRIMARY KEY, note %s, data %s)",
               server.Pick("TEXT", "TEXT", "LONGTEXT"), server.Pick("BLOB", "BYTEA", "LONGBLOB")));
    // As another program wrote it: the first four bytes read as the number 1.
    Run(Format("INSERT INTO rewritten VALUES (1, 'first', %s)",
               server.Pick("X'01000000FF'", "'\\x01000000FF'::bytea", "X'01000000FF'")));
    TQXOdbcRecordset& rows = Make("SELECT id, note, data FROM rewritten ORDER BY id");
    // Without compression the bytes reach the column exactly as given, so the chosen leading bytes
    // really are the first ones stored.
    rows.SetBlobCompressionType(ctNone);
    rows.Open();
    struct Write {
        const char* column;
        Variant value;
    };
    // The list changes column, repeats a column, and goes from short to 70,000 bytes and back.
    // Some binaries start with bytes that read as 1 or 2 in little-endian order, small enough to
    // pass for a column number. The lengths are given explicitly, as a string built from the bare
    // literal would end at the first zero byte.
    const Write writes[] = {{"note", std::string(20, 'a')},
                            {"data", Variant::Bytes(std::string("\x02\x00\x00\x00 new", 8))},
                            {"note", std::string(30, 'b')},
                            {"note", std::string(70'000, 'c')},
                            {"data", Variant::Bytes(std::string(70'000, '\x01'))},
                            {"data", Variant::Bytes(std::string("\x01\x00\x00\x00", 4))},
                            {"note", "last"}};
    // Follows the whole row, not just the column written, so each pass also shows that the other
    // column kept its value.
    std::map<std::string, Variant> expected = {{"note", "first"},
                                               {"data", Variant::Bytes(std::string("\x01\x00\x00\x00\xFF", 5))}};
    for (const auto& [column, value] : writes) {
        SCOPED_TRACE(column);
        rows.SetFieldValue(column, value);
        // Stops the test on failure, since each later write builds on the buffers this one leaves
        // behind.
        ASSERT_NO_THROW(rows.Applychanges());
        expected[column] = value;
        const auto seen = Read("SELECT note, data FROM rewritten WHERE id = 1");
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0][0], expected["note"]);
        EXPECT_EQ(seen[0][1].Text(), expected["data"].Text());
    }
    // An insert after the updates.
    rows.Insert(nullptr);
    rows.SetFieldValue("id", 2);
    rows.SetFieldValue("note", "inserted");
    rows.SetFieldValue("data", Variant::Bytes(std::string("\x01\x00\x00\x00", 4)));
    ASSERT_NO_THROW(rows.Applychanges());
    const auto seen = Read("SELECT note, data FROM rewritten WHERE id = 2");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0][0], Variant("inserted"));
    EXPECT_EQ(seen[0][1].Text(), std::string("\x01\x00\x00\x00", 4));
}

// MariaDB keeps a NUL character in text; SQLite's driver and PostgreSQL do not, and the write fails rather than
// storing a shorter text.
TEST_P(Values, KeepATextWithANulCharacterWholeOrRefuseIt) {
    Run("DROP TABLE IF EXISTS nuls");
    Run(Format("CREATE TABLE nuls (id INTEGER PRIMARY KEY, short_text VARCHAR(40), long_text %s, wide %s)",
               server.Pick("TEXT", "TEXT", "LONGTEXT"),
               server.Pick("NVARCHAR(40)", "VARCHAR(40)", "VARCHAR(40) CHARACTER SET utf8mb4")));
    Run("INSERT INTO nuls VALUES (1, 'old', 'old', 'old')");
    const bool kept = GetParam() == Dbms::MariaDb;
    // The three values put the NUL in the middle, alone, and at the end, where it could be taken
    // for a mere terminator. The lengths count bytes: ü takes two, so with the NUL the last value
    // has 3.
    for (const std::string& value : {std::string("with\0nul", 8), std::string("\0", 1), std::string("ü\0", 3)}) {
        for (const char* column : {"short_text", "long_text", "wide"}) {
            SCOPED_TRACE(std::string(column) + " " + BinToHex(value));
            const std::string select = std::string("SELECT ") + column + " FROM nuls";
            // Read anew in each pass, because where the text is kept the column changes from pass
            // to pass.
            const Variant before = Read(select)[0][0];
            TQXOdbcRecordset& rows = Open("SELECT * FROM nuls");
            rows.SetFieldValue(column, value);
            // Before anything is written, the field must hold the whole text on every driver, even
            // where the write will be refused.
            EXPECT_EQ(rows.GetFieldValue(column), Variant(value));
            if (kept) {
                ASSERT_NO_THROW(rows.Applychanges());
                EXPECT_EQ(rows.GetFieldValue(column), Variant(value));
                EXPECT_EQ(Read(select)[0][0], Variant(value));
                EXPECT_EQ(Open("SELECT * FROM nuls").GetFieldValue(column), Variant(value));
            } else {
                // The inner handler checks the message and throws again, so that EXPECT_THROW
                // still sees the exception and its type.
                EXPECT_THROW(
                    try { rows.Applychanges(); } catch (const EQXException& error) {
                        EXPECT_THAT(error.Message, ::testing::HasSubstr("NUL character"));
                        throw;
                    },
                    EQXException);
                // The refused edit is given up before the stored value is compared with the one
                // read at the start of the pass.
                rows.CancelChanges();
                EXPECT_EQ(Read(select)[0][0], before);
            }
            rows.Close();
        }
    }
}

/// A buffer of a field, asked for as a control asks for it, or as a saved state or a statement of changes does.
template <class I>
Ref<I> BufferOf(IQXAccessValueBuffer& field, TQXValueBufferInstance instance, bool forAccess) {
    // The instance chooses between the current value, vbiValue, and the one from before the edit,
    // vbiOldValue; forAccess only chooses the route to it.
    Ref<I> buffer;
    const HRESULT result = forAccess ? field.AccessValueBuffer(Ord(baRead), buffer, Ord(instance))
                                     : Query<IQXGetValueBufferIntf>(&field)->GetValueBufferIntf(Ord(instance), buffer);
    EXPECT_TRUE(Succeeded(result));
    return buffer;
}

/// What a buffer of a field holds, as text: "NULL", the hex of a binary value's bytes, or the text of any other value.
std::string Held(TQXOdbcRecordsetBase& rows, const std::string& name, TQXValueBufferInstance instance,
                 bool forAccess = true) {
    Ref<IQXAccessValueBuffer> field;
    EXPECT_TRUE(Succeeded(rows.GetIntfByName(name, field)));
    const Variant held = BufferOf<IQXGetValue>(*field, instance, forAccess)->GetValue();
    // Null is settled before the type, otherwise a null binary would look the same as an empty
    // one.
    if (held.IsNull()) return "NULL";
    if (Query<IQXGetValueDefinition>(field)->GetDataType() != fdtBinary) return VarToStr(held);
    // Room for 65,536 bytes, ample for the 3,000 used below; a longer value would be compared by
    // its beginning only. The result is cut to the bytes actually read.
    std::string data(1 << 16, '\0');
    int read = 0;
    BufferOf<ILockBytes>(*field, instance, forAccess)->ReadAt(0, data.data(), static_cast<int>(data.size()), &read);
    return BinToHex(data.substr(0, read));
}

// A cancelled edit or insert shows the row as it was, in every field and every kind of value, whichever fields it
// changed and however: through the values or a long value's bytes. While the edit lasts, each field's old value is the
// one that the edit began with, changed or not.
TEST_P(Values, ComeBackWholeWhenAnEditOrAnInsertIsCancelled) {
    Run("DROP TABLE IF EXISTS cancelled");
    Run(
        Format("CREATE TABLE cancelled (id INTEGER PRIMARY KEY, narrow VARCHAR(40), fixed CHAR(10), wide %s, "
               "real_number %s, whole BIGINT, day DATE, note %s, data %s)",
               server.Pick("NVARCHAR(40)", "VARCHAR(40)", "VARCHAR(40) CHARACTER SET utf8mb4"),
               server.Pick("DOUBLE", "DOUBLE PRECISION", "DOUBLE"), server.Pick("TEXT", "TEXT", "LONGTEXT"),
               server.Pick("BLOB", "BYTEA", "LONGBLOB")));
    std::string note;
    while (note.size() < 70'000) note += "a long note, ";
    const std::string data = Noise(3000, 3);
    const std::string hex = BinToHex(data);
    // Row 1 has a value in each column, row 2 only its id, so cancelling has to bring back both
    // values and nulls.
    Run(Format("INSERT INTO cancelled VALUES (1, 'abc', 'fix', 'Ünï', 1234.5, 1099511627776, '1850-06-15', '%s', %s)",
               note, GetParam() == Dbms::PostgreSql ? "'\\x" + hex + "'::bytea" : "X'" + hex + "'"));
    Run("INSERT INTO cancelled (id) VALUES (2)");
    const std::vector<std::string> names = {"id",    "narrow", "fixed", "wide", "real_number",
                                            "whole", "day",    "note",  "data"};
    // In the same order as names, since the two lists are walked with one index.
    const std::vector<Variant> others = {
        99, "changed", "chg", "Ωmega", 2.5, 7, EncodeDate(2000, 1, 1), "short note", Variant::Bytes("\x01\x02")};
    const auto shown = [&](TQXOdbcRecordsetBase& rows, TQXValueBufferInstance instance, bool forAccess = true) {
        std::vector<std::string> values;
        for (const std::string& name : names) values.push_back(name + "=" + Held(rows, name, instance, forAccess));
        return values;
    };
    // Each change starts the edit or the insert itself.
    const std::map<std::string, std::function<void(TQXOdbcRecordsetBase&)>> changes = {
        {"one short value", [](auto& rows) { rows.SetFieldValue("narrow", "changed"); }},
        {"a long text", [](auto& rows) { rows.SetFieldValue("note", "short note"); }},
        {"a long value's bytes",
         [](auto& rows) {
             // Goes around SetFieldValue: asking for the buffer with baWrite and writing the first
             // 7 bytes has to start the edit by itself.
             Ref<IQXAccessValueBuffer> field;
             ASSERT_TRUE(Succeeded(rows.GetIntfByName("data", field)));
             Ref<ILockBytes> bytes;
             ASSERT_TRUE(Succeeded(field->AccessValueBuffer(Ord(baWrite), bytes, Ord(vbiValue))));
             int written = 0;
             bytes->WriteAt(0, "written", 7, &written);
         }},
        {"every value",
         [&](auto& rows) {
             // Row 1 gets null in every field, row 2, whose narrow is null, gets the values from
             // others, so every field really changes. This is found out once before the loop, as
             // the loop overwrites narrow itself.
             const bool empty = rows.GetFieldValue("narrow").IsNull();
             for (std::size_t i = 0; i < names.size(); ++i) rows.SetFieldValue(names[i], empty ? others[i] : Null);
         }},
        {"an insert",
         [](auto& rows) {
             // While the insert lasts, the old values must still be those of the row it was
             // started from, and cancelling returns to that row.
             rows.Insert(nullptr);
             rows.SetFieldValue("id", 3);
             rows.SetFieldValue("note", "new");
         }},
    };
    TQXOdbcRecordset& rows = Open("SELECT * FROM cancelled ORDER BY id");
    for (const int position : {1, 2}) {
        for (const auto& [change, make] : changes) {
            // Reading an old value may itself fill buffers, so each change is cancelled without
            // that read and after it by either route.
            for (const std::string oldValues : {"", "as a control reads them", "as a saved state reads them"}) {
                SCOPED_TRACE(Format("row %d, %s, old values %s", position, change, oldValues));
                rows.SetPosition(position);
                const auto before = shown(rows, vbiValue);
                make(rows);
                ASSERT_TRUE(IsUpdatableState(rows.GetState()));
                // Without a visible change, the comparison after the cancel would prove nothing.
                EXPECT_NE(shown(rows, vbiValue), before);
                if (!oldValues.empty()) {
                    EXPECT_EQ(shown(rows, vbiOldValue, oldValues == "as a control reads them"), before);
                }
                rows.CancelChanges();
                EXPECT_EQ(shown(rows, vbiValue), before);
            }
        }
    }
    const auto stored = Read("SELECT COUNT(*), MIN(narrow) FROM cancelled");
    // 2 rows show that the cancelled insert of id 3 never reached the table. MIN skips the null of
    // row 2, so 'abc' is the value of row 1.
    EXPECT_EQ(stored[0][0], Variant(2));
    EXPECT_EQ(stored[0][1], Variant("abc"));
}

/// A buffer that reads whole numbers its own way: a class of its own goes the general route.
class TShiftedValueBuffer : public TODBCFieldValueBuffer {
    QX_CLASS(TShiftedValueBuffer, TODBCFieldValueBuffer);

protected:
    // Adds 1000 to fdtInt32 values and passes the others on. In bound_rows only id is affected, so
    // 3 reads as 1003, and being a primary key it is never null here.
    OleVariant InternalGetValue() override {
        const OleVariant value = inherited::InternalGetValue();
        return data_type_ == fdtInt32 ? OleVariant(value.AsInteger() + 1000) : value;
    }
};

class TShiftedField : public TQXOdbcField {
    QX_CLASS(TShiftedField, TQXOdbcField);

protected:
    // The field differs from the standard one only in the buffer class it names; this is how the
    // buffer above gets into a recordset.
    ClassOf<TQXFieldValueBuffer> ValueBufferCreateClass() const override { return Class<TShiftedValueBuffer>(); }
};

TEST_P(Values, ReadEachRowOfAForwardCursorWhateverTheFieldClass) {
    Run("DROP TABLE IF EXISTS bound_rows");
    Run(
        Format("CREATE TABLE bound_rows (id INTEGER PRIMARY KEY, small SMALLINT, whole BIGINT, price %s, "
               "name VARCHAR(40), code CHAR(10))",
               server.Pick("DOUBLE", "DOUBLE PRECISION", "DOUBLE")));
    // The row of nulls stands between two filled rows, so a value left over from row 1 in a reused
    // buffer would show up. Row 3 then has an empty name after 'abc'. The blanks after 'abc' are
    // not expected back.
    Run("INSERT INTO bound_rows VALUES (1, -7, 1099511627776, 0.5, 'abc  ', 'x'), (2, NULL, NULL, NULL, NULL, NULL), "
        "(3, 32000, -3, 1e300, '', 'yz')");
    const std::vector<std::vector<Variant>> expected = {{1, -7, std::int64_t{1} << 40, 0.5, "abc", "x"},
                                                        {2, Null, Null, Null, Null, Null},
                                                        {3, 32000, -3, 1e300, "", "yz"}};
    // Opens a new recordset on every call, so that the second walk creates its fields from the
    // class table as it is then.
    const auto walk = [&] {
        TQXOdbcRecordset& rows = Make("SELECT id, small, whole, price, name, code FROM bound_rows ORDER BY id");
        rows.SetSimplestConfiguration();
        rows.Open();
        std::vector<std::vector<Variant>> seen;
        for (; rows.ODBCFetchSucess(); rows.MoveToNext()) {
            auto& row = seen.emplace_back();
            for (int column = 1; column <= 6; ++column) row.push_back(rows.GetFieldValue(column));
            // A second read gives the same.
            EXPECT_EQ(rows.GetFieldValue("name"), row[4]);
        }
        return seen;
    };
    EXPECT_EQ(walk(), expected);

    // The table is shared by all recordsets of the program. The standard class is put back right
    // after the walk and before the first ASSERT, which would leave the function on failure and
    // let the replaced class reach later tests.
    const TQXOdbcFieldClass standard = ODBCFieldClasses[fdtInt32];
    ODBCFieldClasses[fdtInt32] = Class<TShiftedField>();
    const auto shifted = walk();
    ODBCFieldClasses[fdtInt32] = standard;
    ASSERT_EQ(shifted.size(), expected.size());
    for (std::size_t row = 0; row < expected.size(); ++row) {
        EXPECT_EQ(shifted[row][0], Variant(expected[row][0].AsInteger() + 1000));
        EXPECT_EQ(std::vector(shifted[row].begin() + 1, shifted[row].end()),
                  std::vector(expected[row].begin() + 1, expected[row].end()));
    }
}

// A driver that never tells how much of a long value remains.
TEST(NoTotalDriver, ReadsTheValueInPiecesToItsEnd) {
    const auto environment = New<TQXOdbcEnvironment>(nullptr);
    const auto connection = New<TQXOdbcConnection>(nullptr);
    connection->SetODBCEnvironment(environment.get());
    connection->SetConnectionString(std::string("DRIVER=") + QX_NO_TOTAL_DRIVER);
    connection->SetCursorOrigin(coUseDriverCursors);  // The driver manager's cursors would hold the value whole.
    const auto rows = New<TQXOdbcRecordset>(nullptr);
    rows->SetODBCConnection(connection.get());
    rows->GetSQL().GetSQLText().SetText("SELECT id, data FROM anything");
    rows->SetSimplestConfiguration();
    rows->Open();
    EXPECT_EQ(rows->GetFieldValue("id"), Variant(7));
    std::string expected(200'000, '\0');
    // Must match what the driver delivers, byte for byte. Without the i / 251 the pattern would
    // repeat every 256 bytes and hide a piece lost or read twice. With it, byte 44 is 52 but byte
    // 300 is 53.
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    EXPECT_EQ(LongValue(*rows, "data"), expected);
    // With no total from the driver, the size shown has to come from the bytes read up to the end
    // of the value.
    EXPECT_EQ(DisplayText(*rows, "data"),
              "<binary data, size: 200000 bytes, stored size: 200000 bytes, compression ratio: 0%>");
}

}  // namespace
}  // namespace qx::test
