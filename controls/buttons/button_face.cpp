/*
 * Measures and paints a button face from the stored values and the mouse state its caller passes
 * in, and runs its menu. The same tests for image, caption and drop-down part decide both the
 * width asked for and what is painted. The menu is watched through its change handler, which must
 * be handed back before the button goes.
 */
#include "controls/buttons/button_face.h"

#include "controls/helpers/menus.h"
#include "foundation/graphics/rectangles.h"
#include "platform/gui/controls/win_control.h"

namespace qx {
namespace {

constexpr TSize kArrowSize{7, 4};

}  // namespace

// Gaps lie only between parts that show. With the default spacing, a 16-pixel image, a 40-pixel
// caption and a drop-down part need 2 * 4 + 40 + 16 + 15 + 6 * 2 = 91 pixels. With no part at all,
// max keeps the gaps at 0 and the result is 8.
int ButtonFace::NeededWidth(const TControl& button, TCanvas& canvas) const {
    canvas.SetFont(button.GetFont());
    const int parts = HasCaption(button) + HasImage() + HasDropPart();
    return 2 * left_right_space + (HasCaption(button) ? canvas.TextWidth(button.GetCaption()) : 0) +
           (HasImage() ? images->GetWidth() : 0) + (HasDropPart() ? drop_btn_width : 0) +
           image_space * std::max(parts - 1, 0);
}

void ButtonFace::PaintContents(const TControl& button, TCanvas& canvas, bool hot, int offset, TColor textColor) const {
    const TRect rect = button.GetClientRect();
    const auto top = [&](int height) { return (rect.Height() - height) / 2 + rect.Top + offset; };
    canvas.SetFont(button.GetFont());
    const TSize text = HasCaption(button) ? canvas.TextExtent(StripHotkey(button.GetCaption())) : TSize{};
    const int textStart = HasImage() ? images->GetWidth() + (HasCaption(button) ? image_space : 0) : 0;
    // For a width of 100 and the same parts, textStart is 22 and left is (100 - 15 - 22 - 40) / 2
    // = 11, so the text starts at 33.
    const int left = (rect.Width() - (HasDropPart() ? drop_btn_width : 0) - textStart - text.cx) / 2 + offset;
    if (HasImage()) {
        const bool hoover = hot && button.GetEnabled() && images->Contains(hoover_image_index);
        images->Draw(canvas, left, top(images->GetHeight()), hoover ? hoover_image_index : image_index,
                     button.GetEnabled());
    }
    if (HasCaption(button)) {
        canvas.GetFont().SetColor(textColor);
        DrawCaption(canvas, button.GetCaption(), {left + textStart, top(text.cy), rect.Right, rect.Bottom}, DT_NOCLIP,
                    button.GetEnabled());
    }
}

void ButtonFace::PaintDropPart(const TControl& button, TCanvas& canvas, bool hot, int inset, int lineOffset,
                               int arrowOffset) const {
    if (!HasDropPart()) return;
    const TRect rect = button.GetClientRect();
    const int x = rect.Width() - drop_btn_width - 2;
    const TRect line = TRect{x, rect.Top + inset, x + 1, rect.Bottom - inset}.Moved(lineOffset, lineOffset);
    canvas.FillRect(line, clBtnShadow);
    canvas.FillRect(line.Moved(1, 0), clBtnHighlight);
    const TRect arrow =
        QXCenterExtendInRect(kArrowSize.cx, kArrowSize.cy, {x + 1, rect.Top, x + 1 + drop_btn_width, rect.Bottom});
    QXDrawDropArrow(&canvas, button.GetEnabled(), hot, arrow.Moved(arrowOffset, arrowOffset));
}

bool ButtonFace::ClickDefaultItem() const {
    if (!auto_drop_menu_click || !drop_menu || drop_menu->GetItems().GetCount() == 0) return false;
    QXDoDefaultClick(&drop_menu->GetItems());
    return true;
}

void ButtonFace::PopUp(const TControl& button) const {
    const TPoint corner = button.ClientToScreen({button.GetClientWidth() - drop_btn_width, button.GetHeight()});
    drop_menu->Popup(corner.X, corner.Y);
}

// The old menu must get its handler back before both members are overwritten. Passing null only
// undoes the watch, as on destruction, so that a menu that outlives the button does not call into
// it.
void ButtonFace::WatchMenu(TPopupMenu* menu, const TMenuChangeEvent& watcher) {
    if (drop_menu) drop_menu->OnChange = menu_on_change;
    drop_menu = menu;
    menu_on_change = menu ? std::exchange(menu->OnChange, watcher) : nullptr;
}

void PostButtonReleased(const TControl& button) {
    TWinControl* parent = button.GetParent();
    // Posted, not sent, so the parent acts after the present mouse handling. The test keeps
    // GetHandle from creating a window just for this.
    if (parent && parent->HandleAllocated()) PostMessage(parent->GetHandle(), UM_BUTTONRELEASED);
}

}  // namespace qx
