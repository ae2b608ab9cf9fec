/*
 * Packs and unpacks data in the zlib and gzip formats and checks the result against gzip and
 * Python, against damaged or cut input, and against a destination that runs full. Pack and Unpack
 * go through the stream classes, which report failures as exceptions, while ReadExactly goes
 * through the COM-style stream and returns its HRESULT. Several tests edit packed bytes by
 * position, so they depend on the layout of the gzip header, 10 bytes, and of its trailer, a
 * 4-byte checksum and a 4-byte length.
 */
#include "foundation/compression/compression_streams.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/text/numbers.h"
#include "tests/foundation/streams/stream_doubles.h"

namespace qx::test {
namespace {

// The constructor that takes a strategy makes gzip output and the one without it makes zlib
// output; nothing else here chooses the format.
std::string Pack(const std::string& data, bool gzip, TQXCompressionType type = ctMedium) {
    const auto packed = New<TMemoryStream>();
    const auto packer =
        gzip ? New<TQXCompressorStream>(packed, type, cstDefault) : New<TQXCompressorStream>(packed, type);
    packer->WriteBytes(data);
    packer->FinishCompression();
    packer->Free();
    return packed->GetBytes();
}

std::string Unpack(const std::string& packed) {
    const auto source = New<TMemoryStream>(packed);
    return New<TQXDecompressorStream>(source)->ReadToEnd();
}

/// Reads no more than the data holds.
HRESULT ReadExactly(const std::string& packed, std::size_t size) {
    std::string data(size, '\0');
    return NewRef<TQXIDecompressorStream>(StreamOf(packed), true)->Read(data.data(), size, nullptr);
}

TEST(Compression, SpeaksWithOtherPrograms) {
    const TempFolder folder;
    const auto run = [&](const std::string& command) {
        return RunCommand("cd " + folder.Path() + " && " + command).output;
    };
    {
        const auto file = New<TFileStream>(folder / "ours.gz", fmCreate);
        // The temporary compressor ends with this statement and writes its remaining output while
        // the file is still open. The block then closes the file before it is read.
        New<TQXCompressorStream>(file, ctMaximum, cstDefault)->WriteBytes("123456789");
    }
    const std::string hex = BinToHex(ReadFileBytes(folder / "ours.gz"));
    // The trailer is little-endian: 2639F4CB is the CRC-32 CBF43926 of "123456789", and 09000000
    // is its length.
    EXPECT_TRUE(hex.starts_with("1F8B0800000000000000") && hex.ends_with("2639F4CB09000000")) << hex;
    EXPECT_EQ(run("gzip -t ours.gz && gzip -dc ours.gz"), "123456789");

    const std::string data = RandomBytes(1 << 20);
    WriteFileBytes(folder / "named", data);
    // gzip puts the file name into the header, so the reader has to skip a field that the
    // compressor's own header, with its zero flags, does not have.
    EXPECT_TRUE(Unpack(run("gzip -c named")) == data);

    WriteFileBytes(folder / "ours.z", Pack("plain text", false));
    EXPECT_EQ(run("python3 -c \"import zlib; print(zlib.decompress(open('ours.z', 'rb').read()))\""),
              "b'plain text'\n");
}

TEST(Compression, RoundTripsAtEveryLevelAndSplitOfTheTrailer) {
    for (const bool gzip : {false, true}) {
        for (const auto type : {ctNone, ctFastest, ctMedium, ctMaximum}) {
            const std::string packed = Pack(std::string(200'000, 'a'), gzip, type);
            // ctNone stores the bytes as they are and adds headers, so its output is larger than
            // the input; the other levels must shrink it.
            EXPECT_EQ(packed.size() > 200'000, type == ctNone);
            EXPECT_TRUE(Unpack(packed) == std::string(200'000, 'a'));
            EXPECT_EQ(Unpack(Pack("", gzip, type)), "");
        }
        // The packed size grows with the data byte by byte, so these 55 lengths move the trailer
        // across the 65,536th packed byte. A reader with blocks of that size meets it whole, split
        // and in the next block.
        for (std::size_t size = 65'490; size < 65'545; ++size) {
            const std::string data = RandomBytes(size);
            ASSERT_TRUE(Unpack(Pack(data, gzip, ctNone)) == data) << size;
        }
    }
}

TEST(Compression, SkipsTheOptionalPartsOfAGzipHeader) {
    std::string packed = Pack("data", true);
    // 0x1E is 2 + 4 + 8 + 16, the flags for a header checksum, an extra field, a name and a
    // comment.
    packed[3] = 0x1E;
    // The parts follow the fixed 10 bytes in the order gzip lays down: the extra field with its
    // length 3, the name "n" and the comment "cc", each ended by a zero, and the two checksum
    // bytes. The extra field contains a zero too, so it must be skipped by length.
    packed.insert(10, *HexToBin("0300000102"
                                "6E00"
                                "636300"
                                "FFFF"));
    EXPECT_EQ(Unpack(packed), "data");
}

TEST(Compression, AWrongTrailerFailsTheReadOfTheLastByte) {
    for (std::size_t size = 65'490; size < 65'545; ++size) {
        // Eight bytes from the end the checksum starts, and four from the end the length.
        for (const int fromEnd : {8, 4}) {
            std::string packed = Pack(RandomBytes(size), true, ctFastest);
            // Exactly the data's size is asked for, so the trailer has to be checked along with
            // the last byte; a check left to the next read would come too late.
            ASSERT_EQ(ReadExactly(packed, size), S_OK);
            packed[packed.size() - fromEnd] ^= 1;
            ASSERT_EQ(ReadExactly(packed, size), E_FAIL) << size;
        }
    }
}

TEST(Compression, EveryTruncationFails) {
    for (const bool gzip : {false, true}) {
        const std::string packed = Pack("some text, some text, some more text", gzip);
        // Size 0 is included: an empty source is an error and not empty data.
        for (std::size_t size = 0; size < packed.size(); ++size) {
            EXPECT_THROW(Unpack(packed.substr(0, size)), EQXException) << gzip << " " << size;
        }
    }
    // The 50 packed bytes are 2 of zlib header, 5 of block header and 43 of data, so a read of 40
    // must still succeed.
    const auto cut = New<TMemoryStream>(Pack(std::string(100, 'a'), false, ctNone).substr(0, 50));
    char start[40];
    EXPECT_EQ(New<TQXDecompressorStream>(cut)->Read(start, sizeof start), 40);
}

TEST(Compression, ADamagedByteIsRefusedOrChangesNothing) {
    std::string data;
    for (int i = 0; data.size() < 3000; ++i) data += "order " + std::to_string(i * 7919 % 1000) + ", shipped\r\n";
    for (const bool gzip : {false, true}) {
        const std::string packed = Pack(data, gzip);
        for (std::size_t at = 0; at < packed.size(); ++at) {
            for (const char flip : {'\x01', '\x80'}) {
                std::string damaged = packed;
                damaged[at] ^= flip;
                try {
                    // Some gzip header bytes, such as the time, have no bearing on the data, so a
                    // change there may go through. A result that differs from the data may not.
                    ASSERT_TRUE(Unpack(damaged) == data) << gzip << " " << at;
                } catch (const EQXException&) {
                }
            }
        }
    }
}

TEST(Compression, TheStreamFormsSayWhyTheDataIsDamaged) {
    const std::string zlib = Pack(std::string(1000, 'a'), false), gzip = Pack("data", true);
    std::string flipped = zlib, wrongCrc = gzip;
    flipped[5] ^= 0x40;
    wrongCrc[wrongCrc.size() - 8] ^= 1;
    const std::pair<std::string, std::string> cases[] = {
        {flipped, "Compression Error (-3), Z_DATA_ERROR, Message: data error"},
        {zlib.substr(0, zlib.size() / 2), "Compression Error (-5), Z_BUF_ERROR, Message: buffer error"},
        {wrongCrc, "Incorrect checksum"},
    };
    for (const auto& [packed, reason] : cases) {
        const auto skip = [&] {
            // Both temporaries live until the statement ends, so the source outlasts the Seek.
            // 2000 lies past the data of each case, so skipping has to unpack as far as the fault.
            New<TQXDecompressorStream>(New<TMemoryStream>(packed).get())->Seek(2000, soFromCurrent);
        };
        EXPECT_EQ(ThrownMessage<EHrException>([&] { Unpack(packed); }), reason + ": " + HRErrorMsg(E_FAIL));
        EXPECT_EQ(ThrownMessage<EHrException>(skip), reason + ": " + HRErrorMsg(E_FAIL));
        EXPECT_EQ(ThrownCode(skip), E_FAIL);
    }
}

TEST(Compression, StopsAtTheEndOfTheDataOrANeedForADictionary) {
    const std::string rest = RandomBytes(200'000);
    EXPECT_EQ(Unpack(Pack("data", false) + rest), "data");
    const std::string gzip = Pack("data", true);
    EXPECT_EQ(ThrownCode([&] { Unpack(gzip + rest); }), E_FAIL);
    // The trailer is taken from the last 8 bytes of the source, so with a copy of it at the end
    // the bytes between are passed over. Above, the last 8 bytes are random and fail the check.
    EXPECT_EQ(Unpack(gzip + rest + gzip.substr(gzip.size() - 8)), "data");
    // 78BB is a zlib header with the dictionary bit, 0x20, set, and 00000001 is the dictionary's
    // id.
    EXPECT_EQ(ThrownCode([&] { Unpack(*HexToBin("78BB00000001") + rest); }), E_FAIL);
}

TEST(Compression, FinishingReportsOutputThatWasLost) {
    for (std::size_t room = 10; room < Pack("data", true).size(); ++room) {
        const auto dest = NewRef<TTrickle>("", 100);
        dest->Room = room;
        const auto packer = NewRef<TQXICompressorStream>(dest, ctMedium, cstDefault, true);
        // Four bytes stay inside the compressor, so the write succeeds and the lack of room shows
        // first when finishing.
        ASSERT_EQ(packer->Write("data", 4, nullptr), S_OK);
        EXPECT_THROW(packer->FinishCompression(), EQXException) << room;
        // New room does not bring back the lost output, so finishing again must still fail.
        dest->Room = SIZE_MAX;
        EXPECT_THROW(packer->FinishCompression(), EQXCompressError);
    }
}

TEST(Compression, WorksInOneDirectionAndNamesItsErrors) {
    char byte = 0;
    const auto packer = NewRef<TQXICompressorStream>(StreamOf(), ctMedium, true);
    EXPECT_EQ(packer->Read(&byte, 1, nullptr), STG_E_INVALIDFUNCTION);
    packer->FinishCompression();
    // A finished stream takes no more data, even with room in its destination.
    EXPECT_EQ(packer->Write(&byte, 1, nullptr), STG_E_CANTSAVE);
    EXPECT_EQ(NewRef<TQXIDecompressorStream>(StreamOf(), true)->Write(&byte, 1, nullptr), STG_E_INVALIDFUNCTION);

    EXPECT_EQ(ThrownMessage<EQXDecompressError>([] { DCheck(-3, nullptr, ""); }),
              "Compression Error (-3), Z_DATA_ERROR, Message: data error");
    // The error codes of zlib end at -6, so -7 has no name.
    EXPECT_EQ(ThrownMessage<EQXCompressError>([] { CCheck(-7, nullptr, ""); }), "Unknown Error Code");
    EXPECT_EQ(CRC32Table[255], 0x2D02EF8DU);
}

}  // namespace
}  // namespace qx::test
