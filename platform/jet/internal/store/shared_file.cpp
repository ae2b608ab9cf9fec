/*
 * Tracks changes to a database file and holds byte locks on it for one connection at a time.
 * Connections of this process that open the same file, found by device and inode, share one state
 * with a version counter and a pool of idle descriptors. The constructor takes a descriptor from
 * that pool or opens one, and the destructor returns it. Claims and the closing lock all go
 * through `TryLock`, whose locks belong to the open descriptor, so two connections of one process
 * exclude each other as two processes would.
 */
#include "platform/jet/internal/store/shared_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/jet/internal/failure.h"
#include "platform/rtl/library.h"

namespace qx::jet {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kFirstClaimByte = std::int64_t{1} << 56;
/// Far less than a person takes from one action to the next, so that each action sees what other processes committed
/// before it; a scan reads the counter a few hundred times a second, not once a row.
constexpr std::chrono::nanoseconds kPollInterval = std::chrono::milliseconds(5);
/// Far longer than a close takes, even one that takes a long log into the file; only a stopped process holds it longer.
constexpr auto kMostClosingWait = std::chrono::seconds(10);
/// Just below the claims.
constexpr std::int64_t kClosing = -1;

// Place 3 is byte 2^56 + 3, and `kClosing` is byte 2^56 - 1, so a range of claims starting at 0
// never touches it.
flock LockOf(std::int64_t place, std::int64_t count, short type) {
    return {.l_type = type, .l_whence = SEEK_SET, .l_start = kFirstClaimByte + place, .l_len = count};
}

}  // namespace

struct SharedFile::Registry {
    static Registry& Get() {
        static constinit Global<Registry> registry;
        return *registry;
    }

    std::mutex mutex;
    // Weak, so that the last connection to a file ends its state and thereby closes the idle
    // descriptors.
    std::map<std::pair<dev_t, ino_t>, std::weak_ptr<State>> files;
};

SharedFile::State::~State() {
    for (const int descriptor : idle) close(descriptor);
}

SharedFile::SharedFile(const std::string& path) {
    std::error_code error;
    path_ = std::filesystem::canonical(path, error);
    struct stat status {};
    if (error || stat(path_.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) Fail("Could not find file '%s'.", path);

    Registry& registry = Registry::Get();
    const std::lock_guard lock(registry.mutex);
    std::erase_if(registry.files, [](const auto& file) { return file.second.expired(); });
    auto& known = registry.files[{status.st_dev, status.st_ino}];
    auto state = known.lock();
    if (!state) known = state = std::make_shared<State>();
    if (state->idle.empty()) {
        // Only a descriptor that may write can take the lock that keeps out every other close.
        descriptor_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
        if (descriptor_ < 0) descriptor_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor_ < 0) Fail("Could not open file '%s'.", path);
    } else {
        descriptor_ = state->idle.back();
        state->idle.pop_back();
    }
    // Asked of the descriptor itself, since one from the pool may have been opened for reading
    // only.
    writable_ = (fcntl(descriptor_, F_GETFL) & O_ACCMODE) == O_RDWR;
    state_ = std::move(state);
}

SharedFile::~SharedFile() {
    const std::lock_guard lock(Registry::Get().mutex);
    state_->idle.push_back(descriptor_);
    // Still under the mutex: otherwise a new connection could open the file before the old
    // descriptors close, and lose its SQLite locks.
    state_.reset();
}

std::int64_t SharedFile::Size() const { return lseek(descriptor_, 0, SEEK_END); }

std::string SharedFile::Read(std::int64_t offset, std::size_t size) const {
    std::string bytes(size, '\0');
    bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(pread(descriptor_, bytes.data(), size, offset), 0)));
    return bytes;
}

void SharedFile::Poll(bool atOnce) {
    const std::int64_t now = std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (!atOnce && now - polled_at_ < kPollInterval.count()) return;
    polled_at_ = now;
    const std::int64_t commits = watch_ ? watch_() : 0;
    // With answers 7, 7, 8 the second poll changes nothing and the third raises the version; an
    // unknown 0 raises it at each poll that gets this far.
    if (commits == 0 || commits != commits_) NoteChange();
    commits_ = commits;
}

void SharedFile::SetLock(std::int64_t place, short type) const {
    if (!TryLock(place, type) && type != F_UNLCK) Fail("Could not lock file '%s'.", path_);
}

bool SharedFile::TryLock(std::int64_t place, short type) const {
    flock lock = LockOf(place, 1, type);
    return fcntl(descriptor_, F_OFD_SETLK, &lock) == 0;
}

Lock SharedFile::HoldClosing() {
    const short type = writable_ ? F_WRLCK : F_RDLCK;
    const auto deadline = std::chrono::steady_clock::now() + kMostClosingWait;
    for (auto pause = std::chrono::microseconds(100); !TryLock(kClosing, type);
         pause = std::min<std::chrono::microseconds>(pause * 2, 10ms)) {
        // `errno` is still the one `TryLock` left in the loop condition. Pauses double from 100
        // microseconds to 6.4 milliseconds, then stay at 10.
        if ((errno != EAGAIN && errno != EACCES) || std::chrono::steady_clock::now() > deadline) return nullptr;
        std::this_thread::sleep_for(pause);
    }
    return {this, [this](void*) { TryLock(kClosing, F_UNLCK); }};
}

Lock SharedFile::Claim(std::int64_t place) {
    SetLock(place, F_RDLCK);
    ++claims_[place];
    return {this, [this, place](void*) {
                // Locks on one descriptor do not add up, so of two claims on a place the first to
                // go must leave the byte locked.
                if (--claims_[place] > 0) return;
                claims_.erase(place);
                SetLock(place, F_UNLCK);
            }};
}

bool SharedFile::IsClaimedElsewhere(std::int64_t place, std::int64_t count) const {
    // Asking for a write lock reveals the read locks of others; this descriptor's own claims never
    // conflict with it.
    flock lock = LockOf(place, count, F_WRLCK);
    return fcntl(descriptor_, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace qx::jet
