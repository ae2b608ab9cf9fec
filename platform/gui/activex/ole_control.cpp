/*
 * Hosts a COM object inside a control. CreateInstance makes the object named by InitControlData,
 * connects it and builds its widget. Property calls go out through the object's IDispatch, and the
 * typed getters and setters are thin conversions over GetProperty and SetProperty. Calls come back
 * by two routes: the control's own Invoke answers questions about ambient properties, and an
 * EventSink forwards events to InvokeEvent. Disconnect has to run before the control is gone,
 * since the object holds it as its client site.
 */
#include "platform/gui/activex/ole_control.h"

#include <algorithm>
#include <vector>

#include "platform/com/class_table.h"
#include "platform/com/connection_point.h"
#include "platform/com/ole_object.h"
#include "platform/gui/internal/ole_widget.h"
#include "platform/gui/internal/peer.h"
#include "platform/rtl/text/format.h"
#include "platform/system/last_error.h"

namespace qx {

void OleCheck(HRESULT result) {
    // Success codes other than S_OK pass as well. A code without a system message is shown in
    // hexadecimal, so E_NOINTERFACE would read "OLE error 80004002".
    if (Failed(result)) {
        const std::string text = SysErrorMessage(static_cast<LongWord>(result));
        throw EOleSysError(text.empty() ? Format("OLE error %.8x", static_cast<LongWord>(result)) : text, result);
    }
}

namespace {

void Check(HRESULT result, const EXCEPINFO& exception) {
    // With this code the object describes the error itself in the exception record. It is tested
    // first because OleCheck would throw with the general system message instead.
    if (result == DISP_E_EXCEPTION) throw EOleException(exception.Description, result, exception.Source);
    OleCheck(result);
}

}  // namespace

/// Hands the object's events to its control, which may be gone by then.
class TOleControl::EventSink : public Implements<TObject, IDispatch> {
    QX_CLASS(EventSink, TObject);

public:
    HRESULT GetIDsOfNames(std::span<const std::u16string_view>, std::span<DISPID> ids) override {
        // Events arrive by number, so no name is ever resolved.
        std::ranges::fill(ids, DISPID_UNKNOWN);
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT Invoke(DISPID member, int, const DISPPARAMS& params, Variant*, EXCEPINFO*) override {
        // The object may still fire while the control is being torn down or after it is freed;
        // such events are dropped and reported as handled.
        if (!control_ || control_->IsDestroying()) return S_OK;
        const auto ids = control_->InitControlData().EventDispIDs;
        const auto found = std::ranges::find(ids, member);
        if (found == ids.end()) return DISP_E_MEMBERNOTFOUND;
        // Automation passes arguments last first. Reversing them gives InvokeEvent the declared
        // order.
        const std::vector<Variant> args(params.Args.rbegin(), params.Args.rend());
        // InvokeEvent receives the position in EventDispIDs, not the DISPID: with the list 5, 9,
        // event 9 arrives as 1. Reordering that list therefore renumbers the events.
        TryReport([&] { control_->InvokeEvent(static_cast<int>(found - ids.begin()), args); });
        return S_OK;
    }

protected:
    void Create(TOleControl* control) {
        control_ = control;
        SetRefLifeTime(true);
    }

private:
    Weak<TOleControl> control_;
};

void TOleControl::Create(TComponent* owner) {
    inherited::Create(owner);
    CreateInstance();
}

void TOleControl::Destroy() {
    // The object is released before the inherited teardown, while the control it points to is
    // still whole.
    TryFinally([&] { Disconnect(); }, [&] { inherited::Destroy(); });
}

void TOleControl::CreateInstance() {
    Ref<IUnknown> object;
    OleCheck(CoCreateInstance(InitControlData().ClassID, object));
    // The order matters: Connect fills object_, which CreateWidget queries when the widget is
    // recreated, and dispatch_, without which EnabledChanged sends nothing. The last call passes
    // on the enabled state that the object has not yet been told.
    Connect(*object);
    InitControlInterface(object);
    RecreateWidget();
    EnabledChanged();
}

void TOleControl::Connect(IUnknown& object) {
    const auto site = Query<IOleObject>(&object);
    // An object without IOleObject cannot be hosted. This throws before any member is set, so the
    // control stays empty.
    if (!site) OleCheck(E_NOINTERFACE);
    object_ = &object;
    dispatch_ = Query<IDispatch>(&object);
    OleCheck(site->SetClientSite(this));
    // Events are optional: if the object offers no matching connection point, or refuses the sink,
    // the control works without them. The point is stored only after Advise has succeeded, so
    // Disconnect never uses a cookie that was not issued.
    if (const auto container = Query<IConnectionPointContainer>(&object)) {
        Ref<IConnectionPoint> point;
        if (Succeeded(container->FindConnectionPoint(InitControlData().EventIID, point)) && point) {
            auto sink = NewRef<EventSink>(this);
            if (Succeeded(point->Advise(sink, event_cookie_))) {
                event_point_ = point;
                event_sink_ = sink;
            }
        }
    }
}

void TOleControl::Disconnect() {
    // Undoes Connect from the end: first the events stop, then the object loses its site. Both
    // steps call through the stored references, so these are cleared afterwards.
    if (const auto point = Query<IConnectionPoint>(event_point_.get())) point->Unadvise(event_cookie_);
    event_point_ = nullptr;
    event_sink_ = nullptr;
    if (const auto site = Query<IOleObject>(object_.get())) site->SetClientSite(nullptr);
    dispatch_ = nullptr;
    object_ = nullptr;
}

QWidget* TOleControl::CreateWidget(QWidget* parent) {
    const auto widget = Query<IOleInPlaceWidget>(object_.get());
    // Null when the object does not provide an in-place widget.
    return widget ? widget->CreateInPlaceWidget(parent) : nullptr;
}

void TOleControl::EnabledChanged() {
    inherited::EnabledChanged();
    // Sent only to objects whose control data declares an Enabled property. Before Connect there
    // is no dispatch_, and CreateInstance makes up for that call.
    if (dispatch_ && InitControlData().Flags.Contains(cfEnabled)) SetProperty(DISPID_ENABLED, GetEnabled());
}

HRESULT TOleControl::GetIDsOfNames(std::span<const std::u16string_view>, std::span<DISPID> ids) {
    std::ranges::fill(ids, DISPID_UNKNOWN);
    return DISP_E_UNKNOWNNAME;
}

HRESULT TOleControl::Invoke(DISPID member, int flags, const DISPPARAMS&, Variant* result, EXCEPINFO*) {
    // Ambient properties can be read by the object but not set. A call without room for a result
    // is refused in the same way.
    if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
    switch (member) {
        // User mode is the opposite of design mode, just as a dead user interface is the opposite
        // of an enabled control.
        case DISPID_AMBIENT_USERMODE: *result = !IsDesigning(); return S_OK;
        case DISPID_AMBIENT_UIDEAD: *result = !GetEnabled(); return S_OK;
        case DISPID_AMBIENT_BACKCOLOR: *result = static_cast<int>(GetColor()); return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
    }
}

void TOleControl::GetProperty(DISPID index, Variant& value) {
    // Cleared first, so that the caller's old value does not survive when the call throws.
    value = Variant();
    if (!dispatch_) throw EInvalidOperation("The control holds no object");
    EXCEPINFO exception;
    Check(dispatch_->Invoke(index, DISPATCH_PROPERTYGET, {}, &value, &exception), exception);
}

void TOleControl::SetProperty(DISPID index, const Variant& value) {
    if (!dispatch_) throw EInvalidOperation("The control holds no object");
    const Variant args[] = {value};
    // Automation requires the new value of a property put to be passed as an argument named
    // DISPID_PROPERTYPUT.
    const DISPID named[] = {DISPID_PROPERTYPUT};
    EXCEPINFO exception;
    Check(dispatch_->Invoke(index, DISPATCH_PROPERTYPUT, {args, named}, nullptr, &exception), exception);
}

namespace {

// An empty variant reads as the type's zero.
template <class Value, class Convert>
Value Read(const Variant& value, Convert convert) {
    // Null is treated like empty, so a property without a value gives 0, false, an empty string or
    // a null reference and never reaches the conversion.
    return value.IsNullOrEmpty() ? Value{} : convert(value);
}

}  // namespace

int TOleControl::GetIntegerProp(DISPID index) {
    return Read<int>(GetOleVariantProp(index), [](const Variant& v) { return v.AsInteger(); });
}

void TOleControl::SetIntegerProp(DISPID index, int value) { SetProperty(index, Variant(value)); }

std::int16_t TOleControl::GetSmallintProp(DISPID index) { return static_cast<std::int16_t>(GetIntegerProp(index)); }

void TOleControl::SetSmallintProp(DISPID index, std::int16_t value) { SetProperty(index, Variant(value)); }

float TOleControl::GetSingleProp(DISPID index) { return static_cast<float>(GetDoubleProp(index)); }

void TOleControl::SetSingleProp(DISPID index, float value) { SetProperty(index, Variant(value)); }

double TOleControl::GetDoubleProp(DISPID index) {
    return Read<double>(GetOleVariantProp(index), [](const Variant& v) { return v.AsDouble(); });
}

void TOleControl::SetDoubleProp(DISPID index, double value) { SetProperty(index, Variant(value)); }

Currency TOleControl::GetCurrencyProp(DISPID index) {
    return Read<Currency>(GetOleVariantProp(index), [](const Variant& v) { return v.AsCurrency(); });
}

void TOleControl::SetCurrencyProp(DISPID index, Currency value) { SetProperty(index, Variant(value)); }

TDateTime TOleControl::GetTDateTimeProp(DISPID index) {
    return Read<TDateTime>(GetOleVariantProp(index), [](const Variant& v) { return v.AsDateTime(); });
}

void TOleControl::SetTDateTimeProp(DISPID index, TDateTime value) { SetProperty(index, Variant(value)); }

// Read as a double and rounded to a whole number, whereas the setter passes the 64-bit integer as
// it is.
std::int64_t TOleControl::GetCompProp(DISPID index) { return Round(GetDoubleProp(index)); }

void TOleControl::SetCompProp(DISPID index, std::int64_t value) { SetProperty(index, Variant(value)); }

std::u16string TOleControl::GetWideStringProp(DISPID index) {
    return Read<std::u16string>(GetOleVariantProp(index), [](const Variant& v) { return v.AsWideString(); });
}

void TOleControl::SetWideStringProp(DISPID index, const std::u16string& value) { SetProperty(index, Variant(value)); }

std::string TOleControl::GetStringProp(DISPID index) {
    return Read<std::string>(GetOleVariantProp(index), [](const Variant& v) { return v.AsString(); });
}

// Wrapped as an OLE string, the string type that Automation uses, rather than as a plain one.
void TOleControl::SetStringProp(DISPID index, const std::string& value) { SetProperty(index, Variant::OleStr(value)); }

bool TOleControl::GetWordBoolProp(DISPID index) {
    return Read<bool>(GetOleVariantProp(index), [](const Variant& v) { return v.AsBoolean(); });
}

void TOleControl::SetWordBoolProp(DISPID index, bool value) { SetProperty(index, Variant(value)); }

// Accepts whatever interface the property holds and then asks it for IDispatch; the result is null
// if the object lacks that.
Ref<IDispatch> TOleControl::GetIDispatchProp(DISPID index) { return Query<IDispatch>(GetIUnknownProp(index).get()); }

void TOleControl::SetIDispatchProp(DISPID index, IDispatch* value) {
    SetProperty(index, Variant(static_cast<IUnknown*>(value)));
}

Ref<IUnknown> TOleControl::GetIUnknownProp(DISPID index) {
    return Read<Ref<IUnknown>>(GetOleVariantProp(index), [](const Variant& v) { return v.AsUnknown(); });
}

void TOleControl::SetIUnknownProp(DISPID index, IUnknown* value) { SetProperty(index, Variant(value)); }

// The typed getters build on this one, so a failed call throws from GetProperty before any
// conversion.
Variant TOleControl::GetOleVariantProp(DISPID index) {
    Variant value;
    GetProperty(index, value);
    return value;
}

void TOleControl::SetOleVariantProp(DISPID index, const Variant& value) { SetProperty(index, value); }

}  // namespace qx
