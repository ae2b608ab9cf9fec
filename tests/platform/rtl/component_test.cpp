/*
 * Checks who frees a component, who hears of it, and what happens when handlers interfere or
 * throw. TListener writes the notifications it gets to a log and lets a test hook into removal and
 * destruction. The tests build small owner trees with Add, free parts of them and compare the
 * logs, counts and weak handles.
 */
#include "platform/rtl/component.h"

#include "tests/support/testing.h"

namespace qx::test {
namespace {

class TListener : public TComponent {
    QX_CLASS(TListener, TComponent);

public:
    Log heard;
    Event<void()> OnRemove;
    Event<void()> OnDestroy;

protected:
    // The entry is logged before OnRemove runs, so it stands even if the handler frees other
    // components.
    void Notification(TComponent* component, TOperation operation) override {
        inherited::Notification(component, operation);
        heard.push_back((operation == opInsert ? "+" : "-") + component->GetName());
        if (operation == opRemove) OnRemove();
    }
    // A handler that throws here skips the inherited Destroy, and the owned components must be
    // freed all the same.
    void Destroy() override {
        OnDestroy();
        inherited::Destroy();
    }
};

TListener* Add(TComponent* owner, const std::string& name) {
    auto* component = New<TListener>(owner).release();
    component->SetName(name);
    return component;
}

TEST(Component, OwnerFreesItsComponentsNewestFirstAndMarksThemBeforehand) {
    Log freed;
    auto owner = New<TComponent>(nullptr);
    for (const std::string name : {"A", "B"}) {
        TListener* component = Add(owner, name);
        // A "?" in the log would mean that the component was not yet marked when its turn came.
        component->OnDestroy = [&, component] {
            freed.push_back(component->IsDestroying() ? component->GetName() : "?");
        };
    }
    // The lookup ignores case: "b" finds B.
    const Owned<TComponent> alsoHeld(owner->FindComponent("b"));
    owner.reset();
    EXPECT_EQ(freed, (Log{"B", "A"}));
    EXPECT_FALSE(alsoHeld);
}

TEST(Component, NamesAreIdentifiersAndUniqueInTheirOwner) {
    const auto owner = New<TComponent>(nullptr);
    Add(owner, "Orders");
    TListener* other = Add(owner, "Other");
    EXPECT_EQ(ThrownMessage<EComponentError>([&] { other->SetName("ORDERS"); }),
              "A component named ORDERS already exists");
    EXPECT_THROW(other->SetName("1st"), EComponentError);
    EXPECT_EQ(other->GetName(), "Other");
    // The owner inside its own component would close a cycle of ownership.
    EXPECT_THROW(other->InsertComponent(*owner), EComponentError);
}

TEST(Component, RemovalReachesSiblingsAndLinkedStrangers) {
    const auto owner = New<TComponent>(nullptr);
    TListener* sibling = Add(owner, "Sibling");
    TListener* target = Add(owner, "Target");
    const auto stranger = New<TListener>(nullptr);
    target->FreeNotification(stranger);
    target->FreeNotification(New<TListener>(nullptr).get());  // Gone before the target is.

    target->Free();
    // The plain "+" is Target's arrival: Add sets the name after New has already inserted the
    // component.
    EXPECT_EQ(sibling->heard, (Log{"+", "-Target"}));
    EXPECT_EQ(stranger->heard, Log{"-Target"});
    EXPECT_EQ(owner->GetComponentCount(), 1);
}

TEST(Component, HandlersMayFreeSiblingsAndTheOwner) {
    const auto owner = New<TComponent>(nullptr);
    const Weak<TListener> victim = Add(owner, "Victim");
    // Victim goes while Trigger's removal is still being announced, so the owner's components
    // change in the middle of it.
    Add(owner, "Killer")->OnRemove = [&] {
        if (victim) victim->Free();
    };
    Add(owner, "Trigger")->Free();
    EXPECT_FALSE(victim);

    TListener* last = Add(owner, "Last");
    last->OnDestroy = [&] { owner->Free(); };
    last->Free();
    EXPECT_FALSE(owner);
}

TEST(Component, AFailingDestroyStillLeavesTheOwnerAndFreesTheOwned) {
    const ReportedExceptions reported;
    auto owner = New<TComponent>(nullptr);
    TListener* failing = Add(owner, "Failing");
    const Weak<TComponent> child = Add(failing, "Child");
    failing->OnDestroy = [] { throw Exception("first"); };
    Add(owner, "Second")->OnDestroy = [] { throw Exception("second"); };

    EXPECT_EQ(ThrownMessage([&] { failing->Free(); }), "first");
    EXPECT_FALSE(child);
    EXPECT_EQ(owner->GetComponentCount(), 1);
    // Unlike Free above, this passes no exception on: "second" ends up among the reported ones.
    owner.reset();
    EXPECT_EQ(reported.Messages(), Log{"second"});
}

}  // namespace
}  // namespace qx::test
