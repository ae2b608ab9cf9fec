// Queries and sink notifications run on every cursor move: they must not allocate.

#include <cstdlib>
#include <new>

#include "foundation/components/connectable_component.h"
#include "foundation/components/sinks.h"
#include "foundation/queries.h"
#include "tests/support/testing.h"

namespace {

// One flag and one count for each thread, so allocations on other threads don't disturb a
// measurement and no lock is needed.
thread_local bool counting = false;
thread_local int allocations = 0;

// Asks for at least one byte, because malloc(0) may return null, which would be taken here for a
// lack of memory.
void* Allocate(std::size_t size) {
    if (counting) ++allocations;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

}  // namespace

// These replace the global operators for the whole program, library code included, which is how
// allocations deep inside a query are seen.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms report failure by returning null, so they can't go through Allocate, which
// throws.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
// All blocks come from malloc, whichever form of new made them, so each form of delete is a plain
// free.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace qx::test {
namespace {

/// How many allocations `work` makes on this thread.
template <class Work>
int AllocationsOf(Work work) {
    // `work` is already copied into the parameter before counting starts, so that copy isn't
    // counted. Calls must not nest: an inner one would reset the count and switch counting off.
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations;
}

// The source of the notifications. It answers queries for a count and a hint but not for
// IQXGetState, so the test can measure a query that fails as well.
class TMoving : public Implements<TQXConnectableComponent, IQXGetCount, IQXGetName, IQXGetHint> {
    QX_CLASS(TMoving, TQXConnectableComponent);

public:
    int GetCount() override { return 1; }
    std::string GetHint() const override { return {}; }
    void Move() { NotifySinks(IQXPositionChangeNotifications::IID, QXCallSinkAfterPositionChange); }

protected:
    void Create(TComponent* owner) override {
        inherited::Create(owner);
        // Without this connection point the followers would have nothing to connect to.
        CreateConnectionPoint(IQXPositionChangeNotifications::IID);
    }
};

class TFollower : public Implements<TQXInterfacedObject, IQXPositionChangeNotifications> {
    QX_CLASS(TFollower, TQXInterfacedObject);

public:
    void BeforePositionChange() override {}
    void AfterPositionChange() override { ++moves; }

    int moves = 0;
    // Filled in by the connect call and handed back to disconnect.
    int cookie = 0;
};

TEST(Allocations, NoneForAQueryOrANotification) {
    const auto source = New<TMoving>(nullptr);
    const auto first = NewRef<TFollower>(true);
    const auto second = NewRef<TFollower>(true);
    QXInterfaceConnect(first, source, IQXPositionChangeNotifications::IID, first->cookie);
    QXInterfaceConnect(second, source, IQXPositionChangeNotifications::IID, second->cookie);
    source->Move();  // Objects make their reference counts on first use.

    EXPECT_EQ(AllocationsOf([&] {
                  // The expectations are part of the measured work, so they too must pass without
                  // allocating.
                  for (int i = 0; i < 100; ++i) {
                      EXPECT_EQ(Query<IQXGetCount>(source)->GetCount(), 1);
                      EXPECT_TRUE(Query<IQXGetHint>(source) && !Query<IQXGetState>(source));
                      source->Move();
                  }
              }),
              0);
    // One move before the measurement and 100 within it, each told to two followers: 101 * 2 =
    // 202.
    EXPECT_EQ(first->moves + second->moves, 202);
    QXInterfaceDisconnect(source, IQXPositionChangeNotifications::IID, first->cookie);
    QXInterfaceDisconnect(source, IQXPositionChangeNotifications::IID, second->cookie);
}

}  // namespace
}  // namespace qx::test
