#pragma once

#include <string>

#include "platform/rtl/component.h"

class QDialog;

namespace qx {

enum class TFindOption { frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown, frMatchCase, frWholeWord };
using enum TFindOption;
using TFindOptions = Set<TFindOption>;

/// Asks for a text to search for, and stays open beside the window in which it is searched.
class TFindDialog : public TComponent {
    QX_CLASS(TFindDialog, TComponent);

public:
    std::string GetFindText() const { return find_text_; }
    void SetFindText(const std::string& value);
    /// The user's choice adds `frFindNext` and sets or clears `frDown`, `frMatchCase` and `frWholeWord`.
    TFindOptions GetOptions() const { return options_; }
    void SetOptions(TFindOptions value);

    /// Shows the dialog, or brings it to the front. False without a display.
    bool Execute();
    void CloseDialog();
    bool IsShowing() const;

    /// The user asks for the next match.
    TNotifyEvent OnFind;

    static void Publish(Publisher<TFindDialog> published);

protected:
    void Destroy() override;
    virtual void Find() { OnFind(*this); }

private:
    void MakeDialog();
    void ShowOptions();
    void TakeChoice();

    QDialog* dialog_ = nullptr;
    std::string find_text_;
    TFindOptions options_{frDown};
};

}  // namespace qx
