#pragma once

#include <cstdint>
#include <string>

#include "controls/base/frames.h"
#include "platform/com/ole_object.h"
#include "platform/gui/activex/ole_control.h"

namespace qx {

/// Hosts an object of another class, and lives on as a plain window when the object cannot be made: its form still
/// loads, the window shows why, property writes are dropped, reads answer empty values and methods do nothing. It
/// answers `IQXControlFrameProperties` with its own bevels; its frame is at first sunken, two pixels wide.
class TQXOleControl : public FrameOnBevels<Implements<TOleControl, IQXControlFrameProperties>> {
    QX_CLASS(TQXOleControl, TOleControl);

public:
    static void Publish(Publisher<TQXOleControl> published);
    /// Whether the object was made.
    bool OleObjdefined() const { return ole_object_ != nullptr; }
    /// Why the object could not be made; "<None>" when it was.
    const std::string& GetErrorMessage() const { return error_message_; }

    TQXControlFrameProperties* GetFrame() const { return frame_; }
    void SetFrame(TQXControlFrameProperties* value) { frame_->Assign(value); }

    // The rest of the typed property family, as generated wrappers use it. The narrower integers and enumerations
    // travel as integers: a byte keeps its low 8 bits, a word its low 16, a short integer its sign.
    std::uint8_t GetByteProp(DISPID index) { return static_cast<std::uint8_t>(GetIntegerProp(index)); }
    void SetByteProp(DISPID index, std::uint8_t value) { SetIntegerProp(index, value); }
    std::int8_t GetShortIntProp(DISPID index) { return static_cast<std::int8_t>(GetIntegerProp(index)); }
    void SetShortIntProp(DISPID index, std::int8_t value) { SetIntegerProp(index, value); }
    std::uint16_t GetWordProp(DISPID index) { return static_cast<std::uint16_t>(GetIntegerProp(index)); }
    void SetWordProp(DISPID index, std::uint16_t value) { SetIntegerProp(index, value); }
    TOleEnum GetOleEnumProp(DISPID index) { return GetIntegerProp(index); }
    void SetOleEnumProp(DISPID index, TOleEnum value) { SetIntegerProp(index, value); }
    TOleEnum GetTOleEnumProp(DISPID index) { return GetIntegerProp(index); }
    void SetTOleEnumProp(DISPID index, TOleEnum value) { SetIntegerProp(index, value); }
    TDateTime GetOleDateProp(DISPID index) { return GetTDateTimeProp(index); }
    void SetOleDateProp(DISPID index, TDateTime value) { SetTDateTimeProp(index, value); }
    bool GetOleBoolProp(DISPID index) { return GetWordBoolProp(index); }
    void SetOleBoolProp(DISPID index, bool value) { SetWordBoolProp(index, value); }
    Variant GetVariantProp(DISPID index) { return GetOleVariantProp(index); }
    /// A text goes to the object as an OLE string.
    void SetVariantProp(DISPID index, const Variant& value);

    /// Without the object, a value of 0 or less keeps the one before.
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void CreateInstance() override;
    void InitControlInterface(IUnknown* object) override;
    void CreateWnd() override;
    /// Without the object, the value is left empty.
    void GetProperty(DISPID index, Variant& value) override;
    /// Without the object, nothing happens.
    void SetProperty(DISPID index, const Variant& value) override;
    void Paint() override;

    TWinControl& BevelledControl() const override { return const_cast<TQXOleControl&>(*this); }

private:
    Ref<IOleObject> ole_object_;
    std::string error_message_ = "<None>";
    TRect placeholder_bounds_;
    Owned<TQXControlFrameProperties> frame_;
};

}  // namespace qx
