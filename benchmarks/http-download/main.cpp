// Downloads 256 MiB from nginx on loopback into a stream that only counts, against libcurl's easy interface. Fails
// when the process's memory grows by more than a few blocks while it downloads.

#include <arpa/inet.h>
#include <curl/curl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "benchmarks/support/ratio.h"
#include "foundation/streams/istreams.h"
#include "inet/http_connection.h"

namespace {

using namespace qx;

constexpr std::int64_t kSize = 256LL * 1024 * 1024;
// 32 MiB, an eighth of the download, so holding the whole body in memory would go over it.
constexpr long kMostGrowthKiB = 32 * 1024;

/// Counts what is written to it.
class TCountingStream : public TQXIStreamBase {
    QX_CLASS(TCountingStream, TQXIStreamBase);

public:
    HRESULT Read(void*, LongWord, LongWord*) override { return E_NOTIMPL; }
    // Takes every block whole. The caller may pass null when it does not want the count.
    HRESULT Write(const void*, LongWord count, LongWord* written) override {
        count_ += count;
        if (written) *written = count;
        return S_OK;
    }
    // Only works out a position; the count never changes. After 100 bytes, moving 0 from the
    // current position gives 100, while moving 10 from any other origin gives 10.
    HRESULT Seek(std::int64_t move, int origin, std::int64_t* position) override {
        if (position) *position = origin == STREAM_SEEK_CUR ? count_ + move : move;
        return S_OK;
    }

    std::int64_t count_ = 0;
};

/// A port on loopback that nothing listens on just now.
int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 asks the kernel to choose a free port, which getsockname then reads back.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    const bool found = bind(probe, generic, size) == 0 && getsockname(probe, generic, &size) == 0;
    // The port has to be released before nginx can bind it. Failure is reported as 0, on which
    // main stops.
    close(probe);
    return found ? ntohs(address.sin_port) : 0;
}

// Set once in main before the server starts; the server's configuration and both downloads use it.
int port = 0;

// VmHWM is the highest resident size so far, in KiB. The number follows the six characters of the
// name, and atol skips the blanks and stops at the unit. Gives 0 if the line is not there.
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
    return 0;
}

std::int64_t WithComponents() {
    const auto session = New<TQXInternetSession>(nullptr);
    const auto connection = New<TQXHttpConnection>(nullptr);
    connection->SetSession(session.get());
    connection->SetServerName("127.0.0.1");
    connection->SetServerPort(static_cast<Word>(port));
    const auto request = connection->CreateHttpRequest("GET", "/big.bin", 0, "");
    request->SendRequest("", nullptr, 0);
    const auto counter = NewRef<TCountingStream>(STGM_WRITE, WideString(), true);
    request->ReadResponseContent(counter, {});
    // A download of any other length becomes -1, so it cannot be taken for a complete one.
    return counter->count_ == kSize ? counter->count_ : -1;
}

// Also serves StartServer as the test of whether nginx is ready.
std::int64_t Directly() {
    CURL* easy = curl_easy_init();
    std::int64_t count = 0;
    // libcurl copies string options, so the temporary string may go at the end of the statement.
    curl_easy_setopt(easy, CURLOPT_URL, ("http://127.0.0.1:" + std::to_string(port) + "/big.bin").c_str());
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 128L * 1024);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &count);
    // The plus turns the lambda into a plain function pointer, which a variadic function such as
    // curl_easy_setopt needs.
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t n, void* total) {
            *static_cast<std::int64_t*>(total) += static_cast<std::int64_t>(size * n);
            // Returning anything but the size received would make libcurl abort the transfer.
            return size * n;
        });
    const bool ok = curl_easy_perform(easy) == CURLE_OK;
    curl_easy_cleanup(easy);
    return ok && count == kSize ? count : -1;
}

/// nginx in the current folder, serving a sparse file.
pid_t StartServer() {
    const std::string folder = std::filesystem::current_path();
    std::filesystem::create_directories("www");
    // The left side of the comma creates the file, as resize_file needs one that exists; the right
    // side passes its name. Growing it this way writes no data.
    std::filesystem::resize_file((std::ofstream("www/big.bin"), "www/big.bin"), kSize);
    // One process, so that stopping it leaves no workers behind.
    std::ofstream("nginx.conf") << "master_process off; daemon off; pid " << folder << "/nginx.pid; error_log "
                                << folder << "/error.log;\nevents {}\nhttp { access_log off; client_body_temp_path "
                                << folder << "; server { listen 127.0.0.1:" << port << "; root " << folder
                                << "/www; } }\n";
    // The shell and setpriv each replace themselves by exec, so the process id from posix_spawn
    // ends up being that of nginx, and killing it stops the server. With pdeathsig, nginx is also
    // killed if the benchmark dies first.
    std::string command = "chmod -R a+rX . && exec setpriv --pdeathsig=KILL /usr/sbin/nginx -p " + folder + " -c " +
                          folder + "/nginx.conf -e " + folder + "/error.log >output 2>&1";
    char shell[] = "/bin/sh";
    char option[] = "-c";
    char* const arguments[] = {shell, option, command.data(), nullptr};
    pid_t server = 0;
    // posix_spawn returns the error number itself and 0 on success. Here 0 as a process id means
    // that no server runs.
    if (posix_spawn(&server, shell, nullptr, nullptr, arguments, environ) != 0) return 0;
    // Tries a complete download up to 200 times with 50 ms between, so about 10 seconds of waiting
    // at most besides the downloads.
    for (int checks = 0; checks < 200; ++checks) {
        if (Directly() == kSize) return server;
        usleep(50'000);
    }
    // waitpid collects the killed process, which would otherwise stay as a zombie.
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    return 0;
}

}  // namespace

int main() {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    port = FreePort();
    const pid_t server = port ? StartServer() : 0;
    if (server == 0) return 1;
    // A first download, not measured, so that what is allocated only once is already in the peak
    // when it is noted.
    WithComponents();
    const long before = PeakKiB();
    int result = bench::PrintRatio(WithComponents, Directly, 5);
    // The peak never falls, so this difference covers all the runs above. Too much growth fails
    // the benchmark even if the ratio was printed.
    if (PeakKiB() - before > kMostGrowthKiB) result = 1;
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    return result;
}
