/*
 * Carries objects from allocation to deletion and keeps their reference counts in a separate
 * Lifetime block, made on first use. The block can outlive its object: destruction empties its
 * object pointer and drops a pin, and whoever takes the state to zero deletes it. Free is the
 * central path, reached directly, from a failed construction or from the last release.
 */
#include "platform/rtl/object.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/text/format.h"

namespace qx {

namespace {

constexpr ResourceString RStrObjectFreed = "Access to an object that has been freed";
constexpr ResourceString RStrObjectNil = "Access to an object that is not assigned";
constexpr ResourceString RStrInvalidCast = "Invalid class typecast";
constexpr ResourceString RStrAbstractClassFmt = "Cannot create an object of the abstract class %s";

}  // namespace

int Lifetime::Release() noexcept {
    // One atomic word holds references, pins and the free flag, so a single subtraction decides
    // who acts. The local copy is used afterwards because the block may be gone by the return.
    const std::uint64_t state = state_.fetch_sub(kReference, std::memory_order_acq_rel) - kReference;
    if (state == 0) {
        delete this;
    } else if (References(state) == 0 && (state & kFreeOnLastRelease) != 0) {
        TryReport([object = Object()] { object->OnFinalRelease(); });
    }
    return References(state);
}

void Lifetime::Unpin() noexcept {
    if (state_.fetch_sub(kPin, std::memory_order_acq_rel) == kPin) delete this;
}

void RaiseNoObject(bool freed) { throw EAccessViolation(freed ? RStrObjectFreed : RStrObjectNil); }

void RaiseInvalidCast() { throw EInvalidCast(RStrInvalidCast); }

bool ClassInfo::InheritsFrom(const ClassInfo& ancestor) const {
    for (const ClassInfo* type = this; type; type = type->parent_) {
        if (type == &ancestor) return true;
    }
    return false;
}

TObject* Factory::Allocate(const ClassInfo& type) {
    // Describe leaves allocate_ empty for abstract classes and also for publicly destructible ones
    // such as exceptions, so both end here.
    if (!type.allocate_) throw EAbstractError(Format(RStrAbstractClassFmt, type.ClassName()));
    return type.allocate_();
}

const ClassInfo& TObject::StaticClass() {
    static const ClassInfo info("TObject", nullptr, &Factory::Allocate<TObject>, nullptr);
    return info;
}

TObject::~TObject() {
    // Covers objects that never pass through Delete, such as exceptions held as values.
    if (Lifetime* lifetime = lifetime_.load()) {
        lifetime->object_ = nullptr;
        lifetime->Unpin();
    }
}

void TObject::Free() {
    if (destroying_) return;
    // Set before any virtual call, so a nested Free returns at once. UpdateLifetime then clears
    // the free flag, and references taken and dropped during Destroy cannot start a second
    // destruction.
    destroying_ = true;
    UpdateLifetime();
    try {
        TryFinally(
            [this] {
                // Skipped when Create or AfterConstruction threw, since constructed_ is still
                // false then.
                if (constructed_) BeforeDestruction();
            },
            [this] { Destroy(); });
    } catch (...) {
        TryReport([this] { AfterFailedDestroy(); });
        Delete();
        throw;
    }
    Delete();
}

void TObject::FreeAndReport() noexcept {
    TryReport([this] { Free(); });
}

void TObject::Delete() noexcept {
    // Members that are released from here on must already find their handles to this object empty.
    if (Lifetime* lifetime = lifetime_.load()) lifetime->object_ = nullptr;
    delete this;
}

int TObject::GetRefCount() const {
    const Lifetime* lifetime = lifetime_.load();
    return lifetime ? lifetime->RefCount() : 0;
}

void TObject::SetRefLifeTime(bool value) {
    ref_life_time_ = value;
    UpdateLifetime();
}

bool TObject::FindListedInterface(const IntfOut& intf) { return intf.Offer<IUnknown>(this); }

Lifetime& TObject::MakeLifetime() const {
    auto* made = new Lifetime(&Implementor());
    Lifetime* other = nullptr;
    // Two threads may get here together. The loser's exchange fails and loads the winner's block
    // into other, so its own is deleted and both share one count.
    if (lifetime_.compare_exchange_strong(other, made)) return *made;
    delete made;
    return *other;
}

void TObject::FinishConstruction() {
    AfterConstruction();
    // Set only after AfterConstruction, so a temporary reference released inside it cannot free
    // the half-built object.
    constructed_ = true;
    UpdateLifetime();
}

void TObject::UpdateLifetime() {
    if (ref_life_time_ && constructed_ && !destroying_) {
        // The block is created only to set the flag; without a block there is nothing to clear.
        GetLifetime().state_ |= Lifetime::kFreeOnLastRelease;
    } else if (Lifetime* lifetime = lifetime_.load()) {
        lifetime->state_ &= ~Lifetime::kFreeOnLastRelease;
    }
}

}  // namespace qx
