#pragma once

#include <string>

#include "controls/buttons/graphic_button.h"
#include "controls/buttons/push_button.h"
#include "controls/buttons/standard_images.h"

// The buttons of the standard kinds that the library's dialogs show.

namespace qx {

/// A push button of a standard kind: its image, caption, default or cancel role and modal result follow the kind.
class TQXStandardBtn : public TQXCustomBtn {
    QX_CLASS(TQXStandardBtn, TQXCustomBtn);

public:
    TQXStandardBtnKind GetKind() const { return kind_; }
    /// A close button then closes its form, as the window's close button would.
    void Click() override;

protected:
    /// An image index of -1 takes the kind's own image. An owner that is a windowed control becomes the parent.
    void Create(TComponent* owner, TQXStandardBtnKind kind, int imageIndex = -1);

private:
    TQXStandardBtnKind kind_ = bnOk;
};

/// A square, flat button with the kind's image, aligned to the left of `parent`. It belongs to `parent`.
TQXCustomGraphicBtn* QXCreateStdToolButton(TComponent* parent, TQXStandardBtnKind kind, const std::string& hint,
                                           const TNotifyEvent& onClick);

}  // namespace qx
