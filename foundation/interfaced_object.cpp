#include "foundation/interfaced_object.h"

#include "foundation/errors/hooks.h"

namespace qx {

void (*QXCheckRefCountOnDestroy)(int, TObject*) = QXCheckRefCountIsZero;

namespace {

void CheckRefCount(TObject& object) {
    if (QXCheckRefCountOnDestroy) QXCheckRefCountOnDestroy(object.GetRefCount(), &object);
}

}  // namespace

void TQXInterfacedObject::Destroy() {
    inherited::Destroy();
    CheckRefCount(*this);
}

void TQXInterfacedPersistent::Destroy() {
    inherited::Destroy();
    CheckRefCount(*this);
}

void TQXInterfacedComponent::CreateOwnerless() {
    SetRefLifeTime(true);
    Create(nullptr);
}

void TQXInterfacedComponent::Destroy() {
    inherited::Destroy();
    CheckRefCount(*this);
}

void TQXInterfacedComponent::AssignFromObj(TObject* source) {
    if (auto* persistent = As<TPersistent>(source)) Assign(persistent);
}

void TQXInterfacedComponent::AssignToObj(TObject* dest) {
    if (auto* persistent = As<TPersistent>(dest)) persistent->Assign(this);
}

HRESULT TQXInterfacedComponent::CreateCopyQI(const IntfOut& intf) {
    const Ref<IUnknown> copy = CopyCreateClass().New();
    const HRESULT result = copy->QueryInterface(intf);
    if (const auto target = result == S_OK ? Query<IQXAssignFromObj>(copy) : nullptr) target->AssignFromObj(this);
    return result;
}

}  // namespace qx
