#pragma once

#include <vector>

#include "platform/gui/graphics/graphic.h"
#include "platform/rtl/component.h"

namespace qx {

/// -1 for no image.
using TImageIndex = int;

/// Images of one size, with transparent parts.
class TImageList : public TComponent {
    QX_CLASS(TImageList, TComponent);

public:
    int GetCount() const { return static_cast<int>(images_.size()); }
    bool Contains(TImageIndex index) const { return index >= 0 && index < GetCount(); }
    /// Another size empties the list.
    int GetWidth() const { return size_.cx; }
    void SetWidth(int value) { Resize({value, size_.cy}); }
    int GetHeight() const { return size_.cy; }
    void SetHeight(int value) { Resize({size_.cx, value}); }
    /// Whether `AddMasked` leaves out the mask colour.
    bool GetMasked() const { return masked_; }
    void SetMasked(bool value) { masked_ = value; }

    /// Adds as many images as lie side by side in the graphic. Answers the index of the first; -1 when none fits.
    int AddMasked(const TGraphic& graphic, TColor maskColor);
    int Add(const TGraphic& graphic) { return AddMasked(graphic, clNone); }
    void Clear() { images_.clear(); }

    /// Does nothing for an index that the list lacks. A disabled image is grey and pale.
    void Draw(TCanvas& canvas, int x, int y, TImageIndex index, bool enabled = true) const;
    /// Null for an index that the list lacks.
    const TBitmap* GetImage(TImageIndex index) const { return Contains(index) ? images_[index].get() : nullptr; }

    void DefineProperties(TFiler& filer) override;
    static void Publish(Publisher<TImageList> published);

private:
    void Resize(TSize size);

    std::vector<Owned<TBitmap>> images_;
    TSize size_{16, 16};
    bool masked_ = true;
};

using TCustomImageList = TImageList;

}  // namespace qx
