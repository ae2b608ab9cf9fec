#pragma once

#include <memory>
#include <vector>

namespace qx::jet {

/// A connection that takes part in the transactions of a workspace. Levels count from 1.
class Participant {
public:
    virtual ~Participant() = default;
    virtual void BeginLevel(int level) = 0;
    virtual void CommitLevel(int level) = 0;
    virtual void RollbackLevel(int level) = 0;
};

/// The nested transactions of a workspace. A connection joins at its first write, so reading locks nothing.
class Transactions {
public:
    void Begin() { ++depth_; }
    /// A commit that fails leaves the transaction open.
    void Commit() { End(&Participant::CommitLevel); }
    void Rollback() { End(&Participant::RollbackLevel); }
    int Depth() const { return depth_; }

    /// Opens the levels that the connection lacks, and keeps it alive until they have ended.
    void Join(const std::shared_ptr<Participant>& participant);

private:
    struct Member {
        std::shared_ptr<Participant> participant;
        int level;
    };

    void End(void (Participant::*step)(int));

    int depth_ = 0;
    std::vector<Member> members_;
};

}  // namespace qx::jet
