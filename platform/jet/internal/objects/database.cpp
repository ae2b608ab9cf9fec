/*
 * Implements what databases have in common, and leaves cursors, the running of statements and the
 * storage of queries to virtual methods. A request for a recordset is first resolved to a
 * RecordSource, then OpenCursor supplies the rows and Adopt wraps them and remembers the recordset
 * weakly, so that Close can reach it. Holding a workspace is what makes the database open: Create
 * sets it, Close drops it last, and Checked tests it before a value is handed out. Changes to the
 * schema go through ChangeSchema, which first refuses a closed or read-only database.
 */
#include "platform/jet/internal/objects/database.h"

#include "platform/jet/internal/objects/definitions.h"
#include "platform/jet/internal/objects/recordset.h"
#include "platform/jet/internal/objects/workspace.h"
#include "platform/jet/internal/store/files.h"
#include "platform/jet/internal/store/schema.h"

namespace qx::jet {
namespace {

// The kinds of object that ListTables tells apart.
constexpr int kTableKind = 1;
constexpr int kQueryKind = 5;

}  // namespace

TDatabase::TDatabase() = default;

void TDatabase::Create(TWorkspace& workspace, std::string name, bool readOnly) {
    workspace_ = &workspace;
    name_ = std::move(name);
    read_only_ = readOnly;
}

void TDatabase::CheckOpen() const {
    if (!IsOpen()) Fail(kObjectInvalid);
}

void TDatabase::CheckWritable() {
    // Checked runs first, so a closed database reports kObjectInvalid even if it was also
    // read-only.
    if (Checked(read_only_)) Fail(kReadOnly);
}

void TDatabase::Close() {
    // Keeps this object alive to the end of the method, even if one of the steps below releases
    // the last other reference to it.
    const Ref<TDatabase> keep(this);
    // OpenItems answers a separate list of strong references, so closing a recordset cannot
    // disturb the loop.
    for (const auto& recordset : OpenItems<Recordset>(recordsets_)) recordset->Close();
    queries_.clear();
    // Runs while workspace_ is still set, so Disconnect sees an open database and can still use
    // CheckOpen and Checked.
    Disconnect();
    workspace_.reset();
}

PropertyList<Database> TDatabase::CommonProperties() {
    CheckOpen();
    return PropertyList<Database>(this)
        .Add("Name", dbText, &Database::GetName)
        .Add("Version", dbText, &Database::GetVersion)
        .Add("Transactions", dbBoolean, &Database::GetTransactions)
        .Add("Updatable", dbBoolean, &Database::GetUpdatable)
        .Add("RecordsAffected", dbLong, &Database::GetRecordsAffected)
        .Add("QueryTimeout", dbInteger, &Database::GetQueryTimeout, [](Database& self, const Variant& value) {
            self.SetQueryTimeout(static_cast<std::int16_t>(ConvertValue(IntegerOr(value, 0), dbInteger).AsInteger()));
        });
}

void TDatabase::SetQueryTimeout(std::int16_t value) {
    // Zero is accepted; only negative values fail.
    if (Checked(value) < 0) Fail(kInvalidArgument);
    query_timeout_ = value;
}

void TDatabase::NewPassword(const std::string& oldPassword, const std::string& newPassword) {
    CheckWritable();
    ChangePassword(GetStore(), oldPassword, newPassword);
}

std::optional<std::string> TDatabase::StoredSql(const std::string& name) {
    // The list stays in a local because the pointer from FindNamed refers to one of its elements;
    // the statement is copied out before the list goes.
    const auto queries = StoredQueries();
    const StoredQuery* query = FindNamed(queries, name);
    return query ? std::optional(query->sql) : std::nullopt;
}

Ref<Recordset> TDatabase::OpenRecordset(const std::string& name, const Variant& type, const Variant& options,
                                        const Variant& lockEdit) {
    // Brackets are taken off only to look the name up: "[Order Details]" is sought as "Order
    // Details".
    const std::string bare = name.starts_with('[') && name.ends_with(']') ? name.substr(1, name.size() - 2) : name;
    const auto stored = StoredSql(bare);
    const bool table = !stored && NamesTable(bare);
    // There are three outcomes. A stored query gives its bare name and its statement, a table
    // gives its bare name and an empty statement, and any other text is passed unchanged as both
    // name and statement. A stored query wins over a table of the same name, because NamesTable is
    // asked only when no query was found.
    return Open({stored || table ? bare : name,
                 stored.value_or(table ? "" : name),
                 {},
                 IntegerOr(type, 0),
                 IntegerOr(options, 0),
                 IntegerOr(lockEdit, 0)});
}

Ref<Recordset> TDatabase::Open(RecordSource source) {
    if (source.lockType < 0 || source.lockType > dbOptimisticBatch) Fail(kInvalidArgument);
    // A read-only database and a read-only lock both end up as the dbReadOnly option, so
    // OpenCursor has one place to look.
    if (Checked(read_only_) || source.lockType == dbReadOnly) source.options |= dbReadOnly;
    // OpenCursor may change the source, as it settles the type, so it has to run before the source
    // is moved into the recordset.
    auto cursor = OpenCursor(source);
    return Adopt(std::move(source), std::move(cursor));
}

Ref<Recordset> TDatabase::Adopt(RecordSource source, std::shared_ptr<Cursor> cursor) {
    const auto recordset = NewRef<TRecordset>(*this, std::move(source), std::move(cursor));
    // Called for its side effect: it drops entries that are gone or closed, so the list does not
    // grow with each recordset ever opened.
    OpenItems<Recordset>(recordsets_);
    recordsets_.emplace_back(recordset);
    return recordset;
}

Ref<Recordsets> TDatabase::GetRecordsets() {
    // The closure holds a reference to the database, so the collection may outlive the caller's
    // own. After Close it lists nothing, because the recordsets are closed by then.
    return LiveCollection<Recordsets>(
        {[self = Checked(Ref(this))] { return OpenItems<Recordset>(self->recordsets_); }});
}

void TDatabase::Execute(const std::string& query, const Variant& options) {
    // Reset first, so that a statement that fails leaves 0 and not the count of the one before.
    records_affected_ = 0;
    // A text that matches a stored query's name runs that query's statement; any other text is
    // itself the statement.
    records_affected_ = Run(StoredSql(query).value_or(query), {}, IntegerOr(options, 0));
}

// Transactions belong to the workspace, so these three reach beyond this one database.
void TDatabase::BeginTrans() { Checked(workspace_)->BeginTrans(); }
void TDatabase::CommitTrans(int options) { Checked(workspace_)->CommitTrans(options); }
void TDatabase::Rollback() { Checked(workspace_)->Rollback(); }

void TDatabase::ChangeSchema(const std::function<void(Schema&)>& steps) {
    CheckWritable();
    Schema::Change(GetStore(), steps);
}

Ref<TableDefs> TDatabase::GetTableDefs() {
    // Called only for its check: a database without a store fails here, and not later when the
    // collection is first used. The methods below that ignore the result do it for the same
    // reason.
    GetStore();
    return TableDefsOf(*this);
}

Ref<Relations> TDatabase::GetRelations() {
    GetStore();
    return RelationsOf(*this);
}

Ref<Containers> TDatabase::GetContainers() {
    GetStore();
    return MakeContainers();
}

/// One object for each stored query: the same as before where there was one.
std::vector<Ref<QueryDef>> TDatabase::QueryObjects() {
    // Rebuilds queries_ in the order of the stored queries. With objects for A and B, and B and C
    // now stored, the result is the old object for B and a new one for C, while A is released.
    std::vector<Ref<TQueryDef>> objects;
    for (const StoredQuery& query : StoredQueries()) {
        const auto known = std::find_if(queries_.begin(), queries_.end(),
                                        [&](auto& object) { return object->GetName() == query.name; });
        objects.push_back(known != queries_.end() ? *known : NewRef<TQueryDef>(this, query));
        objects.back()->MarkStored();
    }
    queries_ = objects;
    return {objects.begin(), objects.end()};
}

Ref<QueryDefs> TDatabase::GetQueryDefs() {
    const Ref<TDatabase> self = Checked(this);
    return LiveCollection<QueryDefs>({
        [self] { return self->QueryObjects(); },
        [self](QueryDef& query) {
            auto& own = OwnObject<TQueryDef>(query);
            own.AppendTo(*self);
            // Remembers the caller's own object, so that the next listing finds it by name and
            // answers it instead of making a second one.
            self->queries_.emplace_back(&own);
        },
        [self](const std::string& name) {
            // Checked beforehand so that an unknown name fails as a missing item, whatever
            // ReplaceQuery does with it.
            if (!self->StoredSql(name)) Fail(kItemNotFound);
            self->ReplaceQuery(name, nullptr);
            // The result is not needed; the call makes queries_ forget the object of the deleted
            // query.
            self->QueryObjects();
        },
    });
}

Ref<QueryDef> TDatabase::CreateQueryDef(const Variant& name, const Variant& sqlText) {
    const auto query = NewRef<TQueryDef>(Checked(this), StoredQuery{TextOr(name)});
    // The statement is set before the query is appended, so that it is stored along with the name.
    query->SetSQL(TextOr(sqlText));
    // A query without a name is temporary: it goes to the caller but is neither stored nor listed
    // in QueryDefs.
    if (!query->GetName().empty()) GetQueryDefs()->Append(query);
    return query;
}

Ref<TableDef> TDatabase::CreateTableDef(const Variant& name, const Variant& attributes, const Variant& sourceTableName,
                                        const Variant& connect) {
    GetStore();
    if (IntegerOr(attributes, 0) != 0 || !TextOr(sourceTableName).empty() || !TextOr(connect).empty()) {
        Fail(kNotSupported, "A linked, hidden or system table");
    }
    return NewTableDef(TextOr(name));
}

Ref<Relation> TDatabase::CreateRelation(const Variant& name, const Variant& table, const Variant& foreignTable,
                                        const Variant& attributes) {
    GetStore();
    return NewRelation({TextOr(name), TextOr(table), TextOr(foreignTable), IntegerOr(attributes, 0)});
}

Ref<Property> TDatabase::CreateProperty(const Variant& name, const Variant& type, const Variant& value,
                                        const Variant&) {
    GetStore();
    return MakeDetachedProperty(TextOr(name), IntegerOr(type, dbText), value);
}

Ref<Recordset> TDatabase::Listing(std::vector<Column> columns, std::vector<Values> rows) {
    // Brings each value to its column's type, so callers can fill rows with plain integers and
    // strings. Values match columns by position, and a row must not have more values than there
    // are columns.
    for (Values& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = ConvertValue(row[i], columns[i].type);
    }
    return Adopt({.type = dbOpenSnapshot}, std::make_shared<SnapshotCursor>(std::move(columns), std::move(rows)));
}

Ref<Recordset> TDatabase::ListColumns(const std::vector<Column>& columns) {
    std::vector<Values> rows;
    // The values must stay in the order of the columns named below; Listing pairs them by index.
    for (const Column& column : columns) rows.push_back({column.name, column.type, column.size, column.attributes});
    return Listing({MakeColumn("Name", dbText), MakeColumn("Type", dbInteger), MakeColumn("Size", dbLong),
                    MakeColumn("Attributes", dbLong)},
                   std::move(rows));
}

Ref<Recordset> TDatabase::ListFields(const std::string& name) {
    // Opens the source just to ask for its fields, so the name may be a table, a stored query or a
    // statement, as in OpenRecordset.
    return OpenRecordset(name, Missing(), Missing(), Missing())->ListFields();
}

Ref<Recordset> TDatabase::ListTables() {
    // The shared pointer keeps one catalog alive for both loops, so tables and queries come from
    // the same state.
    const auto catalog = GetCatalog();
    std::vector<Values> rows;
    for (const TableInfo& table : catalog->tables)
        rows.push_back({table.name, kTableKind, GetStore().RowCount(table), table.attributes});
    // A query has no row count without being run, so its RecordCount is Null.
    for (const StoredQuery& query : catalog->queries) rows.push_back({query.name, kQueryKind, Null, 0});
    return Listing({MakeColumn("Name", dbText), MakeColumn("TableType", dbInteger), MakeColumn("RecordCount", dbLong),
                    MakeColumn("Attributes", dbLong)},
                   std::move(rows));
}

}  // namespace qx::jet
