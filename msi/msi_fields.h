#pragma once

#include "recordset/fields/field.h"

namespace qx {

class TQXMsiRecordset;

// A column's type is a text such as "s72" or "I4": a letter, which is a capital when it allows nulls, and a size.
int QXMsiColumnSize(std::string_view typeText);
TQXFieldDataType QXMsiColumnFieldType(std::string_view typeText, TQXFieldDataType fallback);
TQXAllowNullValues QXMsiColumnNullability(std::string_view typeText);
/// Every integer is held in four bytes.
TQXFieldDataType QXMsiBufferDataType(TQXFieldDataType type);

/// Takes its value from the recordset's current row when it is needed.
class TQXMsiFieldValueBuffer : public TQXFieldValueBuffer {
    QX_CLASS(TQXMsiFieldValueBuffer, TQXFieldValueBuffer);

public:
    TQXMsiRecordset& Recordset() const;
    /// Writes the value into the current row, unless it was never fetched.
    void SetRecordValue();

protected:
    void Create(TObject* owner, TQXFieldDataType dataType, int position, const std::string& fieldName, int sizeInBytes,
                THandle handle) override;
    void InternalFetchData(bool forDisplay) override;
    /// Refuses a text holding a NUL, which the installer would cut there.
    void InternalSetValue(const OleVariant& value) override;
};

class TQXMsiDBField : public TQXDBField {
    QX_CLASS(TQXMsiDBField, TQXDBField);

public:
    TQXMsiFieldValueBuffer& MsiValueBuffer(TQXValueBufferInstance instance);
    void AfterOperation(int operation, IUnknown* parameter) override;

protected:
    ClassOf<TQXFieldValueBuffer> ValueBufferCreateClass() const override { return Class<TQXMsiFieldValueBuffer>(); }
};

}  // namespace qx
