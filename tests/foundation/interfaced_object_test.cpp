#include "foundation/interfaced_object.h"

#include "foundation/interfaces.h"
#include "tests/support/testing.h"

namespace qx::test {
namespace {

class TNote : public Implements<TQXInterfacedComponent, IQXGetHint, IQXGetReferencedObject> {
    QX_CLASS(TNote, TQXInterfacedComponent);

public:
    std::string GetHint() const override { return text; }
    Ref<IUnknown> GetReferencedObject(int) override { return nullptr; }
    void Assign(TPersistent* source) override { text = Cast<TNote>(source).text; }

    std::string text;
    static inline int alive = 0;

protected:
    void Create(TComponent* owner) override {
        inherited::Create(owner);
        ++alive;
        Query<IQXGetName>(this);
    }
    void Destroy() override {
        Query<IQXGetName>(this);
        --alive;
        inherited::Destroy();
    }
};

class TLink : public Implements<TQXInterfacedObject, IQXGetSetReferencedObject> {
    QX_CLASS(TLink, TQXInterfacedObject);

public:
    Ref<IUnknown> GetReferencedObject(int) override { return target_; }
    void SetReferencedObject(int, IUnknown* object) override { target_ = object; }

private:
    Ref<IUnknown> target_;
};

TEST(InterfacedObject, TheLifetimeFlagDecidesWhetherTheLastReleaseFrees) {
    const auto survivesRelease = [](auto made) {
        const Owned<TObject> cleanup(made->GetRefLifeTime() ? nullptr : made.get());
        const Weak<TObject> object = made.release();
        EXPECT_EQ(object->_AddRef(), 1);
        EXPECT_EQ(object->_Release(), 0);
        return object != nullptr;
    };
    EXPECT_TRUE(survivesRelease(New<TQXInterfacedObject>(false)));
    EXPECT_FALSE(survivesRelease(New<TQXInterfacedObject>(true)));
    EXPECT_TRUE(survivesRelease(New<TQXInterfacedPersistent>(false)));
    EXPECT_FALSE(survivesRelease(New<TQXInterfacedPersistent>(true)));
    EXPECT_TRUE(survivesRelease(New<TNote>(nullptr)));
    EXPECT_FALSE(survivesRelease(New<TNote>()));
    EXPECT_EQ(TNote::alive, 0);
}

TEST(InterfacedObject, ACopyIsMadeOfTheFinalClassAndOnlyForAnInterfaceItHas) {
    const auto note = New<TNote>(nullptr);
    note->text = "milk";
    Ref<IQXGetHint> hint;
    ASSERT_EQ(note->CreateCopyQI(hint), S_OK);
    EXPECT_EQ(hint->GetHint(), "milk");
    EXPECT_EQ(Query<IQXGetClassName>(hint)->GetClassName(), "TNote");
    EXPECT_EQ(TNote::alive, 2);
    hint.reset();

    Ref<IQXGetCount> count;
    EXPECT_EQ(note->CreateCopyQI(count), E_NOINTERFACE);
    EXPECT_EQ(TNote::alive, 1);
}

TEST(InterfacedObject, TheHookHearsOfReferencesHeldAtDestruction) {
    static Log heard;
    const ScopedValue hook(QXCheckRefCountOnDestroy, [](int count, TObject* object) {
        heard.push_back(object->ClassName() + " " + std::to_string(count));
    });
    auto note = New<TNote>(nullptr);
    const Ref<IQXGetHint> first = note;
    const Ref<IQXGetName> second = note;
    note.reset();
    EXPECT_EQ(heard, Log{"TNote 2"});
}

TEST(CapabilityInterfaces, ASharedGuidAnswersOnlyForTheTypeThatIsThere) {
    const auto getterOnly = New<TNote>(nullptr);
    EXPECT_TRUE(Query<IQXGetReferencedObject>(getterOnly));
    EXPECT_FALSE(Query<IQXGetSetReferencedObject>(getterOnly));

    const auto both = NewRef<TLink>(true);
    Query<IQXGetSetReferencedObject>(both)->SetReferencedObject(0, getterOnly);
    EXPECT_EQ(As<TNote>(Query<IQXGetReferencedObject>(both)->GetReferencedObject(0)), getterOnly.get());
}

}  // namespace
}  // namespace qx::test
