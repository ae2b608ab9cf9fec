/*
 * Turns one `Active` state into an ordered opening and closing, and carries that state to and from
 * form files. The properties object keeps no active state itself: it reads and sets the owner's
 * through interfaces. While a form loads, `SetActive` only records the value, and `Loaded` acts on
 * it afterwards. Otherwise a change runs through `RunOpen` or `RunClose`, which call the hooks
 * that derived classes fill in.
 */
#include "foundation/components/activatable_component.h"

#include "foundation/operations.h"
#include "foundation/queries.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr ResourceString kUnresolvedLinks =
    "Can't open Component %s because it is linked to Components on other Forms that haven't been Created jet";

}  // namespace

void TQXActivationProperties::Publish(Publisher<TQXActivationProperties> published) {
    // Written only when `IsActiveStored` agrees: an owner that is open while `StoreActive` is off
    // has no `Active` in the file, and so loads closed.
    published.Property("Active", &ThisClass::GetActive, &ThisClass::SetActive).Stored(&ThisClass::IsActiveStored);
    published.Property("StoreActive", &ThisClass::GetStoreActive, &ThisClass::SetStoreActive).Default(false);
}

bool TQXActivationProperties::GetActive() const {
    Ref<IQXGetActive> owner;
    QXCheckGetInterface(owner_, owner, "TQXActivationProperties.GetActive");
    return owner->GetActive();
}

void TQXActivationProperties::SetActive(bool value) {
    Ref<IQXGetSetActive> owner;
    QXCheckGetInterface(owner_, owner, "TQXActivationProperties.SetActive");
    owner->SetActive(value);
}

void TQXActivationProperties::Assign(TPersistent* source) {
    const auto* other = As<TQXActivationProperties>(source);
    if (!other) return inherited::Assign(source);
    SetActive(other->GetActive());
    store_active_ = other->store_active_;
}

void TQXActivationStoredProperties::Publish(Publisher<TQXActivationStoredProperties> published) {
    published.Inherited("StoreActive").Default(true);
}

void TQXActivationStoredProperties::Create(TObject* owner) {
    inherited::Create(owner);
    // Must agree with the default published above: a value equal to its default is left out of the
    // form file, so the constructor has to supply it.
    SetStoreActive(true);
}

void TQXActivatableComponent::Publish(Publisher<TQXActivatableComponent> published) {
    published.Property("ActivationProperties", &ThisClass::GetActivationProperties,
                       &ThisClass::SetActivationProperties);
    published.Property("About", &ThisClass::GetAbout, &ThisClass::SetAbout).Stored(false);
    published.Event("OnBeforeActiveChange", &ThisClass::OnBeforeActiveChange);
    published.Event("OnAfterActiveChange", &ThisClass::OnAfterActiveChange);
    published
        .Property("CallEventsWhenDisabled", &ThisClass::GetCallEventsWhenDisabled,
                  &ThisClass::SetCallEventsWhenDisabled)
        .Default(false);
}

void TQXActivatableComponent::Create(TComponent* owner) {
    inherited::Create(owner);
    activation_properties_ = ActivationPropertyCreateClass().New(this);
    CreateConnectionPoint(IQXActiveChangeNotifications::IID);
}

void TQXActivatableComponent::Destroy() {
    // Closing still notifies sinks, so it precedes `inherited::Destroy`, which disconnects them.
    // The second step runs even when closing throws.
    TryFinally(
        [this] {
            // While loading, `Close` would end in `SetActive(false)`, which only records the value
            // and leaves the component open.
            if (GetActive() && CloseOnDestroy()) IsLoading() ? RunClose() : Close();
        },
        [this] {
            activation_properties_.reset();
            inherited::Destroy();
        });
}

ClassOf<TQXActivationProperties> TQXActivatableComponent::ActivationPropertyCreateClass() const {
    return Class<TQXActivationProperties>();
}

void TQXActivatableComponent::Loaded() {
    try {
        inherited::Loaded();
        // The inherited call has to come first: if the component still counted as loading here,
        // `SetActive` would only record the value again.
        if (streamed_active_) Open();
    } catch (...) {
        if (!IsDesigning()) throw;
        QXHandleExceptionDuringLoad();
    }
}

void TQXActivatableComponent::Open() {
    if (!GetActive()) SetActive(true);
}

void TQXActivatableComponent::Close() {
    if (GetActive()) SetActive(false);
}

void TQXActivatableComponent::SetActive(bool value) {
    if (IsLoading()) {
        streamed_active_ = value;
    } else if (value != GetActive()) {
        value ? RunOpen() : RunClose();
    }
}

void TQXActivatableComponent::RunOpen() {
    CheckFixups("SetActive");
    NotifyBeforeActiveChange(true);
    DoBeforeOpen();
    // Only a failed `InternalOpen` is undone. An exception from the before-event or `DoBeforeOpen`
    // leaves before this block, and one from `DoAfterOpen` does not close the component.
    try {
        InternalOpen();
    } catch (...) {
        InternalClose();
        throw;
    }
    DoAfterOpen();
    NotifyAfterActiveChange(true);
}

void TQXActivatableComponent::RunClose() {
    NotifyBeforeActiveChange(false);
    DoBeforeClose();
    InternalClose();
    DoAfterClose();
    NotifyAfterActiveChange(false);
}

void TQXActivatableComponent::NotifyBeforeActiveChange(bool newActive) {
    // The event comes before the sinks, so an exception from it stops the change before any sink
    // hears of it. `NotifyAfterActiveChange` has the reverse order.
    if (DoCallEvents()) OnBeforeActiveChange(*this, newActive);
    NotifySinks(IQXActiveChangeNotifications::IID, QXCallSinkBeforeActiveChange, {Variant(newActive)});
}

void TQXActivatableComponent::NotifyAfterActiveChange(bool newActive) {
    NotifySinks(IQXActiveChangeNotifications::IID, QXCallSinkAfterActiveChange, {Variant(newActive)});
    if (DoCallEvents()) TryIgnore([&] { OnAfterActiveChange(*this, newActive); });
}

void TQXActivatableComponent::CheckFixups(const std::string& routineName) {
    if (GetComponentState().Contains(csFixups))
        throw EQXException(Format(kUnresolvedLinks, GetName()), this, routineName);
}

void TQXActivatableComponent::CheckIsActive(const std::string& name) { QXCheckObjIsActive(this, name); }

void TQXActivatableComponent::CheckIsInactive(const std::string& name) {
    if (!GetActive()) return;
    // `Close` would only be remembered while the form loads.
    IsLoading() ? RunClose() : QXCheckObjIsInActive(this, name);
}

void TQXHandleActivateComponent::InternalOpen() {
    if (!HandleAllocated()) AllocHandle();
}

void TQXHandleActivateComponent::InternalClose() {
    inherited::InternalClose();
    // `RunOpen` also gets here after a failed `AllocHandle`. If `handle_` is still 0 then, the
    // sinks are asked to close but nothing is released.
    if (HandleAllocated()) ReleaseHandle();
}

}  // namespace qx
