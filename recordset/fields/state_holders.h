#pragma once

// The snapshots behind a recordset's `CaptureState` and `RestoreState`.

#include <array>
#include <vector>

#include "foundation/interfaces.h"
#include "recordset/fields/value_buffer.h"
#include "recordset/recordset_types.h"

namespace qx {

/// The current and the old value of one field.
class TQXFieldStateHolder
    : public Implements<TQXInterfacedObject, IQXGetName, IQXGetSetName, IQXAssignFromObj, IQXAssignToObj,
                        IQXAssignFromIntf, IQXAssignToIntf, IQXGetValueBufferIntf> {
    QX_CLASS(TQXFieldStateHolder, TQXInterfacedObject);

public:
    std::string GetName() const override { return name_; }
    void SetName(const std::string& value) override { name_ = value; }
    virtual TQXValueBuffer& ValueBuffer(TQXValueBufferInstance instance);
    HRESULT GetValueBufferIntf(int instance, const IntfOut& intf) override;

    /// Captures a field: the buffers that it has, in buffers made for its type.
    void AssignFromIntf(IUnknown* source) override;
    /// Writes the captured values into those buffers that the field has.
    void AssignToIntf(IUnknown* dest) override;
    void AssignFromObj(TObject* source) override;
    void AssignToObj(TObject* dest) override { AssignToIntf(dest); }
    virtual void ResetContents();

protected:
    /// `source` may be null.
    virtual void Create(IUnknown* source);
    virtual ClassOf<TQXValueBuffer> ValueBufferCreateClass() const { return Class<TQXFieldStateBuffer>(); }

private:
    std::string name_;
    TQXFieldDataType data_type_ = fdtBoolean;
    std::array<Owned<TQXValueBuffer>, 2> buffers_;  // By `TQXValueBufferInstance`.
};

/// A recordset's position and state and, while it edits or inserts, the values of its fields. It lives as long as its
/// references.
class TQXRecordsetStateHolder : public Implements<TQXInterfacedObject, IQXAssignFromObj, IQXAssignToObj,
                                                  IQXAssignFromIntf, IQXAssignToIntf, IQXTellEnumString> {
    QX_CLASS(TQXRecordsetStateHolder, TQXInterfacedObject);

public:
    /// Captures as much as the source has interfaces for.
    void AssignFromIntf(IUnknown* source) override;
    /// Brings the same or another recordset there. Throws EQXException when its state does not lead to the captured
    /// one.
    void AssignToIntf(IUnknown* dest) override;
    void AssignFromObj(TObject* source) override;
    void AssignToObj(TObject* dest) override;
    virtual void ResetContents();

    void TellEnumString(IUnknown* sender, int enumId, const std::string& value) override;

protected:
    /// `source` may be null.
    void Create(IUnknown* source);
    virtual ClassOf<TQXFieldStateHolder> FieldStateCreateClass() const { return Class<TQXFieldStateHolder>(); }
    virtual void AssignFields(IUnknown* dest);

private:
    static constexpr int kNone = -1;

    void RestorePosition(IUnknown* dest) const;
    void RestoreState(IUnknown* dest) const;

    std::vector<Owned<TQXFieldStateHolder>> field_states_;
    int state_ = kNone;
    int position_ = kNone;
    IUnknown* source_ = nullptr;  // While its field names are being enumerated.
};

}  // namespace qx
