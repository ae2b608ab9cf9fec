/*
 * Checks memory buffers, the lock-bytes objects that show a buffer from an offset on, and the
 * streams and adapters over both. WithHeader supplies most of the data: "HEAD" in front of offset
 * 4 and the payload behind it. Contents looks at the whole block and Data just at the part behind
 * the offset, so together they show whether a call kept to its side.
 */
#include <climits>
#include <cstring>

#include "foundation/streams/lock_bytes.h"
#include "foundation/streams/memory_stream.h"
#include "foundation/streams/transfers.h"
#include "platform/rtl/memory_stream.h"
#include "platform/system/last_error.h"
#include "tests/foundation/streams/stream_doubles.h"

namespace qx::test {
namespace {

std::string Contents(const IQXMemoryBuffer& buffer) {
    return {static_cast<char*>(buffer.GetMemory()), buffer.GetSizeInBytes()};
}

std::string Data(const TQXMemoryLockBytes& bytes) {
    return std::string(static_cast<char*>(bytes.Memory()), bytes.GetDataSize());
}

/// "HEAD" in front of the offset, and `data` behind it.
Ref<TQXMemoryLockBytes> WithHeader(const std::string& data) {
    const auto bytes = NewRef<TQXMemoryLockBytes>(1, true, true, 100, true);
    QXLockByteSafeWriteAt(bytes, 0, ("HEAD" + data).data(), static_cast<int>(4 + data.size()));
    // Set after the write, since with the offset in place position 0 would mean the byte behind
    // it, and "HEAD" would become data.
    bytes->SetOffset(4);
    return bytes;
}

TEST(MemoryBuffer, AlignsZeroesAndKeepsContents) {
    for (const ClassOf<TQXMemoryBuffer> type :
         {Class<TQXMemoryBuffer>(), ClassOf<TQXMemoryBuffer>(Class<TQXGlobalMemoryBuffer>())}) {
        int changes = 0;
        // Alignment 4 rounds 5 up to 8, so the 8 bytes copied below fit. Realloc(7) rounds to 8 as
        // well, and the two steps together report one change.
        const auto buffer = type.New(
            nullptr, 5, 4, true, true, [&](TObject&) { ++changes; }, false);
        std::memcpy(buffer->GetMemory(), "abcdefgh", 8);
        buffer->Realloc(7);
        EXPECT_EQ(changes, 1);
        buffer->Realloc(3);
        // Realloc(3) left 4 bytes, "abcd"; rounding to a multiple of 6 adds two, which must be
        // zero.
        buffer->SetAllocAlignment(6);
        EXPECT_EQ(Contents(*buffer), std::string("abcd\0\0", 6));
        // Rounded up to a multiple of 6 this is 4294967298, which wraps to 2 in 32 bits. It has to
        // be refused and not end as a tiny block.
        EXPECT_THROW(buffer->Realloc(UINT_MAX), EHrException);
        buffer->SetAllocAlignment(0);
        EXPECT_EQ(buffer->GetAllocAlignment(), 1U);
        buffer->Clear();
        EXPECT_EQ(buffer->GetMemory(), nullptr);
    }
}

TEST(MemoryBuffer, AFailedGlobalAllocationKeepsTheContents) {
    const auto buffer = New<TQXGlobalMemoryBuffer>(nullptr, 3, 1, false, true, nullptr, false);
    std::memcpy(buffer->GetMemory(), "abc", 3);
    EXPECT_THROW(buffer->Realloc(0x80000000), EOSError);
    EXPECT_EQ(Contents(*buffer), "abc");
    EXPECT_EQ(GlobalSize(buffer->GetHandle()), 3U);
}

TEST(MemoryBuffer, AnswersForItsOwnerOnlyWhileThatLives) {
    auto bytes = WithHeader("data");
    const auto buffer = Query<IQXMemoryBuffer>(bytes);
    EXPECT_EQ(As<TQXMemoryLockBytes>(Query<ILockBytes>(buffer)), bytes.get());
    // The reference held here keeps the buffer alive without its owner. From now on a query for
    // the owner's interface must give nothing, while the bytes stay.
    bytes.reset();
    EXPECT_FALSE(Query<ILockBytes>(buffer));
    EXPECT_EQ(Contents(*buffer), "HEADdata");
    buffer->Clear();
}

TEST(QXMemoryStream, GrowsBehindItsEndWithinItsLimit) {
    const auto stream = New<TQXMemoryStream>(4, true, true, 10, false);
    char byte = 'x';
    EXPECT_EQ(stream->Seek(-20, soFromEnd), 0);
    // Standing past the end is allowed: a read there gives nothing, and a write fills the gap with
    // zeros.
    EXPECT_EQ(stream->Seek(100, soFromBeginning), 100);
    EXPECT_EQ(stream->Read(&byte, 1), 0);
    stream->WriteBytes("x");
    EXPECT_EQ(stream->Bytes(), std::string(100, '\0') + "x");
    stream->SetSize(5);
    // Shrinking pulls the position back from 101 to the new end.
    EXPECT_EQ(stream->GetPosition(), 5);
    // One byte more would pass the largest 32-bit position, so the write fails and the size stays
    // 5.
    stream->SetPosition(INT_MAX);
    EXPECT_EQ(ThrownCode([&] { stream->WriteBytes("x"); }), STG_E_MEDIUMFULL);
    EXPECT_EQ(stream->GetSize(), 5);

    const Ref<IUnknown> held = stream.get();
    // A counted reference still points to the stream, so freeing it directly is stopped by an
    // assertion.
    EXPECT_THROW(stream->Free(), EAssertionFailed);
}

TEST(QXMemoryStream, HandsGlobalBlocksOver) {
    auto writer = New<TQXGlobalMemoryStream>(1, false, false, 0, false);
    writer->WriteBytes("abcdef");
    const HGLOBAL block = writer->GetHandle();
    writer.reset();

    // The block has outlived its writer. The reader takes it over and frees it at its own end,
    // when GlobalSize gives 0.
    auto reader = New<TQXGlobalMemoryStream>(1, GMEM_MOVEABLE, block, false, true, 0, false);
    EXPECT_EQ(reader->ReadToEnd(), "abcdef");
    // This is the block the reader already holds, so it must not be freed on the way. The position
    // 9 is cut to the size 4.
    reader->AssignGlobalMemory(block, 4, 9);
    EXPECT_EQ(reader->Bytes(), "abcd");
    EXPECT_EQ(reader->GetPosition(), 4);
    reader.reset();
    EXPECT_EQ(GlobalSize(block), 0U);
}

TEST(MemoryLockBytes, TransfersStayInsideTheData) {
    const auto bytes = WithHeader("0123456789");
    std::string text = "....";
    int count = -1;
    // Two of the four bytes exist: they are delivered and counted, though the result is a fault.
    EXPECT_EQ(bytes->ReadAt(8, text.data(), 4, &count), STG_E_READFAULT);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(Failed(bytes->ReadAt(-2, text.data(), 2, &count)));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(text, "89..");
    // -2 would land inside "HEAD", -1 is no length, and INT_MAX and INT64_MAX overflow 32 and 64
    // bits once the offset 4 is added.
    for (const auto& [offset, length] : {std::pair<std::int64_t, int>{-2, 2}, {2, -1}, {INT_MAX, 1}, {INT64_MAX, 1}}) {
        count = -1;
        EXPECT_TRUE(Failed(bytes->WriteAt(offset, "xx", length, &count))) << offset;
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(Contents(*Query<IQXMemoryBuffer>(bytes)), "HEAD0123456789");

    STATSTG stat;
    ASSERT_EQ(bytes->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(ToUtf8(stat.Name), "TQXMemoryLockBytes");
    EXPECT_EQ(stat.Size, 10);
}

TEST(MemoryLockBytes, MovesCopiesAndClearsAroundTheOffset) {
    const auto bytes = WithHeader("data");
    const auto copy = NewRef<TQXMemoryLockBytes>(1, false, true, 0, true);
    copy->AssignFromIntf(bytes);
    // Assigning an object to itself must not empty it before the copy.
    copy->AssignFromIntf(copy);
    EXPECT_EQ(Data(*copy), "data");
    // Clear(false) drops what lies behind the offset. That "HEAD" remains shows that the
    // assignment brought the header and the offset along.
    copy->Clear(false);
    EXPECT_EQ(Contents(*Query<IQXMemoryBuffer>(copy)), "HEAD");
    copy->SetOffset(50);
    // An offset past the end gives a size of 0, not 4 + 4 - 50 or the like.
    EXPECT_EQ(copy->GetDataSize(), 0);
    copy->Clear(true);
    EXPECT_EQ(Query<IQXMemoryBuffer>(copy)->GetSizeInBytes(), 0U);
    EXPECT_THROW(copy->AssignFromIntf(StreamOf()), EQXException);

    // Going from 4 to 2 the old and new places of the data overlap, so the bytes must be moved
    // with care for that.
    for (const int offset : {2, 40, 0}) {
        bytes->SetOffsetAndShiftData(offset);
        EXPECT_EQ(Data(*bytes), "data");
        EXPECT_EQ(Query<IQXMemoryBuffer>(bytes)->GetSizeInBytes(), offset + 4U);
    }
}

// Neither method sets its count, so a caller that uses the count after a failure must have given
// it a value first.
class TFailingLockBytes : public TQXMemoryLockBytes {
    QX_CLASS(TFailingLockBytes, TQXMemoryLockBytes);

public:
    HRESULT ReadAt(std::int64_t, void*, int, int*) override { return E_FAIL; }
    HRESULT WriteAt(std::int64_t, const void*, int, int*) override { return E_FAIL; }
};

TEST(LockBytesStream, CountsFromItsOffsetAndOnlyWhatWasMoved) {
    const auto bytes = WithHeader("0123456789");
    const auto stream = New<TQXLockBytesStream>(bytes, 6);
    EXPECT_EQ(stream->ReadToEnd(), "6789");
    // The stream starts at 6, so a size of 1 leaves 7 bytes of data and pulls the position back to
    // 1, where the "x" goes.
    stream->SetSize(1);
    stream->WriteBytes("x");
    EXPECT_EQ(Data(*bytes), "0123456x");
    // An offset past the end is cut to the data's size, 8.
    stream->SetOffset(50);
    EXPECT_EQ(stream->GetOffset(), 8);
    EXPECT_EQ(stream->GetSize(), 0);

    const auto failing = New<TQXLockBytesStream>(NewRef<TFailingLockBytes>(1, true, true, 0, true), 0);
    char byte = 0;
    EXPECT_EQ(failing->Read(&byte, 1), 0);
    EXPECT_THROW(failing->WriteBytes("x"), EWriteError);
}

TEST(LockBytesAdapter, ShowsAStreamAndDisposesOfIt) {
    const Weak<TMemoryStream> plain = New<TMemoryStream>("abcdef").release();
    Ref<ILockBytes> bytes = NewRef<TQXLockBytesAdapter>(plain, true, 2);
    std::string text = "..";
    // Position 3 behind the offset 2 is byte 5 of the stream, so "f" is replaced and "Y" is added.
    QXLockByteSafeWriteAt(bytes, 3, "XY", 2);
    EXPECT_EQ(bytes->ReadAt(4, text.data(), 2, nullptr), STG_E_READFAULT);
    EXPECT_EQ(text, "Y.");
    EXPECT_EQ(QXLockByteSize(bytes), 5);
    EXPECT_EQ(plain->GetBytes(), "abcdeXY");

    auto counted = NewRef<TQXMemoryStream>(1, true, true, 0, true);
    const Weak<TStream> watched = counted;
    // The assignment drops the first adapter, which frees plain. The counted stream is instead
    // held by a reference, so it lives on without counted and goes with its adapter.
    bytes = NewRef<TQXLockBytesAdapter>(counted, true, 0);
    EXPECT_FALSE(plain);
    counted.reset();
    EXPECT_TRUE(watched);
    bytes.reset();
    EXPECT_FALSE(watched);
}

}  // namespace
}  // namespace qx::test
