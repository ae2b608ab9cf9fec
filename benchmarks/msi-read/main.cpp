// Opens a table of 20,000 rows and reads every field, against libmsi called directly.

#include <libmsi.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "benchmarks/support/ratio.h"
#include "msi/msi_recordset.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/format.h"

namespace {

using namespace qx;

constexpr char kFile[] = "bench.msi";
constexpr char kSelect[] = "SELECT * FROM T";

bool MakeFile() {
    // The header of an IDT file: column names, column types, then the table with its key column. A
    // capital letter in a type allows null.
    std::string table = "ID\tQTY\tNAME\tNOTE\r\ni4\tI2\ts40\tS72\r\nT\tID\r\n";
    // %0:d goes back to the first argument and the last %d takes the second again. Row 1500
    // becomes 1500, 500, 'name 1500', 'note 500'.
    for (int row = 1; row <= 20000; ++row) table += Format("%d\t%d\tname %0:d\tnote %d\r\n", row, row % 1000);
    WriteFileBytes("T.idt", table);
    // The result is 0 only if msibuild ran and succeeded. If it is not installed, main returns 1
    // and nothing is measured.
    return std::system("msibuild bench.msi -i T.idt") == 0;
}

std::int64_t ReadWithComponents() {
    const auto database = New<TQXMsiDatabase>(nullptr);
    database->SetMsiDBFileName(kFile);
    database->SetAccessMode(maReadonly);
    const auto rows = New<TQXMsiRecordset>(nullptr);
    rows->SetMsiDatabase(database);
    rows->GetSQL().GetSQLText().SetText(kSelect);
    rows->Open();
    std::int64_t sum = 0;
    // Positions count from 1 up to and including GetCount.
    for (int position = 1; position <= rows->GetCount(); ++position) {
        // Moves the current row, from which the GetFieldValue calls below read.
        rows->SetPosition(position);
        // Fields count from 1 as in libmsi. Row 1500 adds 1500 + 500 here and 9 + 8 below, 2017 in
        // all.
        sum += rows->GetFieldValue(1).AsInteger() + rows->GetFieldValue(2).AsInteger();
        sum += std::ssize(rows->GetFieldValue(3).Text()) + std::ssize(rows->GetFieldValue(4).Text());
    }
    return sum;
}

std::int64_t ReadDirectly() {
    LibmsiDatabase* database = libmsi_database_new(kFile, LIBMSI_DB_FLAGS_READONLY, nullptr, nullptr);
    LibmsiQuery* query = libmsi_query_new(database, kSelect, nullptr);
    libmsi_query_execute(query, nullptr, nullptr);
    std::int64_t sum = 0;
    // A null record ends the rows. Each record fetched belongs to this loop, which releases it.
    while (LibmsiRecord* record = libmsi_query_fetch(query, nullptr)) {
        sum += libmsi_record_get_int(record, 1) + libmsi_record_get_int(record, 2);
        for (const guint field : {3, 4}) {
            // The string is a new copy owned by the caller, hence g_free for each one.
            char* text = libmsi_record_get_string(record, field);
            sum += static_cast<std::int64_t>(std::strlen(text));
            g_free(text);
        }
        g_object_unref(record);
    }
    g_object_unref(query);
    g_object_unref(database);
    return sum;
}

}  // namespace

int main() {
    // The names of the table file and the database are relative, so the folder is set before
    // msibuild runs.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    return MakeFile() ? bench::PrintRatio(ReadWithComponents, ReadDirectly) : 1;
}
