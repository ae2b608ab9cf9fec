/*
 * Gives the system colours a fixed look and lists the names of all colours for publishing.
 * `ColorToRGB` passes plain colours through and looks roles up in the first table, so the look
 * does not follow the desktop's own theme.
 */
#include "platform/gui/graphics/colors.h"

namespace qx {
namespace {

// A role that is not listed comes out black. clWindowText, clBtnText and clInfoText rely on that,
// so a new role needs an entry unless black suits it.
constexpr std::pair<TColor, TColor> kScheme[] = {
    {clWindow, clWhite},
    {clWindowFrame, RGB(100, 100, 100)},
    {clHighlight, RGB(48, 105, 190)},
    {clHighlightText, clWhite},
    {clBtnFace, RGB(236, 236, 236)},
    {clBtnShadow, RGB(150, 150, 150)},
    {clGrayText, RGB(120, 120, 120)},
    {clBtnHighlight, clWhite},
    {cl3DDkShadow, RGB(90, 90, 90)},
    {cl3DLight, RGB(222, 222, 222)},
    {clInfoBk, RGB(255, 255, 225)},
};

constexpr NamedValue kNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clNone, "clNone"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
};

}  // namespace

TColor ColorToRGB(TColor color) {
    // Plain colours are never negative. The mask keeps the lower 24 bits, so clNone turns into
    // white here, and callers that treat it specially must test for it first.
    if (color >= 0) return color & clWhite;
    for (const auto& [role, look] : kScheme) {
        if (role == color) return look;
    }
    return clBlack;
}

std::span<const NamedValue> ColorNames() { return kNames; }

}  // namespace qx
