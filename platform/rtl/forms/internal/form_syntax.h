#pragma once

// A form file as a tree, before anything is known about its classes.

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/variant.h"

namespace qx {

struct FormProperty;

struct FormValue {
    enum class Kind {
        Literal,     ///< `literal`: a number, text, byte array or list.
        Name,        ///< `names` holds the parts of "Name" or "Form.Name".
        Set,         ///< `names` holds the members.
        Collection,  ///< `items` holds the properties of each item.
    };

    Kind kind = Kind::Literal;
    Variant literal;
    std::vector<std::string> names;
    std::vector<std::vector<FormProperty>> items;
};

struct FormProperty {
    int line = 0;
    /// The line on which the value ends.
    int end_line = 0;
    /// The sub-objects on the way, then the property.
    std::vector<std::string> path;
    FormValue value;
};

struct FormObject {
    int line = 0;
    /// The line of its "end".
    int end_line = 0;
    std::string name;
    std::string class_name;
    std::vector<FormProperty> properties;
    std::vector<FormObject> children;
};

/// Throws EFormError.
FormObject ParseForm(std::string_view text);
std::string PrintForm(const FormObject& root);

/// A literal, or what True, False, Null and Unassigned stand for. Throws EPropertyError for anything else.
Variant ValueToVariant(const FormValue& value);

/// What reading and writing need of a component beyond its public members.
class FormAccess {
public:
    static TComponentState& State(TComponent& component) { return component.state_; }
    static void Loaded(TComponent& component) { component.Loaded(); }
};

/// "Form.Owner" refers to that form itself.
inline constexpr std::string_view kFormItself = "Owner";

}  // namespace qx
