/*
 * Covers the way errors are raised, described, traced and shown. Checks throw exceptions that
 * carry a raiser, a routine name and a severity, and the message is put together from these; a
 * guard turns exceptions into result codes at a COM boundary. Trace output and message boxes are
 * caught by spies, so tests compare exact texts, while scoped values swap global hooks for the
 * length of a test. The last tests look up interface names in a scratch registry and let several
 * threads share the trace and a sorted list.
 */
#include <gmock/gmock.h>

#include <set>
#include <stdexcept>
#include <thread>

#include "foundation/collections/lists.h"
#include "foundation/collections/value_objects.h"
#include "foundation/errors/checks.h"
#include "platform/rtl/text/format.h"
#include "platform/system/last_error.h"
#include "platform/system/module.h"
#include "platform/system/registry.h"
#include "tests/foundation/hook_spies.h"
#include "tests/support/scratch_registry.h"

namespace qx::test {
namespace {

// One level deeper than the library's classes, to show that messages name the final class and that
// the raise address survives another constructor.
QX_DEFINE_EXCEPTION(EOwnError, EHrException);

Owned<TQXInterfacedComponent> Named(const std::string& name) {
    auto component = New<TQXInterfacedComponent>(nullptr);
    component->SetName(name);
    return component;
}

TEST(Checks, PassAtTheBoundsAndNameTheRoutine) {
    // Both ends of the range are allowed, a size equal to the minimum is enough, and S_FALSE
    // passes because it is a success code.
    QXCheckIntRange("N", 0, 0, 3);
    QXCheckIntRange("N", 3, 0, 3);
    QXCheckMemorySize("B", 4, 4);
    HRCheckObj(S_FALSE, nullptr, "R");
    EXPECT_EQ(Raised([] { QXCheckIntRange("N", -1, 0, 3, nullptr, "Mine"); }),
              "Mine: Unsupported value (-1) for \"N\"");
    EXPECT_EQ(Raised([] { QXCheckPointer(nullptr, "P"); }), "QXCheckPointer: P Pointer is nil");
    EXPECT_EQ(Raised([] { QXCheckMemorySize("B", 3, 4); }),
              "QXCheckMemorySize: B size too small (3 Bytes), must be at least 4 Bytes");
    // The final argument makes the check strict: the same S_FALSE that passed above now raises.
    EXPECT_EQ(Raised([] { HRCheckObj(S_FALSE, nullptr, "R", "", true); }),
              "R: HResult Error, Code Hex: 1,  Code Dez: 1");
    // The decimal form is the signed 32-bit reading of the code: 0x8123ABCD is 2166598605, and
    // less 4294967296 that is -2128368691.
    EXPECT_EQ(Raised([] { HRCheckIntf(MakeHResult(0x8123ABCD), nullptr, "R", "Oh: "); }),
              "R: Oh: HResult Error, Code Hex: 8123ABCD,  Code Dez: -2128368691");
    // The message text comes from the thread's last error, so it is set directly before the check.
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(Raised([] { QXApiCheckObj(false, nullptr, "R", "Open: "); }), "R: Open: Access is denied");
    EXPECT_THROW(QXRaiseLastError(), EOSError);
    // The severity follows from the code: a success code counts as information, a failure code as
    // an error.
    EXPECT_EQ(EHrException(S_FALSE, nullptr, "").GetSeverityLevel(), svInformation);
    EXPECT_EQ(EHrException(E_FAIL, nullptr, "").GetSeverityLevel(), svError);
}

TEST(Exceptions, VerboseMessageReportsAllFactsAndTheFinalClass) {
    const ScopedValue<bool (*)()> verbose(QXVerboseExceptionMessages, [] { return true; });
    // An empty routine name falls back to the name of the check itself, whereas "Mine" replaced it
    // in the earlier test. The address is nil because the exception's own address isn't filled in.
    EXPECT_EQ(ThrownMessage([] { QXCheckIntRange("N", 7, 0, 3, Named("C1").get(), ""); }),
              "Exeption in Application: TEST_FOUNDATION\r\n\r\nException Class: EQXException\r\n"
              "Severity Level: Error\r\nObject Name: C1\r\nObject Class: TQXInterfacedComponent\r\n"
              "Routine Name: QXCheckIntRange\r\nException Address: $0 (0)\r\n\r\n"
              "Message:\r\n---------------\r\nUnsupported value (7) for \"N\"\r\n\r\n");

    const EOwnError error(E_FAIL, nullptr, "");
    EXPECT_THAT(error.Message, testing::HasSubstr("Exception Class: EOwnError\r\n"));
    EXPECT_THAT(error.Message, testing::HasSubstr("Object Class: <nil>\r\nRoutine Name: ?\r\n"));
    // GetMessage gives the bare text, while the Message field holds the whole report.
    EXPECT_EQ(error.GetMessage(), "Unspecified error");
    // Without an exception the report is still built, with question marks for the unknown facts.
    EXPECT_THAT(QXBuildExceptionMsg(nullptr), testing::HasSubstr("Severity Level: ?\r\nObject Name: ?\r\n"));
}

TEST(Exceptions, NamingARaiserThatHasNoReferenceYetDoesNotFreeIt) {
    // Released from its owner, the object has no reference at all. If the exception took one and
    // gave it back, the count would fall to zero and destroy the raiser; the weak pointer would
    // reveal that.
    const Weak<TQXNameObj> raiser = New<TQXNameObj>("Young", true).release();
    EXPECT_EQ(EQXException("M", raiser, "R").GetRaisorName(), "Young");
    ASSERT_TRUE(raiser);
    // Nobody owns the object any more, so the test has to free it.
    raiser->Free();
}

TEST(Exceptions, InformationOutlivesItsException) {
    auto info = New<TQXExceptionInformation>(nullptr, true);
    EXPECT_EQ(info->GetMessage(), "No exception information assgined");

    int place = 0;
    // Begins with an address and otherwise blank facts, to see which of them the assignment
    // replaces.
    info = New<TQXExceptionInformation>(true, "", "", &place, "", "", "", svError, 0);
    {
        EQXException error("Boom", Named("C1").get(), "Run", svWarning, 7);
        // The exception and its raiser die at the end of this block, so the values read below must
        // be copies.
        info->AssignFromObj(&error);
    }
    EXPECT_EQ(info->GetRaisorName() + info->GetRoutineName() + info->GetMessage(), "C1RunBoom");
    EXPECT_EQ(info->GetSeverityLevel(), svWarning);
    // The assigned exception has no address of its own, and the one given earlier is kept.
    EXPECT_EQ(info->GetExceptAddress(), &place);

    EListError plain("Plain", 9);
    info = New<TQXExceptionInformation>(&plain, true);
    // An exception outside the library's own family has no routine name, so the middle part is
    // empty: "EListError" + "" + "Plain".
    EXPECT_EQ(info->GetExceptionClassName() + info->GetRoutineName() + info->GetMessage(), "EListErrorPlain");
    EXPECT_EQ(info->GetHelpCtx(), 9);
}

/// Where the exception that `raise` throws was raised, as the handler sees it.
template <class Raise>
const void* RaisedAt(Raise&& raise) {
    try {
        raise();
    } catch (...) {
        // Must be read inside the handler, since the address is nil again once the exception has
        // been handled. Catching everything lets foreign exceptions through here too.
        return ExceptAddr();
    }
    return nullptr;
}

// Each exception tells the code that raised it, in this program, however many constructors it passes through; a check
// raises for its caller.
TEST(Exceptions, TheAddressBeingHandledIsWhereTheExceptionWasRaised) {
    const void* sites[] = {
        RaisedAt([] { throw EQXException("M", nullptr, "R"); }),
        RaisedAt([] { throw EHrException(E_FAIL, nullptr, "R"); }),
        RaisedAt([] { throw EOwnError(E_FAIL, nullptr, "R"); }),
        RaisedAt([] { throw EApiException(ERROR_ACCESS_DENIED, nullptr, "R"); }),
        RaisedAt([] { throw EInvalidOperation("M"); }),
        RaisedAt([] { HRCheckObj(E_FAIL, nullptr, "R"); }),
        RaisedAt([] { QXCheckPointer(nullptr, "P"); }),
        RaisedAt([] { CheckListIndex(3, 2); }),
        RaisedAt([] { SetLastError(ERROR_ACCESS_DENIED), QXApiCheckObj(false, nullptr, "R"); }),
    };
    for (const void* site : sites) EXPECT_EQ(ModuleOfAddress(site), ThisModule()) << site;
    // The set drops duplicates, so its size shrinks if two of the nine cases report the same
    // place, such as a shared constructor or the inside of a check.
    EXPECT_EQ(std::set<const void*>(std::begin(sites), std::end(sites)).size(), std::size(sites));
    // An exception from outside the library leaves no address behind, not even that of the one
    // handled before it.
    EXPECT_EQ(RaisedAt([] { throw std::runtime_error("foreign"); }), nullptr);
    EXPECT_EQ(ExceptAddr(), nullptr);

    // Information made while an exception is handled takes its address; the exception's own stays nil.
    try {
        throw EQXException("Boom", nullptr, "Run");
    } catch (EQXException& error) {
        EXPECT_EQ(error.GetExceptAddress(), nullptr);
        const auto info = New<TQXExceptionInformation>(&error, true);
        EXPECT_EQ(info->GetExceptAddress(), ExceptAddr());
        EXPECT_NE(info->GetExceptAddress(), nullptr);
    }
}

TEST(Exceptions, NeverReadAsSuccessAtAComBoundary) {
    const TracedLines trace;
    // Throws a copy of the given value inside the guard, with E_ABORT as the fallback for errors
    // that carry no usable code.
    const auto guarded = [](auto error) { return HRGuard([&]() -> HRESULT { throw error; }, E_ABORT); };
    EXPECT_EQ(guarded(Exception("two\r\nlines")), E_ABORT);
    // The line break inside the message turns into ", " so that one exception makes one trace
    // line. This is checked before the next calls can add more.
    EXPECT_EQ(trace.lines, Log{"[EXCEPTION] Exception: two, lines"});
    EXPECT_EQ(guarded(EHrException(E_POINTER, nullptr, "")), E_POINTER);
    // S_FALSE is a success code, and returning it would hide the failure, so the fallback takes
    // its place. The same goes for the system error 0 below.
    EXPECT_EQ(guarded(EHrException(S_FALSE, nullptr, "")), E_ABORT);
    EXPECT_EQ(guarded(EApiException(ERROR_ACCESS_DENIED, nullptr, "")), E_ACCESSDENIED);
    EXPECT_EQ(guarded(EApiException(0, nullptr, "")), E_ABORT);
    // Even a thrown value that is no exception class is caught and mapped to the fallback.
    EXPECT_EQ(guarded(42), E_ABORT);
}

TEST(Exceptions, OnlyAskUserAsks) {
    const MessageBoxes boxes(IDNO);
    const Exception error("Boom");
    EXPECT_TRUE(QXAskExceptionContinue(&error, eaContinue));
    // With no exception to judge, the answer is false even for eaContinue.
    EXPECT_FALSE(QXAskExceptionContinue(nullptr, eaContinue));
    EXPECT_FALSE(QXAskExceptionContinue(&error, eaAbort));
    EXPECT_FALSE(QXAskExceptionContinue(&error, eaAskUser, "Go on"));
    // A single box is expected, so the three calls before eaAskUser showed none.
    EXPECT_EQ(boxes.texts, Log{"Boom\r\rGo on ?"});
}

TEST(ReferenceCheck, WarnsOfRemainingReferencesUntilTheUserDeclines) {
    const TracedLines trace;
    const MessageBoxes boxes(IDNO);
    const ScopedValue<bool> show(gShowRefCountWarnings, true);
    // Destroyed without outstanding references, so it must leave no warning in the lists checked
    // below.
    Named("Clean").reset();
    Log expected;
    for (int round = 0; round < 2; ++round) {
        auto component = Named("Held");
        const Ref<IUnknown> references[] = {component, component};
        // The expected line contains the object's address, so it is built while the object still
        // exists. The array above holds the two references that make the count 2.
        expected.push_back(Format("TQXInterfacedComponent [%p] \"Held\" Reference Count at Destruction = 2",
                                  static_cast<const void*>(component.get())));
        component.reset();
    }
    EXPECT_EQ(trace.lines, (Log{"[WARNING] " + expected[0], "[WARNING] " + expected[1]}));
    // Answering No stops the boxes but not the trace: two rounds give two trace lines and one box.
    EXPECT_EQ(boxes.texts, Log{expected[0] + "\r\rShall this Message be shown again?"});
}

TEST(Trace, SplitsStripsAndPrefixes) {
    const TracedLines trace;
    // Text made of nothing but white space yields no line at all, not even a prefix.
    QXTrace(" \r\n\t\n", tpError);
    // Split at the line breaks, trimmed, blank lines dropped: "one" and "two" remain, without a
    // prefix because of tpNone.
    QXTrace("\none \r\n\r\n two", tpNone);
    QXTraceMethod(nullptr, "Run");
    QXTraceMethod(nullptr, "Run", "now");
    const std::string call = Format("[CALL] <nil>[%p].Run", static_cast<const void*>(nullptr));
    EXPECT_EQ(trace.lines, (Log{"one", "two", call, call + ": now"}));

    // Back on the default hook, the same call adds nothing and the count stays at 4.
    QXDoTracing = QXDfltDoTracing;
    QXTrace("silent", tpNone);
    EXPECT_EQ(trace.lines.size(), 4U);
}

TEST(Trace, NamesInterfacesFromTheRegistry) {
    const ScratchRegistry scratch;
    const TracedLines trace;
    const auto component = Named("C1");
    // The scratch registry has no interface names yet, so this call finds nothing to trace.
    QXTraceAllInterfaces(component, "It");
    TRegistry registry(HKEY_CLASSES_ROOT);
    // Of the three keys, the first is an interface the component has, the second is one it lacks
    // and the third is no GUID. One trace line is therefore expected.
    for (const auto& key : {GUIDToString(IQXGetName::IID), GUIDToString(IQXGetCount::IID), std::string("junk")}) {
        registry.OpenKey("\\Interface\\" + key, true);
        registry.WriteString("", "IKnown");
    }
    QXTraceAllInterfaces(component, "It");
    EXPECT_EQ(trace.lines, Log{"[INTERFACE] \"It\" Supports Interface: IKnown " + GUIDToString(IQXGetName::IID)});

    // This interface was given no name in the registry, so a question mark stands in for it.
    QXTraceQueryInterface(component, IQXGetHint::IID, E_NOINTERFACE);
    EXPECT_TRUE(trace.lines.back().ends_with("\"C1\" Interface not Supported: ? " + GUIDToString(IQXGetHint::IID)));
}

TEST(Threads, ShareTheTraceAndASortedList) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 100;
    const TracedLines trace;
    const auto list = New<TQXInterfaceList>(true, true, QXCompareByPosition);
    {
        // The threads are joined when this vector is destroyed at the end of the block, so the
        // checks after it see the finished work.
        std::vector<std::jthread> threads;
        for (int first = 0; first < kThreads; ++first) {
            threads.emplace_back([&, first] {
                // Counts down, so each thread keeps adding smaller positions and the list has to
                // sort rather than append.
                for (int round = kRounds - 1; round >= 0; --round) {
                    QXTrace(" a \r\n\r\nb", tpSQL);
                    // Gives each thread its own positions: round 2 of thread 1 adds 2 * 4 + 1 = 9.
                    // Together the threads cover 0 to 399 once each, so item i must have position
                    // i.
                    list->Add(NewRef<TQXPositionObj>(round * kThreads + first));
                }
            });
        }
    }
    ASSERT_EQ(list->GetCount(), kThreads * kRounds);
    ASSERT_EQ(trace.lines.size(), 2U * kThreads * kRounds);
    for (int i = 0; i < list->GetCount(); ++i) {
        ASSERT_EQ(Cast<TQXPositionObj>(list->GetItem(i)).GetPosition(), i);
        // Each call writes two lines. Reading them in pairs shows that no other thread got between
        // the two.
        ASSERT_EQ(trace.lines[2 * i] + trace.lines[2 * i + 1], "[SQL] a[SQL] b");
    }
}

}  // namespace
}  // namespace qx::test
