#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/jet/internal/cursor.h"

namespace qx::jet {

/// One connection's view of a file that others may be using: what they have changed, and what they have claimed.
///
/// A claim is an advisory lock on a byte far beyond the end of the file, so it ends with its process.
class SharedFile {
public:
    /// Fails when there is no such file.
    explicit SharedFile(const std::string& path);
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;
    ~SharedFile();

    /// Absolute, and without links.
    const std::string& Path() const { return path_; }
    bool IsSameFile(const SharedFile& other) const { return state_ == other.state_; }
    std::int64_t Size() const;
    /// Fewer bytes at the end of the file.
    std::string Read(std::int64_t offset, std::size_t size) const;

    /// Grows with every change that this process has made or noticed.
    std::uint64_t Version() const { return state_->version.load(std::memory_order_relaxed); }
    /// Answers the version that the change made.
    std::uint64_t NoteChange() { return ++state_->version; }
    /// Notices the commits of other processes, once they are a few milliseconds old. Cheap enough to be called for
    /// every row.
    void Poll() { Poll(false); }
    /// The same at once, for a connection that is about to write.
    void PollNow() { Poll(true); }
    /// What `Poll` asks: a number that changes whenever others have committed, and is 0 when that is unknown.
    void WatchCommits(std::function<std::int64_t()> commits) { watch_ = std::move(commits); }

    /// Keeps other connections to the file, here or elsewhere, from closing until the lock is dropped, so that of
    /// several closes at one moment the last finds the file to itself. Closes that cannot write the file may overlap
    /// one another. A close that is kept waiting too long goes on without the lock. Must be dropped before this object.
    Lock HoldClosing();
    /// The claim must be dropped before this object.
    Lock Claim(std::int64_t place);
    bool IsClaimedHere(std::int64_t place) const { return claims_.contains(place); }
    bool IsClaimedElsewhere(std::int64_t place, std::int64_t count = 1) const;

private:
    /// What the connections of this process to one file share.
    struct State {
        ~State();

        std::atomic<std::uint64_t> version{1};
        /// Closing any descriptor of a file drops the process's SQLite locks on it, so they wait here for the last
        /// user.
        std::vector<int> idle;
    };
    struct Registry;

    void Poll(bool atOnce);
    void SetLock(std::int64_t place, short type) const;
    bool TryLock(std::int64_t place, short type) const;

    std::string path_;
    std::shared_ptr<State> state_;
    int descriptor_ = -1;
    bool writable_ = false;
    std::map<std::int64_t, int> claims_;
    std::function<std::int64_t()> watch_;
    std::int64_t commits_ = 0;
    std::int64_t polled_at_ = 0;
};

}  // namespace qx::jet
