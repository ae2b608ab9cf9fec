/*
 * Opens databases through ODBC and runs SQL text on them, turning ODBC failures into the engine's
 * errors. A session supplies the environment and login, ConnectionString merges these with the
 * caller's text, and Create connects a Link with the result. Reads and writes then meet in Send,
 * which matches the arguments, joins the workspace's transaction and executes; OpenCursor collects
 * the results inside its callback and hands them to OpenOdbcCursor. The link is shared with those
 * cursors. Stored queries live in memory and never reach the server.
 */
#include "platform/jet/internal/odbc/data_source.h"

#include "platform/jet/internal/objects/recordset.h"
#include "platform/jet/internal/objects/workspace.h"
#include "platform/jet/internal/odbc/odbc_cursor.h"
#include "platform/odbc/sql_text.h"

namespace qx::jet {

// The links share ownership of the environment, so it outlives the session if a connection is
// still open. User and password are kept to fill in connection strings that name no login.
struct OdbcSession {
    std::shared_ptr<odbc::OwnedHandle> environment;
    std::string user;
    std::string password;
};

namespace {

constexpr std::string_view kConnectPrefix = "ODBC;";

// Compares the text before the first "=". An item without "=" is compared whole, so a bare key
// counts as present here, though ItemValue would not find it.
bool HasItem(const std::string& connect, std::string_view key) {
    const auto items = Split(connect, ';');
    return std::any_of(items.begin(), items.end(),
                       [&](auto& item) { return SameText(Trim(item.substr(0, item.find('='))), key); });
}

// A value with a semicolon or brace would break the item list, so it goes in braces with its
// closing braces doubled: a}b under PWD becomes PWD={a}}b};
std::string Item(const char* key, const std::string& value) {
    const bool plain = value.find_first_of(";{}") == std::string::npos;
    return Format(plain ? "%s=%s;" : "%s={%s};", key, ReplaceAll(value, "}", "}}"));
}

/// The name is the data source, and the workspace's user logs in, unless the text says otherwise.
std::string ConnectionString(const OdbcSession& session, const std::string& name, std::string connect) {
    // The added semicolon lets a bare "ODBC" match the prefix too; erase then removes just the
    // four characters that are there.
    if (StartsText(kConnectPrefix, connect + ";")) connect.erase(0, kConnectPrefix.size());
    // Admin without a password counts as no login at all, so that nothing is added and the data
    // source's own login settings can apply.
    const bool ownUser = !session.password.empty() || (!session.user.empty() && !SameText(session.user, "Admin"));
    if (ownUser && !HasItem(connect, "UID")) {
        if (!connect.empty() && !connect.ends_with(';')) connect += ';';
        // A password in the text wins over the session's, even when the user comes from the
        // session.
        connect += Item("UID", session.user) + (HasItem(connect, "PWD") ? "" : Item("PWD", session.password));
    }
    const bool hasSource = HasItem(connect, "DSN") || HasItem(connect, "DRIVER") || HasItem(connect, "FILEDSN");
    // For the name Sales, the text "ODBC;DATABASE=x" and the login ann with password p, the result
    // is DSN=Sales;DATABASE=x;UID=ann;PWD=p;
    return hasSource ? connect : Item("DSN", name) + connect;
}

/// The value of an item; empty when there is none.
std::string ItemValue(const std::string& connect, std::string_view key) {
    // The value comes back untrimmed and with its braces, so callers that want the bare text must
    // strip them.
    for (const std::string& item : Split(connect, ';')) {
        const std::size_t equals = item.find('=');
        if (equals != std::string::npos && SameText(Trim(item.substr(0, equals)), key)) return item.substr(equals + 1);
    }
    return {};
}

/// Some drivers complete a connection string without the driver that it named, so that it cannot connect again: the
/// driver of the request then goes in front.
std::string KeepingTheDriver(const std::string& requested, const std::string& completed) {
    // An empty DSN does not count as a source here, whereas for DRIVER and FILEDSN the key alone
    // is enough.
    const bool namesSource =
        !ItemValue(completed, "DSN").empty() || HasItem(completed, "DRIVER") || HasItem(completed, "FILEDSN");
    // Item adds braces itself where they are needed. Left on, the old ones would be taken for part
    // of the name, and {Abc} would become {{Abc}}}.
    std::string driver = Trim(ItemValue(requested, "DRIVER"));
    if (driver.size() >= 2 && driver.front() == '{' && driver.back() == '}')
        driver = driver.substr(1, driver.size() - 2);
    return namesSource || driver.empty() ? completed : Item("DRIVER", driver) + completed;
}

/// Writes each #date# as ODBC's timestamp literal. Any other "#" is the server's business.
std::string WithOdbcDates(std::string_view sql) {
    // The pieces are views into the SQL text, so their ends serve as positions for copying the
    // text between two dates unchanged.
    const auto pieces = odbc::SplitSql(sql);
    std::string result;
    auto copied = sql.begin();
    for (auto open = pieces.begin(); open != pieces.end(); ++open) {
        if (*open != "#") continue;
        const auto close = std::find(open + 1, pieces.end(), "#");
        // A last "#" without a partner opens nothing; the rest is copied as it stands.
        if (close == pieces.end()) break;
        const std::string_view date(open->end(), close->begin());
        // A date needs a separator and nothing but digits, separators, blanks and the letters of
        // AM and PM. So #1/2/2024# is converted, while #10# and #tmp# stay. After a refusal the
        // search goes on from the next piece, because the closing "#" may open a real date.
        if (date.find_first_not_of("0123456789/-: APMapm") != date.npos || date.find_first_of("/-:") == date.npos)
            continue;
        result.append(copied, open->begin()) += "{ts '" + odbc::DateTimeText(ParseDateLiteral(date)) + "'}";
        copied = close->end();
        open = close;
    }
    return result.append(copied, sql.end());
}

// A second face of an open database: calls go straight to it, and closing the connection closes
// the database. It holds the database strongly while the database holds it weakly, which avoids a
// cycle that would keep both alive.
class TConnection : public Implements<TObject, Connection, DaoObject> {
    QX_CLASS(TConnection, TObject);

public:
    Ref<Properties> GetProperties() override { return database_->GetProperties(); }
    std::string GetName() override { return database_->GetName(); }
    std::string GetConnect() override { return database_->GetConnect(); }
    void Close() override { database_->Close(); }

protected:
    void Create(Database* database) { database_ = database; }

private:
    Ref<Database> database_;
};

// A database whose tables and SQL belong to the server. Work goes through the link, which is empty
// after Disconnect; methods that need it go through Checked first.
class TOdbcDatabase : public TDatabase {
    QX_CLASS(TOdbcDatabase, TDatabase);

public:
    std::shared_ptr<Cursor> OpenCursor(RecordSource& source) override {
        // The chosen type is written back into the source, so the caller sees that zero became a
        // dynaset.
        if (source.type == 0) source.type = dbOpenDynaset;
        if (source.type != dbOpenDynaset && source.type != dbOpenSnapshot && source.type != dbOpenDynamic)
            Fail(kInvalidArgument);
        const std::string sql = WithOdbcDates(source.sql.empty() ? "SELECT * FROM " + source.name : source.sql);
        std::vector<odbc::ClientCursor> results;
        Send(sql, source.arguments, [&](SQLHSTMT statement) {
            // SQLMoreResults discards the current result, so its cursor has to be built before
            // moving on. Results without columns, such as those of an UPDATE, are skipped;
            // "continue" still evaluates the loop's condition and so advances.
            do {
                if (odbc::DescribeColumns(statement).empty()) continue;
                results.emplace_back(link_->Handle(), statement, sql).SetQueryTimeout(GetQueryTimeout());
            } while (odbc::Check(SQLMoreResults(statement), SQL_HANDLE_STMT, statement));
        });
        if (results.empty()) Fail("This statement does not return records.");
        // Read-only wins over the lock type: a snapshot opened with dbOptimisticBatch is still not
        // writable.
        const bool readOnly = source.type == dbOpenSnapshot || (source.options & dbReadOnly);
        return OpenOdbcCursor(link_, std::move(results),
                              readOnly                               ? WriteMode::ReadOnly
                              : source.lockType == dbOptimisticBatch ? WriteMode::Batch
                                                                     : WriteMode::AtOnce);
    }

    int Run(const std::string& sql, const ParameterValues& arguments, int) override {
        CheckWritable();
        // Errors of later statements in the text surface only when their results are reached, so
        // the loop runs through them. The number returned is that of the first result.
        return Send(WithOdbcDates(sql), arguments, [](SQLHSTMT statement) {
            while (odbc::Check(SQLMoreResults(statement), SQL_HANDLE_STMT, statement)) {
            }
        });
    }

    /// Each "?" is one.
    ParameterValues ParametersOf(const std::string& sql) override {
        ParameterValues parameters;
        for (const std::string_view piece : odbc::SplitSql(sql)) {
            // Names follow position: "a = ? AND b = ?" gives Parameter1 and Parameter2. Send looks
            // up values by these same names.
            if (piece == "?") parameters.push_back({Format("Parameter%d", parameters.size() + 1)});
        }
        return parameters;
    }

    /// They last as long as the connection.
    std::vector<StoredQuery> StoredQueries() override { return Checked(stored_); }

    void ReplaceQuery(const std::string& name, const StoredQuery* query) override {
        // Giving a query a new name must not overwrite another one. Replacing a query under its
        // own name is allowed, also when just the case differs.
        if (query && !AnsiSameText(query->name, name) && FindNamed(stored_, query->name))
            Fail(kAlreadyExists, query->name);
        // The old entry goes first, so a null query simply deletes, and an unknown name simply
        // adds.
        std::erase_if(stored_, [&](auto& one) { return AnsiSameText(one.name, name); });
        if (query) stored_.push_back(*query);
    }

    std::string GetConnect() override { return Checked(connect_); }
    std::string GetVersion() override {
        return CallOdbc([&] { return odbc::InfoText(Checked(link_)->Handle(), SQL_DRIVER_VER); });
    }

    bool GetTransactions() override {
        // The result of SQLGetInfo is not checked: if it fails, the initial value stands and the
        // answer is no transactions.
        SQLUSMALLINT capable = SQL_TC_NONE;
        SQLGetInfo(Checked(link_)->Handle(), SQL_TXN_CAPABLE, &capable, sizeof capable, nullptr);
        return capable != SQL_TC_NONE;
    }

    Ref<Connection> GetConnection() override {
        // The same object is returned for as long as someone holds it. The local strong reference
        // below keeps a new one alive until the caller has it, as the member is weak.
        if (Checked(connection_)) return connection_;
        const Ref<Connection> connection = NewRef<TConnection>(this);
        connection_ = connection;
        return connection;
    }

protected:
    void Create(TWorkspace& workspace, const OdbcSession& session, const std::string& name, bool readOnly,
                const std::string& connect) {
        CallOdbc([&] {
            link_ = std::make_shared<Link>(session.environment, workspace.GetTransactionState());
            // The login timeout has to be set before connecting, since it governs that very step.
            SQLSetConnectAttr(link_->Handle(), SQL_ATTR_LOGIN_TIMEOUT, odbc::AsAttribute(workspace.GetLoginTimeout()),
                              SQL_IS_UINTEGER);
            const std::string requested = ConnectionString(session, name, connect);
            // The driver's completed string is kept rather than the request, with the prefix back
            // in front, so that it can be used to open the database again.
            connect_ =
                std::string(kConnectPrefix) + KeepingTheDriver(requested, odbc::Connect(link_->Handle(), requested));
            // A connection made by driver may have no data source name; the caller's name then
            // serves.
            const std::string source = odbc::InfoText(link_->Handle(), SQL_DATA_SOURCE_NAME);
            inherited::Create(workspace, source.empty() ? name : source, readOnly);
        });
    }

    // Releases this database's share only. Open cursors hold the link as well, so the connection
    // lasts until the last holder lets go.
    void Disconnect() override { link_.reset(); }

    bool NamesTable(const std::string& text) override {
        const auto pieces = odbc::SplitSql(text);
        // In a plain or dotted name each second piece is a dot, as in dbo.Orders. A single piece
        // passes too.
        for (std::size_t i = 1; i < pieces.size(); i += 2) {
            if (pieces[i] != ".") return false;
        }
        return true;
    }

private:
    int Send(const std::string& sql, const ParameterValues& given, const std::function<void(SQLHSTMT)>& readResults) {
        std::vector<odbc::Argument> arguments;
        // Without given values the SQL is not searched for parameters. Otherwise each "?" needs a
        // value by name, and the arguments are lined up in the order of the marks.
        for (const ParameterValue& parameter : given.empty() ? ParameterValues() : ParametersOf(sql)) {
            const ParameterValue* value = FindNamed(given, parameter.name);
            if (!value) Fail("Too few parameters. Expected a value for %s.", parameter.name);
            arguments.push_back({value->value});
        }
        // Joining comes first, so that the statement falls inside the workspace's transaction. It
        // stands outside CallOdbc because the link translates its own failures.
        Checked(link_)->JoinTransaction();
        return CallOdbc([&] {
            // The statement handle is freed when this lambda ends, so readResults has to take what
            // it needs before then.
            const odbc::OwnedHandle statement(SQL_HANDLE_STMT, link_->Handle());
            SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, odbc::AsAttribute(GetQueryTimeout()), 0);
            const SQLLEN count = odbc::Execute(statement, sql, arguments);
            readResults(statement);
            return static_cast<int>(count);
        });
    }

    std::shared_ptr<Link> link_;
    std::string connect_;
    std::vector<StoredQuery> stored_;
    Weak<Connection> connection_;
};

}  // namespace

std::shared_ptr<OdbcSession> NewOdbcSession(const std::string& user, const std::string& password) {
    return std::make_shared<OdbcSession>(
        OdbcSession{CallOdbc([] { return std::make_shared<odbc::OwnedHandle>(SQL_HANDLE_ENV); }), user, password});
}

// The session still owns the handle; the caller must not free it, nor use it once the environment
// is gone.
THandle EnvironmentOf(const OdbcSession& session) { return reinterpret_cast<THandle>(SQLHANDLE{*session.environment}); }

Ref<TDatabase> OpenOdbcDatabase(TWorkspace& workspace, const std::shared_ptr<OdbcSession>& session,
                                const std::string& name, bool readOnly, const std::string& connect) {
    return NewRef<TOdbcDatabase>(workspace, *session, name, readOnly, connect);
}

void RegisterDataSource(const std::string& name, const std::string& driver, const std::string& attributes) {
    std::vector<std::pair<std::string, std::string>> items;
    // Line feeds count as separators too. A carriage return with a line feed then yields an empty
    // item between two real ones, which is skipped.
    for (const std::string& item : Split(ReplaceAll(attributes, "\n", "\r"), '\r')) {
        const std::size_t sign = item.find('=');
        if (sign == std::string::npos && !Trim(item).empty()) Fail(kInvalidArgument);
        // Only the first "=" divides, so a value may contain more of them; it is kept untrimmed.
        if (sign != std::string::npos) items.emplace_back(Trim(item.substr(0, sign)), item.substr(sign + 1));
    }
    CallOdbc([&] { odbc::WriteDataSource(name, driver, items); });
}

}  // namespace qx::jet
