#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/rtl/component.h"

// Form files hold a tree of components as text; docs/form-files.md gives the format.

namespace qx {

/// A form file could not be read. The message names the file where it is known, the line and the reason.
class EFormError : public Exception {
    QX_EXCEPTION(EFormError, Exception);

public:
    EFormError(int line, const std::string& reason, RaiseSite raisedAt = RaiseSite::Here());
    /// Names the file that the text came from in the message.
    void SetFileName(const std::string& fileName);

    int Line;
    std::string Reason;
    std::string FileName;
};

/// Makes classes known to form files by name. Two different classes of one name are an EComponentError.
void RegisterClasses(std::initializer_list<TComponentClass> classes);
/// None when no class of that name is registered.
TComponentClass GetClass(std::string_view name);

/// The text for `root` and the components it owns.
std::string WriteForm(TComponent& root);

/// Reads a form into `root`, which gets its name and properties and becomes the owner of its components. References
/// are set after all are read; then `Loaded` runs for each, the root first. When reading fails (EFormError) the new
/// components are freed again. An exception from `Loaded` passes on as it is, after all components have had their turn.
/// A form may exist twice: when its owner already has a component of that name, the root keeps its own.
void ReadForm(std::string_view text, TComponent& root);

/// Makes the root too, from its registered class.
Owned<TComponent> CreateForm(std::string_view text, TComponent* owner = nullptr);

void SaveFormFile(TComponent& root, const std::string& fileName);
/// An EFormError names the file.
void LoadFormFile(const std::string& fileName, TComponent& root);

}  // namespace qx
