/*
 * Follows a media blob on its way to a player: the extension is written in front of the data, a
 * temporary file name is derived from it, a TCreateTmpMMFileThread copies the rest into that file,
 * and a TQXWinMMPlayer opens it. The thread signals an event after its first chunk, so the player
 * can start while the copy goes on. Header and file name functions both leave the stream just
 * behind the header, and the thread copies from there. Further tests cover scanning, typed
 * properties, dropped files, form files and a player whose COM class is not registered.
 */
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "controls/media/media_files.h"
#include "controls/media/media_player.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/files.h"
#include "platform/com/class_table.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/memory_stream.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

using Clock = std::chrono::steady_clock;

// A WAV file of that many bytes: 44,100 frames a second of 16-bit stereo silence with a soft tone.
std::string WaveFile(std::size_t size) {
    // The size includes the 44 header bytes and must not be smaller, because the subtraction is
    // unsigned. WaveFile(150000) holds 149956 bytes of samples.
    std::string data(size - 44, '\0');
    // Only the high byte of each little-endian sample is set, which gives 2048 or -2048. The sign
    // changes after 200 bytes, or 50 frames of 4 bytes, so a full wave takes 100 frames: 441 Hz.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) data[i + 1] = static_cast<char>((i / 200) % 2 ? 8 : -8);
    const auto le = [](std::uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i) & 0xFF);
        return text;
    };
    const auto dataSize = static_cast<std::uint32_t>(data.size());
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the head of the data chunk make the 36 added here. A frame is 4 bytes, hence 44100 * 4 bytes
    // a second.
    return "RIFF" + le(dataSize + 36, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(44100, 4) +
           le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(dataSize, 4) + data;
}

Owned<TMemoryStream> StreamOf(const std::string& bytes) {
    auto stream = New<TMemoryStream>();
    stream->WriteBytes(bytes);
    // Writing leaves the position at the end, where a reader would find nothing.
    stream->SetPosition(0);
    return stream;
}

// Leaves the stream at its end, which lets the header test append the media directly behind the
// header.
std::string BytesOf(TMemoryStream& stream) {
    stream.SetPosition(0);
    return stream.ReadToEnd();
}

/// Notes the size of each read, and whether the event had been signalled before it.
class TRecordingStream : public TMemoryStream {
    QX_CLASS(TRecordingStream, TMemoryStream);

public:
    std::int64_t Read(void* buffer, std::int64_t count) override {
        reads.push_back(count);
        // A wait of 0 only polls. The event stays set once signalled, so polling here takes
        // nothing away from the test that waits for it.
        signalled_before.push_back(event && event->WaitFor(0) == wrSignaled);
        return inherited::Read(buffer, count);
    }

    std::vector<std::int64_t> reads;
    std::vector<bool> signalled_before;
    // Not owned. While it is null, Read notes false.
    TQXEvent* event = nullptr;
};

/// Claims ten bytes more than it has.
class TShortStream : public TMemoryStream {
    QX_CLASS(TShortStream, TMemoryStream);

public:
    std::int64_t GetSize() override { return inherited::GetSize() + 10; }
    std::int64_t Read(void* buffer, std::int64_t count) override {
        // The inherited size is the true one, so a read beyond it comes back short. After writing
        // "abc" the stream claims 13 bytes and delivers 3.
        return inherited::Read(buffer, std::min(count, inherited::GetSize() - GetPosition()));
    }
};

TEST(MediaFiles, WriteAndReadTheExtensionHeader) {
    // The header is one length byte and the extension without its dots. An empty extension is a
    // single zero byte, and 300 characters are cut to 255, the most that one byte can count.
    const struct {
        std::string extension;
        std::string header;
    } cases[] = {
        {".avi", "\3avi"},
        {"wav.", "\3wav"},
        {"", std::string(1, '\0')},
        {std::string(300, 'x'), "\xFF" + std::string(255, 'x')},
    };
    for (const auto& [extension, header] : cases) {
        auto stream = New<TMemoryStream>();
        QXWriteMediaFileExtension(stream.get(), extension);
        EXPECT_EQ(BytesOf(*stream), header) << extension;
        stream->WriteBytes("media");
        stream->SetPosition(0);
        EXPECT_EQ(QXReadMediaFileExtension(stream.get()), header.substr(1));
        // Reading the header moves the stream to the first media byte and no further.
        EXPECT_EQ(stream->ReadToEnd(), "media");
    }
    EXPECT_EQ(QXReadMediaFileExtension(nullptr), "");
    EXPECT_EQ(QXReadMediaFileExtension(New<TMemoryStream>().get()), "");
    // The length byte promises five characters but two follow, which is an error and not a shorter
    // extension.
    ThrownMessage<EReadError>([] { QXReadMediaFileExtension(StreamOf("\5av").get()); });
}

TEST(MediaFiles, CopyFromTheSourcesPositionToItsEnd) {
    auto source = StreamOf("skip:media bytes");
    source->SetPosition(5);
    auto dest = New<TMemoryStream>();
    QXCopyFromMediaStream(dest.get(), source.get(), ".wav");
    EXPECT_EQ(BytesOf(*dest), "\3wavmedia bytes");

    auto shortSource = New<TShortStream>();
    shortSource->WriteBytes("abc");
    shortSource->SetPosition(0);
    auto target = New<TMemoryStream>();
    // The shortfall between claimed and delivered bytes surfaces as an exception, so a caller does
    // not mistake a partial copy for a whole one.
    EXPECT_EQ(ThrownMessage<EQXException>([&] { QXCopyFromMediaStream(target.get(), shortSource.get(), "x"); }),
              "Stream write error");
}

TEST(MediaFiles, TemporaryNamesStayInTheTemporaryFolder) {
    EXPECT_EQ(QXMediaTmpFileName(nullptr), "");
    EXPECT_EQ(QXMediaTmpFileName(New<TMemoryStream>().get()), "");
    const std::string folder = QXWinTempDir();
    // Dots, separators and control characters are dropped and one new dot is put in front, so
    // "../../etc/passwd" ends as ".etcpasswd". The last literal is split before its c because \x7F
    // would otherwise take the c as a further hex digit.
    const struct {
        std::string extension;
        std::string ending;
    } cases[] = {
        {"wav", ".wav"},
        {"../../etc/passwd", ".etcpasswd"},
        {"a\\b\x01\x1F\x7F"
         "c",
         ".abc"},
    };
    for (const auto& [extension, ending] : cases) {
        auto stream = New<TMemoryStream>();
        QXWriteMediaFileExtension(stream.get(), extension);
        stream->WriteBytes("data");
        stream->SetPosition(0);
        const std::string name = QXMediaTmpFileName(stream.get());
        // Making the name has consumed the extension header, so a copy thread given this stream
        // next would write the media alone.
        EXPECT_EQ(stream->ReadToEnd(), "data");
        EXPECT_EQ(name.substr(0, folder.size()), folder);
        const std::string file = name.substr(folder.size());
        EXPECT_EQ(file.substr(0, 3), "~QX");
        EXPECT_TRUE(file.ends_with(ending)) << file;
        EXPECT_EQ(file.find('/'), std::string::npos);
    }
    auto longOne = New<TMemoryStream>();
    QXWriteMediaFileExtension(longOne.get(), std::string(255, 'e'));
    longOne->SetPosition(0);
    // File names on Linux are usually limited to 255 bytes, so an extension of that length has to
    // be shortened to leave room for the prefix and the dot.
    EXPECT_LE(std::filesystem::path(QXMediaTmpFileName(longOne.get())).filename().string().size(), 255U);
}

class CopyThread : public testing::Test {
protected:
    // Reads target at the moment of the call, so a test may change it first. By default the stream
    // remains the caller's and has to outlive the thread; with ownsStream the caller gives it up.
    Owned<TCreateTmpMMFileThread> Copy(TStream* stream, bool ownsStream = false) {
        return New<TCreateTmpMMFileThread>(stream, target, event.get(), ownsStream);
    }

    TempFolder folder;
    // Built from folder, which therefore has to be declared before it.
    std::string target = folder / "~QX1.wav";
    Owned<TQXEvent> event = New<TQXEvent>(true, false);
};

TEST_F(CopyThread, CopiesInChunksAndSignalsAfterTheFirst) {
    const std::string wave = WaveFile(150000);
    auto blob = New<TMemoryStream>();
    QXCopyFromMediaStream(blob.get(), StreamOf(wave).get(), ".wav");
    EXPECT_EQ(BytesOf(*blob).substr(0, 4), "\x03wav");

    auto source = New<TRecordingStream>();
    source->event = event.get();
    source->WriteBytes(BytesOf(*blob));
    source->SetPosition(0);
    EXPECT_EQ(QXReadMediaFileExtension(source.get()), "wav");
    // Reading the header was recorded too. Both lists are emptied before the thread starts, so
    // they hold the thread's reads alone.
    source->reads.clear();
    source->signalled_before.clear();
    auto thread = Copy(source.get());
    EXPECT_EQ(event->WaitFor(10000), wrSignaled);
    // The signal comes while later chunks are still being read, so the thread has to finish before
    // its records and its file are examined.
    thread->WaitFor();
    // 61440 + 61440 + 27120 = 150000, the media without its header. The event is unset before the
    // first read and set before the second, which places the signal between these two.
    EXPECT_EQ(source->reads, (std::vector<std::int64_t>{61440, 61440, 27120}));
    EXPECT_EQ(source->signalled_before, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(ReadFileBytes(target), wave);
    EXPECT_FALSE(thread->GetFatalException());
}

TEST_F(CopyThread, ReplacesAPlantedLinkWithAFileOfItsOwn) {
    const std::string victim = folder / "victim";
    WriteFileBytes(victim, "precious");
    // Opening the target in place would follow the link and overwrite victim. The thread has to
    // put a new file where the link stood.
    std::filesystem::create_symlink(victim, target);
    auto source = StreamOf("new bytes");
    Copy(source.get())->WaitFor();
    EXPECT_EQ(ReadFileBytes(victim), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(ReadFileBytes(target), "new bytes");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The new file can be read and written by its owner and by nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
}

TEST_F(CopyThread, SignalsAtTheEndWhenThereIsNothingToCopy) {
    auto headerOnly = StreamOf("\3wav");
    // Moves to the end of the stream, so the thread finds no chunk after which it could signal.
    QXReadMediaFileExtension(headerOnly.get());
    auto* owned = headerOnly.release();
    auto thread = Copy(owned, true);
    EXPECT_EQ(event->WaitFor(10000), wrSignaled);
    thread->WaitFor();
    EXPECT_EQ(ReadFileBytes(target), "");

    event->Reset();
    // Destroying the thread at once has to leave the event set, because the wait that follows does
    // not allow any time.
    Copy(nullptr).reset();
    EXPECT_EQ(event->WaitFor(0), wrSignaled);
}

TEST_F(CopyThread, AFailureEndsTheThreadAndReleasesTheWaiter) {
    auto source = StreamOf("bytes");
    target = folder / "missing/~QX2.wav";
    auto thread = Copy(source.get());
    // The signal comes after a failure too, so it only tells a waiter to go on. Whether the copy
    // worked has to be asked through GetFatalException.
    EXPECT_EQ(event->WaitFor(10000), wrSignaled);
    thread->WaitFor();
    EXPECT_TRUE(thread->GetFatalException());
}

class Player : public testing::Test {
protected:
    Player() {
        form->SetBounds(60, 60, 360, 260);
        form->SetCaption("Player");
    }

    Owned<TForm> form = New<TForm>(nullptr);
    TempFolder folder;
    Log log;
};

TEST_F(Player, PlaysAFileThatIsStillBeingCopied) {
    auto& player = Put<TQXWinMMPlayer>(*form, TRect{10, 10, 330, 210});
    ASSERT_TRUE(player.OleObjdefined()) << player.GetErrorMessage();
    EXPECT_EQ(player.GetErrorMessage(), "<None>");
    bool ended = false;
    player.OnOpenStateChange = [&](TObject&, int, int state) { log.push_back("open " + std::to_string(state)); };
    player.OnPlayStateChange = [&](TObject&, int, int state) { log.push_back("play " + std::to_string(state)); };
    player.OnEndOfStream = [&](TObject&, int) { ended = true; };
    ShowForm(*form);
    Screenshot("media-player-empty", form.get());

    auto blob = New<TMemoryStream>();
    QXCopyFromMediaStream(blob.get(), StreamOf(WaveFile(150000)).get(), ".wav");
    blob->SetPosition(0);
    const std::string name = QXMediaTmpFileName(blob.get());
    auto event = New<TQXEvent>(true, false);
    auto thread = New<TCreateTmpMMFileThread>(blob.get(), name, event.get(), false);
    ASSERT_EQ(event->WaitFor(10000), wrSignaled);
    // At this point the file is only known to hold the first chunk; the thread may still be adding
    // the rest while the player opens it.
    player.SetFileName(name);
    EXPECT_EQ(player.GetFileName(), name);
    ASSERT_TRUE(WaitFor([&] { return ended; })) << testing::PrintToString(log);
    Screenshot("media-player-played", form.get());
    EXPECT_NE(std::ranges::find(log, "open 6"), log.end());
    EXPECT_NE(std::ranges::find(log, "play 2"), log.end());
    EXPECT_EQ(player.GetIntegerProp(mpdispid::OpenState), mpOpen);
    // Ends the thread before its file is removed, and while the blob and the event it works with
    // still exist.
    thread.reset();
    std::filesystem::remove(name);
}

TEST_F(Player, PlaysOnWhenTheFileGrowsAfterItWasOpened) {
    auto& player = Put<TQXWinMMPlayer>(*form, TRect{10, 10, 330, 210});
    const std::string name = folder / "growing.wav";
    const std::string wave = WaveFile(176400 + 44);  // One second.
    // The header announces 176400 bytes, one second, but only the first quarter of them is on disk
    // when the player opens the file.
    WriteFileBytes(name, wave.substr(0, 44 + 176400 / 4));
    Clock::time_point opened;
    std::optional<Clock::time_point> ended;
    player.OnOpenStateChange = [&](TObject&, int, int state) {
        if (state != mpOpen) return;
        opened = Clock::now();
        // Appending from within the open event makes sure that the player opened the short file
        // before it grew.
        std::ofstream(name, std::ios::binary | std::ios::app) << wave.substr(44 + 176400 / 4);
    };
    player.OnEndOfStream = [&](TObject&, int) { ended = Clock::now(); };
    // What has been played is not played again: while it plays, the position never goes back.
    bool playing = false;
    double furthest = 0.0;
    std::vector<double> fallen_back;
    player.OnPlayStateChange = [&](TObject&, int, int state) { playing = state == mpPlaying; };
    ShowForm(*form);
    player.SetFileName(name);
    ASSERT_TRUE(WaitFor([&] {
        // The predicate also samples the position on each poll. A step back of up to 0.05 seconds
        // is tolerated as measuring noise.
        if (playing) {
            const double position = player.GetCurrentPosition();
            if (position < furthest - 0.05) fallen_back.push_back(position);
            furthest = std::max(furthest, position);
        }
        return ended.has_value();
    }));
    // A full second is due. 800 ms leaves room for timing, yet is well above the 250 ms that the
    // first quarter lasts.
    EXPECT_GE(*ended - opened, std::chrono::milliseconds(800));
    EXPECT_GE(furthest, 0.5);
    EXPECT_TRUE(fallen_back.empty()) << testing::PrintToString(fallen_back);
}

TEST_F(Player, ScansForwardFasterAndBackwardToTheStart) {
    using namespace std::chrono_literals;
    auto& player = Put<TQXWinMMPlayer>(*form, TRect{10, 10, 330, 210});
    const std::string name = folder / "scan.wav";
    WriteFileBytes(name, WaveFile(44 + 176400 * 8));  // Eight seconds.
    bool open = false;
    bool ended = false;
    std::vector<int> states;
    player.OnOpenStateChange = [&](TObject&, int, int state) { open = state == mpOpen; };
    player.OnPlayStateChange = [&](TObject&, int, int state) { states.push_back(state); };
    player.OnEndOfStream = [&](TObject&, int) { ended = true; };
    // Without this, playing would start on opening, and the first recorded state would not be the
    // forward scan.
    player.SetAutoStart(false);
    ShowForm(*form);
    player.FastForward();  // Nothing is open yet.
    EXPECT_TRUE(states.empty());
    player.SetFileName(name);
    ASSERT_TRUE(WaitFor([&] { return open; }));

    auto start = Clock::now();
    player.FastForward();
    ASSERT_TRUE(WaitFor([&] { return ended; }));
    EXPECT_LT(Clock::now() - start, 4s) << "eight seconds at five times the speed take less than two";
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), mpScanForward);

    player.SetCurrentPosition(6.0);
    // Drops the states of the forward scan, so that the front entry belongs to the reverse one.
    states.clear();
    start = Clock::now();
    player.FastReverse();
    ASSERT_TRUE(WaitFor([&] { return !states.empty() && states.back() == mpStopped; }))
        << testing::PrintToString(states);
    // From 6.0 seconds back to the start would take six seconds at normal speed, so four can only
    // be met by scanning.
    EXPECT_LT(Clock::now() - start, 4s);
    EXPECT_EQ(states.front(), mpScanReverse);
    EXPECT_EQ(player.GetCurrentPosition(), 0.0);

    // Playing again plays at the normal rate.
    player.Play();
    // There is no wait here: the state change has to be reported before Play returns.
    EXPECT_EQ(states.back(), mpPlaying);
}

TEST_F(Player, ReadsAndWritesPropertiesByType) {
    auto& player = Put<TQXWinMMPlayer>(*form);
    ASSERT_TRUE(player.OleObjdefined());
    player.SetVolume(-600);
    EXPECT_EQ(player.GetVolume(), -600);
    // 1 << 40 does not fit 32 bits, so the value only survives if all 64 are carried.
    player.SetCompProp(1103, 1LL << 40);
    EXPECT_EQ(player.GetCompProp(1103), 1LL << 40);
    player.SetColor(clNavy);
    EXPECT_EQ(player.GetColor(), clNavy);
    // The typed color property and the control's own one have to reach the same setting of the
    // player object.
    EXPECT_EQ(player.GetTColorProp(mpdispid::DisplayBackColor), clNavy);
    player.SetEnabled(false);
    EXPECT_FALSE(player.GetWordBoolProp(DISPID_ENABLED));

    // The narrow integers travel as integers and come back cut to their own width.
    player.SetIntegerProp(1104, 0x1FF);
    // 0x1FF is 511. Its low byte 0xFF reads as 255 unsigned and as -1 signed, while 16 bits hold
    // the number whole.
    EXPECT_EQ(player.GetByteProp(1104), 0xFF);
    EXPECT_EQ(player.GetShortIntProp(1104), -1);
    EXPECT_EQ(player.GetWordProp(1104), 0x1FF);
    player.SetShortIntProp(1104, -2);
    EXPECT_EQ(player.GetIntegerProp(1104), -2);
    player.SetWordProp(1104, 0xFFFF);
    EXPECT_EQ(player.GetIntegerProp(1104), 0xFFFF);
    EXPECT_EQ(player.GetShortIntProp(1104), -1);
    player.SetOleEnumProp(1105, 3);
    EXPECT_EQ(player.GetTOleEnumProp(1105), 3);
    player.SetOleDateProp(1106, TDateTime(45000.25));
    EXPECT_EQ(player.GetOleDateProp(1106), TDateTime(45000.25));
    player.SetOleBoolProp(1107, true);
    // True is -1 in an OLE boolean, and that is what an integer read of it shows.
    EXPECT_EQ(player.GetIntegerProp(1107), -1);
    player.SetVariantProp(1108, Variant("Grüße"));
    EXPECT_EQ(player.GetVariantProp(1108).Type(), varOleStr);
    EXPECT_EQ(player.GetStringProp(1108), "Grüße");

    const ReportedExceptions reported;
    player.OnPositionChange = [](TObject&, double, double) { throw EInvalidOperation("from the handler"); };
    player.SetCurrentPosition(0.0);
    // The handler's exception is reported and does not leave SetCurrentPosition, which would end
    // the test.
    EXPECT_EQ(reported.Messages(), (Log{"from the handler"}));
}

TEST_F(Player, DroppedFilesOpenTheFirstUnlessTheEventSaysNo) {
    const std::string first = folder / "first.wav";
    const std::string second = folder / "second.wav";
    WriteFileBytes(first, WaveFile(4000));
    WriteFileBytes(second, WaveFile(4000));
    auto& player = Put<TQXWinMMPlayer>(*form, TRect{10, 10, 330, 210});
    player.SetAutoStart(false);
    player.SetAcceptDroppedFiles(true);
    ShowForm(*form);
    // Logs the second name and clears doDefault. The file name that stays empty afterwards shows
    // that the default, opening the first file, was held back.
    player.OnFilesDropped = [&](TObject&, const TStrings& names, bool& doDefault) {
        log.push_back(names.Get(1));
        doDefault = false;
    };
    ASSERT_TRUE(DropFiles(player, {first, second}));
    ASSERT_TRUE(WaitFor([&] { return !log.empty(); }));
    EXPECT_EQ(log, (Log{second}));
    EXPECT_EQ(player.GetFileName(), "");

    player.OnFilesDropped = {};
    ASSERT_TRUE(DropFiles(player, {first, second}));
    ASSERT_TRUE(WaitFor([&] { return player.GetFileName() == first; }));

    player.SetEnabled(false);
    // Accepting is set again after the player was disabled, and a disabled player still takes no
    // drop.
    player.SetAcceptDroppedFiles(true);
    EXPECT_FALSE(DropFiles(player, {second}));
}

TEST_F(Player, ItsPropertiesGoThroughFormFiles) {
    auto& player = Put<TQXWinMMPlayer>(*form, TRect{10, 10, 330, 210});
    player.SetName("Media");
    player.SetVolume(-300);
    player.SetAutoStart(false);
    player.SetAcceptDroppedFiles(true);
    // Set through the frame and later read through GetBevelOuter, so both must lead to one stored
    // value.
    player.GetFrame()->SetOuterFrame(bvRaised);
    const std::string text = WriteForm(*form);
    EXPECT_NE(text.find("Volume = -300"), std::string::npos) << text;
    const auto copy = CreateForm(text);
    auto& read = Cast<TQXWinMMPlayer>(copy->FindComponent("Media"));
    EXPECT_EQ(read.GetVolume(), -300);
    EXPECT_FALSE(read.GetAutoStart());
    EXPECT_TRUE(read.GetAcceptDroppedFiles());
    EXPECT_EQ(read.GetBevelOuter(), bvRaised);
}

class UnregisteredPlayer : public Player {
protected:
    UnregisteredPlayer() { UnregisterComClass(CLSID_MediaPlayer); }
    // Puts the class back, so that tests running later in this process find it registered.
    ~UnregisteredPlayer() override { RegisterMediaPlayerClass(); }
};

TEST_F(UnregisteredPlayer, ShowsWhyAndDoesNothing) {
    auto loaded = CreateForm(R"(
object Holder: TForm
  Left = 60 Top = 60 Width = 360 Height = 200 Color = clWhite
  object P: TQXWinMMPlayer Left = 10 Top = 10 Width = 320 Height = 120 Volume = -300 FileName = "x.wav" end
end)");
    auto& holder = Cast<TForm>(loaded.get());
    auto& player = Cast<TQXWinMMPlayer>(holder.FindComponent("P"));
    EXPECT_FALSE(player.OleObjdefined());
    EXPECT_EQ(player.GetErrorMessage(), "Class not registered");
    // The form file says -300, but without a player object reads answer with the empty value of
    // their type: 0, "", false or an empty variant. Writes and Play are accepted without effect.
    EXPECT_EQ(player.GetVolume(), 0);
    EXPECT_EQ(player.GetFileName(), "");
    player.SetByteProp(1104, 7);
    EXPECT_EQ(player.GetByteProp(1104), 0);
    EXPECT_FALSE(player.GetOleBoolProp(DISPID_ENABLED));
    EXPECT_TRUE(player.GetVariantProp(1104).IsEmpty());
    player.Play();
    EXPECT_EQ(player.GetMarkerTime(1), 0.0);
    player.SetColor(clRed);
    // With no object to ask, the color is that of the control itself.
    EXPECT_EQ(player.GetColor(), player.TControl::GetColor());
    EXPECT_EQ(player.GetBevelInner(), bvLowered);
    EXPECT_EQ(player.GetBevelOuter(), bvLowered);
    player.GetFrame()->SetInnerFrame(bvRaised);
    EXPECT_EQ(player.GetBevelInner(), bvRaised);
    player.GetFrame()->SetInnerFrame(bvLowered);

    player.SetBounds(0, 0, 200, 100);
    // The new width and height are taken while the position stays: the corner remains at 10, 10,
    // which gives 210 and 110 for the other one.
    EXPECT_EQ(player.GetBoundsRect(), (TRect{10, 10, 210, 110}));
    ThrownMessage<EInvalidOperation>([&] { player.SetParent(&player); });
    EXPECT_EQ(player.GetParent(), &holder);

    ShowForm(holder);
    Screenshot("media-player-placeholder", &holder);
    // Taken at a point above the text, as the reference for counting what is not background.
    const TColor background = PixelAt(player, 100, 10);
    EXPECT_EQ(background, ColorToRGB(player.TControl::GetColor()));
    // The text stands in the middle, with nothing but background above and below it.
    const auto inked = [&](const TRect& band) {
        return band.Width() * band.Height() - CountPixels(player, background, band);
    };
    // The bands begin 4 pixels from the left edge and end 4 before the right one, which keeps the
    // bevels out of the count.
    EXPECT_GT(inked({4, 30, 196, 70}), 100);
    EXPECT_EQ(inked({4, 4, 196, 25}), 0);
    EXPECT_EQ(inked({4, 75, 196, 96}), 0);
}

}  // namespace
}  // namespace qx::test
