#pragma once

#include "platform/gui/controls/win_control.h"

class QTabBar;

namespace qx {

class TPageControl;

/// A page of the page control that is its parent. Only the active one is `Visible`.
class TTabSheet : public TWinControl {
    QX_CLASS(TTabSheet, TWinControl);

public:
    TPageControl* GetPageControl() const;
    void SetPageControl(TPageControl* value);
    /// Whether the page has a tab.
    bool GetTabVisible() const { return tab_visible_; }
    void SetTabVisible(bool value);

    static void Publish(Publisher<TTabSheet> published);

protected:
    void Create(TComponent* owner) override;
    void TextChanged() override;

private:
    bool tab_visible_ = true;
};

class TPageControl : public TCustomControl {
    QX_CLASS(TPageControl, TCustomControl);

public:
    /// With and without a tab.
    std::vector<TTabSheet*> GetPages() const;
    TTabSheet& GetPage(int index) const;
    /// Null only when no page has a tab. Setting it runs no event.
    TTabSheet* GetActivePage() const { return active_page_; }
    void SetActivePage(TTabSheet* value);
    /// Where the page's tab is, in the client area.
    TRect TabRect(const TTabSheet& page) const;
    /// Kept for form files: the desktop's style decides whether the tab under the mouse lights up.
    bool GetHotTrack() const { return hot_track_; }
    void SetHotTrack(bool value) { hot_track_ = value; }

    /// The user has chosen another page.
    TNotifyEvent OnChange;

    static void Publish(Publisher<TPageControl> published);

protected:
    friend class TTabSheet;

    void Create(TComponent* owner) override;
    void Paint() override;
    void AdjustClientRect(TRect& rect) const override;
    void BoundsChanged() override;
    void ChildBoundsChanged() override { UpdateTabs(); }
    void FontChanged() override;
    void GotFocus() override { ShowFocus(true); }
    void LostFocus() override { ShowFocus(false); }
    bool WantsKey(Word key, TShiftState) const override { return key == VK_LEFT || key == VK_RIGHT; }
    void KeyDown(Word& key, TShiftState shift) override;
    bool ChildKey(Word key, TShiftState shift) override;

private:
    void UpdateTabs();
    void ShowFocus(bool focused);
    void Step(bool forward);
    void Choose(TTabSheet* page);
    int TabHeight() const;

    QTabBar* bar_ = nullptr;
    std::vector<Weak<TTabSheet>> tabs_;
    Weak<TTabSheet> active_page_;
    bool updating_ = false;
    bool hot_track_ = false;
};

}  // namespace qx
