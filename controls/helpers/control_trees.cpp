#include "controls/helpers/control_trees.h"

#include "platform/gui/desktop/desktop.h"

namespace qx {
namespace {

constexpr int kNarrowestScrollBar = 7;

/// A callback may free children.
std::vector<Weak<TControl>> ChildrenOf(const TWinControl* parent) {
    if (!parent) return {};
    return {parent->GetControls().begin(), parent->GetControls().end()};
}

}  // namespace

bool QXControlIsVisible(const TWinControl* control) {
    return control && control->GetVisible() && (!control->GetParent() || QXControlIsVisible(control->GetParent()));
}

bool QXControlIsShowing(const TWinControl* control) { return control && control->GetShowing(); }

void QXDisableControl(TControl* control) {
    if (control) control->SetEnabled(false);
}

void QXEnableControl(TControl* control) {
    if (control) control->SetEnabled(true);
}

void QXIterateControls(const TWinControl* parent, const std::function<void(TControl*)>& proc, bool recursive) {
    if (!proc) return;
    for (const Weak<TControl>& child : ChildrenOf(parent)) {
        if (child) proc(child);
        if (recursive) QXIterateControls(As<TWinControl>(child), proc, true);
    }
}

void QXNotifyAllControls(const TWinControl* parent, LongWord message, std::intptr_t wParam, std::intptr_t lParam) {
    for (const Weak<TControl>& child : ChildrenOf(parent)) {
        QXNotifyAllControls(As<TWinControl>(child), message, wParam, lParam);
        if (child) child->Perform(message, wParam, lParam);
    }
}

TWinControl* QXFindParentControl(const TControl* control, TClass classType) {
    TWinControl* parent = control && classType ? control->GetParent() : nullptr;
    while (parent && !parent->InheritsFrom(*classType)) parent = parent->GetParent();
    return parent;
}

void QXShowWinControl(TWinControl* control, int showCmd) {
    if (!control) return;
    control->HandleNeeded();
    control->ShowWindow(showCmd != SW_HIDE);
    for (const Weak<TControl>& child : ChildrenOf(control)) QXShowWinControl(As<TWinControl>(child), showCmd);
}

void QXSteupRedrawClassStyle(TWinControl* control) {
    if (control) control->HandleNeeded();
}

int QXVScrollBarWidth() { return std::max(kNarrowestScrollBar, kScrollBarSize); }

int QXDistributePositions(int extent, int itemSize, int count, int index, int spacing) {
    const int spare = extent - itemSize * count;
    const int start = std::max(0, spacing > 0 ? (spare - (count - 1) * spacing) / 2 : spare / std::max(count + 1, 1));
    return start + ((spacing > 0 ? spacing : start) + itemSize) * index;
}

}  // namespace qx
