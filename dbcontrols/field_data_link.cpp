/*
 * Passes the state of a data set on to the linked control, and holds the colour table and the list
 * of live controls that the data-aware controls share. Most overrides run inherited handling
 * first, so the control sees the link already updated. Joining and leaving do nothing unless
 * QXDBStartControlList has made the list.
 */
#include "dbcontrols/field_data_link.h"

#include "platform/rtl/library.h"

namespace qx {
namespace {

constexpr TQXDBCtrlColors AllWindowColor() {
    TQXDBCtrlColors colors{};
    for (TColor& color : colors.items) color = clWindow;
    return colors;
}

constinit Global<Owned<TQXObjectList>> controlList;

}  // namespace

const TQXDBCtrlColors DefaultQXDBCtrlColors = AllWindowColor();
TQXDBCtrlColors QXDBCtrlColors = AllWindowColor();

TQXObjectList* QXDBControlList() { return *controlList; }

void QXDBJoinControlList(TObject* control) {
    if (TQXObjectList* list = QXDBControlList()) list->Add(control);
}

// A control destroyed after the list has been freed finds none and has nothing to leave.
void QXDBLeaveControlList(TObject* control) {
    if (TQXObjectList* list = QXDBControlList()) list->Remove(control);
}

void QXDBStartControlList() {
    // Starting the list also resets the colours, so changes made earlier are lost.
    QXDBCtrlColors = DefaultQXDBCtrlColors;
    *controlList = New<TQXObjectList>(false, true, false, nullptr, false);
}

void QXDBFreeControlList() { controlList->reset(); }

void TQXDBFieldDataLink::SetupControlForDataSetState() {
    TDataSet* dataset = GetDataSet();
    if (!dataset) return;
    // A control that does not implement IQXDBStateFollower is passed over.
    if (auto* follower = dynamic_cast<IQXDBStateFollower*>(GetControl())) follower->SetupForDatasetState(dataset);
}

void TQXDBFieldDataLink::ActiveChanged() {
    inherited::ActiveChanged();
    SetupControlForDataSetState();
}

// Also when the link takes another field, which may change what the control can do.
void TQXDBFieldDataLink::EditingChanged() {
    inherited::EditingChanged();
    if (GetActive()) SetupControlForDataSetState();
}

void TQXDBFieldDataLink::DataSetChanged() {
    // Calls TDataLink directly, bypassing the override of TFieldDataLink. The event comes last,
    // when the control has already taken the new state.
    TDataLink::DataSetChanged();
    SetupControlForDataSetState();
    OnDataSetChanged(*this);
}

void TQXDBFieldDataLink::RecordChanged(TField* field) {
    if (OnRecordChanged) return OnRecordChanged(*this, field);
    inherited::RecordChanged(field);
}

// Editing starts and ends with a change of state, of which the base hears nothing else.
void TQXDBFieldDataLink::DataEvent(TDataEvent event, TDataEventInfo info) {
    inherited::DataEvent(event, info);
    if (event == deUpdateState && GetActive()) SetupControlForDataSetState();
}

}  // namespace qx
