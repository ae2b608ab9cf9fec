#pragma once

// What the recordsets of the back ends, and the sources and links that relay them, publish and offer alike.

#include "foundation/interfaces/notification.h"
#include "platform/rtl/properties.h"

namespace qx {

/// The sinks a recordset tells of its operations, its moves, changed values and values to validate.
inline constexpr TGUID kRecordsetSinkIIDs[] = {IQXOperationNotifications::IID, IQXPositionChangeNotifications::IID,
                                               IQXNamedValueChange::IID, IQXValidateValues::IID};

/// Publishes a recordset's events, which every back end names alike.
template <class Recordset>
void PublishRecordsetEvents(Publisher<Recordset>& published) {
    published.Event("OnBeforeOperation", &Recordset::OnBeforeOperation);
    published.Event("OnAfterOperation", &Recordset::OnAfterOperation);
    published.Event("OnAfterFieldValueChange", &Recordset::OnAfterFieldValueChange);
    published.Event("OnBeforePositionChange", &Recordset::OnBeforePositionChange);
    published.Event("OnAfterPositionChange", &Recordset::OnAfterPositionChange);
    published.Event("OnValidateFieldValues", &Recordset::OnValidateFieldValues);
    published.Event("OnCreateField", &Recordset::OnCreateField);
}

/// Publishes the recordset events that interface sources and links pass on to their own handlers.
template <class Relay>
void PublishRelayedEvents(Publisher<Relay>& published) {
    published.Event("OnBeforePositionChange", &Relay::OnBeforePositionChange);
    published.Event("OnAfterPositionChange", &Relay::OnAfterPositionChange);
    published.Event("OnBeforeOperation", &Relay::OnBeforeOperation);
    published.Event("OnAfterOperation", &Relay::OnAfterOperation);
    published.Event("OnAfterFieldValueChange", &Relay::OnAfterFieldValueChange);
    published.Event("OnAfterSQLChange", &Relay::OnAfterSQLChange);
    published.Event("OnValidateFieldValues", &Relay::OnValidateFieldValues);
}

}  // namespace qx
