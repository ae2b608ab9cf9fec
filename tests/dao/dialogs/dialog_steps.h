#pragma once

#include <functional>
#include <list>
#include <optional>
#include <vector>

#include "dao/dao_object.h"
#include "foundation/interfaces/exception_info.h"
#include "platform/gui/controls/application.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {

/// What to do on a modal window, once the one that opens is of the kind expected.
struct DialogStep {
    std::function<bool()> expected;
    std::function<void()> act;
};

/// A step for a modal form of that class.
template <class Form>
DialogStep OnForm(std::function<void()> act) {
    return {[] { return As<Form>(ModalForm()) != nullptr; }, std::move(act)};
}
/// A step for a message box or a file dialog, which are not forms.
inline DialogStep OnDialog(std::function<void()> act) {
    return {[] { return ModalForm() == nullptr; }, std::move(act)};
}

/// Runs the steps in turn, for a handler that opens several modal windows one after another: each on the first window
/// of its kind that opens after the step before has begun. A step that is left waiting fails the test.
class DialogSteps {
public:
    explicit DialogSteps(std::vector<DialogStep> steps) : steps_(std::move(steps)) { Arm(0); }

private:
    void Arm(std::size_t index) {
        if (index >= steps_.size()) return;
        guards_.emplace_back(std::in_place, [this, index] {
            if (!steps_[index].expected()) return Arm(index);  // Another window: wait for the next one.
            Arm(index + 1);
            steps_[index].act();
        });
    }

    std::vector<DialogStep> steps_;
    std::list<std::optional<WhenBlocked>> guards_;
};

/// The messages of the exceptions that reach the application while it lives, after the routine that raised them
/// and ": " where there is one.
struct ShownErrors {
    ShownErrors() {
        Application().OnException = [this](TObject*, Exception& error) {
            const auto* facts = dynamic_cast<const IQXExceptionInformation*>(&error);
            const std::string routine = facts ? facts->GetRoutineName() : std::string();
            messages.push_back((routine.empty() ? "" : routine + ": ") + error.Message);
        };
    }
    ~ShownErrors() { Application().OnException = nullptr; }

    std::vector<std::string> messages;
};

/// An engine component whose workgroup is a file in a folder of its own; every DAO component is closed before and
/// after.
struct DaoFiles : ::testing::Test {
    DaoFiles() {
        CloseAllDAOComponents(dlDAO35);
        engine->SetSystemDB(folder / "system.mdw");
    }
    ~DaoFiles() override { CloseAllDAOComponents(dlDAO35); }

    TempFolder folder;
    Owned<TQXDaoEngine> engine = New<TQXDaoEngine>(nullptr);
};

}  // namespace qx::test
