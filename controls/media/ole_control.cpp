#include "controls/media/ole_control.h"

#include "foundation/graphics/painting.h"
#include "foundation/vocabulary.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr ResourceString RStrOleCreateError = "%s unable to create OLE Object. Error Message: %s";

}  // namespace

void TQXOleControl::Create(TComponent* owner) {
    inherited::Create(owner);
    frame_ = New<TQX3DSunkenFrameProperties>(this, nullptr);
    SetParentColor(false);
}

void TQXOleControl::Destroy() {
    frame_ = nullptr;
    ole_object_ = nullptr;
    inherited::Destroy();
}

// A missing or failing class must not keep the form from loading.
void TQXOleControl::CreateInstance() {
    try {
        inherited::CreateInstance();
    } catch (const Exception& error) {
        error_message_ = error.Message;
    }
}

void TQXOleControl::InitControlInterface(IUnknown* object) {
    inherited::InitControlInterface(object);
    if (object) ole_object_ = Query<IOleObject>(object);
}

void TQXOleControl::GetProperty(DISPID index, Variant& value) {
    value = Variant();
    if (OleObjdefined()) inherited::GetProperty(index, value);
}

void TQXOleControl::SetProperty(DISPID index, const Variant& value) {
    if (!OleObjdefined()) return;
    inherited::SetProperty(index, value);
    Invalidate();
}

void TQXOleControl::SetVariantProp(DISPID index, const Variant& value) {
    SetOleVariantProp(index, value.Type() == varString ? value.AsType(varOleStr) : value);
}

void TQXOleControl::SetBounds(int left, int top, int width, int height) {
    if (OleObjdefined()) return inherited::SetBounds(left, top, width, height);
    const auto take = [](int& kept, int value) {
        if (value > 0) kept = value;
    };
    take(placeholder_bounds_.Left, left);
    take(placeholder_bounds_.Top, top);
    int keptWidth = placeholder_bounds_.Width();
    int keptHeight = placeholder_bounds_.Height();
    take(keptWidth, width);
    take(keptHeight, height);
    placeholder_bounds_ = TRect::FromSize(placeholder_bounds_.Left, placeholder_bounds_.Top, keptWidth, keptHeight);
    inherited::SetBounds(placeholder_bounds_.Left, placeholder_bounds_.Top, keptWidth, keptHeight);
}

void TQXOleControl::CreateWnd() {
    inherited::CreateWnd();
    BorderChanged();
}

void TQXOleControl::Paint() {
    TCanvas& canvas = GetCanvas();
    canvas.Brush.Color = GetColor();
    canvas.SetFont(GetFont());
    canvas.FillRect(GetClientRect());
    const std::string text =
        error_message_.empty() ? GetName() : Format(RStrOleCreateError.str(), GetName(), error_message_);
    QXPaintText(canvas.GetHandle(), text, GetClientRect(), haCenter, vaCenter,
                DT_CENTER | DT_NOPREFIX | DT_WORDBREAK | DT_WORD_ELLIPSIS);
}

void TQXOleControl::Publish(Publisher<TQXOleControl> published) {
    // The constructor's value, so that a form file that sets it back is read as it was written.
    published.Inherited("ParentColor").Default(false);
}

}  // namespace qx
