#pragma once

#include <sys/types.h>

#include <ostream>
#include <string>

#include "tests/support/testing.h"

namespace qx::test {

enum class Dbms { Sqlite, PostgreSql, MariaDb };

inline constexpr Dbms kAllDbms[] = {Dbms::Sqlite, Dbms::PostgreSql, Dbms::MariaDb};

/// Names the cases of a suite that runs on each of them.
std::ostream& operator<<(std::ostream& stream, Dbms dbms);

/// A throw-away database behind a real ODBC driver: a server on loopback, or for SQLite a file. A server ends with
/// this object, and with the process at the latest.
class DatabaseServer {
public:
    /// Makes an empty database, and starts its server: on `port` unless another program holds it, and then on
    /// another. Returns when the server that answers on its port is this one.
    explicit DatabaseServer(Dbms dbms, int port = 0);
    DatabaseServer(const DatabaseServer&) = delete;
    DatabaseServer& operator=(const DatabaseServer&) = delete;
    ~DatabaseServer() { Stop(); }

    /// One for the whole test program, started on first use; that takes seconds.
    static DatabaseServer& Shared(Dbms dbms);

    std::string ConnectionString() const;
    int Port() const { return port_; }
    /// Of three texts in the order of `Dbms`, the one for this server.
    std::string Pick(const char* sqlite, const char* postgreSql, const char* mariaDb) const;

    /// Ends the server abruptly. `Start` brings it back with its data on its port, and returns when it takes
    /// connections there.
    void Stop();
    void Start();

private:
    std::string AsOwner(const std::string& command) const;
    /// Starts the server; false when it could not have the port.
    bool Launch();
    bool AnswersOnPort() const;
    std::string Log() const;

    Dbms dbms_;
    TempFolder folder_;
    int port_;
    pid_t server_ = 0;
};

}  // namespace qx::test
