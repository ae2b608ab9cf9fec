/*
 * Builds a throwaway form with a label, an edit and two buttons, placed from top to bottom with
 * each position derived from the control above, and runs it modally. The caller's string is
 * written only after OK.
 */
#include "platform/gui/widgets/input_query.h"

#include "platform/gui/controls/application.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/gui/widgets/displays.h"
#include "platform/gui/widgets/edits.h"

namespace qx {
namespace {

constexpr int kMargin = 8;
constexpr int kEditWidth = 280;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

template <class Control>
Control& Make(TWinControl& parent) {
    // The parent, passed as owner, takes over the control, hence the release.
    Control& control = *New<Control>(&parent).release();
    control.SetParent(&parent);
    return control;
}

TButton& MakeButton(TForm& form, const std::string& caption, TModalResult result, int left, int top) {
    auto& button = Make<TButton>(form);
    button.SetCaption(caption);
    button.SetModalResult(result);
    button.SetBounds(left, top, kButtonWidth, kButtonHeight);
    return button;
}

}  // namespace

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    const auto form = New<TForm>(&Application());
    form->SetCaption(caption);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    auto& label = Make<TLabel>(*form);
    label.SetCaption(prompt);
    // Reads the label's size after its caption is set, since the edit and the buttons are placed
    // below it.
    label.SetBounds(kMargin, kMargin, label.GetWidth(), label.GetHeight());
    auto& edit = Make<TEdit>(*form);
    edit.SetBounds(kMargin, label.GetTop() + label.GetHeight() + 4, kEditWidth, edit.GetHeight());
    edit.SetText(value);
    const int buttonTop = edit.GetTop() + edit.GetHeight() + 12;
    const int right = kMargin + kEditWidth;
    // With right = 288, OK starts at 288 - 150 - 8 = 130 and ends at 205; Cancel starts at 213 and
    // ends flush with the edit.
    MakeButton(*form, "OK", mrOk, right - 2 * kButtonWidth - kMargin, buttonTop).SetDefault(true);
    MakeButton(*form, "Cancel", mrCancel, right - kButtonWidth, buttonTop).SetCancel(true);
    form->SetClientWidth(right + kMargin);
    form->SetClientHeight(buttonTop + kButtonHeight + kMargin);
    form->SetActiveControl(&edit);
    if (form->ShowModal() != mrOk) return false;
    value = edit.GetText();
    return true;
}

}  // namespace qx
