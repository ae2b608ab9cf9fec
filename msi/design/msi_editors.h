#pragma once

#include "controls/design/component_editors.h"
#include "controls/design/file_name_property.h"

// How designers show the installer components.

namespace qx {

/// "About" and the file name of qxmsi.
std::string QXMsiAboutCaption();
/// The package about box of qxmsi.
void QXShowMsiPackageAbout();

class TMsiAboutProperty : public WithPackageAboutProperty<QXMsiAboutCaption, QXShowMsiPackageAbout> {
    QX_CLASS(TMsiAboutProperty, TPropertyEditor);
};

/// The database file, chosen among existing installer databases.
class TMsiFileNameProperty : public TQXFileNameProperty {
    QX_CLASS(TMsiFileNameProperty, TQXFileNameProperty);

public:
    TQXFileDialogSettings DialogSettings() const override;
};

class TMsiComponentEditor : public WithPackageAboutVerb<TDefaultEditor, QXMsiAboutCaption, QXShowMsiPackageAbout> {
    QX_CLASS(TMsiComponentEditor, TDefaultEditor);
};

/// The SQL statement editor's double click, and the About verb.
class TMsiRecordsetEditor
    : public WithPackageAboutVerb<TQXSqlStatementEditor, QXMsiAboutCaption, QXShowMsiPackageAbout> {
    QX_CLASS(TMsiRecordsetEditor, TQXSqlStatementEditor);
};

namespace msi_reg {

/// Puts the installer components on the palette page "QXMsi", and registers their editors.
void Register();

}  // namespace msi_reg

}  // namespace qx
