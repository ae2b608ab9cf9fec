#pragma once

// What the sources that talk to Qt share.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/graphics/canvas.h"

class QWidget;

namespace qx {

/// Makes sure that Qt can paint and show widgets. Throws EInvalidOperation in a host that has only a QCoreApplication.
void RequireGui();

/// Bytes that are not UTF-8 are read as Latin-1.
QString ToQt(std::string_view text);
inline QString ToQt(const std::string& text) { return ToQt(std::string_view(text)); }
inline std::string FromQt(const QString& text) { return text.toStdString(); }
inline QPoint ToQt(TPoint point) { return {point.X, point.Y}; }
inline TPoint FromQt(QPoint point) { return {point.x(), point.y()}; }
inline QRect ToQt(const TRect& rect) {
    return {rect.Left, rect.Top, std::max(rect.Width(), 0), std::max(rect.Height(), 0)};
}
inline TRect FromQt(const QRect& rect) { return TRect::FromSize(rect.x(), rect.y(), rect.width(), rect.height()); }
inline TColor FromQt(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }
QFont ToQt(const TFont& font);

inline QColor ToQColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return {rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16};
}

/// The painter of a canvas for one drawing step, moved and clipped as the canvas says. False when it draws nowhere.
class Painting {
public:
    explicit Painting(TCanvas& canvas);
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
    ~Painting();

    explicit operator bool() const { return painter_ != nullptr; }
    QPainter* operator->() const { return painter_; }

    /// A canvas that draws with `painter`, inside `clip`. It must not outlive the painter.
    static Owned<TCanvas> CanvasOn(QPainter& painter, const TRect& clip);

private:
    std::optional<QPainter> own_;
    QPainter* painter_ = nullptr;
};

/// The image with the pixels of that colour made transparent.
QImage WithoutColor(const QImage& image, TColor color);

}  // namespace qx
