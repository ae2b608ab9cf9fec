#pragma once

// What all data-aware controls share: the field data link, the colours by state and the list of live controls.

#include "foundation/collections/lists.h"
#include "platform/data/field_data_link.h"
#include "platform/gui/graphics/colors.h"
#include "platform/rtl/enum_array.h"

namespace qx {

using TQXDBCtrlColors = EnumArray<dsOpening, TColor>;

/// Every state has the window colour.
extern const TQXDBCtrlColors DefaultQXDBCtrlColors;
/// The colour that a control takes in each state of its data set. Applications may change it at any time.
extern TQXDBCtrlColors QXDBCtrlColors;

/// Every data-aware control of this library but the OLE container, from its construction to its destruction. It
/// exists while the library is loaded.
TQXObjectList* QXDBControlList();

/// A control that the field data link tells of each state of its data set.
class IQXDBStateFollower {
public:
    virtual void SetupForDatasetState(TDataSet* dataset) = 0;

protected:
    ~IQXDBStateFollower() = default;
};

using TRecordChangedEvent = Event<void(TObject& sender, TField* field)>;

/// A field data link that tells its control of every change of the data set's state.
class TQXDBFieldDataLink : public TFieldDataLink {
    QX_CLASS(TQXDBFieldDataLink, TFieldDataLink);

public:
    /// Has the control follow the data set's present state; nothing without a data set.
    void SetupControlForDataSetState();

    /// After every data set change, with the link as sender.
    TNotifyEvent OnDataSetChanged;
    /// When set, it takes the place of the link's own handling of a record change.
    TRecordChangedEvent OnRecordChanged;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void DataSetChanged() override;
    void RecordChanged(TField* field) override;
    void DataEvent(TDataEvent event, TDataEventInfo info) override;
};

/// Adds the control to `QXDBControlList` until it is freed.
void QXDBJoinControlList(TObject* control);
void QXDBLeaveControlList(TObject* control);

}  // namespace qx

namespace qx {

/// Answers the control's field data link, as a pointer.
inline constexpr LongWord CM_GETDATALINK = 0xB031;

}  // namespace qx
