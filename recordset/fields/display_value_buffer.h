#pragma once

#include "foundation/interfaces/cursors.h"
#include "recordset/fields/value_buffer.h"

namespace qx {

/// `bvValue` and `bvDisplayText` only.
using TQXDisplayValues = Set<TQXAskBoolValueId>;

/// Keeps one cell for a control. Its owner is a column: it has the field's name, finds the field by it, and positions
/// the recordset; its offset is the first visible row.
class TQXDisplayValueBuffer : public Implements<TQXValueBuffer, IQXGetPosition, IQXGetSetPosition> {
    QX_CLASS(TQXDisplayValueBuffer, TQXValueBuffer);

public:
    /// The row, counted from the first visible one.
    int GetPosition() const override { return position_; }
    void SetPosition(int value) override { position_ = value; }

    std::string GetDisplayText() override;
    /// Whether a part that it keeps has yet to be read.
    bool DataFetchNeeded() const;
    /// Knows `bvDataFetchNeeded` too.
    int AskBoolean(int valueId) override;
    /// Knows `opFetchData` too.
    bool ExecuteOperation(int operation, IUnknown* parameter) override;
    /// Copies the parts that it keeps.
    void AssignFromIntf(IUnknown* source) override;

protected:
    void Create(TObject* owner, int position, TQXDisplayValues values, bool freeMemoryOnDestroy, bool refLifeTime);
    void InternalFetchData(bool forDisplay) override;
    virtual void CheckGetFieldIntf(const IntfOut& intf);
    /// Moves the recordset to this cell's row.
    void SynchronizePosition();

private:
    template <class I>
    Ref<I> Field();

    int position_ = 0;
    std::string field_name_;
    TQXDisplayValues values_;
};

}  // namespace qx
