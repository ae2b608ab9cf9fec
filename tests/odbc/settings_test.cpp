/*
 * Checks how connection and recordset settings travel between components, settings objects and an
 * INI text, and how the schema recordset lists the catalogue. Settings go from a component into a
 * properties object, by StoreData into the storage, and back through a properties object built on
 * that storage and AssignToObj. Values equal to the defaults are not written, so storing defaults
 * over older settings has to remove those. The catalogue test changes names and lists on an open
 * schema recordset and expects it to stay open with the new rows.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "foundation/storage/persistent_data.h"
#include "odbc/schema_recordset.h"
#include "odbc/settings.h"
#include "tests/odbc/odbc_fixture.h"

namespace qx::test {
namespace {

using Settings = OdbcTest;

// Collects the names an enumeration reports, in the order they come. Nothing empties the list
// between calls, so a test clears told before it enumerates again.
class TNames : public Implements<TObject, IQXTellEnumString> {
    QX_CLASS(TNames, TObject);

public:
    void TellEnumString(IUnknown*, int, const std::string& value) override { told.push_back(value); }
    Log told;
};

INSTANTIATE_TEST_SUITE_P(Drivers, Settings, ::testing::ValuesIn(kAllDbms), ::testing::PrintToStringParamName());

// An INI storage in a temporary folder. The order of the members matters: path is built from
// folder, and destruction runs backwards, so the storage and the data object are gone before the
// folder is.
class IniFile {
public:
    IniFile() {
        data->SetFileName(path);
        data->SetBaseKey("Odbc");
    }

    // The reference is kept in the member so that the plain pointer handed out stays valid after
    // the call.
    IQXValueStorage* Storage() {
        storage = Query<IQXValueStorage>(data);
        return storage;
    }

    // Opened as binary so that the bytes arrive unchanged, which the search for 0xFF 0xFE below
    // needs.
    std::string Text() const {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TempFolder folder;
    std::string path = folder / "odbc.ini";
    Owned<TQXPersistentData> data = New<TQXPersistentData>(nullptr);
    Ref<IQXValueStorage> storage;
};

TEST_P(Settings, StoreOnlyWhatDiffersAndLoadIntoRealComponents) {
    IniFile ini;
    New<TQXOdbcConnectProperties>()->StoreData(ini.Storage());
    New<TQXOdbcRecordsetProperties>(true, false)->StoreData(ini.Storage());
    EXPECT_EQ(ini.Text().find('='), std::string::npos) << ini.Text();

    // The password must come back when the settings are loaded, yet neither its plain text nor a
    // PWD entry may appear in the stored text.
    connection->SetConnectionString(server.ConnectionString() + ";PWD=");
    connection->SetPassword("t0p-secret");
    connection->SetTimeoutForLogin(12);
    const auto connect = New<TQXOdbcConnectProperties>(connection.get(), false);
    connect->StoreData(ini.Storage());
    TQXOdbcRecordset& rows = Make("SELECT name\r\nFROM settings_rows");
    rows.SetCursorType(ctStatic);
    rows.SetRecordsetAttributes({raAutoEdit});
    const auto query = New<TQXOdbcRecordsetProperties>(&rows, true, false);
    query->StoreData(ini.Storage());
    const std::string text = ini.Text();
    EXPECT_EQ(text.find("t0p-secret"), std::string::npos) << text;
    EXPECT_EQ(text.find("PWD"), std::string::npos) << text;
    // The line break of the statement is stored as the two bytes FF FE, which keeps the value on
    // one line. The literal is split because F is a hex digit: written in one piece, the escape
    // would run on into FROM.
    EXPECT_NE(text.find("SELECT name\xFF\xFE"
                        "FROM"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Cursor Type=1"), std::string::npos) << text;

    MakeTable("settings_rows", 2);
    const Owned<TQXOdbcConnection> other = New<TQXOdbcConnection>(nullptr);
    other->SetODBCEnvironment(environment.get());
    New<TQXOdbcConnectProperties>(ini.Storage(), false)->AssignToObj(other.get());
    EXPECT_EQ(other->GetPassword(), "t0p-secret");
    EXPECT_EQ(other->GetTimeoutForLogin(), 12u);
    // release() gives up the smart pointer's hold and leaves the recordset to the owner passed to
    // its constructor.
    auto& loaded = *New<TQXOdbcRecordset>(owner.get()).release();
    loaded.SetODBCConnection(other.get());
    New<TQXOdbcRecordsetProperties>(ini.Storage(), true, false)->AssignToObj(&loaded);
    EXPECT_EQ(loaded.GetCursorType(), ctStatic);
    EXPECT_EQ(loaded.GetRecordsetAttributes(), TQXRecordsetAttributes{raAutoEdit});
    loaded.Open();
    EXPECT_EQ(loaded.GetCount(), 2);

    // Back to the defaults: the stored values go, so that the old ones cannot come back.
    const auto defaults = New<TQXOdbcConnectProperties>();
    defaults->StoreData(ini.Storage());
    EXPECT_EQ(New<TQXOdbcConnectProperties>(ini.Storage(), false)->Password, "");
    // Numbers outside the enumerations must fall back to the defaults on loading: 7 becomes
    // ctDynamic and -1 becomes amReadWrite, rather than being cast as they are.
    ini.Storage()->WriteInteger("Cursor Type", 7);
    ini.Storage()->WriteInteger("Access Mode", -1);
    EXPECT_EQ(New<TQXOdbcRecordsetProperties>(ini.Storage(), true, false)->CursorType, ctDynamic);
    EXPECT_EQ(New<TQXOdbcConnectProperties>(ini.Storage(), false)->AccessMode, amReadWrite);
}

/// A recordset takes another's cursor settings; the compression of BLOB values, the simulation of positioned updates
/// and the count strategies travel in the settings objects.
TEST(RecordsetCopies, TakeTheCursorSettingsAndLeaveTheRestToTheSettingsObjects) {
    const Owned<TQXOdbcRecordset> source = New<TQXOdbcRecordset>(nullptr);
    source->SetUpdateStrategy(usReadOnly);
    source->SetCursorSensitivity(csInsensitive);
    source->SetCursorType(ctStatic);
    source->SetRecordsetAttributes({raAutoEdit});
    source->SetKeysetSize(5);
    source->SetMaxRecordsReturned(6);
    source->SetMaxFieldDataSize(7);
    source->SetBlobCompressionType(ctNone);
    source->SetPositionedUpdateSimulation(pusGuaranteeUniqueUpdate);
    source->SetRecordCountStrategies({});
    const Owned<TQXOdbcRecordset> copy = New<TQXOdbcRecordset>(nullptr);
    copy->Assign(source.get());
    EXPECT_EQ(copy->GetUpdateStrategy(), usReadOnly);
    EXPECT_EQ(copy->GetCursorSensitivity(), csInsensitive);
    EXPECT_EQ(copy->GetCursorType(), ctStatic);
    EXPECT_EQ(copy->GetRecordsetAttributes(), TQXRecordsetAttributes{raAutoEdit});
    EXPECT_EQ(copy->GetKeysetSize(), 5u);
    EXPECT_EQ(copy->GetMaxRecordsReturned(), 6u);
    EXPECT_EQ(copy->GetMaxFieldDataSize(), 7u);
    // The source holds other values for these three, so what is seen here is what a new recordset
    // starts with.
    EXPECT_EQ(copy->GetBlobCompressionType(), ctMaximum);
    EXPECT_EQ(copy->GetPositionedUpdateSimulation(), pusAllowNonUniqueUpdate);
    EXPECT_EQ(copy->GetRecordCountStrategies(), TQXOdbcRecordsetBase::kDefaultCountStrategies);

    New<TQXOdbcRecordsetProperties>(source.get(), false, false)->AssignToObj(copy.get());
    EXPECT_EQ(copy->GetBlobCompressionType(), ctNone);
    EXPECT_EQ(copy->GetPositionedUpdateSimulation(), pusGuaranteeUniqueUpdate);
    EXPECT_EQ(copy->GetRecordCountStrategies(), TRecordCountStrategies{});
}

TEST_P(Settings, ListTheCatalogue) {
    MakeTable("listed_table", 1);
    auto& schema = *New<TQXOdbcSchemaRecordset>(owner.get()).release();
    schema.SetODBCConnection(connection.get());
    schema.GetSchemaData().IDESetTableName("listed_table");
    schema.Open();
    EXPECT_EQ(schema.GetCount(), 1);
    EXPECT_EQ(schema.GetFieldValue(CTableNameColumn), Variant("listed_table"));
    schema.GetSchemaData().IDESetSchemaList(slColumns);
    EXPECT_TRUE(schema.GetActive());
    std::vector<std::string> columns;
    for (schema.MoveToFirst(); schema.ODBCFetchSucess(); schema.MoveToNext()) {
        // Column 4 of the SQLColumns result is COLUMN_NAME. It is read before the test for EOF, so
        // that the last row is not lost when the cursor already reports EOF on it.
        columns.push_back(VarToStr(schema.GetFieldValue(4)));
        if (schema.GetEOF()) break;
    }
    EXPECT_EQ(columns, (std::vector<std::string>{"id", "name", "code", "amount"}));
    schema.GetSchemaData().IDESetTableName("no_table_like_this");
    EXPECT_EQ(schema.GetCount(), 0);
    EXPECT_TRUE(schema.GetEOF());

    // Each list reaches its catalogue function with its names; "<none>" in any case gives no name at all.
    struct List {
        TQXSchemaList list;
        const char* column;
        // A lower bound, as drivers differ in what they list. With 0, as for slStatistics, the
        // list only has to open.
        int atLeast;
    };
    schema.GetSchemaData().IDESetTableName("listed_table");
    schema.GetSchemaData().IDESetDatabaseName("<nOnE>");
    // For slTypeInfo the column name carries a type number: 4 is SQL_INTEGER in ODBC, so at least
    // one type has to match.
    for (const List& each : {List{slPrimaryKeys, "%", 1}, List{slStatistics, "%", 0}, List{slTypeInfo, "%", 3},
                             List{slTypeInfo, "4", 1}, List{slColumns, "amount", 1}}) {
        SCOPED_TRACE(Ord(each.list));
        schema.GetSchemaData().IDESetColumnName(each.column);
        schema.GetSchemaData().IDESetSchemaList(each.list);
        EXPECT_TRUE(schema.GetActive());
        EXPECT_GE(schema.GetCount(), each.atLeast);
    }

    const auto names = New<TNames>();
    TQXOdbcRecordset& rows = Make("SELECT * FROM listed_table");
    rows.EnumerateValues(Ord(eidTableNames), names.get());
    EXPECT_THAT(names->told, ::testing::Contains("listed_table"));
    names->told.clear();
    rows.EnumerateValues(Ord(eidFieldNames), names.get());
    EXPECT_EQ(names->told, (Log{"id", "name", "code", "amount"}));
    // Both enumerations have to work on a closed recordset and leave it closed.
    EXPECT_FALSE(rows.GetActive());
}

}  // namespace
}  // namespace qx::test
