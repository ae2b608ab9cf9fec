#pragma once

#include "foundation/components/activatable_component.h"

namespace qx {

/// A component that is open exactly while it holds a COM object.
class TCOMLinkComponent : public TQXActivatableComponent {
    QX_CLASS(TCOMLinkComponent, TQXActivatableComponent);

public:
    bool GetActive() const override { return COMObjDefined(); }
    virtual Ref<IUnknown> COMObject() const { return com_object_; }
    virtual bool COMObjDefined() const { return COMObject() != nullptr; }

protected:
    /// Makes the object and stores it in `com_object_`, or wherever `COMObject` finds it.
    virtual void CreateCOMObject() = 0;
    virtual void ReleaseCOMObject() {
        if (COMObjDefined()) com_object_.reset();
    }

    void InternalOpen() override {
        if (!COMObjDefined()) CreateCOMObject();
    }
    /// Connected sinks are not asked to close.
    void InternalClose() override {
        if (COMObjDefined()) ReleaseCOMObject();
    }

    Ref<IUnknown> com_object_;
};

}  // namespace qx
