/*
 * Keeps the level of each joined participant in step with the workspace's nesting depth, opening
 * levels at the first Join that lacks them and closing the innermost one in End.
 */
#include "platform/jet/internal/transaction.h"

#include <algorithm>

#include "platform/jet/internal/failure.h"

namespace qx::jet {

void Transactions::Join(const std::shared_ptr<Participant>& participant) {
    if (depth_ == 0) return;
    auto member =
        std::find_if(members_.begin(), members_.end(), [&](auto& one) { return one.participant == participant; });
    if (member == members_.end()) member = members_.insert(member, {participant, 0});
    for (; member->level < depth_; ++member->level) participant->BeginLevel(member->level + 1);
}

void Transactions::End(void (Participant::*step)(int)) {
    if (depth_ == 0) Fail("You tried to commit or roll back a transaction without first beginning one.");
    for (Member& member : members_) {
        if (member.level < depth_) continue;
        (*member.participant.*step)(depth_);
        // Lowered after the step has returned, so that when a later member throws, a repeated call
        // skips the members already done.
        --member.level;
    }
    --depth_;
    std::erase_if(members_, [](const Member& member) { return member.level == 0; });
}

}  // namespace qx::jet
