#include "platform/system/environment.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <thread>

#include "platform/system/last_error.h"

namespace qx {

std::string ExpandEnvironmentStrings(std::string_view text) {
    std::string result;
    while (true) {
        const std::size_t open = text.find('%');
        const std::size_t close = open == text.npos ? open : text.find('%', open + 1);
        if (close == text.npos) return result.append(text);
        const char* value = getenv(std::string(text.substr(open + 1, close - open - 1)).c_str());
        // The "%" that ends an unknown name may begin a known one.
        result.append(text.substr(0, value ? open : close)).append(value ? value : "");
        text.remove_prefix(value ? close + 1 : close);
    }
}

std::optional<std::string> GetComputerName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name) != 0) {
        SetLastErrorFromErrno();
        return std::nullopt;
    }
    return name;
}

std::optional<std::string> GetUserName() {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> texts(1 << 16);
    const int error = getpwuid_r(geteuid(), &entry, texts.data(), texts.size(), &found);
    if (error != 0) {
        errno = error;
        SetLastErrorFromErrno();
        return std::nullopt;
    }
    return found ? found->pw_name : std::to_string(geteuid());
}

bool StartProgram(std::vector<std::string> arguments) {
    std::vector<char*> pointers;
    for (auto& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t child = 0;
    const int error =
        arguments.empty() ? EINVAL : posix_spawnp(&child, pointers[0], nullptr, nullptr, pointers.data(), environ);
    if (error != 0) {
        errno = error;
        SetLastErrorFromErrno();
        return false;
    }
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace qx
