#include "msi/msi_fields.h"

#include "foundation/text/string_utils.h"
#include "msi/msi_errors.h"
#include "msi/msi_recordset.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

constexpr ResourceString RStrNulInTextFmt = "The column %s cannot hold a text with a NUL character";

}  // namespace

int QXMsiColumnSize(std::string_view typeText) { return StrToInt(QXMakeInteger(typeText, 0)); }

TQXFieldDataType QXMsiColumnFieldType(std::string_view typeText, TQXFieldDataType fallback) {
    const std::string letter = UpperCase(typeText.substr(0, 1));
    if (letter == "G" || letter == "L" || letter == "S") return fdtString;
    if (letter == "V") return fdtBinary;
    for (const TQXFieldDataType type : {fdtInt8, fdtInt16, fdtInt32, fdtInt64}) {
        if ((letter == "I" || letter == "J") && QXMsiColumnSize(typeText) == QXValueBufferSizeOfFieldDataType(type))
            return type;
    }
    return fallback;
}

TQXAllowNullValues QXMsiColumnNullability(std::string_view typeText) {
    const std::string_view letter = typeText.substr(0, 1);
    return letter != LowerCase(letter)   ? nvNullValuesAllowed
           : letter != UpperCase(letter) ? nvNullValuesNotAllowed
                                         : nvNullableUnknown;
}

TQXFieldDataType QXMsiBufferDataType(TQXFieldDataType type) {
    if (!IsIntegerFieldDataType(type)) return type;
    return TQXFieldDataTypes{fdtInt8, fdtInt16, fdtInt32, fdtInt64}.Contains(type) ? fdtInt32 : fdtUInt32;
}

void TQXMsiFieldValueBuffer::Create(TObject* owner, TQXFieldDataType dataType, int position,
                                    const std::string& fieldName, int sizeInBytes, THandle handle) {
    inherited::Create(owner, QXMsiBufferDataType(dataType), position, fieldName, sizeInBytes, handle);
}

void TQXMsiFieldValueBuffer::InternalSetValue(const OleVariant& value) {
    if ((data_type_ == fdtString || data_type_ == fdtMemo) && value.AsString().find('\0') != std::string::npos)
        throw EMsiError(MSI_ERROR_DATATYPE_MISMATCH, Format(RStrNulInTextFmt, field_name_), &Recordset(), "SetValue");
    inherited::InternalSetValue(value);
}

TQXMsiRecordset& TQXMsiFieldValueBuffer::Recordset() const { return static_cast<TQXMsiRecordset&>(*owner_); }

void TQXMsiFieldValueBuffer::InternalFetchData(bool) {
    const TFieldDataBuffer* cell = Recordset().CurrentCell(position_);
    cell && !cell->IsNull() ? InternalSetValue(*cell) : InternalSetNullValue();
    data_fetched_ = true;
    SetModified(false);
}

void TQXMsiFieldValueBuffer::SetRecordValue() {
    TFieldDataBuffer* cell = Recordset().CurrentCell(position_);
    if (cell && data_fetched_) *cell = data_type_ == fdtBinary && !IsNull() ? Bytes() : GetValue();
}

TQXMsiFieldValueBuffer& TQXMsiDBField::MsiValueBuffer(TQXValueBufferInstance instance) {
    return static_cast<TQXMsiFieldValueBuffer&>(ValueBuffer(instance));
}

void TQXMsiDBField::AfterOperation(int operation, IUnknown* parameter) {
    if (operation == Ord(roApplyChanges) || operation == Ord(roRefreshCurrent))
        MsiValueBuffer(vbiValue).SetRecordValue();
    inherited::AfterOperation(operation, parameter);
}

}  // namespace qx
