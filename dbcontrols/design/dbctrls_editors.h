#pragma once

#include "controls/design/package_about.h"

// How designers show the data-aware controls.

namespace qx {

/// "About" and the file name of qxdbctrls; the controls' own About reads it too.
std::string QXDBControlsAboutCaption();
/// The package about box of qxdbctrls.
void QXShowDBCtrlsPackageAbout();

class TQXDBCtrlsAboutProperty : public WithPackageAboutProperty<QXDBControlsAboutCaption, QXShowDBCtrlsPackageAbout> {
    QX_CLASS(TQXDBCtrlsAboutProperty, TPropertyEditor);
};

class TQXDBComponentAboutEditor
    : public WithPackageAboutVerb<TDefaultEditor, QXDBControlsAboutCaption, QXShowDBCtrlsPackageAbout> {
    QX_CLASS(TQXDBComponentAboutEditor, TDefaultEditor);
};

/// A field of the data set behind the control's published data source property, from its field definitions, so
/// that a closed data set offers its fields too.
class TQXDBSourceFieldProperty : public TStringProperty {
    QX_CLASS(TQXDBSourceFieldProperty, TStringProperty);

public:
    TPropertyAttributes GetAttributes() override {
        return inherited::GetAttributes() | TPropertyAttributes{paValueList, paSortList};
    }
    void GetValues(const TGetStrProc& proc) override;

protected:
    virtual const char* SourcePropName() const = 0;
};

/// A field of the data set of "DataSource".
class TQXDBFieldListProperty : public TQXDBSourceFieldProperty {
    QX_CLASS(TQXDBFieldListProperty, TQXDBSourceFieldProperty);

protected:
    const char* SourcePropName() const override { return "DataSource"; }
};

/// A field of the data set of "ListSource".
class TQXDBLookupFieldListProperty : public TQXDBSourceFieldProperty {
    QX_CLASS(TQXDBLookupFieldListProperty, TQXDBSourceFieldProperty);

protected:
    const char* SourcePropName() const override { return "ListSource"; }
};

namespace dbctrls_reg {

/// Puts the data-aware controls on the palette page "QXDB", and registers their editors.
void Register();

}  // namespace dbctrls_reg

}  // namespace qx
