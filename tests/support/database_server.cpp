/*
 * Sets up a private database server in a temporary folder, starts and stops it, and hands out the
 * connection string. The constructor creates the data files and then calls Launch, which starts
 * the process and polls until the server on the port proves to be this one. A process id other
 * than 0 in server_ means that a server is running; Launch sets it and Stop clears it. SQLite
 * needs no process, so its paths return early.
 */
#include "tests/support/database_server.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/rtl/text/format.h"

namespace qx::test {
namespace {

// Left for the shell to expand when a command runs; it picks the last version folder in the order
// of ls.
constexpr char kPostgresTools[] = "$(ls -d /usr/lib/postgresql/*/bin | tail -1)";
// Used both for the installation and the server, so the log size agrees. With the last option a
// commit reaches the operating system at once, so it outlives a killed server. --no-defaults has
// to come first.
constexpr char kMariaDbOptions[] =
    "--no-defaults --innodb-log-file-size=4M --innodb-buffer-pool-size=16M --innodb-flush-log-at-trx-commit=2";
// With 50 ms between checks this is at least a minute.
constexpr int kMostStartChecks = 1200;
constexpr int kMostPorts = 5;

void MustRun(const std::string& command) {
    // The parentheses make the redirection cover the whole command, not just its last part.
    const auto [status, output] = RunCommand("(" + command + ") 2>&1");
    if (status != 0) throw std::runtime_error(command + " failed:\n" + output);
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, Dbms dbms) {
    return stream << (dbms == Dbms::Sqlite ? "SQLite" : dbms == Dbms::PostgreSql ? "PostgreSQL" : "MariaDB");
}

DatabaseServer::DatabaseServer(Dbms dbms, int port) : dbms_(dbms), port_(port != 0 ? port : FreeLoopbackPort()) {
    if (dbms == Dbms::Sqlite) return;
    // As root, the server runs as nobody, who has to be able to write in the folder.
    if (geteuid() == 0) MustRun("chown nobody " + folder_.Path());
    MustRun(
        AsOwner(dbms == Dbms::PostgreSql
                    ? Format("%s/initdb -D data -U qx -A trust -E UTF8 --locale=C --no-sync", kPostgresTools)
                    : Format("mariadb-install-db %s --datadir=\"$PWD/data\" --auth-root-authentication-method=normal",
                             kMariaDbOptions)));
    // Another program may take the port between our choice and the server's start.
    for (int ports = 1; !Launch(); ++ports) {
        // Allows five launches in all, the first on the port asked for.
        if (ports == kMostPorts) throw std::runtime_error("no port stayed free for the server:\n" + Log());
        port_ = FreeLoopbackPort();
    }
    if (dbms == Dbms::MariaDb)
        MustRun(AsOwner("mariadb --no-defaults -S socket -u root -e 'CREATE DATABASE qx CHARACTER SET utf8mb4'"));
}

DatabaseServer& DatabaseServer::Shared(Dbms dbms) {
    static std::unique_ptr<DatabaseServer> servers[std::size(kAllDbms)];
    auto& server = servers[static_cast<int>(dbms)];
    if (!server) server = std::make_unique<DatabaseServer>(dbms);
    return *server;
}

std::string DatabaseServer::Pick(const char* sqlite, const char* postgreSql, const char* mariaDb) const {
    return dbms_ == Dbms::Sqlite ? sqlite : dbms_ == Dbms::PostgreSql ? postgreSql : mariaDb;
}

std::string DatabaseServer::ConnectionString() const {
    // One argument list serves three texts: %d takes the port, and %1:s skips it and takes the
    // file path.
    return Format(Pick("DRIVER=SQLite3;Database=%1:s",
                       "DRIVER=PostgreSQL Unicode;Server=127.0.0.1;Port=%d;Database=postgres;UID=qx",
                       "DRIVER=MariaDB Unicode;Server=127.0.0.1;Port=%d;Database=qx;UID=root"),
                  port_, folder_ / "data.db");
}

/// Runs in the folder; servers refuse to run as root.
std::string DatabaseServer::AsOwner(const std::string& command) const {
    // exec keeps the process id of the shell, so server_ names the server itself and signals reach
    // it. The death signal ends the server even if the test program crashes.
    return Format("cd %s && exec setpriv %s --pdeathsig=%s %s", folder_.Path(),
                  geteuid() == 0 ? "--reuid=nobody --regid=nogroup --clear-groups" : "", Pick("", "QUIT", "KILL"),
                  command);
}

void DatabaseServer::Start() {
    if (dbms_ == Dbms::Sqlite || server_ != 0) return;
    // Unlike the constructor, this never moves to another port, since connection strings already
    // given out contain the old one.
    if (!Launch()) throw std::runtime_error(Format("port %d was taken while the server was stopped", port_));
}

bool DatabaseServer::Launch() {
    const bool postgres = dbms_ == Dbms::PostgreSql;
    std::string command =
        AsOwner(postgres ? Format("%s/postgres -D data -h 127.0.0.1 -p %d -k '' -F", kPostgresTools, port_)
                         : Format("/usr/sbin/mariadbd %s --datadir=\"$PWD/data\" --socket=\"$PWD/socket\" "
                                  "--bind-address=127.0.0.1 --port=%d",
                                  kMariaDbOptions, port_)) +
        " >log 2>&1";
    char shell[] = "/bin/sh";
    char option[] = "-c";
    char* const arguments[] = {shell, option, command.data(), nullptr};
    if (posix_spawn(&server_, shell, nullptr, nullptr, arguments, environ) != 0)
        throw std::runtime_error("cannot run " + command);

    for (int checks = 0; !AnswersOnPort(); ++checks) {
        // Anything but 0 means that the process has ended and was reaped. Its id is forgotten at
        // once, because the system may give that number to another process.
        if (waitpid(server_, nullptr, WNOHANG) != 0) {
            server_ = 0;
            // The log is written anew at each launch, so this message belongs to the current
            // attempt. False lets the constructor try another port.
            if (Log().find("Address already in use") != std::string::npos) return false;
        }
        if (server_ == 0 || checks == kMostStartChecks) {
            Stop();
            throw std::runtime_error("the server did not start:\n" + Log());
        }
        usleep(50'000);
    }
    return true;
}

/// Asks whoever listens on the port for its data folder: a server of another program may answer there.
bool DatabaseServer::AnswersOnPort() const {
    const auto [status, output] = RunCommand(
        Format(Pick("", "psql -X -A -t -h 127.0.0.1 -p %d -U qx -d postgres -c 'SHOW data_directory' 2>/dev/null",
                    "mariadb --no-defaults -h 127.0.0.1 -P %d -u root -N -B -e 'SELECT @@datadir' 2>/dev/null"),
               port_));
    // The folder may come with a slash and a line break at its end: "/x/data/\n" becomes
    // "/x/data".
    const std::string folder = output.substr(0, output.find_last_not_of("/\n") + 1);
    std::error_code unknown;
    // Compares the folders themselves, not their spelling, so links do not matter. With the error
    // code, a folder that does not exist here gives false and does not throw.
    return status == 0 && !folder.empty() && std::filesystem::equivalent(folder, folder_ / "data", unknown);
}

std::string DatabaseServer::Log() const { return RunCommand("cat " + folder_ / "log").output; }

void DatabaseServer::Stop() {
    if (server_ == 0) return;
    // SIGQUIT makes PostgreSQL quit at once without a clean shutdown and lets it take its child
    // processes along.
    kill(server_, dbms_ == Dbms::PostgreSql ? SIGQUIT : SIGKILL);
    // Waits for the end, so that the port and data files are released before a later Start.
    waitpid(std::exchange(server_, 0), nullptr, 0);
}

}  // namespace qx::test
