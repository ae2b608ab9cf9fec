#include <map>
#include <optional>
#include <random>

#include "foundation/compression/compression_streams.h"
#include "foundation/streams/transfers.h"
#include "platform/rtl/memory_stream.h"
#include "tests/odbc/odbc_fixture.h"

namespace qx::test {
namespace {

using Model = OdbcTest;

INSTANTIATE_TEST_SUITE_P(Drivers, Model, ::testing::ValuesIn(kAllDbms), ::testing::PrintToStringParamName());

/// What a row holds, as another program would write it.
struct Row {
    Variant& operator[](std::string_view column) { return column == "name" ? name : column == "note" ? note : data; }

    Variant name, note, data;
};

/// The bytes of a stored binary value, uncompressed when it carries the header of compressed ones.
std::string Uncompressed(const std::string& stored) {
    TQXCompressedBlobHeaderData header{};
    if (stored.size() < sizeof header) return stored;
    std::memcpy(&header, stored.data(), sizeof header);
    if (!QXIsCompressedBlobHeaderData(header)) return stored;
    const auto source = New<TMemoryStream>(stored.substr(sizeof header));
    const auto destination = New<TMemoryStream>();
    {
        const auto decompressor = New<TQXDecompressorStream>(source.get());
        QXCopyStream(decompressor.get(), destination.get(), 65536);
    }
    return destination->GetBytes();
}

/// The bytes of a binary value, or nothing for NULL.
std::optional<std::string> Stored(const Variant& value) {
    return value.IsNull() ? std::nullopt : std::optional(Uncompressed(value.Text()));
}

/// Random values of each kind a column may hold: NULL, short and unicode, or long; binary ones often begin with the
/// bytes of a small number, as many file formats do.
class RandomValues {
public:
    explicit RandomValues(unsigned seed) : random_(seed) {}

    Variant Name(int step) { return Pick(4) == 0 ? Variant(Null) : Variant(Format("Grüße ✓ %d", step)); }

    Variant Note(int step) {
        switch (Pick(4)) {
            case 0: return Null;
            case 1: {
                std::string text = Format("long %d: ", step);
                while (text.size() < 70'000) text += "€ und ü, ";
                return text;
            }
            default: return Format("note %d ✓", step);
        }
    }

    Variant Data() {
        if (Pick(5) == 0) return Null;
        std::string bytes(Pick(3) == 0 ? 70'000 + Pick(100) : 4 + Pick(40), '\0');
        for (char& byte : bytes) byte = static_cast<char>(Pick(256));
        if (Pick(2) == 0) bytes.replace(0, 4, std::string("\x01\x00\x00\x00", 4));
        return Variant::Bytes(std::move(bytes));
    }

    unsigned Pick(unsigned count) { return random_() % count; }

private:
    std::minstd_rand random_;
};

// Random edits of short and long columns, inserts, deletes, cancels and moves agree with a plain model of the rows and
// with what another connection reads: first with long values written as they are, then compressed.
TEST_P(Model, AgreeWithAPlainModelOfTheRows) {
    Run("DROP TABLE IF EXISTS modelled");
    Run(Format("CREATE TABLE modelled (id INTEGER PRIMARY KEY, name VARCHAR(40), note %s, data %s)",
               server.Pick("TEXT", "TEXT", "LONGTEXT"), server.Pick("BLOB", "BYTEA", "LONGBLOB")));
    RandomValues values(20261229);
    std::map<int, Row> model;  // By id; the recordset is sorted by id, new rows last.
    const odbc::OwnedHandle insert(SQL_HANDLE_STMT, theirs);
    for (int id = 1; id <= 8; ++id) {
        const Row& row = model[id] = {values.Name(id), values.Note(id), values.Data()};
        odbc::Execute(insert, "INSERT INTO modelled VALUES (?, ?, ?, ?)",
                      {{id}, {row.name}, {row.note}, {row.data, SQL_LONGVARBINARY}});
    }
    const auto check = [&](const std::string& when) {
        const auto seen = Read("SELECT id, name, note, data FROM modelled ORDER BY id");
        ASSERT_EQ(seen.size(), model.size()) << when;
        auto expected = model.begin();
        for (const odbc::Values& row : seen) {
            SCOPED_TRACE(when + ", id " + VarToStr(row[0]));
            EXPECT_EQ(row[0], Variant(expected->first));
            EXPECT_EQ(row[1], expected->second.name);
            EXPECT_EQ(row[2], expected->second.note);
            EXPECT_EQ(Stored(row[3]), Stored(expected->second.data));
            ++expected;
        }
    };

    int next = 100;
    for (const TQXCompressionType compression : {ctNone, ctMaximum}) {
        SCOPED_TRACE(compression == ctNone ? "as they are" : "compressed");
        std::vector<int> shown;
        for (const auto& [id, row] : model) shown.push_back(id);
        TQXOdbcRecordset& rows = Make("SELECT id, name, note, data FROM modelled ORDER BY id");
        rows.SetBlobCompressionType(compression);
        rows.Open();
        // Sets a column of the current row, in the recordset and in the model.
        const auto set = [&](int id, const char* column, const Variant& value) {
            rows.SetFieldValue(column, value);
            model[id][column] = value;
        };
        const auto change = [&](int id, int step) {
            switch (values.Pick(4)) {
                case 0: set(id, "name", values.Name(step)); break;
                case 1: set(id, "note", values.Note(step)); break;
                case 2: set(id, "data", values.Data()); break;
                default:
                    set(id, "note", values.Note(step));
                    set(id, "data", values.Data());
                    break;
            }
        };
        for (int step = 0; step < 150; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int position = rows.GetPosition();
            ASSERT_EQ(rows.GetCount(), std::ssize(shown));
            if (!shown.empty()) {
                const int id = shown[position - 1];
                const Row& row = model[id];
                ASSERT_EQ(rows.GetFieldValue("id"), Variant(id));
                ASSERT_EQ(rows.GetFieldValue("name"), row.name);
                ASSERT_EQ(rows.GetFieldValue("note"), row.note);
                const Variant data = rows.GetFieldValue("data");
                ASSERT_EQ(data.IsNull() ? std::nullopt : std::optional(LongValue(rows, "data")), Stored(row.data));
            }
            switch (values.Pick(7)) {
                case 0:  // Edit and save by moving.
                    if (shown.empty()) break;
                    change(shown[position - 1], step);
                    rows.SetPosition(static_cast<int>(values.Pick(shown.size())) + 1);
                    if (rows.GetState() == Ord(rsEditing)) rows.Applychanges();  // It stayed on the row.
                    break;
                case 1:  // Edit, save, and edit the same row again.
                case 2:
                    if (shown.empty()) break;
                    change(shown[position - 1], step);
                    rows.Applychanges();
                    change(shown[position - 1], step);
                    rows.Applychanges();
                    break;
                case 3:  // Edit and cancel.
                    if (shown.empty()) break;
                    rows.SetFieldValue("note", "cancelled");
                    rows.SetFieldValue("data", Variant::Bytes("cancelled"));
                    rows.CancelChanges();
                    break;
                case 4:  // Insert.
                    rows.Insert(nullptr);
                    rows.SetFieldValue("id", next);
                    model[next] = {};
                    set(next, "name", values.Name(step));
                    set(next, "note", values.Note(step));
                    set(next, "data", values.Data());
                    rows.Applychanges();
                    shown.push_back(next++);
                    break;
                case 5:  // Delete.
                    if (shown.empty()) break;
                    rows.Delete();
                    model.erase(shown[position - 1]);
                    shown.erase(shown.begin() + (position - 1));
                    break;
                default:
                    values.Pick(2) == 0 ? rows.MoveToFirst()
                                        : rows.SetPosition(static_cast<int>(values.Pick(shown.size() + 1)) + 1);
                    break;
            }
        }
        rows.Close();
        check(compression == ctNone ? "as they are" : "compressed");
    }
}

}  // namespace
}  // namespace qx::test
