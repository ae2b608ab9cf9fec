#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/ide/designer.h"
#include "platform/rtl/guid.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/prop_info.h"

namespace qx {

class TCanvas;
struct TRect;

enum class TPropertyAttribute {
    paValueList,      ///< `GetValues` offers the values in a drop-down list.
    paSubProperties,  ///< `GetProperties` tells the editors of its parts.
    paDialog,         ///< `Edit` opens a dialog, from an ellipsis button.
    paMultiSelect,    ///< It may edit the property of several components at once.
    paSortList,       ///< The drop-down list is sorted.
    paReadOnly,       ///< The value cannot be typed.
    paRevertable,     ///< It may be set back to what it was.
};
using enum TPropertyAttribute;
using TPropertyAttributes = Set<TPropertyAttribute>;

class TPropertyEditor;
using TGetPropProc = std::function<void(TPropertyEditor& editor)>;

/// Shows and changes one published property of the objects that a designer has selected. The first object is the
/// one that shows its value; changes go to all of them, and tell the designer.
class TPropertyEditor : public TObject {
    QX_CLASS(TPropertyEditor, TObject);

public:
    virtual TPropertyAttributes GetAttributes() { return {paRevertable}; }
    /// The value as the designer shows it.
    virtual std::string GetValue();
    /// Takes a value typed or chosen in the designer. Throws EPropertyError for one that the property cannot take.
    virtual void SetValue(const std::string& value);
    /// The values of the drop-down list, one by one.
    virtual void GetValues(const TGetStrProc&) {}
    /// Runs on a double click and from the ellipsis button. With a value list it moves to the next value.
    virtual void Edit();
    /// The editors of the parts of an object property.
    virtual void GetProperties(const TGetPropProc&) {}

    /// Makes the editor edit a property of the objects, which live in the designer's form.
    void Initialize(IDesigner& designer, std::vector<TPersistent*> objects, const PropInfo& prop);

    std::string GetName() const { return prop_->name; }
    const PropInfo& GetPropInfo() const { return *prop_; }
    int PropCount() const { return static_cast<int>(objects_.size()); }
    TPersistent* GetComponent(int index) const { return objects_.at(index); }
    IDesigner& GetDesigner() const { return *designer_; }
    /// Tells the designer that the form has changed.
    void Modified() { designer_->Modified(); }

protected:
    Variant GetVarValue() const;
    /// Sets the value of every edited object, then tells the designer.
    void SetVarValue(const Variant& value);
    std::string GetStrValue() const { return VarToStr(GetVarValue()); }
    void SetStrValue(const std::string& value) { SetVarValue(value); }
    int GetOrdValue() const { return GetVarValue().AsInteger(); }
    void SetOrdValue(int value) { SetVarValue(value); }
    TObject* GetObjectValue() const;
    void SetObjectValue(TObject* value);

private:
    IDesigner* designer_ = nullptr;
    std::vector<TPersistent*> objects_;
    const PropInfo* prop_ = nullptr;
};

/// A text. Several objects may be edited at once.
class TStringProperty : public TPropertyEditor {
    QX_CLASS(TStringProperty, TPropertyEditor);

public:
    TPropertyAttributes GetAttributes() override { return {paMultiSelect, paRevertable}; }
};

/// An integer, typed in decimal.
class TIntegerProperty : public TPropertyEditor {
    QX_CLASS(TIntegerProperty, TPropertyEditor);

public:
    TPropertyAttributes GetAttributes() override { return {paMultiSelect, paRevertable}; }
    void SetValue(const std::string& value) override;
};

/// A floating-point number, a date or an amount of money.
class TFloatProperty : public TPropertyEditor {
    QX_CLASS(TFloatProperty, TPropertyEditor);

public:
    TPropertyAttributes GetAttributes() override { return {paMultiSelect, paRevertable}; }
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

/// An enumeration, a Boolean, or an integer some of whose values have names: chosen from the names.
class TEnumProperty : public TPropertyEditor {
    QX_CLASS(TEnumProperty, TPropertyEditor);

public:
    TPropertyAttributes GetAttributes() override { return {paMultiSelect, paValueList, paSortList, paRevertable}; }
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
    void GetValues(const TGetStrProc& proc) override;
};

/// A set, shown as "[member,member]" and typed the same way.
class TSetProperty : public TPropertyEditor {
    QX_CLASS(TSetProperty, TPropertyEditor);

public:
    TPropertyAttributes GetAttributes() override { return {paMultiSelect, paRevertable}; }
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

/// A part of the object, such as a string list or a settings object: shows its class and offers its own properties.
class TClassProperty : public TPropertyEditor {
    QX_CLASS(TClassProperty, TPropertyEditor);

public:
    TPropertyAttributes GetAttributes() override { return {paSubProperties, paReadOnly}; }
    std::string GetValue() override;
    void GetProperties(const TGetPropProc& proc) override;
};

/// A reference to another component of the form, chosen by name.
class TComponentProperty : public TPropertyEditor {
    QX_CLASS(TComponentProperty, TPropertyEditor);

public:
    TPropertyAttributes GetAttributes() override { return {paMultiSelect, paValueList, paSortList, paRevertable}; }
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
    /// The names of the form's components that the property can hold.
    void GetValues(const TGetStrProc& proc) override;
};

/// An event. Handlers are code, which this designer does not write: it shows the bound handler's name, if any.
class TMethodProperty : public TPropertyEditor {
    QX_CLASS(TMethodProperty, TPropertyEditor);

public:
    TPropertyAttributes GetAttributes() override { return {paReadOnly}; }
    std::string GetValue() override;
};

/// What an editor can answer that draws the entries of its drop-down list itself.
struct ICustomPropertyListDrawing : virtual IUnknown {
    static constexpr TGUID IID = "{BE2B8CF7-DDCA-4D4B-BE26-2396B969F8E0}"_guid;
    virtual void ListMeasureWidth(const std::string& value, TCanvas& canvas, int& width) = 0;
    virtual void ListMeasureHeight(const std::string& value, TCanvas& canvas, int& height) = 0;
    virtual void ListDrawValue(const std::string& value, TCanvas& canvas, const TRect& rect, bool selected) = 0;
};

/// What a property's type is, for choosing its editor: a C++ type, or a class with its descendants.
struct TPropertyType {
    const std::type_info* type = nullptr;
    const ClassInfo* object_class = nullptr;

    bool Fits(const PropInfo& prop) const;
};

template <class T>
TPropertyType TypeOf() {
    if constexpr (requires { T::StaticClass(); }) {
        return {nullptr, &T::StaticClass()};
    } else {
        return {&typeid(T), nullptr};
    }
}

using TPropertyEditorClass = ClassOf<TPropertyEditor>;

/// From now on properties of the type, in objects of the class or a descendant (any with null), named so in any
/// letter case (any with an empty name), get the editor. Where several fit, one with a name wins, then the one for
/// the nearer class, then the later one.
void RegisterPropertyEditor(TPropertyType type, const ClassInfo* objectClass, std::string_view name,
                            TPropertyEditorClass editor);

/// The editor for a property of the objects, the first of which decides: a registered one, or else the one for the
/// property's kind.
Owned<TPropertyEditor> CreatePropertyEditor(IDesigner& designer, const std::vector<TPersistent*>& objects,
                                            const PropInfo& prop);

/// The editors of the published properties of the objects that all of them have, in the order of the first one's
/// class. Events are left out unless asked for.
void GetComponentProperties(IDesigner& designer, const std::vector<TPersistent*>& objects, const TGetPropProc& proc,
                            bool withEvents = false);

}  // namespace qx
