#pragma once

#include "platform/gui/graphics/graphic.h"

namespace qx {

/// Holds a graphic of any class, or none.
class TPicture : public TPersistent {
    QX_CLASS(TPicture, TPersistent);

public:
    TGraphic* GetGraphic() const { return graphic_; }
    /// Takes a copy.
    void SetGraphic(TGraphic* value);
    /// Each of these first replaces a graphic of another class by an empty one of its own.
    TBitmap& GetBitmap() { return static_cast<TBitmap&>(Require(Class<TBitmap>())); }
    TIcon& GetIcon() { return static_cast<TIcon&>(Require(Class<TIcon>())); }
    TMetafile& GetMetafile() { return static_cast<TMetafile&>(Require(Class<TMetafile>())); }

    int GetWidth() const { return graphic_ ? graphic_->GetWidth() : 0; }
    int GetHeight() const { return graphic_ ? graphic_->GetHeight() : 0; }

    /// Takes a picture, a graphic or null.
    void Assign(TPersistent* source) override;
    /// The extension decides the class. After a failure the picture is as it was.
    void LoadFromFile(const std::string& fileName);
    void DefineProperties(TFiler& filer) override;

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent& dest) override;

private:
    TGraphic& Require(TGraphicClass type);
    void Hold(Owned<TGraphic> graphic);

    Owned<TGraphic> graphic_;
};

}  // namespace qx
