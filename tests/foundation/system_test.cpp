#include <atomic>
#include <thread>

#include "foundation/critical_section.h"
#include "foundation/files/files.h"
#include "foundation/system/environment.h"
#include "foundation/system/system_objects.h"
#include "foundation/system/timer.h"
#include "foundation/system/waiting.h"
#include "platform/rtl/file_stream.h"
#include "platform/system/message_loop.h"
#include "platform/system/registry.h"
#include "tests/foundation/hook_spies.h"
#include "tests/support/scratch_registry.h"

namespace qx::test {
namespace {

constexpr int kPatience = 20'000;

void Pump(LongWord milliseconds) {
    EXPECT_EQ(QXMsgLoopWaitForMultipleObjects(0, nullptr, false, milliseconds), WAIT_TIMEOUT);
}

void SetDefault(const std::string& key, const std::string& value, HKEY root = HKEY_CLASSES_ROOT) {
    TRegistry registry(root);
    registry.OpenKey(key, true);
    registry.WriteString("", value);
}

TEST(Timer, ABurstOfRestartsGivesOneTickAFullIntervalLater) {
    std::vector<std::uint64_t> ticks;
    const auto timer = New<TQXTimer>(nullptr, 5, false);
    timer->OnTimer = [&](auto&) {
        ticks.push_back(GetTickCount64());
        timer->Stop();
    };
    timer->SetInterval(1);
    Pump(10);
    std::uint64_t lastRequest = 0;
    for (int i = 0; i < 5; ++i) {
        QXProcessMessages();
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        lastRequest = GetTickCount64();
        timer->Restart(i == 0 ? 300 : -1);
    }
    const THandle id = timer->GetHandle();
    timer->Start();
    EXPECT_EQ(timer->GetHandle(), id);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !timer->IsRunning(); }, kPatience));
    QXTimerProc(static_cast<LongWord>(id));
    ASSERT_EQ(ticks.size(), 1U);
    EXPECT_GE(ticks[0] - lastRequest, 300U);
}

TEST(Timer, AHandlerThatThrowsStopsOnlyItsOwnTimer) {
    // The dialogs point the hook at the application's handling when the library loads; here it shows a message box.
    const ScopedValue<decltype(QXHandleException)> handling{QXHandleException, QXShowExceptionMsgBox};
    const MessageBoxes boxes(IDOK);
    int ticks = 0;
    const auto failing = New<TQXTimer>([](auto&) { throw Exception("Boom"); }, 1, true);
    const auto freeing = New<TQXTimer>([](auto& sender) { sender.Free(), throw Exception("Gone"); }, 2, true);
    const auto steady = New<TQXTimer>([&](auto&) { ++ticks; }, 3, true);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return ticks >= 3; }, kPatience));
    EXPECT_FALSE(failing->IsRunning());
    EXPECT_EQ(boxes.texts, (Log{"Boom", "Gone"}));
}

TEST(Events, ResetByTheirKindAndAreSharedByName) {
    const auto automatic = New<TQXEvent>(false, true, "shared");
    const auto manual = New<TQXEvent>(true, false);
    SystemEvent* const both[] = {automatic->GetHandle(), manual->GetHandle()};
    EXPECT_EQ(QXMsgLoopWaitForMultipleObjects(2, both, true, 5), WAIT_TIMEOUT);
    EXPECT_EQ(New<TQXEvent>(true, false, "shared")->WaitFor(0), wrSignaled);
    EXPECT_EQ(automatic->WaitFor(5), wrTimeout);

    const std::jthread signaller([&] { manual->Signal(); });
    EXPECT_EQ(QXMsgLoopWaitForMultipleObjects(2, both, false, kPatience), WAIT_OBJECT_0 + 1);
    automatic->Signal();
    EXPECT_EQ(QXMsgLoopWaitForMultipleObjects(2, both, true, 0), WAIT_OBJECT_0);
    EXPECT_EQ(automatic->WaitFor(0), wrTimeout);
    EXPECT_EQ(manual->WaitFor(INFINITE), wrSignaled);
    manual->Reset();
    EXPECT_EQ(manual->WaitFor(0), wrTimeout);
}

TEST(Events, MessagesProlongAWait) {
    int ticks = 0;
    const auto timer = New<TQXTimer>(nullptr, 50, true);
    timer->OnTimer = [&](auto&) {
        if (++ticks == 12) timer->Stop();
    };
    Pump(500);
    EXPECT_EQ(ticks, 12);
}

TEST(Events, TimersTickWhileTheMessageLockWaits) {
    const auto section = New<TQXMsgCriticalSection>();
    const auto held = New<TQXEvent>(true, false);
    const auto ticked = New<TQXEvent>(true, false);
    std::atomic<bool> released = false;
    const std::jthread worker([&] {
        const auto lock = New<TQXCriticalSectionLock>(section);
        held->Signal();
        released = ticked->WaitFor(kPatience) == wrSignaled;
    });
    held->WaitFor(kPatience);
    const auto timer = New<TQXTimer>([&](auto&) { ticked->Signal(); }, 5, true);
    const SectionGuard lock(*section);
    EXPECT_TRUE(released);
}

TEST(TempCursor, NestedOnesRestoreTheOriginal) {
    EXPECT_EQ(WindowsSetCursor(crDefault), 0);
    TryIgnore([] {
        const auto outer = New<TQXTempCursor>(QXWaitCursor);
        New<TQXTempCursor>(crCross).reset();
        EXPECT_EQ(GetOverrideCursor(), crHourGlass);
        Abort();
    });
    EXPECT_EQ(GetOverrideCursor(), crDefault);
}

TEST(Modules, HaveNamesAndVersionRecords) {
    const auto library = New<TQXDynamicDLL>("libqxbase.so.1");
    EXPECT_EQ(New<TQXDynamicDLL>("libnothing.so")->GetHandle(), 0U);
    EXPECT_EQ(QXAboutModuleCaption(library->GetHandle()), "About libqxbase.so.1");
    EXPECT_EQ(QXFileVersionInformation(QXModuleFileName(library->GetHandle()), viProductName), "QX");
    EXPECT_EQ(QXModuleFileName(ThisModule()), QXApplicationExeName());
    EXPECT_EQ(QXAppFileWithExtension(".ini"), QXApplicationExeName() + ".ini");
    EXPECT_NE(QXExeVersionInformation(viFileVersion), "");
    EXPECT_EQ(gProfileStrBufSize, 262'144);
    EXPECT_EQ(QXThisComputerName() + "\n", RunCommand("uname -n").output);

    const TempFolder folder;
    WriteFileBytes(folder / "cut", ReadFileBytes("/bin/sh").substr(0, 100));
    for (const auto& file : {folder / "cut", folder / "missing", folder.Path(), std::string("/bin/sh")}) {
        EXPECT_EQ(QXFileVersionInformation(file, viFileVersion), "") << file;
    }

    static constexpr ModuleMessage kMessages[] = {{12, "Twelve"}};
    RegisterModuleMessages("Test.dll", kMessages);
    EXPECT_EQ(QXModuleErrorMessage("TEST.DLL", 12) + QXModuleErrorMessage("Test.dll", 13), "Twelve");
}

TEST(Environment, FindsServersAndProgramsInTheRegistry) {
    const ScratchRegistry scratch;
    const TGUID classId = CreateGUID();
    const std::string key = "\\CLSID\\" + GUIDToString(classId);
    std::string server = "kept";
    int icon = -1;
    EXPECT_FALSE(QXFindOleServerForClassId(classId, server, icon) || server != "kept");
    SetDefault(key + "\\LocalServer32", "/%TZ%/paint");
    SetDefault(key + "\\DefaultIcon", "/other,2");
    EXPECT_TRUE(QXFindOleServerForClassId(classId, server, icon) && server == "/UTC/paint" && icon == -1);
    SetDefault(key + "\\DefaultIcon", "\"/icons/PAINT\", 3");
    EXPECT_TRUE(QXFindOleServerForClassId(classId, server, icon) && icon == 3);

    EXPECT_EQ(QXExecutableForDocExt("txt"), "");
    SetDefault("\\.txt", "Text");
    SetDefault("\\Text\\shell\\open\\command", " edit %1 ");
    EXPECT_EQ(QXExecutableForDocExt("*.txt"), "edit %1");
}

TEST(Environment, TheBrowserGetsTheUrlAsOneArgument) {
    const ScratchRegistry scratch;
    const TempFolder folder;
    const std::string seen = folder / "seen";
    WriteFileBytes(folder / "my browser", "printf '<%s>' \"$@\" >" + seen + ".new; mv " + seen + ".new " + seen);
    SetDefault("\\SOFTWARE\\Clients\\StartMenuInternet", "Mine", HKEY_LOCAL_MACHINE);
    SetDefault("\\Applications\\Mine\\shell\\open\\command", "sh \"" + (folder / "my browser") + "\" --new %1");
    QXShowURL("--evil");
    QXShowURL("http://h/a\" --b $(c)");
    for (const Deadline deadline(kPatience); !QXFileExists(seen) && deadline.Remaining() > 0;) Pump(5);
    EXPECT_EQ(ReadFileBytes(seen), "<--new><http://h/a\" --b $(c)>");
}

TEST(Environment, CopiesGlobalMemory) {
    const HGLOBAL original = QXCopyToGlobalMem("abc", 3, GMEM_MOVEABLE);
    const HGLOBAL copy = QXCopyHGlobal(original, GMEM_MOVEABLE);
    GlobalFree(original);
    EXPECT_EQ(std::string(static_cast<char*>(GlobalLock(copy)), GlobalSize(copy)), "abc");
    GlobalFree(copy);
    EXPECT_THROW(QXCopyHGlobal(copy, 0), Exception);
}

}  // namespace
}  // namespace qx::test
