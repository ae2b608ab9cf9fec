#include "foundation/critical_section.h"

#include "foundation/queries.h"

namespace qx {

void TQXCriticalSectionLock::Create(IUnknown* target, bool refLifeTime) {
    inherited::Create(refLifeTime);
    auto section = CheckedQuery<IQXCriticalSection>(target, "TQXCriticalSectionLock.Create");
    section->EnterCriticalSection();
    section_ = std::move(section);
}

void TQXCriticalSectionLock::Destroy() {
    if (section_) section_->LeaveCriticalSection();
    inherited::Destroy();
}

}  // namespace qx
