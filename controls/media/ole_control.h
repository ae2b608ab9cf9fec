#pragma once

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
    /// Whether the object was made.
    bool OleObjdefined() const { return ole_object_ != nullptr; }
    /// Why the object could not be made; "<None>" when it was.
    const std::string& GetErrorMessage() const { return error_message_; }

    TQXControlFrameProperties* GetFrame() const { return frame_; }
    void SetFrame(TQXControlFrameProperties* value) { frame_->Assign(value); }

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
