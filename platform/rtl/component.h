#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/event.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/set.h"

namespace qx {

QX_DEFINE_EXCEPTION(EComponentError, Exception);

enum class TComponentStateFlag {
    csLoading,     ///< Its form file is being read; lasts until `Loaded`.
    csReading,     ///< Its own properties and children are being read.
    csWriting,     ///< It is being written to a form file.
    csDestroying,  ///< It, or its owner, is being freed.
    csDesigning,   ///< It lives in a designer.
    csFixups,      ///< It refers to a component of a form that has not been loaded yet.
};
using enum TComponentStateFlag;
using TComponentState = Set<TComponentStateFlag>;

enum class TOperation { opInsert, opRemove };
using enum TOperation;

/// An object with a name and an owner that frees it. Components are what form files hold.
class TComponent : public TPersistent {
    QX_CLASS(TComponent, TPersistent);

public:
    TComponent* GetOwner() const final { return owner_; }
    /// The components that this one owns, oldest first.
    const std::vector<TComponent*>& GetComponents() const { return components_; }
    int GetComponentCount() const { return static_cast<int>(components_.size()); }
    /// The owned component of that name, in any letter case; null when there is none.
    TComponent* FindComponent(std::string_view name) const;
    /// Becomes the owner of a component, taking it from its present one.
    void InsertComponent(TComponent& component);
    /// Gives up a component, which is then the caller's to free.
    void RemoveComponent(TComponent& component);
    void DestroyComponents();

    std::string GetName() const { return name_; }
    /// Empty, or an identifier that no other component of the owner has; otherwise EComponentError.
    virtual void SetName(const std::string& value);
    /// For the application's own use.
    std::intptr_t GetTag() const { return tag_; }
    void SetTag(std::intptr_t value) { tag_ = value; }

    TComponentState GetComponentState() const { return state_; }
    bool IsLoading() const { return state_.Contains(csLoading); }
    bool IsDesigning() const { return state_.Contains(csDesigning); }
    bool IsDestroying() const { return state_.Contains(csDestroying); }
    /// Applies to the components it owns too, and to those it will own.
    void SetDesigning(bool value);

    /// From now on each of the two hears through `Notification` when the other is freed, whoever owns them.
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);

    // Nesting in form files. A component with a parent is written inside it (a control in its window, a field in its
    // dataset), although the form owns both.
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* /*parent*/) {}
    /// The components whose parent this is, in order. Only those that the form owns are written.
    virtual std::vector<TComponent*> GetChildren() const { return {}; }

    static void Publish(Publisher<TComponent> published);

protected:
    virtual void Create(TComponent* owner);
    void BeforeDestruction() override;
    /// Sends the removal notifications, frees the owned components, and leaves the owner.
    void Destroy() override;
    void AfterFailedDestroy() override { TComponent::Destroy(); }

    /// A component has joined or is leaving this one's owner, or one linked by `FreeNotification` is being freed.
    /// An override calls the inherited one, which tells the owned components.
    virtual void Notification(TComponent* component, TOperation operation);
    /// The whole form has been read and its references are set. An override calls the inherited one first.
    virtual void Loaded();

private:
    friend class FormAccess;

    void MarkDestroying();
    void CheckNameIsFree(const TComponent& component, const std::string& name) const;

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> free_notifies_;
    std::string name_;
    std::intptr_t tag_ = 0;
    TComponentState state_;
};

using TComponentClass = ClassOf<TComponent>;

}  // namespace qx
