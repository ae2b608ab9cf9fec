#pragma once

#include <vector>

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/collections.h"
#include "foundation/interfaces/operations.h"

namespace qx {

/// A sorted set of integers. An owner with `IQXIntegerMapChange` hears of each value after it was added or removed,
/// also when that changed nothing.
class TQXIntegerMap : public Implements<TQXInterfacedObject, IQXExecuteOperation, IQXMapIntegerOnInteger, IQXGetCount> {
    QX_CLASS(TQXIntegerMap, TQXInterfacedObject);

public:
    int GetCount() override { return static_cast<int>(values_.size()); }
    bool IsEmpty() const { return values_.empty(); }
    virtual bool IsMapped(int value) const;
    /// The values in ascending order, counted from 0.
    int GetMappedValue(int index) const;
    int MapIntegerOnInteger(int index) override { return GetMappedValue(index); }

    virtual void Add(int value);
    /// Both ends are included, and may come in either order.
    virtual void AddRange(int first, int last);
    virtual void Remove(int value);
    virtual void Toggle(int value);
    virtual void Clear();
    /// Knows `opClear` alone.
    bool ExecuteOperation(int operation, IUnknown* parameter) override;

    int GetCapacity() const { return static_cast<int>(values_.capacity()); }
    void SetCapacity(int value);

protected:
    void Create(TObject* owner, bool refLifeTime = false);

private:
    std::vector<int>::const_iterator PlaceOf(int value) const;
    void TellOwner(int value);

    Weak<TObject> owner_;
    std::vector<int> values_;
};

}  // namespace qx
