/*
 * Runs dialogs, cursors, drawing and resources against real Qt objects and bitmaps. A timer plays
 * the user who answers a modal box, and drawing is judged by reading pixels back from a white
 * sheet. The resource test feeds bytes taken from pictures made on the spot to the functions that
 * look resources up by name.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "foundation/graphics/painting.h"
#include "foundation/system/system_objects.h"
#include "foundation/system/timer.h"
#include "platform/gui/resources.h"
#include "platform/system/last_error.h"
#include "tests/foundation/hook_spies.h"

namespace qx::test {
namespace {

/// The smallest rectangle around all pixels that are not white.
TRect Inked(const TBitmap& bitmap) {
    // Starts empty and grows by one-pixel rectangles whose right and bottom edges are exclusive.
    // Ink at (5, 7) and (8, 7) gives {5, 7, 9, 8}; a blank sheet gives the empty rectangle.
    TRect inked;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        for (int x = 0; x < bitmap.GetWidth(); ++x) {
            if (bitmap.GetCanvas().GetPixel(x, y) != clWhite) inked = inked.Union(TRect::FromSize(x, y, 1, 1));
        }
    }
    return inked;
}

Owned<TBitmap> Sheet(int width, int height) {
    auto bitmap = New<TBitmap>();
    bitmap->SetSize(width, height);
    return bitmap;
}

TEST(Desktop, TheQuestionAfterAnExceptionIsARealBox) {
    QString caption;
    QString text;
    // The question blocks until it is answered, so the timer must exist beforehand and fire from
    // within the box's own event loop.
    const auto user = New<TQXTimer>(nullptr, 10, true);
    user->OnTimer = [&](auto&) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A tick may come before the box is up; the next one tries again.
        if (!box) return;
        caption = box->windowTitle();
        text = box->text();
        // Caption and text are copied first, because the click ends the box.
        box->button(QMessageBox::Yes)->click();
    };
    const Exception error("Boom");
    EXPECT_TRUE(QXAskExceptionContinue(&error, eaAskUser));
    EXPECT_EQ(caption.toStdString(), "Warning");
    // Both kinds of line break are brought to one form, so the comparison depends on the lines
    // alone.
    EXPECT_EQ(text.replace('\r', '\n').toStdString(), "Boom\n\nContinue Operation ?");

    auto busy = New<TQXTempCursor>(QXWaitCursor);
    // Stops the test here if no cursor is set, since the next line dereferences it.
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    busy.reset();
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST(Painting, LayoutNeverLeavesTheRectangle) {
    const TRect rect{0, 0, 100, 50};
    EXPECT_EQ(QXLayoutRect(rect, {10, 10}, haRight, vaBottom), (TRect{90, 40, 100, 50}));
    EXPECT_EQ(QXLayoutRect(rect, {10, 10}, haCenter, vaTop), (TRect{45, 0, 55, 10}));
    // A size larger than the rectangle is cut down to it, whatever the alignment.
    EXPECT_EQ(QXLayoutRect(rect, {999, 999}, haCenter, vaBottom), rect);
    // Unlike the layout function, this one may grow beyond the rectangle. Centring 21 in 10 leaves
    // -11 to share: the top gets -5 and the bottom edge lands on 16.
    EXPECT_EQ(QXCenterExtendInRect(20, 21, {0, 0, 10, 10}), (TRect{-5, -5, 15, 16}));
    EXPECT_EQ(Raised([&] { QXLayoutRect(rect, {}, haLeft, vaDefault); }),
              "QXLayoutRect: Unknown Value (0) for \"TVerticalAlignment\"");
}

TEST(Painting, TextIsMeasuredAndPlacedAsABlock) {
    const auto sheet = Sheet(200, 100);
    TCanvas& canvas = sheet->GetCanvas();
    const TRect all{0, 0, 200, 100};
    const TSize line = QXTextSize(canvas.GetFont(), "Hello");
    // The moved rectangle has the same size, so its position must not influence the measurement.
    const TSize block = QXMultiLineTextSize(&canvas, "Hello\r\nHi", all.Moved(-50, -50), DT_WORDBREAK);
    EXPECT_NEAR(block.cx, line.cx, 1);
    EXPECT_NEAR(block.cy, 2 * line.cy, 2);
    EXPECT_EQ(QXTextSize(nullptr, "Hello"), CNullSize);

    QXPaintText(&canvas, "Hello\r\nHi", all, haRight, vaBottom, DT_WORDBREAK);
    const TRect inked = Inked(*sheet);
    // Ink taller than one line shows that both lines were drawn; the next check shows that none of
    // it lies outside the measured block.
    EXPECT_GT(inked.Height(), line.cy);
    EXPECT_EQ(inked.Intersection(QXLayoutRect(all, block, haRight, vaBottom)), inked);
}

TEST(Painting, TheStateKeeperBringsThePenBack) {
    const auto sheet = Sheet(4, 4);
    TCanvas& canvas = sheet->GetCanvas();
    {
        const auto state = New<TQXDCStateKeeper>(&canvas);
        // Declared after the keeper and therefore destroyed before it: the pen goes first, then
        // the keeper restores the state, and the second line comes out black.
        const auto pen = New<TQXPen>(&canvas, psSolid, 1, clRed);
        canvas.Line({0, 0}, {4, 0});
    }
    canvas.Line({0, 2}, {4, 2});
    EXPECT_EQ(canvas.GetPixel(1, 0), clRed);
    EXPECT_EQ(canvas.GetPixel(1, 2), clBlack);
    EXPECT_EQ(New<TQXPen>(nullptr, psSolid, 1, clRed)->GetHandle(), 0U);
}

TEST(Resources, GivePicturesAndTrayIcons) {
    // Static, so the bytes stay alive after the test, whose registrations aren't undone here.
    static const std::string bitmap = Sheet(3, 5)->GetBytes();
    RegisterResource(RT_BITMAP, "Sheet", bitmap);
    const auto picture = New<TPicture>();
    QXAssignImgFromRes(picture, "Sheet", Class<TBitmap>(), RT_BITMAP);
    EXPECT_THROW(QXAssignImgFromRes(picture, "None", Class<TBitmap>(), RT_BITMAP), EResNotFound);
    EXPECT_EQ(picture->GetHeight(), 5);

    // Must come before the icon is registered under this name, as it expects the lookup to fail.
    // The later call succeeds and cuts the hint of 100 characters to 63.
    EXPECT_THROW(New<TQXTrayIcon>("Tray", 0, 1, 0, ""), EOSError);
    picture->GetIcon().LoadSystemIcon(TSystemIcon::Warning);
    static const std::string icon = picture->GetIcon().GetBytes();
    RegisterResource(RT_ICON, "Tray", icon);
    EXPECT_EQ(New<TQXTrayIcon>("Tray", 0, 1, 0, std::string(100, 'x'))->GetHint(), std::string(63, 'x'));
}

}  // namespace
}  // namespace qx::test
