#include "controls/buttons/standard_images.h"

#include "controls/buttons/graphic_button.h"
#include "controls/buttons/push_button.h"
#include "platform/gui/resources.h"
#include "platform/rtl/library.h"
#include "platform/system/module.h"

namespace qx {
namespace {

constexpr char kStripName[] = "QXSTDBTNIMAGESBMP";
constexpr std::string_view kStrip =
#include "controls/buttons/standard_images.xpm.inc"
    ;

constinit Global<Owned<TImageList>> standardImages;

template <class Button>
void AssignImage(Button* button, TQXStandardBtnKind kind) {
    if (!button) return;
    button->SetImages(QXStandardBtnImages());
    button->SetImageIndex(Ord(kind));
}

}  // namespace

void QXLoadImageListFromRes(THandle, TCustomImageList* imageList, const std::string& resName, int width) {
    if (!imageList || resName.empty()) return;
    const auto strip = New<TBitmap>();
    strip->LoadFromResourceName(resName);
    imageList->SetHeight(strip->GetHeight());
    imageList->SetWidth(width == -1 ? strip->GetHeight() : width);
    imageList->SetMasked(true);
    const TRect whole{0, 0, imageList->GetWidth(), imageList->GetHeight()};
    const auto cell = New<TBitmap>();
    cell->SetSize(whole.Right, whole.Bottom);
    for (int x = 0; x + whole.Right <= strip->GetWidth(); x += whole.Right) {
        cell->GetCanvas().CopyRect(whole, strip->GetCanvas(), whole.Moved(x, 0));
        imageList->AddMasked(*cell, cell->GetTransparentColor());
    }
}

TCustomImageList* QXStandardBtnImages() {
    if (!*standardImages) {
        auto images = New<TImageList>(nullptr);
        QXLoadImageListFromRes(ThisModule(), images, kStripName);
        *standardImages = std::move(images);
    }
    return *standardImages;
}

void QXAssignButtonStdImg(TQXCustomBtn* button, TQXStandardBtnKind kind) { AssignImage(button, kind); }

void QXAssignGraphicBtnStdImg(TQXCustomGraphicBtn* button, TQXStandardBtnKind kind) { AssignImage(button, kind); }

void QXRegisterStandardBtnImages() { RegisterResource(RT_BITMAP, kStripName, kStrip); }

void QXFreeStandardBtnImages() { standardImages->reset(); }

}  // namespace qx
