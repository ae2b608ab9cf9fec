#pragma once

#include "controls/design/component_editors.h"
#include "controls/design/file_name_property.h"

// How designers show the ODBC components.

namespace qx {

/// "About" and the file name of qxodbc.
std::string QXOdbcAboutCaption();
/// The package about box of qxodbc.
void QXShowOdbcPackageAbout();

/// The connection's trace file.
class TTraceFileProperty : public TQXFileNameProperty {
    QX_CLASS(TTraceFileProperty, TQXFileNameProperty);

public:
    TQXFileDialogSettings DialogSettings() const override;
};

/// The connection's translation library.
class TTranslateDLLProperty : public TQXFileNameProperty {
    QX_CLASS(TTranslateDLLProperty, TQXFileNameProperty);

public:
    TQXFileDialogSettings DialogSettings() const override;
};

/// A connection string, chosen among the system data sources of the connection's environment. Without an
/// environment it says how to get the list, until the user asks not to be told again.
class TConnectionStringProperty : public TStringProperty {
    QX_CLASS(TConnectionStringProperty, TStringProperty);

public:
    TPropertyAttributes GetAttributes() override {
        return inherited::GetAttributes() | TPropertyAttributes{paValueList};
    }
    void GetValues(const TGetStrProc& proc) override;

    /// Whether the hint about the missing environment is still shown; for as long as the library is loaded.
    static inline bool ShowEnvironmentHint = true;
};

class TOdbcAboutProperty : public WithPackageAboutProperty<QXOdbcAboutCaption, QXShowOdbcPackageAbout> {
    QX_CLASS(TOdbcAboutProperty, TPropertyEditor);
};

class TOdbcComponentEditor : public WithPackageAboutVerb<TDefaultEditor, QXOdbcAboutCaption, QXShowOdbcPackageAbout> {
    QX_CLASS(TOdbcComponentEditor, TDefaultEditor);
};

class TOdbcStatementEditor
    : public WithPackageAboutVerb<TQXSqlStatementEditor, QXOdbcAboutCaption, QXShowOdbcPackageAbout> {
    QX_CLASS(TOdbcStatementEditor, TQXSqlStatementEditor);
};

/// The About verb, then "Explore ODBC Connection ...", which a double click runs too: the database explorer.
class TOdbcConnectionEditor : public TOdbcComponentEditor {
    QX_CLASS(TOdbcConnectionEditor, TOdbcComponentEditor);

public:
    int GetVerbCount() override { return inherited::GetVerbCount() + 1; }
    std::string GetVerb(int index) override;
    void ExecuteVerb(int index) override;
    void Edit() override;
};

inline constexpr ResourceString RStrExploreConnection = "Explore ODBC Connection ...";
inline constexpr ResourceString RStrSetEnvironmentFirst =
    "To see a drop down list of available data sources set the ODBCEnvironment property first.\r\r"
    "Shall this Message be shown again?";

namespace odbc_reg {

/// Puts the ODBC components on the palette page "QXODBC", and registers their editors.
void Register();

}  // namespace odbc_reg

}  // namespace qx
