#pragma once

#include <string>
#include <vector>

#include "platform/gui/graphics/image_list.h"
#include "platform/gui/input.h"
#include "platform/rtl/component.h"

namespace qx {

class TActionLink;
class TActionList;

using THelpContext = int;

/// A command that several buttons and menu items share, with the way they show it.
class TAction : public TComponent {
    QX_CLASS(TAction, TComponent);

public:
    std::string GetCaption() const { return caption_; }
    void SetCaption(const std::string& value);
    bool GetChecked() const { return checked_; }
    void SetChecked(bool value);
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool value);
    THelpContext GetHelpContext() const { return help_context_; }
    void SetHelpContext(THelpContext value);
    std::string GetHint() const { return hint_; }
    void SetHint(const std::string& value);
    TImageIndex GetImageIndex() const { return image_index_; }
    void SetImageIndex(TImageIndex value);
    bool GetVisible() const { return visible_; }
    void SetVisible(bool value);

    TActionList* GetActionList() const;
    void SetActionList(TActionList* value);
    TComponent* GetParentComponent() const override { return list_; }
    void SetParentComponent(TComponent* parent) override;

    /// Runs `OnExecute`. False when the action is disabled or has no handler.
    bool Execute();

    TNotifyEvent OnExecute;

    static void Publish(Publisher<TAction> published);

private:
    friend class TActionLink;

    template <class Value, class Setter>
    void Change(Value& member, const Value& value, Setter tell);

    Weak<TComponent> list_;
    std::vector<Weak<TActionLink>> links_;
    std::string caption_;
    std::string hint_;
    THelpContext help_context_ = 0;
    TImageIndex image_index_ = -1;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
};

using TCustomAction = TAction;

class TActionList : public TComponent {
    QX_CLASS(TActionList, TComponent);

public:
    std::vector<TComponent*> GetChildren() const override;

private:
    friend class TAction;

    std::vector<Weak<TAction>> actions_;
};

/// Carries an action's changes to one client. A property counts as linked while the client has the action's value;
/// the setters are called before the action takes its new one.
class TActionLink : public TObject {
    QX_CLASS(TActionLink, TObject);

public:
    TAction* GetAction() const { return action_; }
    void SetAction(TAction* value);

    virtual bool IsHelpContextLinked() const { return action_ != nullptr; }
    virtual bool IsImageIndexLinked() const { return action_ != nullptr; }

    virtual void SetCaption(const std::string&) {}
    virtual void SetChecked(bool) {}
    virtual void SetEnabled(bool) {}
    virtual void SetHelpContext(THelpContext) {}
    virtual void SetHint(const std::string&) {}
    virtual void SetImageIndex(TImageIndex) {}
    virtual void SetVisible(bool) {}

private:
    Weak<TAction> action_;
};

/// The link for what controls and menu items have in common.
template <class Client>
class ActionLinkTo : public TActionLink {
public:
    Client& GetClient() const { return *client_; }

    void SetCaption(const std::string& value) override {
        if (client_->GetCaption() == GetAction()->GetCaption()) client_->SetCaption(value);
    }
    void SetEnabled(bool value) override {
        if (client_->GetEnabled() == GetAction()->GetEnabled()) client_->SetEnabled(value);
    }
    void SetHint(const std::string& value) override {
        if (client_->GetHint() == GetAction()->GetHint()) client_->SetHint(value);
    }
    void SetVisible(bool value) override {
        if (client_->GetVisible() == GetAction()->GetVisible()) client_->SetVisible(value);
    }

    /// Gives the client the action's values; with `checkDefaults`, only where it has none of its own.
    void CopyFromAction(const TAction& action, bool checkDefaults) const {
        const std::string caption = client_->GetCaption();
        if (!checkDefaults || caption.empty() || caption == client_->GetName())
            client_->SetCaption(action.GetCaption());
        if (!checkDefaults || client_->GetEnabled()) client_->SetEnabled(action.GetEnabled());
        if (!checkDefaults || client_->GetHint().empty()) client_->SetHint(action.GetHint());
        if (!checkDefaults || client_->GetVisible()) client_->SetVisible(action.GetVisible());
    }

protected:
    void Create(Client& client) { client_ = &client; }

private:
    Client* client_ = nullptr;
};

}  // namespace qx
