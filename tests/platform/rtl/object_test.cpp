/*
 * Checks the life of objects from Create to Destroy, and the handles, interfaces and events that
 * refer to them. TBase and TFinal log their steps, TCell offers an interface and can fail in
 * Destroy, and TOuter passes queries on to an inner TCell. The later tests cover exception
 * reporting, the start and stop of library units, and the table of COM classes.
 */
#include "platform/rtl/object.h"

#include <atomic>
#include <thread>
#include <type_traits>

#include "platform/com/class_table.h"
#include "platform/rtl/component.h"
#include "platform/rtl/library.h"
#include "tests/support/testing.h"

namespace qx::test {
namespace {

struct IReader : virtual IUnknown {
    static constexpr TGUID IID = "{11111111-0000-0000-0000-000000000001}"_guid;
    virtual int Read() const = 0;
};

// Inherits Read, but a query goes by what a class lists: TCell lists IWriter, so asking it for
// IReader finds nothing.
struct IWriter : virtual IReader {
    static constexpr TGUID IID = "{11111111-0000-0000-0000-000000000002}"_guid;
};

class TBase : public TObject {
    QX_CLASS(TBase, TObject);

protected:
    // The log is stored before the throw because Destroy also runs after a failed Create and
    // writes to it.
    virtual void Create(Log& log, bool fail) {
        log_ = &log;
        log.push_back("create " + Kind());
        if (fail) throw EInvalidOperation("no");
    }
    void AfterConstruction() override { log_->push_back("constructed"); }
    void Destroy() override {
        log_->push_back("destroy " + Kind());
        Free();  // Must do nothing.
    }
    virtual std::string Kind() const = 0;

private:
    Log* log_ = nullptr;
};

class TFinal : public TBase {
    QX_CLASS(TFinal, TBase);
    std::string Kind() const override { return kind_; }
    // Kind reads this from Create and from Destroy, so both must run while the members of TFinal
    // are alive.
    std::string kind_ = "final, with a text too long for the small buffer";
};

class TCell : public Implements<TObject, IWriter> {
    QX_CLASS(TCell, TObject);

public:
    int Read() const override { return 7; }

    Ref<IUnknown> held;
    bool fail_in_destroy = false;

protected:
    void Destroy() override {
        if (fail_in_destroy) throw Exception("flush failed");
    }
};

class TOuter : public TObject {
    QX_CLASS(TOuter, TObject);
    // Answers for IWriter alone. The reference handed out is the inner cell's own.
    bool FindDelegatedInterface(const IntfOut& intf) override {
        return intf.Wants<IWriter>() && cell_->GetInterface(intf);
    }
    Ref<TCell> cell_ = NewRef<TCell>();
};

TEST(Object, VirtualCallsReachTheFinalClassAtBothEndsOfLife) {
    const std::string kind = "final, with a text too long for the small buffer";
    Log log;
    const ClassOf<TBase> type = Class<TFinal>();
    // The temporary is freed at the end of this statement, so "destroy" is in the log by the next
    // one.
    EXPECT_EQ(type.New(log, false)->ClassName(), "TFinal");
    EXPECT_EQ(log, (Log{"create " + kind, "constructed", "destroy " + kind}));

    log.clear();
    EXPECT_THROW(New<TFinal>(log, true), EInvalidOperation);
    // No "constructed" here: AfterConstruction is skipped when Create throws, but Destroy is not.
    EXPECT_EQ(log, (Log{"create " + kind, "destroy " + kind}));

    // TBase leaves Kind pure, which a class reference can find out at run time and no sooner.
    EXPECT_THROW(Class<TBase>().New(log, false), EAbstractError);
    EXPECT_FALSE(ClassOf<TBase>(TCell::StaticClass()));
}

TEST(Object, HandlesThatOutliveTheirObjectAreEmptyAndHarmless) {
    auto cell = New<TCell>();
    cell->held = cell;  // A cycle must not keep an owned object alive.
    const Ref<IWriter> reference = cell;
    const Weak<TCell> weak = cell;
    cell.reset();

    const Ref<IWriter> copy = reference;
    EXPECT_FALSE(copy || weak || Query<IWriter>(reference));
    // A call through a dead reference must end in an exception, not in a read of freed memory.
    EXPECT_EQ(ThrownMessage<EAccessViolation>([&] { reference->Read(); }), "Access to an object that has been freed");
}

// An owning temporary frees its object at the end of the expression: it must not turn into a pointer that outlives it.
static_assert(!std::is_convertible_v<Owned<TCell>, TCell*>);
// A named handle may convert, since it lives on after the expression.
static_assert(std::is_convertible_v<const Owned<TCell>&, TCell*>);

TEST(Object, AQueryFindsListedAndDelegatedInterfacesOnly) {
    const auto cell = NewRef<TCell>();
    const auto writer = Query<IWriter>(cell);
    EXPECT_EQ(writer->Read(), 7);
    // One count for cell and one for writer.
    EXPECT_EQ(cell->GetRefCount(), 2);
    EXPECT_FALSE(Query<IReader>(cell));
    // COM identity: asking for IUnknown gives the same pointer whichever interface the query
    // starts from.
    EXPECT_EQ(Query<IUnknown>(writer).get(), Query(cell, IWriter::IID).get());
    EXPECT_FALSE(Query(cell, IReader::IID));

    // Counts on the inner object, so it outlives the outer.
    const auto delegated = Query<IWriter>(New<TOuter>().get());
    EXPECT_EQ(delegated->Read(), 7);
}

TEST(Object, AFailureOfDestroyIsThrownWhereItCanBeAndReportedElsewhere) {
    const ReportedExceptions reported;
    auto owned = New<TCell>();
    owned->fail_in_destroy = true;
    const Weak<TCell> weak = owned;
    // An explicit reset can throw to its caller, and the object is freed nonetheless.
    EXPECT_EQ(ThrownMessage([&] { owned.reset(); }), "flush failed");
    EXPECT_FALSE(weak);

    // These two temporaries die in destructors, where a throw would end the program, so their
    // failures are reported instead.
    New<TCell>()->fail_in_destroy = true;
    NewRef<TCell>()->fail_in_destroy = true;
    EXPECT_EQ(reported.Messages(), (Log{"flush failed", "flush failed"}));
}

TEST(Object, ThreadsShareReferencesAndTheLastOneFrees) {
    auto cell = NewRef<TCell>();
    const Weak<TCell> weak = cell;
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i) {
        // Captured by value: each thread holds a reference of its own and may be the last to let
        // go.
        threads.emplace_back([cell] {
            for (int n = 0; n < 20000; ++n) Query<IWriter>(cell)->Read();
        });
    }
    cell.reset();
    // Destroying the jthreads joins them, so the check below cannot run too early.
    threads.clear();
    EXPECT_FALSE(weak);
}

TEST(Exceptions, TheCurrentOneIsKnownWhateverItsType) {
    EXPECT_EQ(ExceptObject(), nullptr);
    const ReportedExceptions reported;
    TryReport([] { throw std::out_of_range("foreign"); });
    // Assert must stay on the line right after this one, or the expected number is wrong.
    const int line = __LINE__ + 1;
    TryReport([] { Assert(false, "Broken"); });
    EXPECT_EQ(reported.Messages(), (Log{"foreign", "Broken (object_test.cpp, line " + std::to_string(line) + ")"}));

    try {
        // The exception from the cleanup replaces the one from the body.
        TryFinally([] { throw EListError("body"); }, [] { throw ERangeError("cleanup"); });
    } catch (const Exception& error) {
        EXPECT_EQ(ExceptObject(), &error);
        EXPECT_EQ(error.ClassName(), "ERangeError");
    }
}

TEST(Event, ComparesByHandlerAndSurvivesWhatTheHandlerDoes) {
    auto cell = New<TCell>();
    Event<int()> event{cell.get(), &TCell::Read};
    EXPECT_EQ(event(), 7);
    EXPECT_TRUE(event == Event<int()>(cell.get(), &TCell::Read));
    // Same method, different object: not equal.
    EXPECT_FALSE(event == Event<int()>(New<TCell>().get(), &TCell::Read));
    cell.reset();
    EXPECT_FALSE(event);

    // The handler clears the event that holds it and then reads its own captured text, so the call
    // has to keep the closure alive until it returns. The emptied event then gives 0.
    event = [&event, text = std::string(40, 'x')] {
        event = nullptr;
        return static_cast<int>(text.size());
    };
    EXPECT_TRUE(event == Event<int()>(event));
    EXPECT_EQ(event(), 40);
    EXPECT_EQ(event(), 0);
}

TEST(Library, UnitsStopInReverseButNotOneThatFailedToStart) {
    // Static, so that the lambdas below can use it without a capture.
    static Log log;
    const ReportedExceptions reported;
    // The temporary stops its units at the end of the statement. The first starts, the second
    // throws and is passed over, and the third has nothing to start but is still stopped, giving
    // a, ~c, ~a.
    Library{{[] { log.push_back("a"); }, [] { log.push_back("~a"); }},
            {[] { throw Exception("b"); }, [] { log.push_back("~b"); }},
            {nullptr, [] { log.push_back("~c"); }}};
    EXPECT_EQ(log, (Log{"a", "~c", "~a"}));
    EXPECT_EQ(reported.Messages(), Log{"b"});
}

TEST(ClassTable, CreatesRegisteredClassesOnly) {
    const TGUID id = CreateGUID();
    EXPECT_EQ(TryStringToGUID(GUIDToString(id)), id);
    RegisterComClass(id, "Test.Cell", [] { return NewRef<TCell>(); });
    Ref<IWriter> writer;
    Ref<IReader> reader;
    EXPECT_EQ(CoCreateInstance(id, writer), S_OK);
    EXPECT_EQ(CoCreateInstance(id, reader), E_NOINTERFACE);
    UnregisterComClass(id);
    // The failed call also empties writer, which still held the cell from the first call.
    EXPECT_EQ(CoCreateInstance(id, writer), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(writer);
}

}  // namespace
}  // namespace qx::test
