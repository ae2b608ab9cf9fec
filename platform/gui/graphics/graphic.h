#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/graphics/canvas.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/stream.h"

class QImage;

namespace qx {

QX_DEFINE_EXCEPTION(EInvalidGraphic, Exception);

/// A picture of some format. One that was loaded and not changed saves exactly the bytes that it was loaded from.
class TGraphic : public TPersistent {
    QX_CLASS(TGraphic, TPersistent);

public:
    virtual bool IsEmpty() const;
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    void Clear();
    /// Takes a graphic of the same class or a `TPicture` that holds one; null clears. A bitmap takes any graphic.
    void Assign(TPersistent* source) override;

    /// No bytes give an empty graphic. Damaged ones throw EInvalidGraphic and leave it as it was.
    void SetBytes(std::string_view bytes);
    std::string GetBytes() const;
    /// Reads from the position to the end.
    void LoadFromStream(TStream& stream) { SetBytes(stream.ReadToEnd()); }
    void SaveToStream(TStream& stream) const { stream.WriteBytes(GetBytes()); }
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    void DefineProperties(TFiler& filer) override;

    /// The pixels, for the window layer's own use.
    const QImage& Image() const { return *image_; }
    void SetImage(const QImage& image);

    TNotifyEvent OnChange;

protected:
    friend class TCanvas;

    virtual void Create();
    /// The name of the format in which new pixels are saved.
    virtual const char* FormatName() const = 0;
    /// Throws EInvalidGraphic.
    virtual QImage Decode(std::string_view bytes) const;
    virtual void Draw(TCanvas& canvas, const TRect& rect) const;

    std::string bytes_;
    Opaque<QImage> image_;
};

using TGraphicClass = ClassOf<TGraphic>;

/// Pixels that can be drawn on. It loads BMP, PNG, JPEG, GIF and XPM, and saves changed pixels as BMP.
class TBitmap : public TGraphic {
    QX_CLASS(TBitmap, TGraphic);

public:
    int GetWidth() const override { return size_.value_or(TSize{inherited::GetWidth(), 0}).cx; }
    int GetHeight() const override { return size_.value_or(TSize{0, inherited::GetHeight()}).cy; }
    /// New pixels are white.
    void SetSize(int width, int height);
    void SetWidth(int value) { SetSize(value, GetHeight()); }
    void SetHeight(int value) { SetSize(GetWidth(), value); }
    TCanvas& GetCanvas() const { return *canvas_; }

    /// Whether pixels of the transparent colour are left out when the bitmap is drawn.
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool value);
    /// Unless it has been set, that of the bottom-left pixel.
    TColor GetTransparentColor() const;
    void SetTransparentColor(TColor value) { transparent_color_ = value; }

    void Assign(TPersistent* source) override;
    /// Loads a resource of the type `RT_BITMAP`.
    void LoadFromResourceName(const std::string& name);

protected:
    void Create() override;
    const char* FormatName() const override { return "bmp"; }
    void Draw(TCanvas& canvas, const TRect& rect) const override;

private:
    friend class Painting;
    friend class TGraphic;

    Owned<TCanvas> canvas_;
    std::optional<TSize> size_;  // While one side is 0, which an image cannot tell.
    std::optional<TColor> transparent_color_;
    bool transparent_ = false;
};

enum class TSystemIcon { Logo, Application, Information, Question, Warning, Error };

class TIcon : public TGraphic {
    QX_CLASS(TIcon, TGraphic);

public:
    /// 32 pixels square.
    void LoadSystemIcon(TSystemIcon icon);
    /// Loads a resource of the type `RT_ICON`.
    void LoadFromResourceName(const std::string& name);

protected:
    const char* FormatName() const override { return "ico"; }
};

/// A WMF or EMF picture. It keeps its bytes and knows its size, but is drawn as a crossed box.
class TMetafile : public TGraphic {
    QX_CLASS(TMetafile, TGraphic);

public:
    bool IsEmpty() const override { return bytes_.empty(); }
    int GetWidth() const override;
    int GetHeight() const override;

protected:
    const char* FormatName() const override { return "wmf"; }
    QImage Decode(std::string_view bytes) const override;
    void Draw(TCanvas& canvas, const TRect& rect) const override;
};

}  // namespace qx
