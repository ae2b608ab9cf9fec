#include "recordset/connection_string_storage.h"

#include "foundation/storage/value_storage.h"

namespace qx {

void TQXConnectionStringStorage::Create(const std::string& connectionString, bool refLifeTime) {
    inherited::Create(connectionString, refLifeTime);
    values_ = NewRef<TQXValueStorageImpl>(this, TQXReadStringFunc(this, &ThisClass::ReadString),
                                          TQXWriteStringProc(this, &ThisClass::WriteString), true);
}

bool TQXConnectionStringStorage::FindDelegatedInterface(const IntfOut& intf) {
    return (intf.Wants<IQXValueStorage>() || intf.Wants<IQXBinaryStorage>()) && values_ && values_->GetInterface(intf);
}

}  // namespace qx
