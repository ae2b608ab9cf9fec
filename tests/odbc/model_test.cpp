#include <map>
#include <optional>
#include <random>

#include "foundation/compression/compression_streams.h"
#include "foundation/streams/transfers.h"
#include "platform/rtl/memory_stream.h"
#include "tests/odbc/odbc_fixture.h"

namespace qx::test {
namespace {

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

/// A table of rows with random values, the plain model of what it holds, and the checks of a recordset against both.
class Model : public OdbcTest {
protected:
    static constexpr char kSelect[] = "SELECT id, name, note, data FROM modelled ORDER BY id";

    explicit Model(unsigned seed = 20261229) : values(seed) {
        Run("DROP TABLE IF EXISTS modelled");
        Run(Format("CREATE TABLE modelled (id INTEGER PRIMARY KEY, name VARCHAR(40), note %s, data %s)",
                   server.Pick("TEXT", "TEXT", "LONGTEXT"), server.Pick("BLOB", "BYTEA", "LONGBLOB")));
        const odbc::OwnedHandle insert(SQL_HANDLE_STMT, theirs);
        for (int id = 1; id <= 8; ++id) {
            const Row& row = model[id] = {values.Name(id), values.Note(id), values.Data()};
            odbc::Execute(insert, "INSERT INTO modelled VALUES (?, ?, ?, ?)",
                          {{id}, {row.name}, {row.note}, {row.data, SQL_LONGVARBINARY}});
        }
    }

    /// The ids of the model in the order of the recordset's query.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& [id, row] : model) ids.push_back(id);
        return ids;
    }

    /// What another connection reads is what the model holds.
    void CheckStored(const std::string& when) {
        const auto seen = Read(kSelect);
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
    }

    /// The recordset shows the row of the model with that id.
    void CheckShown(TQXOdbcRecordset& rows, int id) {
        const Row& row = model[id];
        ASSERT_EQ(rows.GetFieldValue("id"), Variant(id));
        ASSERT_EQ(rows.GetFieldValue("name"), row.name);
        ASSERT_EQ(rows.GetFieldValue("note"), row.note);
        const Variant data = rows.GetFieldValue("data");
        ASSERT_EQ(data.IsNull() ? std::nullopt : std::optional(LongValue(rows, "data")), Stored(row.data));
    }

    /// Sets a column of the current row, in the recordset and in the model.
    void Set(TQXOdbcRecordset& rows, int id, const char* column, const Variant& value) {
        rows.SetFieldValue(column, value);
        model[id][column] = value;
    }

    /// Changes one or two columns of the current row.
    void Change(TQXOdbcRecordset& rows, int id, int step) {
        switch (values.Pick(4)) {
            case 0: Set(rows, id, "name", values.Name(step)); break;
            case 1: Set(rows, id, "note", values.Note(step)); break;
            case 2: Set(rows, id, "data", values.Data()); break;
            default:
                Set(rows, id, "note", values.Note(step));
                Set(rows, id, "data", values.Data());
                break;
        }
    }

    /// Inserts a row with the next id, and answers that id.
    int InsertRow(TQXOdbcRecordset& rows, int step) {
        rows.Insert(nullptr);
        rows.SetFieldValue("id", next);
        model[next] = {};
        Set(rows, next, "name", values.Name(step));
        Set(rows, next, "note", values.Note(step));
        Set(rows, next, "data", values.Data());
        rows.Applychanges();
        return next++;
    }

    /// Edits the current row twice, saving each time.
    void EditTwice(TQXOdbcRecordset& rows, int id, int step) {
        Change(rows, id, step);
        rows.Applychanges();
        Change(rows, id, step);
        rows.Applychanges();
    }

    /// Edits the current row and cancels: nothing changes.
    static void EditAndCancel(TQXOdbcRecordset& rows) {
        rows.SetFieldValue("note", "cancelled");
        rows.SetFieldValue("data", Variant::Bytes("cancelled"));
        rows.CancelChanges();
    }

    RandomValues values;
    std::map<int, Row> model;  // By id; the recordset is sorted by id, new rows last.
    int next = 100;
};

INSTANTIATE_TEST_SUITE_P(Drivers, Model, ::testing::ValuesIn(kAllDbms), ::testing::PrintToStringParamName());

// Random edits of short and long columns, inserts, deletes, cancels and moves agree with a plain model of the rows and
// with what another connection reads: first with long values written as they are, then compressed.
TEST_P(Model, AgreeWithAPlainModelOfTheRows) {
    for (const TQXCompressionType compression : {ctNone, ctMaximum}) {
        SCOPED_TRACE(compression == ctNone ? "as they are" : "compressed");
        std::vector<int> shown = Ids();
        TQXOdbcRecordset& rows = Make(kSelect);
        rows.SetBlobCompressionType(compression);
        rows.Open();
        for (int step = 0; step < 150; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int position = rows.GetPosition();
            ASSERT_EQ(rows.GetCount(), std::ssize(shown));
            if (!shown.empty()) {
                ASSERT_NO_FATAL_FAILURE(CheckShown(rows, shown[position - 1]));
            }
            switch (values.Pick(7)) {
                case 0:  // Edit and save by moving.
                    if (shown.empty()) break;
                    Change(rows, shown[position - 1], step);
                    rows.SetPosition(static_cast<int>(values.Pick(shown.size())) + 1);
                    if (rows.GetState() == Ord(rsEditing)) rows.Applychanges();  // It stayed on the row.
                    break;
                case 1:  // Edit, save, and edit the same row again.
                case 2:
                    if (!shown.empty()) EditTwice(rows, shown[position - 1], step);
                    break;
                case 3:
                    if (!shown.empty()) EditAndCancel(rows);
                    break;
                case 4: shown.push_back(InsertRow(rows, step)); break;
                case 5:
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
        CheckStored(compression == ctNone ? "as they are" : "compressed");
    }
}

class ForwardOnlyModel : public Model {
protected:
    ForwardOnlyModel() : Model(20261230) {}
};

INSTANTIATE_TEST_SUITE_P(Drivers, ForwardOnlyModel, ::testing::ValuesIn(kAllDbms), ::testing::PrintToStringParamName());

// The same on a forward-only cursor, walked to its end again and again: a delete shows the next row, a new row is
// shown after its insert but written to only where the walk reaches it, after the last row, and a walk that has
// passed the last row sees new rows only in the next one.
TEST_P(ForwardOnlyModel, AgreeWithAPlainModelOfTheRows) {
    for (const TQXCompressionType compression : {ctNone, ctMaximum}) {
        SCOPED_TRACE(compression == ctNone ? "as they are" : "compressed");
        TQXOdbcRecordset& rows = Make(kSelect);
        rows.SetCursorType(ctUnidirectional);
        rows.SetBlobCompressionType(compression);
        rows.Open();
        std::vector<int> walk = Ids();
        std::size_t at = 0;           // In walk; its size once the walk has passed the last row.
        std::optional<int> inserted;  // Shown in place of the row the cursor stands on.
        for (int step = 0; step < 200; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const bool passed = at == walk.size();
            ASSERT_EQ(rows.GetEOF(), passed);
            if (!passed) {
                ASSERT_NO_FATAL_FAILURE(CheckShown(rows, inserted.value_or(walk[at])));
            }
            const bool onRow = !passed && !inserted;
            switch (values.Pick(7)) {
                case 0:  // Edit and save by moving.
                    if (!onRow) break;
                    Change(rows, walk[at++], step);
                    rows.MoveToNext();
                    break;
                case 1:
                case 2:
                    if (onRow) EditTwice(rows, walk[at], step);
                    break;
                case 3:
                    if (onRow) EditAndCancel(rows);
                    break;
                case 4: {
                    const int id = InsertRow(rows, step);
                    if (passed) break;
                    walk.push_back(id);
                    inserted = id;
                    // A change of the new row would reach the row the cursor stands on.
                    ASSERT_FALSE(rows.CanExecuteOperation(Ord(roEdit), nullptr));
                    ASSERT_THROW(rows.SetFieldValue("name", "lost"), EQXException);
                    break;
                }
                case 5:
                    if (!onRow) break;
                    rows.Delete();
                    model.erase(walk[at]);
                    walk.erase(walk.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                default:
                    inserted.reset();
                    if (!passed) {
                        rows.MoveToNext();
                        ++at;
                        break;
                    }
                    rows.Close();
                    ASSERT_NO_FATAL_FAILURE(CheckStored("walk ended"));
                    rows.Open();
                    walk = Ids();
                    at = 0;
                    break;
            }
        }
        rows.Close();
        CheckStored(compression == ctNone ? "as they are" : "compressed");
    }
}

}  // namespace
}  // namespace qx::test
