#pragma once

#include "foundation/streams/lock_bytes.h"
#include "foundation/vocabulary.h"
#include "odbc/recordset.h"
#include "platform/odbc/results.h"
#include "platform/rtl/enum_names.h"
#include "platform/rtl/text/format.h"
#include "recordset/links/intf_sources.h"
#include "tests/support/database_server.h"

namespace qx::test {

/// The bytes of a long field, read as a control reads them.
inline std::string LongValue(TQXOdbcRecordsetBase& rows, const std::string& name) {
    Ref<IQXAccessValueBuffer> field;
    EXPECT_TRUE(Succeeded(rows.GetIntfByName(name, field)));
    Ref<ILockBytes> bytes;
    EXPECT_TRUE(Succeeded(field->AccessValueBuffer(Ord(baRead), bytes, Ord(vbiValue))));
    std::string value;
    char buffer[65536];
    for (int read = sizeof buffer; read == sizeof buffer;) {
        read = 0;
        bytes->ReadAt(static_cast<std::int64_t>(value.size()), buffer, sizeof buffer, &read);
        value.append(buffer, read);
    }
    return value;
}

/// Components on a throw-away database of each driver, and a plain second connection to see what they wrote.
class OdbcTest : public ::testing::TestWithParam<Dbms> {
protected:
    OdbcTest() {
        connection->SetODBCEnvironment(environment.get());
        connection->SetConnectionString(server.ConnectionString());
        odbc::Connect(theirs, server.ConnectionString());
    }

    /// Runs SQL on the second connection.
    void Run(const std::string& sql) { odbc::Execute(odbc::OwnedHandle(SQL_HANDLE_STMT, theirs), sql); }

    /// The rows that the second connection reads.
    std::vector<odbc::Values> Read(const std::string& sql) {
        const odbc::OwnedHandle statement(SQL_HANDLE_STMT, theirs);
        odbc::Execute(statement, sql);
        return odbc::FetchRows(statement, odbc::DescribeColumns(statement));
    }

    /// A table of `count` rows: id 1..count, name "n<id>", a CHAR(10) code and a number.
    void MakeTable(const std::string& name, int count) {
        Run("DROP TABLE IF EXISTS " + name);
        Run("CREATE TABLE " + name + " (id INTEGER PRIMARY KEY, name VARCHAR(40), code CHAR(10), amount INTEGER)");
        for (int first = 1; first <= count; first += 100) {
            std::string values;
            for (int id = first; id < first + 100 && id <= count; ++id)
                values += Format("%s(%d, 'n%d', 'c%d', %d)", values.empty() ? "" : ", ", id, id, id, id * 10);
            Run("INSERT INTO " + name + " VALUES " + values);
        }
    }

    TQXOdbcRecordset& Make(const std::string& sql) {
        auto& rows = *New<TQXOdbcRecordset>(owner.get()).release();
        rows.SetODBCConnection(connection.get());
        rows.GetSQL().GetSQLText().SetText(sql);
        return rows;
    }

    TQXOdbcRecordset& Open(const std::string& sql) {
        TQXOdbcRecordset& rows = Make(sql);
        rows.Open();
        return rows;
    }

    /// What the recordset shows of each row, from where it stands to its end.
    static std::vector<std::string> Walk(TQXOdbcRecordsetBase& rows, const std::string& field) {
        std::vector<std::string> values;
        for (rows.MoveToFirst(); rows.ODBCFetchSucess(); rows.MoveToNext()) {
            values.push_back(VarToStr(rows.GetFieldValue(field)));
            if (!rows.IsForwardOnly() && rows.GetEOF()) break;
        }
        return values;
    }

    /// Notes what a sink of the recordset hears.
    TQXRecordsetIntfSource& Listen(TObject& source) {
        auto& listener = *listeners_.emplace_back(New<TQXRecordsetIntfSource>(nullptr));
        const auto name = [](int operation) { return std::string(EnumName(static_cast<TQXOperation>(operation))); };
        listener.OnBeforePositionChange = [this] { heard.push_back("moving"); };
        listener.OnAfterPositionChange = [this] { heard.push_back("moved"); };
        listener.OnBeforeOperation = [=, this](int operation, IUnknown*) {
            heard.push_back("before " + name(operation));
        };
        listener.OnAfterOperation = [=, this](int operation, IUnknown*) {
            heard.push_back("after " + name(operation));
        };
        listener.SetInterfaceSourceObject(&source);
        return listener;
    }

    Log heard;
    DatabaseServer& server = DatabaseServer::Shared(GetParam());
    Owned<TQXOdbcEnvironment> environment = New<TQXOdbcEnvironment>(nullptr);
    Owned<TQXOdbcConnection> connection = New<TQXOdbcConnection>(nullptr);
    Owned<TComponent> owner = New<TComponent>(nullptr);  // The recordsets go first.
    std::vector<Owned<TQXRecordsetIntfSource>> listeners_;
    odbc::OwnedHandle theirEnvironment{SQL_HANDLE_ENV};
    odbc::OwnedHandle theirs{SQL_HANDLE_DBC, theirEnvironment};
};

}  // namespace qx::test
