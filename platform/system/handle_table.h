#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/rtl/types.h"

namespace qx {

/// Gives objects handles of 32 bits, so that a stale or made-up handle is an error and not a wild pointer.
template <class T>
class HandleTable {
public:
    THandle Add(T value) {
        auto object = std::make_shared<T>(std::move(value));
        const std::lock_guard lock(mutex_);
        do {
            ++last_;
        } while (last_ == 0 || objects_.contains(last_));
        objects_.emplace(last_, std::move(object));
        return last_;
    }

    /// Null for an unknown handle.
    std::shared_ptr<T> Find(THandle handle) {
        const std::lock_guard lock(mutex_);
        const auto found = objects_.find(handle);
        return found == objects_.end() ? nullptr : found->second;
    }

    bool Remove(THandle handle) {
        const std::lock_guard lock(mutex_);
        return objects_.erase(handle) != 0;
    }

private:
    std::mutex mutex_;
    std::unordered_map<THandle, std::shared_ptr<T>> objects_;
    std::uint32_t last_ = 0;
};

}  // namespace qx
