/*
 * Checks that the class of a picture is told by its first bytes, and that a stream's bytes survive
 * the way over the clipboard behind a 4-byte length. The clipboard test also plants blocks whose
 * length does not match their bytes.
 */
#include "foundation/streams/data_exchange.h"

#include "platform/gui/desktop/clipboard.h"
#include "platform/rtl/memory_stream.h"
#include "tests/support/testing.h"

namespace qx::test {
namespace {

using namespace std::string_literals;

TEST(PictureFormats, AreToldByTheirFirstBytes) {
    const auto filler = [](int count) { return std::string(count, 'x'); };
    const struct {
        std::string bytes;
        std::string className;
        // Where the stream must stand afterwards: 72 if the bitmap follows a lead of that size,
        // otherwise 0. At the start, "BM" needs 15 bytes in all to count; 14 are refused.
        int position;
    } cases[] = {
        {"BM" + filler(13), "TBitmap", 0},
        {"BM" + filler(12), "", 0},
        {filler(72) + "BM" + filler(6), "TBitmap", 72},
        {"\x01\0\0\0"s + filler(36) + " EMF" + filler(60), "TMetafile", 0},
        {"\xD7\xCD\xC6\x9A" + filler(46), "TMetafile", 0},
        {std::string(23, '\0'), "TMetafile", 0},
        {"\0\0\x01\0"s + filler(3), "TIcon", 0},
        {filler(200), "", 0},
    };
    for (const auto& expected : cases) {
        const auto stream = New<TMemoryStream>(expected.bytes);
        const TGraphicClass type = QXStreamReadGraficCreateclass(*stream);
        EXPECT_EQ(type ? type->ClassName() : "", expected.className);
        EXPECT_EQ(stream->GetPosition(), expected.position);
    }
    EXPECT_TRUE(QXStreamContainsJpeg(*New<TMemoryStream>("\xFF\xD8\xFF\xE0\0\x10JFIF\0x"s)));
    EXPECT_FALSE(QXStreamContainsJpeg(*New<TMemoryStream>("\xFF\xD8\xFF\xE1\0\x10JFIF\0x"s)));
}

TEST(StreamClipboard, CarriesTheBytesBehindTheirLength) {
    constexpr HWND kWindow = 1;
    const Word format = RegisterClipboardFormat("QX test bytes");
    const auto paste = [&] {
        const auto stream = New<TMemoryStream>();
        QXCopyClipboardToStream(stream, format, kWindow);
        return stream->GetBytes();
    };
    const auto source = New<TMemoryStream>("-abc");
    // Copying starts at the current position, so the dash stays behind.
    source->SetPosition(1);
    QXCopyStreamToClipboard(source, format, kWindow);
    // An empty stream leaves the clipboard as it is, so "abc" is still there.
    QXCopyStreamToClipboard(New<TMemoryStream>().get(), format, kWindow);
    EXPECT_EQ(Clipboard::GetData(format), "\x03\0\0\0abc"s);
    EXPECT_EQ(paste(), "abc");

    // A length of 9 is cut to the two bytes present, a length of 1 takes just the first, and a
    // block shorter than the length field gives nothing.
    for (const auto& [block, pasted] : {std::pair{"\x09\0\0\0ab"s, "ab"}, {"\x01\0\0\0ab"s, "a"}, {"\x01", ""}}) {
        Clipboard::SetData({{format, block}});
        EXPECT_EQ(paste(), pasted);
    }
}

}  // namespace
}  // namespace qx::test
