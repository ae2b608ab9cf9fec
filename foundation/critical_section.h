#pragma once

#include <mutex>

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/exception_info.h"

namespace qx {

/// A lock that the thread which holds it may enter again.
class TQXCriticalSection : public Implements<TQXInterfacedObject, IQXCriticalSection> {
    QX_CLASS(TQXCriticalSection, TQXInterfacedObject);

public:
    void EnterCriticalSection() override { mutex_.lock(); }
    void LeaveCriticalSection() override { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

/// Holds a lock until the end of the block, and allocates nothing.
class [[nodiscard]] SectionGuard {
public:
    explicit SectionGuard(IQXCriticalSection& section) : section_(section) { section_.EnterCriticalSection(); }
    SectionGuard(const SectionGuard&) = delete;
    SectionGuard& operator=(const SectionGuard&) = delete;
    ~SectionGuard() { section_.LeaveCriticalSection(); }

private:
    IQXCriticalSection& section_;
};

/// Holds an `IQXCriticalSection`; throws for a target that is none. It must be freed on the thread that made it.
class TQXCriticalSectionLock : public TQXInterfacedObject {
    QX_CLASS(TQXCriticalSectionLock, TQXInterfacedObject);

protected:
    void Create(IUnknown* target, bool refLifeTime = false);
    void Destroy() override;

private:
    Ref<IQXCriticalSection> section_;
};

}  // namespace qx
