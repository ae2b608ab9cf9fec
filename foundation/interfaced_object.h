#pragma once

// The three bases of the library's classes. An object of them is freed either in the ordinary way, by its owner or
// creator, or by the release of its last reference: the `refLifeTime` that ends their constructors decides which.

#include "foundation/interfaces/identity.h"
#include "foundation/interfaces/operations.h"
#include "platform/rtl/component.h"

namespace qx {

/// Called at the end of `Destroy` with the number of references that are still held. Null turns the check off.
extern void (*QXCheckRefCountOnDestroy)(int refCount, TObject* object);

class TQXInterfacedObject : public Implements<TObject, IQXGetClassName> {
    QX_CLASS(TQXInterfacedObject, TObject);

public:
    std::string GetClassName() const override { return ClassName(); }

protected:
    void Create(bool refLifeTime = false) { SetRefLifeTime(refLifeTime); }
    void Destroy() override;
};

/// For the sub-objects that components publish.
class TQXInterfacedPersistent : public Implements<TPersistent, IQXGetClassName> {
    QX_CLASS(TQXInterfacedPersistent, TPersistent);

public:
    std::string GetClassName() const override { return ClassName(); }

protected:
    void Create(bool refLifeTime = false) { SetRefLifeTime(refLifeTime); }
    void Destroy() override;
};

/// `New<T>(owner)` makes a component that its owner or creator frees, also when the owner is null. `New<T>()` makes
/// one without an owner that its last reference frees.
class TQXInterfacedComponent
    : public Implements<TComponent, IQXGetClassName, IQXGetName, IQXAssignToObj, IQXAssignFromObj, IQXCreateCopyQI> {
    QX_CLASS(TQXInterfacedComponent, TComponent);

public:
    std::string GetClassName() const override { return ClassName(); }
    std::string GetName() const override { return inherited::GetName(); }

    /// These two are `Assign` in either direction, and do nothing unless the other object is a `TPersistent`.
    void AssignFromObj(TObject* source) override;
    void AssignToObj(TObject* dest) override;

    ClassOf<TQXInterfacedComponent> CopyCreateClass() const { return ClassType(); }
    /// The copy receives this component's state through `Assign`, but only when it has the interface.
    HRESULT CreateCopyQI(const IntfOut& intf) override;

protected:
    /// The parameterless constructor.
    void CreateOwnerless();
    void Destroy() override;
};

}  // namespace qx
