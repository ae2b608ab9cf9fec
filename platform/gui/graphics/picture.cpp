/*
 * Owns at most one graphic and swaps it as a whole. Loading, assigning and reading a form file
 * each build a separate graphic first and pass it to Hold, so a failure on the way leaves the
 * current one in place. Hold also relays the graphic's OnChange as the picture's own.
 */
#include "platform/gui/graphics/picture.h"

#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

constexpr ResourceString kUnknownExtension = "Unknown picture file extension (%s)";
constexpr ResourceString kUnknownClass = "Unknown picture class (%s)";

TGraphicClass ClassForFile(const std::string& fileName) {
    // A slash found last means that any dot belongs to a directory: "a.b/pic" has no extension and
    // is refused, while "a/pic.BMP" gives ".bmp".
    const std::size_t dot = fileName.find_last_of("./");
    const std::string extension =
        dot == std::string::npos || fileName[dot] == '/' ? "" : LowerCase(fileName.substr(dot));
    if (extension == ".ico") return Class<TIcon>();
    if (extension == ".wmf" || extension == ".emf") return Class<TMetafile>();
    for (const char* known : {".bmp", ".png", ".jpg", ".jpeg", ".gif", ".xpm"}) {
        if (extension == known) return Class<TBitmap>();
    }
    throw EInvalidGraphic(Format(kUnknownExtension, extension));
}

TGraphicClass ClassNamed(const std::string& name) {
    for (const TGraphicClass type :
         std::initializer_list<TGraphicClass>{Class<TBitmap>(), Class<TIcon>(), Class<TMetafile>()}) {
        if (SameText(type->ClassName(), name)) return type;
    }
    throw EInvalidGraphic(Format(kUnknownClass, name));
}

}  // namespace

void TPicture::SetGraphic(TGraphic* value) {
    Owned<TGraphic> copy;
    if (value) {
        // The copy has the run-time class of the value. It is complete before Hold replaces the
        // old graphic, so the value may be the held graphic itself.
        copy = TGraphicClass(value->ClassType()).New();
        copy->Assign(value);
    }
    Hold(std::move(copy));
}

void TPicture::Assign(TPersistent* source) {
    if (const auto* picture = As<TPicture>(source)) return SetGraphic(picture->GetGraphic());
    if (!source || As<TGraphic>(source)) return SetGraphic(As<TGraphic>(source));
    inherited::Assign(source);
}

// A picture without a graphic passes null on, which clears the destination.
void TPicture::AssignTo(TPersistent& dest) { As<TGraphic>(&dest) ? dest.Assign(graphic_) : inherited::AssignTo(dest); }

void TPicture::LoadFromFile(const std::string& fileName) {
    auto graphic = ClassForFile(fileName).New();
    graphic->LoadFromFile(fileName);
    Hold(std::move(graphic));
}

// The data is a length byte, the name of the graphic's class, and the graphic's own bytes.
void TPicture::DefineProperties(TFiler& filer) {
    const auto read = [this](TStream& stream) {
        Byte length = 0;
        stream.ReadBuffer(&length, 1);
        std::string name(length, '\0');
        stream.ReadBuffer(name.data(), length);
        auto graphic = ClassNamed(name).New();
        // Reads to the end of the stream, so the graphic has to come last.
        graphic->LoadFromStream(stream);
        Hold(std::move(graphic));
    };
    const auto write = [this](TStream& stream) {
        const std::string name = graphic_->ClassName();
        stream.WriteBytes(static_cast<char>(name.size()) + name);
        graphic_->SaveToStream(stream);
    };
    filer.DefineBinaryProperty("Data", read, write, graphic_ && !graphic_->IsEmpty());
}

TGraphic& TPicture::Require(TGraphicClass type) {
    // Asking for another class discards the current graphic and sends OnChange, even when the
    // caller only wants to read.
    if (!graphic_ || !graphic_->InheritsFrom(*type)) Hold(type.New());
    return *graphic_;
}

void TPicture::Hold(Owned<TGraphic> graphic) {
    graphic_ = std::move(graphic);
    if (graphic_) graphic_->OnChange = [this](TObject&) { OnChange(*this); };
    OnChange(*this);
}

}  // namespace qx
