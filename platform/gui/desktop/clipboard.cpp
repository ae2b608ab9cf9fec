/*
 * Moves bytes between the program's numbered formats and Qt's clipboard, which knows contents by
 * MIME type. Each access goes through `QtClipboard`, so a GUI application exists before the
 * clipboard is touched. Reading checks `HasFormat` first and then takes the bytes, or converts a
 * picture to BMP. Writing gathers all formats in one `QMimeData`, so they replace the old contents
 * in a single step.
 */
#include "platform/gui/desktop/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <memory>

#include "platform/gui/graphics/graphic.h"
#include "platform/gui/internal/qt.h"
#include "platform/rtl/library.h"

namespace qx {
namespace {

constexpr Word kFirstRegisteredFormat = 0xC000;

// Names are only appended, because a format's number is its position here plus
// `kFirstRegisteredFormat`.
constinit Global<std::vector<std::string>> registeredFormats;

QString MimeType(Word format) {
    if (format == CF_TEXT) return "text/plain";
    if (format == CF_BITMAP) return "image/bmp";
    if (format == CF_METAFILEPICT) return "image/x-wmf";
    // For a number below 0xC000 the difference wraps to a huge index, so the number itself becomes
    // the name: 8 gives "application/x-qx-8".
    const std::size_t index = format - kFirstRegisteredFormat;
    const QString name =
        index < registeredFormats->size() ? ToQt((*registeredFormats)[index]) : QString::number(format);
    return name.contains('/') ? name : "application/x-qx-" + name.toLower().toUtf8().toPercentEncoding();
}

QClipboard& QtClipboard() {
    RequireGui();
    return *QGuiApplication::clipboard();
}

}  // namespace

Word RegisterClipboardFormat(const std::string& name) {
    auto found = std::ranges::find(*registeredFormats, name);
    // `insert` answers the new element's position, so the subtraction below serves old and new
    // names alike: the third name gets 0xC002.
    if (found == registeredFormats->end()) found = registeredFormats->insert(found, name);
    return static_cast<Word>(kFirstRegisteredFormat + (found - registeredFormats->begin()));
}

bool Clipboard::HasFormat(Word format) {
    const QMimeData* data = QtClipboard().mimeData();
    return data && (data->hasFormat(MimeType(format)) || (format == CF_BITMAP && data->hasImage()));
}

std::optional<std::string> Clipboard::GetData(Word format) {
    if (!HasFormat(format)) return std::nullopt;
    const QMimeData& data = *QtClipboard().mimeData();
    if (data.hasFormat(MimeType(format))) return data.data(MimeType(format)).toStdString();
    // The clipboard has a picture but no BMP bytes, so the picture is encoded as BMP here.
    const auto bitmap = New<TBitmap>();
    bitmap->SetImage(data.imageData().value<QImage>());
    return bitmap->GetBytes();
}

void Clipboard::SetData(const std::map<Word, std::string>& formats) {
    auto data = std::make_unique<QMimeData>();
    for (const auto& [format, bytes] : formats) {
        const QByteArray array = QByteArray::fromStdString(bytes);
        data->setData(MimeType(format), array);
        // Also offered as an image, for programs that do not read "image/bmp". Bytes without the
        // BMP signature go out only as they are.
        if (format == CF_BITMAP && bytes.starts_with("BM")) data->setImageData(QImage::fromData(array, "bmp"));
    }
    // Qt's clipboard takes ownership of the data.
    QtClipboard().setMimeData(data.release());
}

std::string Clipboard::GetAsText() { return FromQt(QtClipboard().text()); }

void Clipboard::SetAsText(const std::string& text) { QtClipboard().setText(ToQt(text)); }

void Clipboard::SetGraphic(const TGraphic& graphic) {
    if (As<TMetafile>(&graphic)) return SetData({{CF_METAFILEPICT, graphic.GetBytes()}});
    const auto bitmap = New<TBitmap>();
    bitmap->Assign(const_cast<TGraphic*>(&graphic));
    SetData({{CF_BITMAP, bitmap->GetBytes()}});
}

}  // namespace qx
