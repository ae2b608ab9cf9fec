/*
 * Checks drawing, text measuring, image lists, pictures and the clipboard by their visible
 * results. The drawing tests paint black on small white bitmaps and read the top row back as a
 * string, one character for each pixel, so an expected picture is a literal such as "..##". The
 * picture and clipboard tests compare raw bytes instead, and go back to the row string where
 * pixels have to be proved equal or separate.
 */
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/graphics/drawing.h"
#include "platform/gui/graphics/image_list.h"
#include "platform/gui/graphics/picture.h"
#include "platform/rtl/file_stream.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

Owned<TBitmap> Filled(int width, int height, TColor color) {
    auto bitmap = New<TBitmap>();
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    bitmap->GetCanvas().FillRect({0, 0, width, height}, color);
    return bitmap;
}

/// The first row: "#" for black, "." for white.
std::string Row(const TBitmap& bitmap) {
    std::string row;
    for (int x = 0; x < bitmap.GetWidth(); ++x) {
        const TColor color = bitmap.GetCanvas().GetPixel(x, 0);
        // Other colours, such as the red and teal used below, come out as "?", so a "?" in an
        // expected row means a pixel that is neither black nor white.
        row += color == clBlack ? '#' : color == clWhite ? '.' : '?';
    }
    return row;
}

TEST(Canvas, LinesLeaveOutTheirEndAndClippingIsRestored) {
    const auto bitmap = Filled(12, 2, clWhite);
    TCanvas& canvas = bitmap->GetCanvas();
    // Drawn from right to left, it paints 3 and 2 and leaves out its end, 1.
    canvas.Line({3, 0}, {1, 0});
    const int state = canvas.SaveState();
    canvas.MoveOrigin(5, 0);
    // The clip is relative to the moved origin: 0 to 2 becomes pixels 5 and 6, so the long line
    // below marks just those two.
    canvas.IntersectClipRect({0, 0, 2, 2});
    canvas.Line({-5, 0}, {20, 0});
    // Changed after the save, so the last line shows only if the restore brings back the pen as
    // well as the origin and the clip.
    canvas.Pen.Style = psClear;
    EXPECT_TRUE(canvas.RestoreState(state));
    // A saved state can be restored once; the second try reports failure.
    EXPECT_FALSE(canvas.RestoreState(state));
    canvas.Line({9, 0}, {11, 0});
    EXPECT_EQ(Row(*bitmap), "..##.##..##.");
}

TEST(Canvas, MeasuresTextAsItIsLaidOut) {
    const auto canvas = New<TCanvas>();
    const auto measure = [&](const char* text, int width, LongWord flags) {
        TRect rect{0, 0, width, 0};
        DrawText(*canvas, text, rect, flags | DT_CALCRECT);
        return rect;
    };
    EXPECT_EQ(measure("Cl&ose", 0, 0), measure("Close", 0, 0));
    // With DT_NOPREFIX the "&" is text like any other and adds its width.
    EXPECT_GT(measure("Cl&ose", 0, DT_NOPREFIX).Right, measure("Close", 0, 0).Right);
    // At a width of 25 "one two" has to wrap, which makes it as high as two lines parted by a line
    // break.
    EXPECT_EQ(measure("one\r\ntwo", 0, 0).Bottom, measure("one two", 25, DT_WORDBREAK).Bottom);
    EXPECT_GE(measure("one\rtwo", 0, 0).Bottom, 2 * canvas->TextHeight("0"));
    EXPECT_LE(measure("a incomprehensibilities", 50, DT_WORDBREAK | DT_WORD_ELLIPSIS).Right, 50);
    // "&&" is a plain ampersand, so "b" is no accelerator, while "&ö" is one and matches its
    // capital.
    EXPECT_TRUE(IsAccel(U'Ö', "a&&b &öl"));
    EXPECT_FALSE(IsAccel('b', "a&&b &öl"));
}

TEST(Graphics, AnImageListCutsAStripAndLeavesOutTheMask) {
    const auto strip = Filled(5, 2, clTeal);
    // Column 3 is the second column of the second image.
    strip->GetCanvas().SetPixel(3, 0, clBlack);
    const auto images = New<TImageList>(nullptr);
    images->SetWidth(2);
    images->SetHeight(2);
    // The strip is 5 wide and an image 2, so two images fit and the last column is dropped. The
    // result is the index of the first image added.
    EXPECT_EQ(images->AddMasked(*strip, clTeal), 0);
    EXPECT_EQ(images->GetCount(), 2);

    const auto target = Filled(6, 2, clWhite);
    images->Draw(target->GetCanvas(), 0, 0, 1);
    // There is no image 2, so nothing is painted and pixels 2 and 3 stay white.
    images->Draw(target->GetCanvas(), 2, 0, 2);
    images->Draw(target->GetCanvas(), 4, 0, 1, false);
    EXPECT_EQ(Row(*target), ".#...?");
}

TEST(Graphics, PicturesKeepTheirBytesAndSurviveDamagedFiles) {
    const TempFolder folder;
    const std::string bmp = Filled(3, 2, clRed)->GetBytes() + "trailer";
    // The length is given because the zero bytes would otherwise end the string early.
    const std::string wmf("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\x20\0\x10\0\x60\0\0\0\0\0\0\0", 22);
    const auto icon = New<TIcon>();
    icon->LoadSystemIcon(TSystemIcon::Warning);
    const std::tuple<const char*, std::string, int> files[] = {
        {"a.wmf", wmf, 32}, {"a.ico", icon->GetBytes(), 32}, {"a.BMP", bmp, 3}};

    const auto picture = New<TPicture>();
    const auto copy = New<TPicture>();
    for (const auto& [name, bytes, width] : files) {
        WriteFileBytes(folder / name, bytes);
        picture->LoadFromFile(folder / name);
        // The same file, cut to 15 bytes, must fail to load and leave the picture as it was; the
        // copy taken afterwards proves it.
        WriteFileBytes(folder / name, bytes.substr(0, 15));
        EXPECT_THROW(picture->LoadFromFile(folder / name), EInvalidGraphic) << name;
        copy->Assign(picture);
        EXPECT_EQ(copy->GetWidth(), width) << name;
        EXPECT_EQ(copy->GetGraphic()->GetBytes(), bytes) << name;
    }
    EXPECT_THROW(picture->LoadFromFile(folder / "a.txt"), EInvalidGraphic);

    // Both pictures hold the red bitmap here, the last one loaded. Painting on the copy must not
    // show in the picture it was assigned from.
    copy->GetBitmap().GetCanvas().SetPixel(0, 0, clBlack);
    EXPECT_EQ(Row(picture->GetBitmap()), "???");
    picture->GetBitmap().SetBytes(copy->GetBitmap().GetBytes());
    EXPECT_EQ(Row(picture->GetBitmap()), "#??");
}

TEST(Clipboard, HoldsSeveralFormatsUntilItIsReplaced) {
    const Word own = RegisterClipboardFormat("Own Format");
    const std::string bytes("a\0\xFF", 3);
    Clipboard::SetData({{own, bytes}, {CF_TEXT, "Grüße"}});
    // Registering the same name again gives the same format.
    EXPECT_EQ(Clipboard::GetData(RegisterClipboardFormat("Own Format")), bytes);
    EXPECT_EQ(Clipboard::GetAsText(), "Grüße");

    Clipboard::SetGraphic(*Filled(2, 1, clBlack));
    // New content replaces all formats of the old one, not just its own.
    EXPECT_FALSE(Clipboard::GetData(own));
    const auto pasted = New<TBitmap>();
    pasted->SetBytes(Clipboard::GetData(CF_BITMAP).value());
    EXPECT_EQ(Row(*pasted), "##");
}

}  // namespace
}  // namespace qx::test
