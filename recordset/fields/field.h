#pragma once

#include <array>

#include "foundation/compression/compression_basics.h"
#include "foundation/interfaces.h"
#include "recordset/fields/value_buffer.h"
#include "recordset/recordset_types.h"

namespace qx {

class TQXObjectList;

/// The definition of a column.
struct TQXFieldCreateData {
    std::string Name;
    int Position = 0;
    TQXFieldDataType DataType = fdtString;
    TQXAllowNullValues NullValuesAllowed = nvNullableUnknown;
    bool Updatable = false;
    bool IsSigned = false;
    bool IsAutoIncrementing = false;
    /// How a long binary value is written.
    TQXCompressionType CompressionType = ctNone;
    int SizeInBytes = 0;
};

/// A column of a recordset, which owns it and tells it of every move and operation. It holds the current value and,
/// during an edit, the old one, each in a buffer that is made on first use.
class TQXDBField
    : public Implements<TQXInterfacedPersistent, IQXPositionChangeNotifications, IQXGetValue, IQXGetSetValue,
                        IQXGetName, IQXGetPosition, IQXGetValueDefinition, IQXGetModified, IQXGetSetModified,
                        IQXAskInteger, IQXAskBoolean, IQXActiveChangeNotifications, IQXOperationNotifications,
                        IQXGetValueBufferIntf, IQXGetDisplayText, IQXSetAsString> {
    QX_CLASS(TQXDBField, TQXInterfacedPersistent);

public:
    std::string GetName() const override { return create_data_.Name; }
    int GetPosition() const override { return create_data_.Position; }
    TQXFieldDataType GetDataType() const override { return create_data_.DataType; }
    TQXAllowNullValues GetNullValuesAllowed() const override { return create_data_.NullValuesAllowed; }
    /// Whether both the column and the recordset allow changes.
    bool GetUpdatable() const override;
    virtual bool IsSigned() const { return create_data_.IsSigned; }
    virtual bool IsAutoIncrementing() const { return create_data_.IsAutoIncrementing; }
    virtual int SizeInBytes() const { return create_data_.SizeInBytes; }
    virtual int DisplayWidth() const { return QXFieldDisplayWidth(GetDataType(), SizeInBytes()); }
    virtual int EditLength() const { return QXFieldEditLength(GetDataType(), SizeInBytes()); }

    OleVariant GetValue() override { return ValueBuffer(vbiValue).GetValue(); }
    std::string GetDisplayText() override { return ValueBuffer(vbiValue).GetDisplayText(); }
    /// The recordset must be editing or inserting, or have `raAutoEdit`.
    void SetValue(const OleVariant& value) override;
    /// Reads the text in the user's locale. An empty one is Null.
    void SetAsString(const std::string& value) override;
    bool GetModified() const override;
    void SetModified(bool value) override;

    /// The old value is the value as it was when the edit began, also where it has not been copied yet.
    virtual TQXValueBuffer& ValueBuffer(TQXValueBufferInstance instance);
    /// E_FAIL for a buffer that has not been made yet. Either buffer may be written through what it answers.
    HRESULT GetValueBufferIntf(int instance, const IntfOut& intf) override;
    int AskBoolean(int valueId) override;
    int AskInteger(int valueId) override;

    void BeforeActiveChange(bool /*newActive*/) override {}
    void AfterActiveChange(bool newActive) override;
    void BeforePositionChange() override {}
    void AfterPositionChange() override { ValueBuffer(vbiValue).Invalidate(true); }
    void BeforeOperation(int /*operation*/, IUnknown* /*parameter*/) override {}
    void AfterOperation(int operation, IUnknown* parameter) override;

protected:
    virtual void Create(TObject* owner, const TQXFieldCreateData& createData);
    void Destroy() override;

    virtual ClassOf<TQXFieldValueBuffer> ValueBufferCreateClass() const { return Class<TQXFieldValueBuffer>(); }
    /// Makes the old value the current one, and the other way round.
    virtual void SwapBufferMap() { std::swap(buffers_[0], buffers_[1]); }
    /// The old value becomes a copy of the current one, which stays as it is. It reaches the buffers through `Buffer`.
    virtual void CopyValueToOld();
    /// The old value becomes the current one, which may then hold anything: an insert sets it to NULL.
    virtual void MoveValueToOld() { SwapBufferMap(); }
    /// An edit leaves the old value where it is, in the current buffer, until the current value is first changed or
    /// the old one is asked for: only the fields that change are copied. Call this before the current value changes;
    /// when the copy fails, the value must stay as it is.
    void KeepOldValue() {
        if (!old_value_pending_) return;
        CopyValueToOld();
        old_value_pending_ = false;
    }
    /// The buffer of an instance as it stands, made when missing.
    TQXValueBuffer& Buffer(TQXValueBufferInstance instance) {
        TQXValueBuffer* existing = buffers_[Ord(instance)].get();
        return existing ? *existing : MakeBuffer(instance);
    }
    void FreeValueBuffers();

    /// Starts an edit when the recordset has `raAutoEdit`; answers whether it did.
    virtual bool EditRecordset();
    virtual void NotifyDataChange();
    int RecordsetState() const;
    TQXRecordsetAttributes RecordsetAttributes() const;
    void CheckupdatableState(std::string_view routineName) const;

    /// The recordset.
    Weak<TObject> owner_;
    TQXFieldCreateData create_data_;

private:
    TQXValueBuffer& MakeBuffer(TQXValueBufferInstance instance);

    std::array<Owned<TQXValueBuffer>, 2> buffers_;  // By `TQXValueBufferInstance`.
    /// During an edit, while the current value is still the one that the edit began with.
    bool old_value_pending_ = false;
};

// These tell every field of a list, which may be null. An exception of a field ends a "before" notification, and is
// dropped in an "after" one.
void QXNotifyFieldsBeforePositionChange(TQXObjectList* fields);
void QXNotifyFieldsAfterPositionChange(TQXObjectList* fields);
void QXNotifyFieldsBeforeOperation(TQXObjectList* fields, int operation, IUnknown* parameter);
void QXNotifyFieldsAfterOperation(TQXObjectList* fields, int operation, IUnknown* parameter);
void QXNotifyFieldsBeforeActiveChange(TQXObjectList* fields, bool newActive);
void QXNotifyFieldsAfterActiveChange(TQXObjectList* fields, bool newActive);

}  // namespace qx
