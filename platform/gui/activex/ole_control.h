#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/com/dispatch.h"
#include "platform/com/ole_error.h"
#include "platform/gui/controls/win_control.h"

// Controls that show an object of a registered class (see platform/com/class_table.h) in their window. The object
// answers `IOleObject`, takes its properties and methods through `IDispatch` by their ids, and reports its events to
// the connection point of the control's event interface. To show itself it answers `IOleInPlaceWidget` of
// platform/gui/internal/ole_widget.h.

namespace qx {

inline constexpr int DISPATCH_PROPERTYGET = 2;
inline constexpr int DISPATCH_PROPERTYPUT = 4;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;
inline constexpr DISPID DISPID_ENABLED = -514;
inline constexpr DISPID DISPID_AMBIENT_BACKCOLOR = -701;
inline constexpr DISPID DISPID_AMBIENT_USERMODE = -709;
inline constexpr DISPID DISPID_AMBIENT_UIDEAD = -710;
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResult(0x80020006);

/// The value of an enumeration of the object's type library.
using TOleEnum = int;

/// Throws EOleSysError for a failure.
void OleCheck(HRESULT result);

/// Which of the control's properties the object takes over. `cfEnabled` is the one in use.
enum class TControlDataFlag { cfBackColor, cfForeColor, cfFont, cfEnabled, cfCaption, cfText };
using enum TControlDataFlag;

/// What a control needs to know of its object's class.
struct TControlData {
    TGUID ClassID;
    /// The interface through which the object reports events, and their ids in the order of `InvokeEvent`'s index.
    TGUID EventIID;
    std::span<const DISPID> EventDispIDs;
    std::string_view LicenseKey;
    Set<TControlDataFlag> Flags;
    int Version = 0;
};

/// A window that holds an object of another class. It is the object's site, and answers its questions for ambient
/// properties through `IDispatch`.
class TOleControl : public Implements<TCustomControl, IDispatch> {
    QX_CLASS(TOleControl, TCustomControl);

public:
    /// The object's default interface; null without an object.
    IDispatch* GetDefaultDispatch() const { return dispatch_; }

    HRESULT GetIDsOfNames(std::span<const std::u16string_view> names, std::span<DISPID> ids) override;
    /// Answers the ambient properties: user mode unless designing, the background colour, and "UI dead" while the
    /// control is disabled.
    HRESULT Invoke(DISPID member, int flags, const DISPPARAMS& params, Variant* result, EXCEPINFO* exception) override;

    // Each reads or writes a property by its id, as a variant of the type in the name.
    int GetIntegerProp(DISPID index);
    void SetIntegerProp(DISPID index, int value);
    TColor GetColorProp(DISPID index) { return static_cast<TColor>(GetIntegerProp(index)); }
    void SetColorProp(DISPID index, TColor value) { SetIntegerProp(index, static_cast<int>(value)); }
    TColor GetTColorProp(DISPID index) { return GetColorProp(index); }
    void SetTColorProp(DISPID index, TColor value) { SetColorProp(index, value); }
    std::int16_t GetSmallintProp(DISPID index);
    void SetSmallintProp(DISPID index, std::int16_t value);
    float GetSingleProp(DISPID index);
    void SetSingleProp(DISPID index, float value);
    double GetDoubleProp(DISPID index);
    void SetDoubleProp(DISPID index, double value);
    Currency GetCurrencyProp(DISPID index);
    void SetCurrencyProp(DISPID index, Currency value);
    TDateTime GetTDateTimeProp(DISPID index);
    void SetTDateTimeProp(DISPID index, TDateTime value);
    /// Read as a fraction and rounded, so that any number of the object comes back whole.
    std::int64_t GetCompProp(DISPID index);
    void SetCompProp(DISPID index, std::int64_t value);
    std::u16string GetWideStringProp(DISPID index);
    void SetWideStringProp(DISPID index, const std::u16string& value);
    std::string GetStringProp(DISPID index);
    void SetStringProp(DISPID index, const std::string& value);
    bool GetWordBoolProp(DISPID index);
    void SetWordBoolProp(DISPID index, bool value);
    Ref<IDispatch> GetIDispatchProp(DISPID index);
    void SetIDispatchProp(DISPID index, IDispatch* value);
    Ref<IUnknown> GetIUnknownProp(DISPID index);
    void SetIUnknownProp(DISPID index, IUnknown* value);
    Variant GetOleVariantProp(DISPID index);
    void SetOleVariantProp(DISPID index, const Variant& value);

protected:
    /// Makes the object, once `InitControlData` has named its class.
    void Create(TComponent* owner) override;
    void Destroy() override;

    /// The class of the object, its events and what it takes over.
    virtual const TControlData& InitControlData() const = 0;
    /// Makes the object and puts it into the window. Throws EOleSysError when its class is not registered or the
    /// object cannot be made.
    virtual void CreateInstance();
    /// The object has been made.
    virtual void InitControlInterface(IUnknown* /*object*/) {}
    /// Throw EOleSysError when the object fails, and EInvalidOperation without one.
    virtual void GetProperty(DISPID index, Variant& value);
    virtual void SetProperty(DISPID index, const Variant& value);
    /// An event of the object, by the place of its id in the control data; its arguments first to last.
    virtual void InvokeEvent(int /*index*/, std::span<const Variant> /*args*/) {}

    QWidget* CreateWidget(QWidget* parent) override;
    void EnabledChanged() override;

private:
    class EventSink;

    void Connect(IUnknown& object);
    void Disconnect();

    Ref<IUnknown> object_;
    Ref<IDispatch> dispatch_;
    Ref<IUnknown> event_sink_;
    Ref<IUnknown> event_point_;
    int event_cookie_ = 0;
};

}  // namespace qx
