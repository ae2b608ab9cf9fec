#pragma once

#include "odbc/value_buffers.h"
#include "platform/rtl/enum_array.h"
#include "recordset/fields/field.h"
#include "recordset/fields/state_holders.h"

namespace qx {

/// A column of an ODBC recordset: its current buffer is bound to the column, long values are read on demand and
/// written as data at execution.
class TQXOdbcField : public Implements<TQXDBField, IQXAccessValueBuffer> {
    QX_CLASS(TQXOdbcField, TQXDBField);

public:
    HRESULT AccessValueBuffer(int accessMode, const IntfOut& intf, int instance) override;
    /// The current buffer is found once, and again after the buffers are swapped or freed.
    TODBCFieldValueBuffer& ODBCValueBuffer(TQXValueBufferInstance instance) {
        TODBCFieldValueBuffer* known = instance == vbiValue && exact_class_ ? current_.get() : nullptr;
        return known ? *known : FindValueBuffer(instance);
    }
    OleVariant GetValue() override { return ODBCValueBuffer(vbiValue).GetValue(); }
    void SetValue(const OleVariant& value) override;
    /// The current buffer when nothing of this field or its buffer stands between a reader and the bound memory of a
    /// short value; null otherwise.
    TODBCFieldValueBuffer* DirectBuffer() {
        if (direct_ || !exact_class_) return direct_;
        TODBCFieldValueBuffer& buffer = ODBCValueBuffer(vbiValue);
        return buffer.IsDirectShort() ? &buffer : nullptr;
    }
    void AfterActiveChange(bool newActive) override;
    void AfterPositionChange() override;
    void AfterOperation(int operation, IUnknown* parameter) override;
    void BindBuffer(bool bind);
    void SetupDataLengthForUpdate();
    void RestoreDataLength();
    void PutBlobData();
    /// Whether `token` is the one that the driver hands back when this field's current value is due.
    bool IsDataAtExecToken(SQLPOINTER token) { return ODBCValueBuffer(vbiValue).IsDataAtExecToken(token); }
    TQXCompressionType CompressionType() const { return create_data_.CompressionType; }

protected:
    void Create(TObject* owner, const TQXFieldCreateData& createData) override;
    ClassOf<TQXFieldValueBuffer> ValueBufferCreateClass() const override { return Class<TODBCFieldValueBuffer>(); }
    void SwapBufferMap() override;
    /// As the framework starts an edit, without asking the recordset for its interfaces.
    bool EditRecordset() override;
    void CopyValueToOld() override;
    /// A short value is copied: the current buffer stays bound where the cursor fills it.
    void MoveValueToOld() override;

private:
    TODBCFieldValueBuffer& FindValueBuffer(TQXValueBufferInstance instance);

    /// The owner, while it lives.
    Weak<TQXOdbcRecordsetBase> recordset_;

    /// Only where no subclass may find its buffers otherwise.
    Weak<TODBCFieldValueBuffer> current_;
    /// The current buffer while it is direct and short: it is found on each move, and lives as long as `current_`.
    TODBCFieldValueBuffer* direct_ = nullptr;
    bool exact_class_ = false;
};

using TQXOdbcFieldClass = ClassOf<TQXOdbcField>;

/// The class of field made for each data type; applications may replace entries. Each is `TQXOdbcField` once the
/// library has been loaded.
extern EnumArray<fdtGUID, TQXOdbcFieldClass> ODBCFieldClasses;
/// Sets every entry of `ODBCFieldClasses` to `TQXOdbcField`; the library does so as it loads.
void QXOdbcFillFieldClasses();

class TOdbcFieldState : public TQXFieldStateHolder {
    QX_CLASS(TOdbcFieldState, TQXFieldStateHolder);

protected:
    ClassOf<TQXValueBuffer> ValueBufferCreateClass() const override { return Class<TODBCFieldStateValueBuffer>(); }
};

class TQXOdbcRecordsetState : public TQXRecordsetStateHolder {
    QX_CLASS(TQXOdbcRecordsetState, TQXRecordsetStateHolder);

protected:
    ClassOf<TQXFieldStateHolder> FieldStateCreateClass() const override { return Class<TOdbcFieldState>(); }
};

}  // namespace qx
