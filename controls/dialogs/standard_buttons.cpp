#include "controls/dialogs/standard_buttons.h"

#include <algorithm>

#include "controls/helpers/captions.h"

namespace qx {
namespace {

const EnumArray<bnSearch, const ResourceString*> kButtonCaptions{
    &RStrCaptionOk, &RStrCaptionCancel, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr,        &RStrCaptionClose};

}  // namespace

void TQXStandardBtn::Create(TComponent* owner, TQXStandardBtnKind kind, int imageIndex) {
    inherited::Create(owner);
    kind_ = kind;
    if (auto* parent = As<TWinControl>(owner)) SetParent(parent);
    TCustomImageList* images = QXStandardBtnImages();
    SetImages(images);
    const int index = imageIndex == -1 ? static_cast<int>(kind) : imageIndex;
    SetImageIndex(std::clamp(index, 0, std::max(images ? images->GetCount() - 1 : 0, 0)));
    if (const ResourceString* caption = kButtonCaptions[kind]) SetCaption(*caption);
    SetDefault(kind == bnOk);
    SetCancel(kind == bnCancel);
    SetModalResult(CQXStdBtnModalResults[kind]);
}

void TQXStandardBtn::Click() {
    const Weak<TQXStandardBtn> alive(this);
    inherited::Click();
    if (!alive || kind_ != bnClose) return;
    // A form is its own parent form, so only a button that lies on one closes it.
    TForm* form = GetParent() ? GetParent()->GetParentForm() : nullptr;
    if (form && form->HandleAllocated()) PostMessage(form->GetHandle(), WM_CLOSE);
}

TQXCustomGraphicBtn* QXCreateStdToolButton(TComponent* parent, TQXStandardBtnKind kind, const std::string& hint,
                                           const TNotifyEvent& onClick) {
    auto button = New<TQXCustomGraphicBtn>(parent);
    if (auto* window = As<TWinControl>(parent)) {
        window->HandleNeeded();
        button->SetParent(window);
    }
    button->SetAutoSize(false);
    button->SetAlign(alLeft);
    button->SetImages(QXStandardBtnImages());
    button->SetImageIndex(static_cast<int>(kind));
    button->SetHint(hint);
    button->SetShowHint(true);
    button->SetHooverFramed(true);
    button->OnClick = onClick;
    button->SetWidth(button->GetHeight());
    return button.release();
}

}  // namespace qx
