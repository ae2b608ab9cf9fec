#include "platform/rtl/component.h"

#include <algorithm>

#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

constexpr ResourceString RStrInvalidNameFmt = "'%s' is not a valid component name";
constexpr ResourceString RStrDuplicateNameFmt = "A component named %s already exists";
constexpr ResourceString RStrOwnsItself = "A component cannot own itself or its owner";

}  // namespace

void TComponent::Publish(Publisher<TComponent> published) {
    published.Property("Name", &TComponent::GetName, &TComponent::SetName).Stored(false);
    published.Property("Tag", &TComponent::tag_).Default(0);
}

void TComponent::Create(TComponent* owner) {
    if (owner) owner->InsertComponent(*this);
}

void TComponent::BeforeDestruction() { MarkDestroying(); }

void TComponent::Destroy() {
    MarkDestroying();
    while (!free_notifies_.empty()) {
        TComponent* other = free_notifies_.back();
        RemoveFreeNotification(other);
        TryReport([&] { other->Notification(this, opRemove); });
    }
    DestroyComponents();
    if (owner_) TryReport([this] { owner_->RemoveComponent(*this); });
    // A link made by one of the steps above must not outlive this component either.
    while (!free_notifies_.empty()) RemoveFreeNotification(free_notifies_.back());
    inherited::Destroy();
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    const auto found =
        std::ranges::find_if(components_, [&](TComponent* owned) { return SameText(owned->name_, name); });
    return name.empty() || found == components_.end() ? nullptr : *found;
}

void TComponent::InsertComponent(TComponent& component) {
    if (component.owner_ == this) return;
    for (const TComponent* above = this; above; above = above->owner_) {
        if (above == &component) throw EComponentError(RStrOwnsItself);
    }
    CheckNameIsFree(component, component.name_);
    if (component.owner_) component.owner_->RemoveComponent(component);
    components_.push_back(&component);
    component.owner_ = this;
    if (IsDesigning()) component.SetDesigning(true);
    Notification(&component, opInsert);
}

void TComponent::RemoveComponent(TComponent& component) {
    if (component.owner_ != this) return;
    const Weak<TComponent> alive(this);
    TryFinally([&] { Notification(&component, opRemove); },
               [&] {
                   if (alive) std::erase(components_, &component);
                   component.owner_ = nullptr;
               });
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        const Weak<TComponent> component = components_.back();
        component->FreeAndReport();
        if (component) {  // It is in the middle of its own `Destroy`, which has led to ours.
            std::erase(components_, component.get());
            component->owner_ = nullptr;
        }
    }
}

void TComponent::SetName(const std::string& value) {
    if (!value.empty() && !IsValidIdent(value)) throw EComponentError(Format(RStrInvalidNameFmt, value));
    if (owner_) owner_->CheckNameIsFree(*this, value);
    name_ = value;
}

void TComponent::SetDesigning(bool value) {
    state_.Put(csDesigning, value);
    for (TComponent* owned : components_) owned->SetDesigning(value);
}

void TComponent::FreeNotification(TComponent* other) {
    if (!other || other == this || std::ranges::count(free_notifies_, other) != 0) return;
    free_notifies_.push_back(other);
    other->free_notifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
    if (std::erase(free_notifies_, other) != 0) std::erase(other->free_notifies_, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // Whoever hears of it may free components, so the walk is over a copy that notices.
    const std::vector<Weak<TComponent>> owned(components_.rbegin(), components_.rend());
    for (const auto& listener : owned) {
        if (listener && listener.get() != component) listener->Notification(component, operation);
    }
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::MarkDestroying() {
    state_.Include(csDestroying);
    for (TComponent* owned : components_) owned->MarkDestroying();
}

void TComponent::CheckNameIsFree(const TComponent& component, const std::string& name) const {
    const TComponent* holder = FindComponent(name);
    if (holder && holder != &component) throw EComponentError(Format(RStrDuplicateNameFmt, name));
}

}  // namespace qx
