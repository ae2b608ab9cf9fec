/*
 * Implements a database kept in a local SQLite store. OpenCursor picks the kind of cursor for a
 * recordset, Run executes statements, and ReplaceQuery changes stored queries through the schema.
 * User-defined properties live in a table of the store and are listed together with the built-in
 * ones. Create has to connect, lock and check the password in that order, and Disconnect gives up
 * the lock before the store.
 */
#include "platform/jet/internal/objects/database.h"
#include "platform/jet/internal/objects/recordset.h"
#include "platform/jet/internal/objects/workspace.h"
#include "platform/jet/internal/store/files.h"
#include "platform/jet/internal/store/query_cursor.h"
#include "platform/jet/internal/store/schema.h"
#include "platform/jet/internal/store/table_cursor.h"

namespace qx::jet {
namespace {

class TJetDatabase : public TDatabase {
    QX_CLASS(TJetDatabase, TDatabase);

public:
    Store& GetStore() override { return *Checked(store_.get()); }

    // Writes the chosen type back into source, so the caller learns what a type of 0 became. A
    // source without SQL names a table: with type 0 it gets a TableCursor, and with dbOpenSnapshot
    // it is read through a SELECT over the whole table. SQL with type 0 becomes a dynaset.
    std::shared_ptr<Cursor> OpenCursor(RecordSource& source) override {
        const bool table = source.sql.empty();
        if (source.type == 0) source.type = table ? dbOpenTable : dbOpenDynaset;
        const auto catalog = GetCatalog();
        if (source.type == dbOpenTable && table)
            return std::make_shared<TableCursor>(store_, catalog->Table(source.name), source.options);
        // A request for dbOpenTable together with SQL also ends here, since a query has no table
        // to open directly.
        if (source.type != dbOpenDynaset && source.type != dbOpenSnapshot) Fail(kInvalidArgument);
        // Takes the name from the catalog entry rather than from the caller, so the lookup has
        // succeeded before the SQL is built.
        const std::string sql = table ? "SELECT * FROM [" + catalog->Table(source.name).name + "]" : source.sql;
        const Query query = TranslateQuery(*store_, sql, source.arguments);
        return source.type == dbOpenDynaset ? OpenDynaset(store_, query, source.options) : OpenSnapshot(*store_, query);
    }

    int Run(const std::string& sql, const ParameterValues& arguments, int) override {
        CheckWritable();
        return ExecuteStatement(*store_, sql, arguments);
    }

    ParameterValues ParametersOf(const std::string& sql) override { return DescribeParameters(GetStore(), sql); }
    std::vector<StoredQuery> StoredQueries() override { return GetCatalog()->queries; }

    // One call covers three cases: an empty name only creates, a null query only drops, and both
    // together replace. The drop comes first so that a query can be stored again under its own
    // name, and both steps share one schema change.
    void ReplaceQuery(const std::string& name, const StoredQuery* query) override {
        ChangeSchema([&](Schema& schema) {
            if (!name.empty()) schema.DropQuery(name);
            if (query) schema.CreateQuery(*query);
        });
    }

    std::string GetConnect() override { return Checked(std::string()); }
    std::string GetVersion() override { return VarToStr(ReadSetting(GetStore().Db(), "version")); }
    bool GetTransactions() override { return Checked(true); }
    bool GetUpdatable() override { return inherited::GetUpdatable() && store_->IsWritable(); }

    Ref<Properties> GetProperties() override {
        const Ref<TJetDatabase> self = Checked(this);
        return LiveCollection<Properties>({
            [self] { return self->AllProperties(); },
            [self](Property& property) { self->AddProperty(property); },
            [self](const std::string& name) {
                self->ChangeProperty("DELETE FROM qx$properties WHERE name = ?", {name});
            },
        });
    }

protected:
    // The password is checked against the open store, so connecting comes first. The base class is
    // set up last, once the lock and the password have been accepted.
    void Create(TWorkspace& workspace, const std::string& name, bool exclusive, bool readOnly,
                const std::string& password) {
        store_ = workspace.Connect(name);
        lock_ = store_->LockFile(exclusive);
        CheckPassword(*store_, password);
        inherited::Create(workspace, name, readOnly);
    }

    void Disconnect() override {
        lock_.reset();
        store_.reset();
    }

    // A name in the catalog wins even if it would also read as a statement. Other text counts as a
    // table name unless it is a statement, so a misspelt table is later looked up as a table.
    bool NamesTable(const std::string& text) override {
        return FindNamed(GetCatalog()->tables, text) || !IsStatement(text);
    }

private:
    std::vector<Ref<Property>> AllProperties() {
        auto properties = CommonProperties()
                              .Add("Connect", dbText, &Database::GetConnect)
                              .Add("CollatingOrder", dbLong, &Database::GetCollatingOrder)
                              .Items();
        // Reads only names and types here. The callbacks copy both, because the row is gone once
        // ForEach moves on, and each read or write of a value goes back to the table, so a
        // property object held for long shows the present value. Writing converts to the stored
        // type first.
        store_->Db().ForEach("SELECT name, type FROM qx$properties ORDER BY name", {}, [&](Statement& row) {
            const Ref<TJetDatabase> self(this);
            const std::string name = row.Text(0);
            const int type = row.Integer(1);
            properties.push_back(MakeProperty({
                name,
                type,
                [=] {
                    return self->GetStore().Db().Scalar("SELECT value FROM qx$properties WHERE name = ?", {name}, type);
                },
                [=](const Variant& value) {
                    self->ChangeProperty("UPDATE qx$properties SET value = ? WHERE name = ?",
                                         {ConvertValue(value, type), name});
                },
            }));
        });
        return properties;
    }

    void AddProperty(Property& property) {
        const std::string name = property.GetName();
        if (name.empty()) Fail(kInvalidArgument);
        // Compares with the built-in properties too and ignores case, so a stored "connect" cannot
        // stand beside "Connect".
        for (const auto& other : AllProperties()) {
            if (AnsiSameText(other->GetName(), name)) Fail(kAlreadyExists, name);
        }
        ChangeProperty("INSERT INTO qx$properties VALUES (?, ?, ?)", {name, property.GetType(), property.GetValue()});
    }

    // Serves insert, update and delete alike. A statement that touches no row means that the
    // property does not exist, and the failure is raised inside Write.
    void ChangeProperty(const std::string& sql, const Values& values) {
        CheckWritable();
        store_->Write([&] {
            store_->Db().Run(sql, values);
            // sqlite3_changes reports on the latest statement of the connection, so it must
            // directly follow Run.
            if (sqlite3_changes(store_->Db().Handle()) == 0) Fail(kItemNotFound);
        });
    }

    // Declared before lock_, so that destruction also releases the lock first, as Disconnect does.
    std::shared_ptr<Store> store_;
    Lock lock_;
};

}  // namespace

Ref<TDatabase> OpenJetDatabase(TWorkspace& workspace, const std::string& name, bool exclusive, bool readOnly,
                               const std::string& password) {
    return NewRef<TJetDatabase>(workspace, name, exclusive, readOnly, password);
}

}  // namespace qx::jet
