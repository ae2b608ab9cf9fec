#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/rtl/stream.h"

namespace qx {

/// A call on a `LockedFile` failed.
class ELockedFileError : public EStreamError {
    QX_EXCEPTION(ELockedFileError, EStreamError);

public:
    ELockedFileError(const std::string& fileName, int errorNumber, RaiseSite raisedAt = RaiseSite::Here());
    ELockedFileError(const std::string& fileName, int errorNumber, const std::string& reason,
                     RaiseSite raisedAt = RaiseSite::Here());

    /// The system's errno; EWOULDBLOCK when somebody else holds the file, or is creating or replacing it.
    int ErrorNumber;
};

/// Holds a file against every other `LockedFile`, of this process or another, and replaces its contents in one step.
/// The lock passes to the new contents and ends with the object or its process. Plain readers need no lock.
class LockedFile {
public:
    struct Options {
        /// Wait for another holder, instead of failing with EWOULDBLOCK.
        bool Wait = false;
        bool ReadOnly = false;
        /// A missing file comes into being, already whole and locked, with these contents and permissions.
        bool Create = false;
        std::string_view InitialContents;
        unsigned Permissions = 0666;
    };

    LockedFile(const std::string& fileName, const Options& options);

    bool WasCreated() const { return created_; }
    std::string Read() const;
    /// The file keeps its permissions, and its owner where the system allows.
    void Replace(std::string_view bytes);

private:
    class Descriptor {
    public:
        explicit Descriptor(int value = -1) : value_(value) {}
        Descriptor(Descriptor&& other) noexcept : value_(std::exchange(other.value_, -1)) {}
        Descriptor& operator=(Descriptor other) noexcept;
        ~Descriptor();
        operator int() const { return value_; }

    private:
        int value_;
    };

    bool TryLockExisting(const Options& options);
    bool TryCreate(const Options& options);
    Descriptor TakeDraft(const std::string& draftName, unsigned permissions) const;
    Descriptor WriteLockedDraft(const std::string& draftName, std::string_view bytes, unsigned permissions) const;
    [[noreturn]] void RefuseDraft(const std::string& draftName) const;
    void Check(bool success) const;

    std::string path_;
    Descriptor file_;
    bool wait_;
    bool created_ = false;
};

}  // namespace qx
