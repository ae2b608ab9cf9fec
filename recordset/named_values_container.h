#pragma once

#include "foundation/components/activatable_component.h"
#include "foundation/system/timer.h"
#include "recordset/links/intf_sources.h"
#include "recordset/named_value_lists.h"
#include "recordset/recordset_types.h"

namespace qx {

class TQXNamedValuesContainer;

using TQXNamedValueChangeEvent = Event<void(TQXNamedValuesContainer& sender, const std::string& valueName)>;
using TRecalculateValuesEvent = Event<void(TQXNamedValuesContainer& sender)>;

/// Looks like a recordset of one row, whose fields are values that the application computes. When its master opens,
/// moves or changes, it has them computed again, and then closes and opens so that its clients read them.
class TQXNamedValuesContainer : public Implements<TQXActivatableComponent, IQXLoadStoreData, IQXGetSetReferencedObject,
                                                  IQXNamedValueChange, IQXCanExecuteOperation, IQXExecuteOperation,
                                                  IQXGetCount, IQXGetIntfByPosition, IQXGetIntfByName, IQXGetPosition,
                                                  IQXSaveRestoreState, IQXEnumerateValues, IQXGetState, IQXAskBoolean> {
    QX_CLASS(TQXNamedValuesContainer, TQXActivatableComponent);

public:
    /// A name that is there already keeps its value.
    void AddNamedValue(const std::string& name, const OleVariant& value, bool readOnly = false, bool notify = false);
    /// By position, from 0, or by name. These two throw EQXException when there is no such value.
    OleVariant GetValue(const OleVariant& index) const;
    void SetValue(const OleVariant& index, const OleVariant& value);
    HRESULT GetIntfByName(const std::string& name, const IntfOut& intf) override {
        return values_->GetIntfByName(name, intf);
    }
    HRESULT GetIntfByPosition(int position, const IntfOut& intf) override {
        return values_->GetIntfByPosition(position, intf);
    }
    /// Knows `eidFieldNames`, and is open while it tells them.
    void EnumerateValues(int enumId, IUnknown* sink) override;
    void AfterValueChange(const std::string& name) override;
    /// Each value under its name, in the storage's current key.
    void LoadData(IQXValueStorage* storage) override { values_->LoadData(storage); }
    void StoreData(IQXValueStorage* storage) override { values_->StoreData(storage); }

    TQXRecordsetMasterSource& GetMasterSource() const { return *master_source_; }
    void SetMasterSource(TQXRecordsetMasterSource* value) { master_source_->Assign(value); }
    /// `okiMasterSource` is the master.
    Ref<IUnknown> GetReferencedObject(int kind) override;
    void SetReferencedObject(int kind, IUnknown* object) override;

    /// Recalculates when no further request has come for `TimedReCalculationDelay`, or at once when that is 0.
    void ScheduleReCalculation();
    /// Leaves the container open, whatever it was.
    virtual void RecalculateValues(TObject& sender);
    /// In milliseconds.
    int GetTimedReCalculationDelay() const { return delay_; }
    void SetTimedReCalculationDelay(int value) { delay_ = value; }

    std::string GetAbout() const override;
    bool GetActive() const override { return state_ != rsInactive; }
    int GetState() const override { return Ord(state_); }
    int GetCount() override { return 1; }
    int GetPosition() const override { return 1; }
    int AskBoolean(int valueId) override { return Ord(valueId == Ord(bvCanModify) ? barTrue : barUnknown); }
    bool CanExecuteOperation(int operation, IUnknown* parameter) override;
    bool ExecuteOperation(int operation, IUnknown* parameter) override;
    Ref<IUnknown> CaptureState() override { return nullptr; }
    void RestoreState(IUnknown* /*state*/) override {}

    /// Fires also while notifications are disabled.
    TQXNamedValueChangeEvent OnAfterValueChange;
    TRecalculateValuesEvent OnRecalculateValues;

    static void Publish(Publisher<TQXNamedValuesContainer> published);

protected:
    void Create(TComponent* owner) override;
    void InternalOpen() override { state_ = rsBrowsing; }
    void InternalClose() override;

    virtual void AfterMasterActiveChange(bool newActive);
    virtual void AfterMasterPositionChange() { ScheduleReCalculation(); }
    virtual void AfterMasterOperation(int operation, IUnknown* parameter);

private:
    static constexpr int kDefaultDelay = 300;

    TQXNameAndValueObj& Item(const OleVariant& index, const char* routineName) const;

    TQXRecordsetState state_ = rsInactive;
    Owned<TQXNameAndValueList> values_;
    Owned<TQXRecordsetMasterSource> master_source_;
    Owned<TQXTimer> timer_;
    int delay_ = kDefaultDelay;
};

}  // namespace qx
