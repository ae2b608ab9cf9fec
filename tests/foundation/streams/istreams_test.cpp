/*
 * Checks the COM-style streams, the adapters to and from ordinary streams, and the helpers that
 * copy streams and store values in them. Small doubles force the rare paths: TTrickle moves data
 * in short steps or runs out of room, TCounted counts its live objects and can refuse its
 * interfaces, and TProgressSink cancels and throws. Positions carry over from line to line, so the
 * calls within a test cannot be reordered.
 */
#include "foundation/streams/notifying_stream.h"
#include "foundation/streams/stream_values.h"
#include "foundation/streams/transfers.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/text/numbers.h"
#include "platform/system/last_error.h"
#include "tests/foundation/streams/stream_doubles.h"

namespace qx::test {
namespace {

TEST(IStreamBase, CopyToTakesANegativeCountAsEverything) {
    const std::string data = RandomBytes(140'000);
    for (const auto& [count, expected] : {std::pair{-1, 140'000}, {0, 0}, {65'536, 65'536}, {70'000, 70'000}}) {
        const auto dest = StreamOf();
        // Starts at -1, so the case that copies nothing shows that CopyTo really sets the count to
        // 0.
        std::int64_t written = -1;
        EXPECT_EQ(StreamOf(data)->CopyTo(dest, count, nullptr, &written), S_OK);
        EXPECT_EQ(written, expected);
        EXPECT_TRUE(QXIStreamContentAsString(dest, 0) == data.substr(0, expected));
    }
    const auto full = NewRef<TTrickle>("", 1000);
    // The destination takes 10 bytes of 140,000. Both count pointers are null, so the result code
    // is the caller's one sign of the loss.
    full->Room = 10;
    EXPECT_EQ(StreamOf(data)->CopyTo(full, -1, nullptr, nullptr), STG_E_WRITEFAULT);
}

/// A stream whose clones are of its own class, and which can be told to answer no interface.
class TCounted : public TQXISequentialStream {
    QX_CLASS(TCounted, TQXISequentialStream);

public:
    static inline int alive = 0;
    // Shared by all objects of the class, so a test that sets it must clear it again before it
    // needs another interface.
    static inline bool refuse = false;
    HRESULT QueryInterface(const IntfOut& intf) override {
        return refuse ? E_NOINTERFACE : inherited::QueryInterface(intf);
    }

protected:
    void Create(int mode, const WideString& name, bool refLifeTime) override {
        inherited::Create(mode, name, refLifeTime);
        ++alive;
    }
    void Destroy() override {
        --alive;
        inherited::Destroy();
    }
    // Clone makes an object of the class given here, and alive can count the clones because that
    // class is TCounted.
    ClassOf<TQXIStreamBase> CloneCreateClass() const override { return Class<TCounted>(); }
    void InternalRead(void*, LongWord, LongWord& bytesRead) override { bytesRead = 0; }
    void InternalWrite(const void*, LongWord, LongWord& bytesWritten) override { bytesWritten = 0; }
};

TEST(IStreamBase, ACloneLivesByItsReferencesAndGoesWhenItCannotBeHandedOut) {
    const auto stream = NewRef<TCounted>(STGM_READ, WideString(), true);
    ASSERT_EQ(TCounted::alive, 1);
    {
        Ref<IStream> clone;
        EXPECT_EQ(stream->Clone(clone), S_OK);
        ASSERT_TRUE(clone);
        EXPECT_EQ(TCounted::alive, 2);
    }
    // The block's end dropped the clone's last reference, and the original must not be affected.
    EXPECT_EQ(TCounted::alive, 1);
    Ref<IStream> clone;
    TCounted::refuse = true;
    // The clone exists by the time its interface is refused, and no caller holds a reference that
    // could free it. Clone has to destroy it itself, which brings alive back to 1.
    EXPECT_EQ(stream->Clone(clone), E_NOINTERFACE);
    TCounted::refuse = false;
    EXPECT_FALSE(clone);
    EXPECT_EQ(TCounted::alive, 1);
}

TEST(SequentialStream, CollectsShortStepsAndOnlyMovesForward) {
    const auto stream = NewRef<TTrickle>("0123456789abcdefgh", 3);
    std::string text(10, '.');
    LongWord count = 0;
    std::int64_t position = 0;
    // The source gives 3 bytes at a time, so one read of 10 has to gather at least four steps.
    EXPECT_EQ(stream->Read(text.data(), 10, nullptr), S_OK);
    EXPECT_EQ(stream->Seek(-1, STREAM_SEEK_CUR, nullptr), CO_E_NOT_SUPPORTED);
    EXPECT_EQ(stream->Seek(0, STREAM_SEEK_END, nullptr), CO_E_NOT_SUPPORTED);
    // From 10 the stream moves on to 15 by passing over "abcde"; there is no way back.
    EXPECT_EQ(stream->Seek(5, STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position, 15);
    // Three bytes are left of the ten asked for: S_FALSE marks the short read, and "fgh" replaces
    // just the start of the old text.
    EXPECT_EQ(stream->Read(text.data(), 10, &count), S_FALSE);
    EXPECT_EQ(text, "fgh3456789");
    EXPECT_EQ(stream->Read(text.data(), 1, nullptr), E_FAIL);
    // The position is 18, so adding INT64_MAX would overflow 64 bits; the seek must fail and not
    // wrap to a negative target.
    EXPECT_EQ(stream->Seek(INT64_MAX, STREAM_SEEK_CUR, &position), E_FAIL);
    EXPECT_EQ(QXStreamSize(stream), 18);
    // Moving forward means reading, which a stream opened for writing cannot do.
    EXPECT_EQ(NewRef<TTrickle>("abc", 1, STGM_WRITE)->Seek(1, STREAM_SEEK_SET, nullptr), CO_E_NOT_SUPPORTED);
    EXPECT_EQ(ThrownCode([&] { New<TQXIStreamAdapter>(stream)->GetSize(); }), CO_E_NOT_SUPPORTED);
}

TEST(StreamAdapter, ReportsTheSizeOfItsStream) {
    const auto stream = StreamOf("0123456789ab");
    std::int64_t position = 0;
    stream->Seek(5, STREAM_SEEK_SET, nullptr);
    // -1 starts at the current position, 5, and 20 lies past the 12 bytes and gives an empty text.
    // Both calls must put the position back, as the 5 below shows.
    EXPECT_EQ(QXIStreamContentAsString(stream, -1), "56789ab");
    EXPECT_EQ(QXIStreamContentAsString(stream, 20), "");
    stream->Seek(0, STREAM_SEEK_CUR, &position);
    EXPECT_EQ(position, 5);
    EXPECT_EQ(stream->Seek(0, 3, nullptr), E_INVALIDARG);
}

TEST(CopyIStream, CopiesFilesWithProgress) {
    const TempFolder folder;
    const std::string data = RandomBytes(200'000);
    WriteFileBytes(folder / "in", data);
    const auto copy = [&](TFileMode outMode, const TProgressCallbackProc& onProgress) {
        // The COM streams get bare handles, so these two objects must outlive the copy. They close
        // the files on return, before a test reads the result.
        const auto in = New<TFileStream>(folder / "in", fmOpenRead);
        const auto out = New<TFileStream>(folder / "out", outMode);
        return QXCopyIStream(NewRef<TQXIFileStream>(in->GetHandle(), STGM_READ, u"", true),
                             NewRef<TQXIFileStream>(out->GetHandle(), STGM_WRITE, u"", true), onProgress);
    };
    std::vector<LongWord> reports;
    EXPECT_TRUE(copy(fmCreate, [&](LongWord progress, bool&) { reports.push_back(progress); }));
    EXPECT_EQ(reports.front(), 1024U);
    EXPECT_EQ(reports.back(), data.size());
    EXPECT_TRUE(ReadFileBytes(folder / "out") == data);

    // The first report comes when 1024 bytes are already written, so cancelling there ends the
    // copy with that block left in the file.
    EXPECT_FALSE(copy(fmCreate, [](LongWord, bool& cancel) { cancel = true; }));
    EXPECT_EQ(ReadFileBytes(folder / "out"), data.substr(0, 1024));
    // The output is opened for reading, so writing fails. That must raise the system's error and
    // not return false, which stands for a cancel.
    EXPECT_EQ(ThrownCode([&] { copy(fmOpenRead, {}); }), HResultFromWin32(ERROR_INVALID_HANDLE));
}

TEST(Copies, GoByTheirChunks) {
    Log reports;
    const auto report = [&](LongWord progress, bool&) { reports.push_back(std::to_string(progress)); };
    EXPECT_TRUE(QXCopyIStream2(StreamOf("0123456789"), StreamOf(), 4, report));
    EXPECT_EQ(reports, (Log{"4", "8", "10"}));
    // A chunk of 0 could never get to the end, so the copy returns false instead of looping.
    EXPECT_FALSE(QXCopyIStream2(StreamOf("0"), StreamOf(), 0));

    const auto dest = New<TMemoryStream>();
    EXPECT_EQ(QXCopyStream(New<TMemoryStream>("0123456789").get(), dest, 3), 10);
    EXPECT_EQ(dest->GetBytes(), "0123456789");
}

class TProgressSink : public Implements<TQXInterfacedObject, IQXProgressNotifications> {
    QX_CLASS(TProgressSink, TQXInterfacedObject);

public:
    void BeforeProgress(int) override {}
    void OnProgress(int bytes, bool& cancel) override {
        Seen.push_back(bytes);
        cancel = bytes > 4;
        // Thrown after cancel has been set. The stream must keep the exception from its own caller
        // and still obey cancel; the exception alone does not stop it.
        Abort();
    }

    std::vector<int> Seen;
};

TEST(NotifyingStream, ASinkHearsTheTotalAndCanCancel) {
    const auto sink = NewRef<TProgressSink>(true);
    const auto stream = NewRef<TQXNotifyingStream>(StreamOf("abcdefgh"), true);
    Ref<IConnectionPoint> point;
    int cookie = 0;
    ASSERT_EQ(stream->FindConnectionPoint(IQXProgressNotifications::IID, point), S_OK);
    ASSERT_EQ(point->Advise(sink, cookie), S_OK);

    std::string text = "...";
    // The total runs over writes and reads together. 3 is not above 4, so the write succeeds; the
    // read brings it to 6 and is cancelled, though its bytes "def" have already arrived.
    EXPECT_EQ(stream->Write("xyz", 3, nullptr), S_OK);
    EXPECT_EQ(stream->Read(text.data(), 3, nullptr), E_ABORT);
    EXPECT_EQ(text, "def");
    EXPECT_EQ(sink->Seen, (std::vector{3, 6}));
    point->Unadvise(cookie);
}

TEST(StreamValues, TextsCarryTheirLength) {
    const auto stream = New<TMemoryStream>();
    QXStreamWriteLongStr(*stream, "ab");
    QXStreamWriteLongInt(*stream, -1);
    QXStreamWriteStr(*stream, std::string(300, 'x'));
    QXStreamWriteLongInt(*stream, INT32_MAX);
    // A 4-byte length 2 and "ab", then the planted -1, then the short form with a single length
    // byte: 300 is cut to 255, which is FF.
    EXPECT_EQ(BinToHex(stream->GetBytes().substr(0, 12)), "020000006162FFFFFFFFFF78");
    stream->SetPosition(0);
    EXPECT_EQ(QXStreamReadLongStr(*stream), "ab");
    // The planted numbers are read as lengths: -1 gives an empty text, and INT32_MAX with nothing
    // behind it must raise an error.
    EXPECT_EQ(QXStreamReadLongStr(*stream), "");
    EXPECT_EQ(QXStreamReadStr(*stream), std::string(255, 'x'));
    EXPECT_THROW(QXStreamReadLongStr(*stream), EReadError);

    const auto com = StreamOf();
    QXIStrmWriteStr(com, "0123456789");
    com->Seek(0, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(QXIStrmReadStr(com), "0123456789");
    // Eight bytes keep the 4-byte length, which still says 10, and four characters.
    com->SetSize(8);
    com->Seek(0, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(ThrownMessage([&] { QXIStrmReadStr(com); }), "Read Error, bytes to read 10, bytes that have been read 4");
}

TEST(StreamValues, OnlyPlainVariantsAreStored) {
    const auto stream = New<TMemoryStream>();
    QXStreamWriteVariant(*stream, 42);
    // The type, 3, takes two bytes, six zeros follow, and 42, or 2A, stands in an 8-byte field.
    EXPECT_EQ(BinToHex(stream->GetBytes()), "03000000000000002A00000000000000");
    for (const Variant& value : std::vector<Variant>{{},
                                                     Null,
                                                     true,
                                                     Byte{200},
                                                     std::int16_t{-2},
                                                     INT64_MIN,
                                                     1.5F,
                                                     0.1,
                                                     Currency{-5},
                                                     TDateTime(2.5),
                                                     Variant::Missing()}) {
        stream->Clear();
        QXStreamWriteVariant(*stream, value);
        stream->SetPosition(0);
        const Variant read = QXStreamReadVariant(*stream);
        EXPECT_TRUE(read == value && read.Type() == value.Type()) << value.Type();
    }
    EXPECT_THROW(QXStreamWriteVariant(*stream, "text"), EWriteError);
    // Little-endian type words: 8 and 256 are strings, 13 is an interface, 0x2003 and 0x4003 are
    // an array of and a reference to type 3, and 99 is unknown. The first five hold pointers,
    // which must not be taken from a stream.
    for (const char* type : {"0800", "0001", "0D00", "0320", "0340", "6300"}) {
        stream->SetBytes(*HexToBin(type) + std::string(14, 'A'));
        EXPECT_THROW(QXStreamReadVariant(*stream), EReadError) << type;
    }
}

}  // namespace
}  // namespace qx::test
