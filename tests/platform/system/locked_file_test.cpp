/*
 * Checks what `LockedFile` does when a draft already lies beside the file it is to write. Both
 * tests put a draft in place under the name from `DraftOf`, let a child process try to write, and
 * then look at the files from the parent. In the first test the draft is locked, and the outcome
 * depends on whether the child asked to wait. In the second it is unlocked but belongs to another
 * user.
 */
#include "platform/system/locked_file.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/rtl/file_stream.h"
#include "tests/support/child_process.h"
#include "tests/support/testing.h"

namespace qx::test {
namespace {

using namespace std::chrono_literals;

// For "settings.ini" this gives ".settings.ini.qx-draft" in the same folder. The pattern has to
// agree with the one `LockedFile` uses, or the tests would hold a file that nobody looks at.
std::string DraftOf(const TempFolder& folder, const std::string& name) { return folder / ("." + name + ".qx-draft"); }

/// Holds a draft as a writer that stopped in the middle of its work would.
class HeldDraft {
public:
    // `flock` ties the lock to the open file and not to the process, so a child that inherits the
    // descriptor shares the lock.
    explicit HeldDraft(const std::string& path) : descriptor_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        EXPECT_TRUE(descriptor_ >= 0 && flock(descriptor_, LOCK_EX) == 0);
    }
    // A copy would close the same descriptor a second time.
    HeldDraft(const HeldDraft&) = delete;
    HeldDraft& operator=(const HeldDraft&) = delete;
    ~HeldDraft() { Release(); }

    /// As the writer's end would: the draft stays behind.
    void Release() {
        // `std::exchange` leaves -1 behind, so the destructor closes nothing after an earlier
        // release.
        if (descriptor_ >= 0) close(std::exchange(descriptor_, -1));
    }
    /// In a child process, whose copy of the descriptor would hold the lock on its own.
    void ForgetCopy() { Release(); }

private:
    int descriptor_;
};

/// Whether the process waits in `flock` just now.
bool WaitsInLock(pid_t process) {
    // The file starts with the number of the system call in which the process is blocked. For a
    // running process it holds a word instead, so the extraction fails and the answer is false.
    std::ifstream calls("/proc/" + std::to_string(process) + "/syscall");
    long call = -1;
    return calls >> call && call == SYS_flock;
}

TEST(LockedFile, WriterInTheMiddleOfItsWorkIsWaitedForOnlyWhenAsked) {
    const TempFolder folder;
    const std::string path = folder / "settings.ini";
    HeldDraft draft(DraftOf(folder, "settings.ini"));

    ChildProcess impatient([&] {
        draft.ForgetCopy();
        try {
            LockedFile(path, {.Create = true, .InitialContents = "early"});
            ADD_FAILURE() << "the file was taken while its draft was held";
        } catch (const ELockedFileError& error) {
            // Without `Wait` the lock is tried once, and the error number must tell a busy draft
            // from other failures.
            EXPECT_EQ(error.ErrorNumber, EWOULDBLOCK) << error.what();
        }
    });
    EXPECT_TRUE(impatient.SucceedsWithin(30s));

    ChildProcess patient([&] {
        // Otherwise the child would wait for a lock that its own descriptor keeps alive, even
        // after the parent lets go.
        draft.ForgetCopy();
        LockedFile(path, {.Wait = true, .Create = true, .InitialContents = "late"});
    });
    // The draft may be released only once the child is seen waiting; released sooner, it might
    // never have to wait and the test would show nothing. The deadline keeps a child that never
    // gets there from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!WaitsInLock(patient.Id()) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(WaitsInLock(patient.Id())) << "the writer does not wait in the draft's lock";
    draft.Release();
    EXPECT_TRUE(patient.SucceedsWithin(30s));
    EXPECT_EQ(ReadFileBytes(path), "late");
    EXPECT_FALSE(std::filesystem::exists(DraftOf(folder, "settings.ini")));
}

// In a folder where only owners may remove their files, another user's left draft cannot be taken over.
TEST(LockedFile, DraftOfAnotherUserIsRefusedClearly) {
    // Giving files to other users and switching to one of them takes root rights.
    if (geteuid() != 0) GTEST_SKIP() << "needs two users";
    constexpr uid_t kWriter = 65534;
    constexpr uid_t kOther = 65533;
    for (const bool fileExists : {false, true}) {
        // With 0600 the writer cannot open the draft at all, with 0644 it can open it for reading;
        // the message must be the same.
        for (const unsigned draftMode : {0600u, 0644u}) {
            SCOPED_TRACE(std::string(fileExists ? "replace" : "create") + ", draft mode " + std::to_string(draftMode));
            const TempFolder folder;
            // The leading 1 is the sticky bit: everyone may add files, but not remove or rename
            // those of others.
            chmod(folder.Path().c_str(), 01777);
            const std::string path = folder / "shared.ini";
            const std::string draft = DraftOf(folder, "shared.ini");
            if (fileExists) {
                WriteFileBytes(path, "old");
                // The existing file belongs to the writer, so only the draft stands in its way.
                ASSERT_EQ(chown(path.c_str(), kWriter, kWriter), 0);
            }
            WriteFileBytes(draft, "half");
            ASSERT_TRUE(chown(draft.c_str(), kOther, kOther) == 0 && chmod(draft.c_str(), draftMode) == 0);

            ChildProcess writer([&] {
                // Groups come first, because after `setuid` the process no longer has the right to
                // change them.
                ASSERT_TRUE(setgroups(0, nullptr) == 0 && setgid(kWriter) == 0 && setuid(kWriter) == 0);
                // Covers construction and replacement in one call, so the refusal may come from
                // either step.
                const std::string message = ThrownMessage<ELockedFileError>(
                    [&] { LockedFile(path, {.Create = true, .InitialContents = "new"}).Replace("new"); });
                EXPECT_NE(message.find(draft + ", which a writer of another user left behind"), std::string::npos)
                    << message;
            });
            EXPECT_TRUE(writer.SucceedsWithin(30s));
            EXPECT_EQ(ReadFileBytes(draft), "half");
            EXPECT_EQ(std::filesystem::exists(path) ? ReadFileBytes(path) : "<none>", fileExists ? "old" : "<none>");
        }
    }
}

}  // namespace
}  // namespace qx::test
