#include "controls/design/property_editors.h"

#include <algorithm>

#include "controls/dialogs/data_storage_editor.h"
#include "foundation/components/interface_connector.h"
#include "foundation/queries.h"
#include "platform/gui/graphics/canvas.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"

namespace qx {

void TInterfacedStringProperty::Destroy() {
    inherited::Destroy();
    if (const int count = GetRefCount(); count != 0) {
        AssertionFailed(Format(RStrRefCountFmt, ClassName(), static_cast<const void*>(this), QXObjName(this), count));
    }
}

void TQXImageIndexProperty::SetValue(const std::string& value) { SetOrdValue(StrToInt(value)); }

void TQXImageIndexProperty::GetValues(const TGetStrProc& proc) {
    if (TImageList* images = GetImages()) {
        for (int i = 0; i < images->GetCount(); ++i) proc(std::to_string(i));
    }
}

TImageList* TQXImageIndexProperty::GetImages() {
    return As<TImageList>(GetObjectProp(GetComponent(0), ImageListPropName()));
}

void TQXImageIndexProperty::ListMeasureWidth(const std::string& value, TCanvas& canvas, int& width) {
    const TImageList* images = GetImages();
    width = canvas.TextWidth(value) + (images ? images->GetWidth() : 0) + 4;
}

void TQXImageIndexProperty::ListMeasureHeight(const std::string& value, TCanvas& canvas, int& height) {
    const TImageList* images = GetImages();
    height = std::max(canvas.TextHeight(value), images ? images->GetHeight() : 0);
}

void TQXImageIndexProperty::ListDrawValue(const std::string& value, TCanvas& canvas, const TRect& rect, bool selected) {
    if (selected) {
        canvas.Brush.Color = clBlack;
        canvas.FrameRect(rect);
        canvas.FillRect(rect);
    }
    const TImageList* images = GetImages();
    if (images) images->Draw(canvas, rect.Left, rect.Top, TryStrToInt(value).value_or(-1), true);
    canvas.TextOut(rect.Left + (images ? images->GetWidth() : 0) + 2, rect.Top, value);
}

void TQXStorageDataProperty::Edit() {
    auto* storage = As<TQXDataStorage>(GetComponent(0));
    if (storage && QXEditDataStorageComponent(storage) == mrOk) Modified();
}

void TQXIComponentLinkProperty::GetValues(const TGetStrProc& proc) {
    std::vector<std::string> candidates;
    inherited::GetValues([&](const std::string& name) { candidates.push_back(name); });
    auto* connector = As<TQXObjInterfaceConnector>(GetComponent(0));
    if (!connector) return;
    for (const std::string& name : candidates) {
        TComponent* component = GetDesigner().GetComponent(name);
        if (!component || component == connector->GetOwnerObject()) continue;
        if (connector->InterfaceCanBeConnected(component)) proc(name);
    }
}

void TQXINameProperty::GetValues(const TGetStrProc& proc) {
    const Ref<IQXEnumerateValues> values = Query<IQXEnumerateValues>(GetComponent(0));
    if (!proc || !values) return inherited::GetValues(proc);
    proc_ = &proc;
    try {
        values->EnumerateValues(static_cast<int>(EnumId()), this);
    } catch (const Exception&) {
        // The list ends where the enumeration failed.
    }
    proc_ = nullptr;
}

void TQXINameProperty::TellEnumString(IUnknown*, int enumId, const std::string& value) {
    if (proc_ && enumId == static_cast<int>(EnumId())) (*proc_)(value);
}

void TQXSchemaFilterValueEditor::GetValues(const TGetStrProc& proc) {
    proc("%");
    proc("<None>");
}

}  // namespace qx
