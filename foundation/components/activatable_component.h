#pragma once

#include <string>

#include "foundation/components/connectable_component.h"

namespace qx {

/// The part of a component through which its `Active` state reaches form files.
class TQXActivationProperties : public TPersistent {
    QX_CLASS(TQXActivationProperties, TPersistent);

public:
    /// These two are the owner's, and throw EQXException when it has no such state.
    virtual bool GetActive() const;
    virtual void SetActive(bool value);
    /// Whether a form file holds that the owner is active.
    bool GetStoreActive() const { return store_active_; }
    void SetStoreActive(bool value) { store_active_ = value; }
    virtual bool IsActiveStored() const { return store_active_ && GetActive(); }

    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() const override { return As<TPersistent>(owner_); }

    static void Publish(Publisher<TQXActivationProperties> published);

protected:
    virtual void Create(TObject* owner) { owner_ = owner; }

private:
    Weak<TObject> owner_;
    bool store_active_ = false;
};

/// The same, with `StoreActive` on by default.
class TQXActivationStoredProperties : public TQXActivationProperties {
    QX_CLASS(TQXActivationStoredProperties, TQXActivationProperties);

public:
    static void Publish(Publisher<TQXActivationStoredProperties> published);

protected:
    void Create(TObject* owner) override;
};

using TQXActiveChangeEvent = Event<void(TObject& sender, bool newActive)>;

/// A component that opens and closes. Each change runs: the before-event, the sinks, `DoBefore...`, `Internal...`,
/// `DoAfter...`, the sinks, the after-event. An exception ends that chain, and a failed `InternalOpen` is followed by
/// `InternalClose`. A component that is set active while its form loads opens when loading ends.
class TQXActivatableComponent
    : public Implements<TQXConnectableComponent, IQXGetActive, IQXGetSetActive, IQXVerifyActivation> {
    QX_CLASS(TQXActivatableComponent, TQXConnectableComponent);

public:
    void Open();
    void Close();
    bool GetActive() const override = 0;
    void SetActive(bool value) override;

    /// `name` says what cannot be used or changed.
    void CheckIsActive(const std::string& name) override;
    /// While the form loads, this closes the component instead of throwing.
    void CheckIsInactive(const std::string& name) override;

    TQXActivationProperties& GetActivationProperties() const { return *activation_properties_; }
    void SetActivationProperties(TQXActivationProperties& value) { activation_properties_->Assign(&value); }
    /// The caption of a designer's about action.
    virtual std::string GetAbout() const { return {}; }
    void SetAbout(const std::string&) {}

    TQXActiveChangeEvent OnBeforeActiveChange;
    /// An exception from it is dropped.
    TQXActiveChangeEvent OnAfterActiveChange;

    static void Publish(Publisher<TQXActivatableComponent> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    /// In a designer, a failure to open is shown instead of thrown.
    void Loaded() override;

    virtual ClassOf<TQXActivationProperties> ActivationPropertyCreateClass() const;
    /// Throws while the component refers to one on a form that has not been loaded.
    virtual void CheckFixups(const std::string& routineName);
    virtual void DoBeforeOpen() {}
    virtual void DoAfterOpen() {}
    virtual void DoBeforeClose() {}
    virtual void DoAfterClose() {}
    virtual void NotifyBeforeActiveChange(bool newActive);
    virtual void NotifyAfterActiveChange(bool newActive);
    virtual void InternalOpen() = 0;
    virtual bool CloseOnDestroy() const { return true; }

    /// What the form file said.
    bool GetStreamedActive() const { return streamed_active_; }

private:
    void RunOpen();
    void RunClose();

    Owned<TQXActivationProperties> activation_properties_;
    bool streamed_active_ = false;
};

/// A component that is open exactly while it holds a handle.
class TQXHandleActivateComponent : public Implements<TQXActivatableComponent, IQXGetHandle> {
    QX_CLASS(TQXHandleActivateComponent, TQXActivatableComponent);

public:
    THandle GetHandle() const override { return handle_; }
    bool GetActive() const override { return HandleAllocated(); }
    virtual bool HandleAllocated() const { return GetHandle() != 0; }

protected:
    /// These two set and clear `handle_`.
    virtual void AllocHandle() = 0;
    virtual void ReleaseHandle() = 0;
    void InternalOpen() override;
    /// Sinks close first: they may still need the handle.
    void InternalClose() override;

    THandle handle_ = 0;
};

}  // namespace qx
