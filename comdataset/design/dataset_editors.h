#pragma once

#include "platform/ide/property_editor.h"

// How designers show the COM dataset's table and index names, and the fields of its descendants.

namespace qx {

/// The table, view or stored procedure that a COM dataset opens, from a sorted list that accepts typed text too.
class TTableNameProperty : public TStringProperty {
    QX_CLASS(TTableNameProperty, TStringProperty);

public:
    TPropertyAttributes GetAttributes() override {
        return inherited::GetAttributes() | TPropertyAttributes{paValueList, paSortList};
    }
    /// The names that fit the dataset's `RecordSetType`, of the first edited dataset.
    void GetValues(const TGetStrProc& proc) override;
};

/// The index of a COM dataset, from a sorted list that accepts typed text too.
class TIndexNameProperty : public TStringProperty {
    QX_CLASS(TIndexNameProperty, TStringProperty);

public:
    TPropertyAttributes GetAttributes() override {
        return inherited::GetAttributes() | TPropertyAttributes{paValueList, paSortList};
    }
    void GetValues(const TGetStrProc& proc) override;
};

namespace dbcom_reg {

/// Makes the COM-bound field classes known to form files and designers, and gives every COM dataset its name lists.
void Register();

}  // namespace dbcom_reg

}  // namespace qx
