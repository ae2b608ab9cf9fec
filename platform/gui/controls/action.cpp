#include "platform/gui/controls/action.h"

#include <algorithm>

#include "platform/rtl/properties.h"

namespace qx {

template <class Value, class Setter>
void TAction::Change(Value& member, const Value& value, Setter tell) {
    if (member == value) return;
    for (const Weak<TActionLink>& link : std::vector(links_)) {
        if (link) (link.get()->*tell)(value);
    }
    member = value;
}

void TAction::SetCaption(const std::string& value) { Change(caption_, value, &TActionLink::SetCaption); }

void TAction::SetChecked(bool value) { Change(checked_, value, &TActionLink::SetChecked); }

void TAction::SetEnabled(bool value) { Change(enabled_, value, &TActionLink::SetEnabled); }

void TAction::SetHelpContext(THelpContext value) { Change(help_context_, value, &TActionLink::SetHelpContext); }

void TAction::SetHint(const std::string& value) { Change(hint_, value, &TActionLink::SetHint); }

void TAction::SetImageIndex(TImageIndex value) { Change(image_index_, value, &TActionLink::SetImageIndex); }

void TAction::SetVisible(bool value) { Change(visible_, value, &TActionLink::SetVisible); }

TActionList* TAction::GetActionList() const { return As<TActionList>(list_); }

void TAction::SetActionList(TActionList* value) {
    if (auto* old = GetActionList())
        std::erase_if(old->actions_, [this](TAction* item) { return !item || item == this; });
    list_ = value;
    if (value) value->actions_.emplace_back(this);
}

void TAction::SetParentComponent(TComponent* parent) { SetActionList(As<TActionList>(parent)); }

bool TAction::Execute() {
    if (!enabled_ || !OnExecute) return false;
    OnExecute(*this);
    return true;
}

void TAction::Publish(Publisher<TAction> published) {
    published.Property("Caption", &TAction::GetCaption, &TAction::SetCaption);
    published.Property("Checked", &TAction::GetChecked, &TAction::SetChecked).Default(false);
    published.Property("Enabled", &TAction::GetEnabled, &TAction::SetEnabled).Default(true);
    published.Property("HelpContext", &TAction::GetHelpContext, &TAction::SetHelpContext).Default(0);
    published.Property("Hint", &TAction::GetHint, &TAction::SetHint);
    published.Property("ImageIndex", &TAction::GetImageIndex, &TAction::SetImageIndex).Default(-1);
    published.Property("Visible", &TAction::GetVisible, &TAction::SetVisible).Default(true);
    published.Event("OnExecute", &TAction::OnExecute);
}

std::vector<TComponent*> TActionList::GetChildren() const {
    std::vector<TComponent*> alive;
    for (TAction* action : actions_) {
        if (action) alive.push_back(action);
    }
    return alive;
}

void TActionLink::SetAction(TAction* value) {
    if (action_) std::erase_if(action_->links_, [this](TActionLink* link) { return !link || link == this; });
    action_ = value;
    if (value) value->links_.emplace_back(this);
}

}  // namespace qx
