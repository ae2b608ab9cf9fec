/*
 * Draws lines, shapes, text and pictures on a canvas's surface through Qt. Drawing goes through a
 * `Painting`, which picks the painter, applies clip and origin, and puts the painter's state back
 * when it ends; with nothing to draw on it tests false and the step is skipped. On a bitmap each
 * `Painting` opens a painter of its own, and Qt allows one at a time on a picture, so one must end
 * before the next begins. Measuring text needs no `Painting` and works on a canvas that stands
 * alone.
 */
#include "platform/gui/graphics/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPolygon>
#include <QStringList>

#include "platform/gui/graphics/drawing.h"
#include "platform/gui/graphics/graphic.h"
#include "platform/gui/internal/qt.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

/// Far more than any window, and far from overflowing.
constexpr int kUnlimited = 1 << 24;
constexpr int kLargestFont = 2000;

QPen ToQt(const TPen& pen) {
    // Indexed by `TPenStyle`, so the entries must stand in the order of its enumerators.
    constexpr EnumArray<psClear, Qt::PenStyle> kStyles{Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                                       Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    return {ToQColor(pen.Color), static_cast<qreal>(std::max(pen.Width, 1)), kStyles[pen.Style], Qt::SquareCap,
            Qt::MiterJoin};
}

// A default `QBrush` fills nothing, which is what bsClear asks for.
QBrush ToQt(const TBrush& brush) { return brush.Style == bsClear ? QBrush() : QBrush(ToQColor(brush.Color)); }

/// Runs `draw` with the canvas's pen and brush.
template <class Draw>
void DrawShape(TCanvas& canvas, Draw draw) {
    const Painting painting(canvas);
    if (!painting) return;
    painting->setPen(ToQt(canvas.Pen));
    painting->setBrush(ToQt(canvas.Brush));
    draw(*painting.operator->());
}

// Qt's outline reaches one pixel past the width and height it is given. A rectangle from 0 to 10
// is therefore passed as 9 wide, and its border covers the pixels 0 to 9.
QRect Outline(const TRect& rect) { return qx::ToQt(rect).adjusted(0, 0, -1, -1); }

int ToQtTextFlags(LongWord flags) {
    constexpr std::pair<LongWord, int> kFlags[] = {
        {DT_CENTER, Qt::AlignHCenter},       {DT_RIGHT, Qt::AlignRight},       {DT_VCENTER, Qt::AlignVCenter},
        {DT_BOTTOM, Qt::AlignBottom},        {DT_WORDBREAK, Qt::TextWordWrap}, {DT_SINGLELINE, Qt::TextSingleLine},
        {DT_EXPANDTABS, Qt::TextExpandTabs}, {DT_NOCLIP, Qt::TextDontClip},
    };
    // The sense is turned round: Qt treats '&' as a mark only when asked to, whereas here it does
    // so unless DT_NOPREFIX is given. Left and top have no entry in the table because Qt aligns
    // that way by default.
    int result = flags & DT_NOPREFIX ? 0 : Qt::TextShowMnemonic;
    for (const auto& [ours, theirs] : kFlags) result |= flags & ours ? theirs : 0;
    return result;
}

/// Shortens each line that is too wide; where lines wrap, each word.
QString Elide(const QString& text, const QFontMetrics& metrics, int width, LongWord flags) {
    const auto elide = [&](const QString& part) {
        const int prefix = flags & DT_NOPREFIX ? 0 : Qt::TextShowMnemonic;
        return metrics.size(prefix, part).width() <= width ? part
                                                           : metrics.elidedText(part, Qt::ElideRight, width, prefix);
    };
    QStringList lines = text.split('\n');
    for (QString& line : lines) {
        // A line that may wrap can be wider than the room, so only its single words are measured
        // there. Splitting keeps empty parts, so runs of spaces survive the join.
        QStringList parts = flags & DT_WORDBREAK ? line.split(' ') : QStringList{line};
        for (QString& part : parts) part = elide(part);
        line = parts.join(' ');
    }
    return lines.join('\n');
}

}  // namespace

QString ToQt(std::string_view text) {
    // `fromUtf8` would put replacement characters in place of bad bytes, so text that is not valid
    // UTF-8 goes through `ToWide` instead.
    if (IsValidUtf8(text)) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return QString::fromStdU16String(ToWide(text));
}

QFont ToQt(const TFont& font) {
    RequireGui();
    const std::string name = font.GetName();
    const bool fixed = font.GetPitch() == fpFixed || SameText(name, "Lucida Console") || StartsText("Courier", name);
    QFont result;
    // The Liberation fonts have the widths that the layouts of dialogs count on.
    QStringList families{fixed ? "Liberation Mono" : "Liberation Sans"};
    // The font's own name is tried first and the Liberation family is the fallback. The two names
    // tested here go straight to Liberation, even if the machine has fonts of those names.
    if (!SameText(name, "MS Sans Serif") && !SameText(name, "Lucida Console")) families.prepend(ToQt(name));
    result.setFamilies(families);
    result.setStyleHint(fixed ? QFont::Monospace : QFont::SansSerif);
    // Clamping comes before the sign is turned, since the lowest `int` has no positive
    // counterpart.
    const int height = std::clamp(font.GetHeight(), -kLargestFont, kLargestFont);
    // A negative height is the pixel size itself, a positive one is scaled by 11/13, and 0 means
    // 11. So -11 gives 11, 13 gives 11, and 16 gives 14.
    result.setPixelSize(height < 0 ? -height : height == 0 ? 11 : std::max(1, MulDiv(height, 11, 13)));
    result.setBold(font.GetStyle().Contains(fsBold));
    result.setItalic(font.GetStyle().Contains(fsItalic));
    result.setUnderline(font.GetStyle().Contains(fsUnderline));
    result.setStrikeOut(font.GetStyle().Contains(fsStrikeOut));
    result.setKerning(false);  // A text drawn in two parts is then as wide as the whole.
    return result;
}

// Without a bitmap, or with an empty one, the painter already in the surface is used, which may be
// null. A bitmap with a picture gets a new painter, and its `bytes_` are dropped at once, even if
// nothing is drawn in the end.
Painting::Painting(TCanvas& canvas) : painter_(canvas.surface_.painter) {
    const TCanvas::Surface& surface = canvas.surface_;
    if (auto* bitmap = As<TBitmap>(surface.bitmap); bitmap && !bitmap->IsEmpty()) {
        bitmap->bytes_.clear();
        painter_ = &own_.emplace(bitmap->image_.get());
    }
    if (!painter_) return;
    painter_->save();
    // The clip is kept in coordinates that the origin does not move, so it must be set before
    // `translate`; afterwards it would be shifted by the origin. Intersecting keeps any clip that
    // a borrowed painter already has.
    if (surface.clip) painter_->setClipRect(ToQt(*surface.clip), Qt::IntersectClip);
    painter_->translate(ToQt(surface.origin));
}

Painting::~Painting() {
    if (painter_) painter_->restore();
}

// The canvas holds a bare pointer to the painter, so it must not draw after the painter is gone.
// `clip` is in the painter's coordinates as they are now.
Owned<TCanvas> Painting::CanvasOn(QPainter& painter, const TRect& clip) {
    auto canvas = New<TCanvas>();
    canvas->surface_ = {.painter = &painter, .clip = clip};
    return canvas;
}

// Copies into the font object that the canvas already has, so references from `GetFont` stay good.
void TCanvas::SetFont(const TFont& value) { font_->Assign(const_cast<TFont*>(&value)); }

// The surface is copied: a later change to the origin or clip of `dc` does not reach this canvas,
// nor the other way round.
void TCanvas::SetHandle(HDC dc) { surface_ = dc ? dc->surface_ : Surface{}; }

void TCanvas::MoveOrigin(int dx, int dy) { surface_.origin = surface_.origin + TPoint{dx, dy}; }

void TCanvas::IntersectClipRect(const TRect& rect) {
    // The rectangle comes in moved coordinates and the clip is stored in unmoved ones: with the
    // origin at (10, 10), a rectangle from 0 to 5 is stored as 10 to 15. The first clip is met
    // with itself. An empty result is stored too, and is not the same as having no clip.
    const TRect moved = rect.Moved(surface_.origin.X, surface_.origin.Y);
    surface_.clip = moved.Intersection(surface_.clip.value_or(moved));
}

TRect TCanvas::GetClipRect() const {
    const auto* bitmap = As<TBitmap>(surface_.bitmap);
    const TRect whole = bitmap ? TRect{0, 0, bitmap->GetWidth(), bitmap->GetHeight()} : TRect{};
    return surface_.clip.value_or(whole).Moved(-surface_.origin.X, -surface_.origin.Y);
}

int TCanvas::SaveState() {
    // The font is an object of its own, so the state gets a fresh copy; later changes to the
    // canvas's font then leave it alone. The answer is the new depth of the stack, hence 1 for the
    // first.
    saved_.push_back({Pen, Brush, New<TFont>(), surface_});
    saved_.back().font->Assign(font_);
    return static_cast<int>(saved_.size());
}

bool TCanvas::RestoreState(int state) {
    if (state < 1 || state > static_cast<int>(saved_.size())) return false;
    const State& saved = saved_[state - 1];
    Pen = saved.pen;
    Brush = saved.brush;
    font_->Assign(saved.font);
    // Only origin and clip come back. The painter and bitmap stay as they are, so a `SetHandle`
    // made in between is not undone.
    surface_.origin = saved.surface.origin;
    surface_.clip = saved.surface.clip;
    // This has to come last, because `saved` refers into the vector. With three states kept,
    // restoring 2 drops the second and third, and the next `SaveState` answers 2 again.
    saved_.erase(saved_.begin() + state - 1, saved_.end());
    return true;
}

void TCanvas::Line(TPoint from, TPoint to) {
    const TPoint run = to - from;
    const int steps = std::max(std::abs(run.X), std::abs(run.Y));
    if (steps == 0) return;
    // The last pixel drawn is one step short of `to`, counted along the longer axis. From (0, 0)
    // to (10, 5) there are 10 steps, and the last point is (9, 5), as 4.5 rounds to 5.
    const TPoint last = from + TPoint{MulDiv(run.X, steps - 1, steps), MulDiv(run.Y, steps - 1, steps)};
    // The union of the two end pixels works in either direction: (0, 0) to (10, 0) fills 0 to 9,
    // and the way back fills 10 to 1.
    if (Pen.Style == psSolid && Pen.Width <= 1 && (run.X == 0 || run.Y == 0)) {
        // A filled rectangle stays sharp, and in step with other fills, at any scale.
        return FillRect(TRect::FromSize(from.X, from.Y, 1, 1).Union(TRect::FromSize(last.X, last.Y, 1, 1)), Pen.Color);
    }
    DrawShape(*this, [&](QPainter& painter) { painter.drawLine(qx::ToQt(from), qx::ToQt(last)); });
}

void TCanvas::Polygon(std::initializer_list<TPoint> points) {
    QPolygon polygon;
    for (const TPoint point : points) polygon << qx::ToQt(point);
    DrawShape(*this, [&](QPainter& painter) { painter.drawPolygon(polygon); });
}

void TCanvas::Rectangle(const TRect& rect) {
    DrawShape(*this, [&](QPainter& painter) { painter.drawRect(Outline(rect)); });
}

void TCanvas::FillRect(const TRect& rect) {
    // A clear brush leaves the surface alone. `TextOut` and `DrawText` count on this to draw text
    // without a background.
    if (Brush.Style != bsClear) FillRect(rect, Brush.Color);
}

void TCanvas::FillRect(const TRect& rect, TColor color) {
    if (const Painting painting{*this}) painting->fillRect(qx::ToQt(rect), ToQColor(color));
}

void TCanvas::FrameRect(const TRect& rect) {
    const auto [left, top, right, bottom] = rect;
    if (rect.IsEmpty()) return;
    for (const TRect& side : {TRect{left, top, right, top + 1}, TRect{left, bottom - 1, right, bottom},
                              TRect{left, top, left + 1, bottom}, TRect{right - 1, top, right, bottom}}) {
        FillRect(side);
    }
}

void TCanvas::DrawFocusRect(const TRect& rect) {
    const Painting painting(*this);
    if (!painting || rect.IsEmpty()) return;
    // Difference with white inverts a pixel, so drawing the same focus rectangle again removes it.
    painting->setCompositionMode(QPainter::CompositionMode_Difference);
    const auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0) painting->fillRect(x, y, 1, 1, Qt::white);
    };
    for (int x = rect.Left; x < rect.Right; ++x) {
        dot(x, rect.Top);
        dot(x, rect.Bottom - 1);
    }
    // The rows above already cover the corners. Starting one pixel in keeps these from being
    // inverted twice, which would wipe them out.
    for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        dot(rect.Left, y);
        dot(rect.Right - 1, y);
    }
}

TColor TCanvas::GetPixel(int x, int y) const {
    const auto* bitmap = As<TBitmap>(surface_.bitmap);
    // The picture is read in unmoved coordinates, so the origin is added. The clip plays no part
    // here.
    const QPoint point = qx::ToQt(surface_.origin + TPoint{x, y});
    return bitmap && bitmap->Image().valid(point) ? FromQt(bitmap->Image().pixelColor(point)) : clNone;
}

TSize TCanvas::TextExtent(std::string_view text) const {
    const QFontMetrics metrics(qx::ToQt(*font_));
    return {metrics.horizontalAdvance(qx::ToQt(text)), qCeil(QFontMetricsF(metrics).height())};
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    const TSize size = TextExtent(text);
    // The background is filled before the `Painting` below opens, since `FillRect` makes its own.
    FillRect(TRect::FromSize(x, y, size.cx, size.cy));
    if (const Painting painting{*this}) {
        painting->setFont(qx::ToQt(*font_));
        painting->setPen(ToQColor(font_->GetColor()));
        // `y` is the top of the text, but Qt wants the baseline, so the ascent is added.
        painting->drawText(x, y + painting->fontMetrics().ascent(), qx::ToQt(text));
    }
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
    // Sets the clip to what it already is; the point is that it is put back on return, after the
    // narrowing below.
    const ScopedValue clip(surface_.clip, surface_.clip);
    IntersectClipRect(rect);
    FillRect(rect);
    TextOut(x, y, text);
}

void TCanvas::Draw(int x, int y, const TGraphic* graphic) {
    if (graphic) StretchDraw(TRect::FromSize(x, y, graphic->GetWidth(), graphic->GetHeight()), graphic);
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic* graphic) {
    if (graphic && !graphic->IsEmpty()) graphic->Draw(*this, rect);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
    const auto* bitmap = As<TBitmap>(source.surface_.bitmap);
    if (!bitmap) throw EInvalidOperation("Only a bitmap's canvas can be copied from");
    // The pixels are copied out before painting starts, so a bitmap can be copied onto itself.
    // `sourceRect` counts from the picture's corner, whatever the origin of `source`.
    const QImage pixels = bitmap->Image().copy(qx::ToQt(sourceRect));
    if (const Painting painting{*this}) painting->drawImage(qx::ToQt(dest), pixels);
}

int DrawText(TCanvas& canvas, std::string_view text, TRect& rect, LongWord flags) {
    const QFont font = ToQt(canvas.GetFont());
    const QFontMetrics metrics(font);
    // The pairs go first; otherwise each "\r\n" would become two line breaks.
    QString shown = ToQt(text).replace("\r\n", "\n").replace('\r', '\n');
    if (flags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) shown = Elide(shown, metrics, rect.Width(), flags);
    const int qtFlags = ToQtTextFlags(flags);
    // Measures only: nothing is drawn, and `rect` keeps its top left corner and takes the size of
    // the text. Its width on entry is the limit for wrapping. Shortening has been done by now, so
    // the size is that of the text as shown.
    if (flags & DT_CALCRECT) {
        const QRect room(0, 0, std::clamp(rect.Width(), 1, kUnlimited), kUnlimited);
        const QRect needed = metrics.boundingRect(room, qtFlags & ~Qt::AlignVertical_Mask, shown);
        rect = TRect::FromSize(rect.Left, rect.Top, needed.width(), needed.height());
        return needed.height();
    }
    const TRect covered = FromQt(metrics.boundingRect(ToQt(rect), qtFlags, shown));
    // Only the area behind the text is filled, not all of `rect`: a text 40 wide in a rectangle
    // 100 wide gets a background of 40.
    canvas.FillRect(flags & DT_NOCLIP ? covered : covered.Intersection(rect));
    if (const Painting painting{canvas}) {
        painting->setFont(font);
        painting->setPen(ToQColor(canvas.GetFont().GetColor()));
        painting->drawText(ToQt(rect), qtFlags, shown);
    }
    return covered.Height();
}

}  // namespace qx
