#pragma once

#include "foundation/collections/string_list.h"
#include "foundation/interfaces/values.h"

namespace qx {

/// A connection string as a list of Name=Value pairs that answers `IQXValueStorage` and `IQXBinaryStorage` too, so that
/// settings can be kept in it like in any other storage.
class TQXConnectionStringStorage : public Implements<TQXStringList, IQXGetAsString> {
    QX_CLASS(TQXConnectionStringStorage, TQXStringList);

public:
    std::string GetAsString() override { return GetAsValueString(); }

protected:
    void Create(const std::string& connectionString, bool refLifeTime);
    bool FindDelegatedInterface(const IntfOut& intf) override;

private:
    Ref<TObject> values_;
};

}  // namespace qx
