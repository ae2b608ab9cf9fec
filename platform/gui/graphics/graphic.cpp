/*
 * Loads, converts and paints pictures, holding a QImage for the pixels and, where possible, the
 * loaded bytes beside it. Files, streams and resources come in through SetBytes, which decodes,
 * hands the pixels to SetImage and then stores the bytes; GetBytes prefers those to encoding
 * again. SetImage drops stored bytes, since they no longer match the pixels. Image lists cut one
 * wide picture into bitmaps and join them into a strip again for a form file.
 */
#include "platform/gui/graphics/graphic.h"

#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QStyle>
#include <QtEndian>

#include "platform/gui/graphics/image_list.h"
#include "platform/gui/internal/qt.h"
#include "platform/gui/resources.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {
namespace {

constexpr ResourceString kInvalidImage = "The picture is damaged or has an unknown format";
constexpr ResourceString kInvalidMetafile = "Metafile is not valid";
constexpr ResourceString kTooLarge = "The bitmap is too large";
constexpr ResourceString kCannotEncode = "The picture cannot be saved in this format";

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint32_t kEnhancedSignature = 0x464D4520;
constexpr int kLargestMetafileSide = 1 << 15;

/// Only formats with a small, well-tried reader are accepted, whatever plug-ins the system has.
QImage DecodeImage(std::string_view bytes) {
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (const char* format : {"bmp", "png", "xpm", "jpeg", "gif", "ico"}) {
        // A new buffer lets each attempt read from the first byte, whatever the previous reader
        // consumed. With detection off, a reader keeps to its named format, and a failed read
        // moves on to the next one.
        QBuffer buffer(&data);
        QImageReader reader(&buffer, format);
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.canRead() ? reader.read() : QImage();
        if (!image.isNull()) return image;
    }
    throw EInvalidGraphic(kInvalidImage);
}

std::string EncodeImage(const QImage& image, const char* format) {
    QBuffer buffer;
    if (!image.save(&buffer, format)) throw EInvalidGraphic(kCannotEncode);
    return buffer.data().toStdString();
}

/// The size in a metafile's header; nothing when there is no such header.
std::optional<TSize> MetafileSize(std::string_view bytes) {
    const auto word = [&](std::size_t at) -> int { return qFromLittleEndian<std::int16_t>(bytes.data() + at); };
    const auto dword = [&](std::size_t at) -> std::int64_t {
        return qFromLittleEndian<std::int32_t>(bytes.data() + at);
    };
    const auto size = [](std::int64_t width, std::int64_t height) {
        const auto side = [](std::int64_t n) {
            return static_cast<int>(std::clamp<std::int64_t>(n, 1, kLargestMetafileSide));
        };
        return TSize{side(width), side(height)};
    };
    // Both bounds are inclusive, hence the added 1: a left of 0 and a right of 99 give a width of
    // 100.
    if (bytes.size() >= 44 && dword(0) == 1 && dword(40) == kEnhancedSignature) {
        return size(dword(16) - dword(8) + 1, dword(20) - dword(12) + 1);
    }
    // The key is above the largest signed 32-bit number, so the value is compared as unsigned.
    // Bounds are scaled from the header's units per inch to 96: a width of 1440 at 1440 per inch
    // gives 96 pixels. A zero or negative unit count is taken as 96, which also avoids dividing by
    // zero.
    if (bytes.size() >= 22 && static_cast<std::uint32_t>(dword(0)) == kPlaceableKey) {
        const int perInch = word(14) > 0 ? word(14) : kPixelsPerInch;
        return size((word(10) - word(6)) * kPixelsPerInch / perInch, (word(12) - word(8)) * kPixelsPerInch / perInch);
    }
    if (bytes.size() >= 18 && (word(0) == 1 || word(0) == 2) && word(2) == 9) return TSize{100, 100};
    return std::nullopt;
}

void DrawImage(TCanvas& canvas, const TRect& rect, const QImage& image) {
    const Painting painting(canvas);
    if (!painting) return;
    painting->setRenderHint(QPainter::SmoothPixmapTransform, ToQt(rect).size() != image.size());
    painting->drawImage(ToQt(rect), image);
}

template <class Change>
QImage MapPixels(const QImage& image, Change change) {
    // The conversion gives 32 bits per pixel, which the cast to QRgb below needs. Writing through
    // scanLine detaches the copy, so the caller's image keeps its pixels.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(result.scanLine(y)), result.width()))
            pixel = change(pixel);
    }
    return result;
}

// Keeps two fifths of the opacity: 255 becomes 102, and 0 stays 0.
QRgb Disabled(QRgb pixel) { return qRgba(qGray(pixel), qGray(pixel), qGray(pixel), qAlpha(pixel) * 2 / 5); }

}  // namespace

QImage WithoutColor(const QImage& image, TColor color) {
    if (color == clNone) return image;
    // The mask has full alpha, so only opaque pixels match; a match becomes 0, which is fully
    // transparent.
    return MapPixels(image, [mask = ToQColor(color).rgb()](QRgb pixel) { return pixel == mask ? 0 : pixel; });
}

void TGraphic::Create() { image_ = MakeOpaque<QImage>(); }

bool TGraphic::IsEmpty() const { return image_->isNull(); }

int TGraphic::GetWidth() const { return image_->width(); }

int TGraphic::GetHeight() const { return image_->height(); }

void TGraphic::Clear() { SetImage({}); }

void TGraphic::Assign(TPersistent* source) {
    if (!source) return Clear();
    const auto* graphic = As<TGraphic>(source);
    // Pixels are copied directly only between graphics of the same format. The bytes go with them,
    // so that the copy saves what its source would; other sources are left to the base class.
    if (!graphic || std::string_view(graphic->FormatName()) != FormatName()) return inherited::Assign(source);
    *image_ = graphic->Image();
    bytes_ = graphic->bytes_;
    OnChange(*this);
}

void TGraphic::SetBytes(std::string_view bytes) {
    // Decoding comes before any member changes, which is what keeps the old picture after an
    // exception.
    const QImage image = bytes.empty() ? QImage() : Decode(bytes);
    std::string kept(bytes);
    {
        // SetImage would notify while bytes_ is still empty, when a metafile has no size yet.
        // Silencing it leaves one notification, sent at the end with everything in place.
        const ScopedValue quiet(OnChange, nullptr);
        SetImage(image);
    }
    // A field recognises a bitmap by its BMP header, so other formats are converted.
    if (!As<TBitmap>(this) || kept.starts_with("BM")) bytes_ = std::move(kept);
    OnChange(*this);
}

std::string TGraphic::GetBytes() const {
    if (!bytes_.empty() || image_->isNull()) return bytes_;
    // A bitmap with alpha is first painted on white, so its transparent parts come out white in
    // the BMP.
    if (!As<TBitmap>(this) || !image_->hasAlphaChannel()) return EncodeImage(*image_, FormatName());
    QImage opaque(image_->size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, *image_);
    return EncodeImage(opaque, FormatName());
}

void TGraphic::LoadFromFile(const std::string& fileName) { SetBytes(ReadFileBytes(fileName)); }

void TGraphic::SaveToFile(const std::string& fileName) const { WriteFileBytes(fileName, GetBytes()); }

void TGraphic::DefineProperties(TFiler& filer) {
    filer.DefineBinaryProperty(
        "Data", [this](TStream& stream) { LoadFromStream(stream); }, [this](TStream& stream) { SaveToStream(stream); },
        !IsEmpty());
}

// Brings the image to one of two 32-bit formats, depending on alpha. It also forgets the loaded
// bytes and a bitmap's separate size, so callers that need either must store them after this call.
void TGraphic::SetImage(const QImage& image) {
    *image_ = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    bytes_.clear();
    if (auto* bitmap = As<TBitmap>(this)) bitmap->size_.reset();
    OnChange(*this);
}

QImage TGraphic::Decode(std::string_view bytes) const { return DecodeImage(bytes); }

void TGraphic::Draw(TCanvas& canvas, const TRect& rect) const { DrawImage(canvas, rect, QImage(*image_)); }

void TBitmap::Create() {
    inherited::Create();
    canvas_ = New<TCanvas>();
    canvas_->surface_.bitmap = this;
}

void TBitmap::SetSize(int width, int height) {
    const TSize size{std::max(width, 0), std::max(height, 0)};
    if (size == TSize{GetWidth(), GetHeight()}) return;
    QImage resized(size.cx, size.cy, QImage::Format_RGB32);
    // An image with a zero side is null anyway, so null means a failed allocation only when both
    // sides are positive. Throwing here leaves the old pixels.
    if (resized.isNull() && size.cx > 0 && size.cy > 0) throw EInvalidGraphic(kTooLarge);
    if (!resized.isNull()) {
        resized.fill(Qt::white);
        QPainter(&resized).drawImage(0, 0, *image_);
    }
    SetImage(resized);
    // Must follow SetImage, which resets size_. After SetSize(0, 20) the image is null, yet
    // GetHeight answers 20, so a later SetWidth(10) makes 10 by 20.
    if (resized.isNull()) size_ = size;
}

void TBitmap::SetTransparent(bool value) {
    transparent_ = value;
    OnChange(*this);
}

TColor TBitmap::GetTransparentColor() const {
    if (transparent_color_) return *transparent_color_;
    return IsEmpty() ? clNone : FromQt(image_->pixelColor(0, image_->height() - 1));
}

void TBitmap::Assign(TPersistent* source) {
    if (const auto* bitmap = As<TBitmap>(source)) {
        size_ = bitmap->size_;
        transparent_ = bitmap->transparent_;
        transparent_color_ = bitmap->transparent_color_;
    } else if (const auto* icon = As<TIcon>(source)) {
        return SetImage(icon->Image());
    }
    inherited::Assign(source);
}

void TBitmap::LoadFromResourceName(const std::string& name) { SetBytes(LoadResource(RT_BITMAP, name)); }

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const {
    DrawImage(canvas, rect, WithoutColor(*image_, transparent_ ? GetTransparentColor() : clNone));
}

void TIcon::LoadSystemIcon(TSystemIcon icon) {
    constexpr EnumArray<TSystemIcon::Error, QStyle::StandardPixmap> kPixmaps{
        QStyle::SP_DesktopIcon,        QStyle::SP_ComputerIcon,      QStyle::SP_MessageBoxInformation,
        QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical};
    RequireGui();
    const QImage image = QApplication::style()->standardIcon(kPixmaps[icon]).pixmap(QSize(32, 32), 1.0).toImage();
    SetImage(image.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TIcon::LoadFromResourceName(const std::string& name) { SetBytes(LoadResource(RT_ICON, name)); }

int TMetafile::GetWidth() const { return MetafileSize(bytes_).value_or(TSize{}).cx; }

int TMetafile::GetHeight() const { return MetafileSize(bytes_).value_or(TSize{}).cy; }

QImage TMetafile::Decode(std::string_view bytes) const {
    // Only the header is checked, and the image stays null: the bytes that SetBytes keeps are the
    // whole content.
    if (!MetafileSize(bytes)) throw EInvalidGraphic(kInvalidMetafile);
    return {};
}

void TMetafile::Draw(TCanvas& canvas, const TRect& rect) const {
    const ScopedValue pen(canvas.Pen, {clGray});
    const ScopedValue brush(canvas.Brush, {clWhite});
    canvas.Rectangle(rect);
    canvas.Line(rect.TopLeft(), rect.BottomRight());
    canvas.Line({rect.Left, rect.Bottom - 1}, {rect.Right, rect.Top - 1});
}

int TImageList::AddMasked(const TGraphic& graphic, TColor maskColor) {
    const int first = GetCount();
    const QImage strip = WithoutColor(graphic.Image(), masked_ ? maskColor : clNone);
    // Takes whole images only: with a width of 16, a strip of 40 pixels gives images at 0 and 16,
    // and the last 8 pixels are left out.
    for (int x = 0; x + size_.cx <= strip.width(); x += size_.cx) {
        images_.push_back(New<TBitmap>());
        images_.back()->SetImage(strip.copy(x, 0, size_.cx, size_.cy));
    }
    return GetCount() > first ? first : -1;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, TImageIndex index, bool enabled) const {
    if (!Contains(index)) return;
    const QImage& image = images_[index]->Image();
    DrawImage(canvas, TRect::FromSize(x, y, size_.cx, size_.cy), enabled ? image : MapPixels(image, Disabled));
}

void TImageList::Resize(TSize size) {
    // Sides of at least 1 keep the loop in AddMasked moving. The exchange below answers the former
    // size, so setting the same size again keeps the images.
    if (size.cx < 1 || size.cy < 1) RaiseRangeError();
    if (std::exchange(size_, size) != size) Clear();
}

// A form file holds the images side by side in one PNG picture.
void TImageList::DefineProperties(TFiler& filer) {
    const auto read = [this](TStream& stream) {
        // Loads the strip before clearing, so damaged data leaves the list alone. The number of
        // images is not stored: it follows from the strip's width and the current size_, so 48
        // pixels at 16 give 3.
        const auto strip = New<TBitmap>();
        strip->LoadFromStream(stream);
        Clear();
        Add(*strip);
    };
    const auto write = [this](TStream& stream) {
        QImage strip(size_.cx * GetCount(), size_.cy, QImage::Format_ARGB32);
        // A new image has undefined pixels, and drawing blends onto them; clearing first preserves
        // the transparent parts.
        strip.fill(Qt::transparent);
        for (int i = 0; i < GetCount(); ++i) QPainter(&strip).drawImage(i * size_.cx, 0, images_[i]->Image());
        stream.WriteBytes(EncodeImage(strip, "png"));
    };
    inherited::DefineProperties(filer);
    filer.DefineBinaryProperty("Bitmap", read, write, GetCount() > 0);
}

void TImageList::Publish(Publisher<TImageList> published) {
    published.Property("Width", &TImageList::GetWidth, &TImageList::SetWidth).Default(16);
    published.Property("Height", &TImageList::GetHeight, &TImageList::SetHeight).Default(16);
    published.Property("Masked", &TImageList::masked_).Default(true);
}

}  // namespace qx
