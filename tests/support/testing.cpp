/*
 * Gives tests their folders, ports, shell commands and source paths, and gathers the messages of
 * exceptions that reach the application's handler.
 */
#include "tests/support/testing.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/rtl/library.h"

namespace qx::test {

namespace {

// Static because the handler is a plain function pointer: it can capture nothing, so it cannot
// reach a member.
constinit Global<Log> reported;

}  // namespace

TempFolder::TempFolder() : path_(std::filesystem::temp_directory_path() / "qx.XXXXXX") {
    // mkdtemp replaces the six X's in place, so `path_` then names the new folder.
    Assert(mkdtemp(path_.data()) != nullptr, "no temporary folder");
}

TempFolder::~TempFolder() {
    // With an error code, a removal that fails does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ReportedExceptions::ReportedExceptions()
    : handler_(ApplicationHandleException, [] { reported->push_back(ExceptObject()->Message); }) {
    reported->clear();
}

const Log& ReportedExceptions::Messages() const { return *reported; }

CommandResult RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    Assert(pipe != nullptr, "no shell");
    std::string output;
    char block[4096];
    while (const std::size_t count = std::fread(block, 1, sizeof block, pipe)) output.append(block, count);
    const int status = pclose(pipe);
    // An exit with 2 gives 2; a shell ended by a signal gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

int FreeLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    // The port is still 0 here, so bind lets the system choose one and getsockname reads it back.
    const bool found = bind(probe, generic, size) == 0 && getsockname(probe, generic, &size) == 0;
    close(probe);
    if (!found) throw std::runtime_error("no free port");
    return ntohs(address.sin_port);
}

std::string SourcePath(const std::string& relative) {
    const char* root = std::getenv("QX_SOURCE_DIR");
    Assert(root != nullptr, "run the tests through ./test or tests/support/sandbox");
    return std::string(root) + "/" + relative;
}

}  // namespace qx::test
