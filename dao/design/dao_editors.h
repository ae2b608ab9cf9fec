#pragma once

#include "controls/design/file_name_property.h"
#include "controls/design/package_about.h"
#include "controls/design/property_editors.h"
#include "dao/dao_database.h"
#include "dao/dao_object.h"
#include "dao/dao_workspace.h"

// How designers show the DAO components, and the DAO tools that their verbs open.

namespace qx {

/// "About" and the file name of qxdao.
std::string QXDaoAboutCaption();
/// The package about box of qxdao.
void QXShowDaoPackageAbout();

/// The engine's workgroup file.
class TSystemDBProperty : public TQXFileNameProperty {
    QX_CLASS(TSystemDBProperty, TQXFileNameProperty);

public:
    TPropertyAttributes GetAttributes() override { return {paDialog}; }
    TQXFileDialogSettings DialogSettings() const override;
};

/// The database file.
class TDBNameProperty : public TQXFileNameProperty {
    QX_CLASS(TDBNameProperty, TQXFileNameProperty);

public:
    TQXFileDialogSettings DialogSettings() const override;
};

/// The design master of a replicated database, asked for in a dialog and changed in the database.
class TDesignMasterIDProperty : public TStringProperty {
    QX_CLASS(TDesignMasterIDProperty, TStringProperty);

public:
    TPropertyAttributes GetAttributes() override { return {paDialog, paReadOnly}; }
    void Edit() override;
};

class TAboutDAOProperty : public WithPackageAboutProperty<QXDaoAboutCaption, QXShowDaoPackageAbout> {
    QX_CLASS(TAboutDAOProperty, TPropertyEditor);
};

class TQXDaoAboutEditor : public WithPackageAboutVerb<TDefaultEditor, QXDaoAboutCaption, QXShowDaoPackageAbout> {
    QX_CLASS(TQXDaoAboutEditor, TDefaultEditor);
};

/// The About verb, then a tool for the component, which a double click opens too.
template <class Component, const ResourceString& Verb, auto Tool>
class WithDaoTool : public TQXDaoAboutEditor {
public:
    int GetVerbCount() override { return TQXDaoAboutEditor::GetVerbCount() + 1; }
    std::string GetVerb(int index) override {
        return index == TQXDaoAboutEditor::GetVerbCount() ? Verb.str() : TQXDaoAboutEditor::GetVerb(index);
    }
    void ExecuteVerb(int index) override {
        if (index == TQXDaoAboutEditor::GetVerbCount()) return Edit();
        TQXDaoAboutEditor::ExecuteVerb(index);
    }
    void Edit() override {
        if (auto* component = As<Component>(&GetComponent())) Tool(component);
    }
};

inline constexpr ResourceString RStrDatabaseTools = "Database Tools ...";
inline constexpr ResourceString RStrUserAdministration = "User Administration ...";
inline constexpr ResourceString RStrDatabaseDesignEditor = "Database Design Editor ...";

void QXRunDaoDBOperations(TQXDaoEngine* engine);
void QXRunDaoWorkspaceAdmin(TQXDaoWorkspace* workspace);
void QXRunDaoDatabaseExplorer(TQXDaoDataBase* database);

class TQXDaoEngineEditor : public WithDaoTool<TQXDaoEngine, RStrDatabaseTools, QXRunDaoDBOperations> {
    QX_CLASS(TQXDaoEngineEditor, TQXDaoAboutEditor);
};

class TQXDaoWorkspaceEditor : public WithDaoTool<TQXDaoWorkspace, RStrUserAdministration, QXRunDaoWorkspaceAdmin> {
    QX_CLASS(TQXDaoWorkspaceEditor, TQXDaoAboutEditor);
};

class TQXDaoDatabaseEditor : public WithDaoTool<TQXDaoDataBase, RStrDatabaseDesignEditor, QXRunDaoDatabaseExplorer> {
    QX_CLASS(TQXDaoDatabaseEditor, TQXDaoAboutEditor);
};

namespace dao_reg {

/// Puts the DAO components on the palette page "QXDAO", and registers their editors.
void Register();

}  // namespace dao_reg

}  // namespace qx
