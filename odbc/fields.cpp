#include "odbc/fields.h"

#include <typeinfo>

#include "foundation/conversions.h"
#include "foundation/errors/checks.h"
#include "odbc/recordset_base.h"
#include "platform/rtl/enum_array.h"

namespace qx {

constinit EnumArray<fdtGUID, TQXOdbcFieldClass> ODBCFieldClasses{};

void QXOdbcFillFieldClasses() {
    for (TQXOdbcFieldClass& fieldClass : ODBCFieldClasses.items) fieldClass = Class<TQXOdbcField>();
}

void TQXOdbcField::Create(TObject* owner, const TQXFieldCreateData& createData) {
    exact_class_ = typeid(*this) == typeid(TQXOdbcField);
    recordset_ = As<TQXOdbcRecordsetBase>(owner);
    inherited::Create(owner, createData);
}

void TQXOdbcField::SetValue(const OleVariant& value) {
    // While the recordset edits or inserts, starting an edit and checking the state come to nothing; a subclass may
    // have its own ways of both.
    TQXOdbcRecordsetBase* recordset = exact_class_ ? recordset_.get() : nullptr;
    if (!recordset || !IsUpdatableState(recordset->GetState())) return inherited::SetValue(value);
    KeepOldValue();
    ODBCValueBuffer(vbiValue).SetValue(value);
    recordset->AfterValueChange(create_data_.Name);
}

TODBCFieldValueBuffer& TQXOdbcField::FindValueBuffer(TQXValueBufferInstance instance) {
    const bool current = instance == vbiValue && exact_class_;
    auto& buffer = static_cast<TODBCFieldValueBuffer&>(ValueBuffer(instance));
    if (current) {
        current_ = &buffer;
        direct_ = buffer.IsDirectShort() ? &buffer : nullptr;
    }
    return buffer;
}

HRESULT TQXOdbcField::AccessValueBuffer(int accessMode, const IntfOut& intf, int instance) {
    QXCheckIntRange("AccessMode", accessMode, Ord(baRead), Ord(baWrite), this, "AccessValueBuffer");
    QXCheckIntRange("Instance", instance, Ord(vbiValue), Ord(vbiOldValue), this, "AccessValueBuffer");
    TODBCFieldValueBuffer& buffer = ODBCValueBuffer(static_cast<TQXValueBufferInstance>(instance));
    if (const HRESULT result = buffer.QueryInterface(intf); Failed(result)) return result;
    const auto mode = static_cast<TQXValueBufferAccessMode>(accessMode);
    if (mode == baWrite) {
        EditRecordset();
        CheckupdatableState("AccessValueBuffer");
        KeepOldValue();
    }
    buffer.AccessBufferContents(mode, 0);
    Assert(Succeeded(buffer.QueryInterface(intf)), "The value buffer no longer answers the interface.");
    return S_OK;
}

void TQXOdbcField::SwapBufferMap() {
    ODBCValueBuffer(vbiValue).BindBuffer(false);
    current_.reset();
    direct_ = nullptr;
    inherited::SwapBufferMap();
    ODBCValueBuffer(vbiValue).BindBuffer(true);
}

bool TQXOdbcField::EditRecordset() {
    TQXOdbcRecordsetBase* recordset = exact_class_ ? recordset_.get() : nullptr;
    if (!recordset) return inherited::EditRecordset();
    if (!RSAttributesFromLongWord(recordset->GetAttributes()).Contains(raAutoEdit)) return false;
    if (IsUpdatableState(recordset->GetState())) return true;
    const int operation = Ord(recordset->GetCount() < 1 ? roInsert : roEdit);
    return recordset->CanExecuteOperation(operation, nullptr) && recordset->ExecuteOperation(operation, nullptr);
}

void TQXOdbcField::CopyValueToOld() {
    if (!exact_class_) return inherited::CopyValueToOld();
    TODBCFieldValueBuffer& current = ODBCValueBuffer(vbiValue);
    current.FetchData(false);
    static_cast<TODBCFieldValueBuffer&>(Buffer(vbiOldValue)).AssignFromBuffer(current);
}

void TQXOdbcField::MoveValueToOld() {
    if (IsBlobFieldDataType(GetDataType())) return inherited::MoveValueToOld();
    CopyValueToOld();
}

void TQXOdbcField::AfterActiveChange(bool newActive) {
    inherited::AfterActiveChange(newActive);
    if (!newActive) {
        current_.reset();  // The buffers are freed.
        direct_ = nullptr;
        return;
    }
    // The recordset has bound every field before the first fetch; binding again after it makes the driver manager and
    // some drivers forget the row.
    TODBCFieldValueBuffer& buffer = ODBCValueBuffer(vbiValue);
    if (!buffer.IsBound() && !IsBlobFieldDataType(GetDataType())) buffer.BindBuffer(true);
    ODBCValueBuffer(vbiValue).InvalidateAndReadFirstData(true);
}

void TQXOdbcField::AfterPositionChange() { ODBCValueBuffer(vbiValue).InvalidateAndReadFirstData(true); }

void TQXOdbcField::AfterOperation(int operation, IUnknown* parameter) {
    switch (static_cast<TQXOperation>(operation)) {
        case roEdit:
        case roInsert:
        case roCancelChanges: inherited::AfterOperation(operation, parameter); break;
        case roApplyChanges: {
            inherited::AfterOperation(operation, parameter);
            // The first piece is read once for each fetch: a second read would go on behind it.
            TODBCFieldValueBuffer& buffer = ODBCValueBuffer(vbiValue);
            if (IsBlobFieldDataType(GetDataType()) && buffer.AskBoolean(Ord(bvDataFetched)) != Ord(barTrue))
                buffer.ReadFirstData();
            break;
        }
        case roRefreshCurrent: ODBCValueBuffer(vbiValue).InvalidateAndReadFirstData(true); break;
        default: break;
    }
}

void TQXOdbcField::BindBuffer(bool bind) { ODBCValueBuffer(vbiValue).BindBuffer(bind); }

void TQXOdbcField::SetupDataLengthForUpdate() {
    ODBCValueBuffer(vbiValue).SetupDataLengthForUpdate(create_data_.CompressionType);
}

void TQXOdbcField::RestoreDataLength() { ODBCValueBuffer(vbiValue).RestoreDataLength(); }

void TQXOdbcField::PutBlobData() {
    if (IsBlobFieldDataType(GetDataType())) ODBCValueBuffer(vbiValue).PutBlobData();
}

}  // namespace qx
