#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/component.h"
#include "platform/rtl/event.h"

namespace qx {

using TGetStrProc = std::function<void(const std::string& value)>;

/// What editors ask of the designer that holds the form they edit.
class IDesigner {
public:
    /// The form has changed, and is to be saved.
    virtual void Modified() = 0;
    /// The component that the form file holds as its root.
    virtual TComponent& GetRoot() const = 0;
    /// The root, or a component that it owns, by name in any letter case; null when there is none.
    virtual TComponent* GetComponent(std::string_view name) const = 0;
    /// The names of the form's components of the class or a descendant, in the order of the form.
    virtual void GetComponentNames(const ClassInfo& type, const TGetStrProc& proc) const = 0;

protected:
    ~IDesigner() = default;
};

/// The designer of one form: its root and the components the root owns.
class TFormDesigner : public IDesigner {
public:
    /// Puts the root and everything it owns, now and later, in the designing state.
    explicit TFormDesigner(TComponent& root);

    void Modified() override;
    TComponent& GetRoot() const override { return root_; }
    TComponent* GetComponent(std::string_view name) const override;
    void GetComponentNames(const ClassInfo& type, const TGetStrProc& proc) const override;

    /// Whether the form has changed since `SetModified(false)`.
    bool GetModified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }

    /// Runs after each `Modified`.
    Event<void()> OnModified;

private:
    TComponent& root_;
    bool modified_ = false;
};

}  // namespace qx
