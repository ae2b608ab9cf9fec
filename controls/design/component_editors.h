#pragma once

#include "controls/base/about_property.h"
#include "controls/design/package_about.h"
#include "controls/dialogs/about_box.h"

// The component editors of qxbase's components; the other libraries' statement editors derive from them.

namespace qx {

/// The verbs of the base plus the About verb of qxbase.
class TQXUnitsAboutComponentEditor
    : public WithPackageAboutVerb<TDefaultEditor, QXBaseAboutCaption, QXShowBasePackageAbout> {
    QX_CLASS(TQXUnitsAboutComponentEditor, TDefaultEditor);
};

/// The About verb, then "Edit Data ...", which a double click runs too: the data storage editor.
class TQXDataStorageEditor : public TQXUnitsAboutComponentEditor {
    QX_CLASS(TQXDataStorageEditor, TQXUnitsAboutComponentEditor);

public:
    int GetVerbCount() override { return inherited::GetVerbCount() + 1; }
    std::string GetVerb(int index) override;
    void ExecuteVerb(int index) override;
    /// OK in the editor tells the designer that the form has changed; Cancel does not.
    void Edit() override;
};

/// A double click on a statement opens the editor of its SQL text. The ODBC and installer editors derive from it.
class TQXSqlStatementEditor : public TDefaultEditor {
    QX_CLASS(TQXSqlStatementEditor, TDefaultEditor);

public:
    void Edit() override;

protected:
    /// Enters a property named "SQL", and edits one named "SQLText".
    void EditSQL(TPropertyEditor& prop);
};

inline constexpr ResourceString RStrEditData = "Edit Data ...";

}  // namespace qx
