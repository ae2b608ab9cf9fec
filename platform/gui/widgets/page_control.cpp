/*
 * Shows one of several pages below a row of tabs, which a Qt tab bar draws without ever taking the
 * focus. Changes of captions, tab visibility, bounds and font lead to `UpdateTabs`, which matches
 * the bar to the pages, settles the active page and lays everything out. The program changes pages
 * through `SetActivePage`; the user's mouse and keys go through `Choose`, which adds `OnChange`.
 * `tabs_` runs parallel to the bar's tabs, so an index in one serves for the other once
 * `UpdateTabs` is done.
 */
#include "platform/gui/widgets/page_control.h"

#include <QStyleOptionTab>
#include <QTabBar>

#include "platform/gui/controls/form.h"
#include "platform/gui/internal/peer.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

constexpr int kPageMargin = 4;
/// How far the tabs reach into the frame.
constexpr int kTabOverlap = 2;

/// Marks the focus for its control, which has the keyboard in its place.
class TabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

    bool focused = false;

protected:
    // The bar never has the focus itself, so the flag is set from `focused`, after the base class
    // has filled in the option.
    void initStyleOption(QStyleOptionTab* option, int index) const override {
        QTabBar::initStyleOption(option, index);
        option->state.setFlag(QStyle::State_HasFocus, focused && index == currentIndex());
    }
};

}  // namespace

void TTabSheet::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle.Include(csAcceptsControls);
    // A page stays hidden until `UpdateTabs` finds it to be the active one.
    SetVisible(false);
}

// Null when the page has no parent or one of another class, which is why callers test it.
TPageControl* TTabSheet::GetPageControl() const { return As<TPageControl>(GetParent()); }

void TTabSheet::SetPageControl(TPageControl* value) { SetParent(value); }

void TTabSheet::SetTabVisible(bool value) {
    tab_visible_ = value;
    if (GetPageControl()) GetPageControl()->UpdateTabs();
}

void TTabSheet::TextChanged() {
    if (GetPageControl()) GetPageControl()->UpdateTabs();
}

void TTabSheet::Publish(Publisher<TTabSheet> published) {
    published.Property("Caption", &TTabSheet::GetCaption, &TTabSheet::SetCaption);
    published.Property("TabVisible", &TTabSheet::GetTabVisible, &TTabSheet::SetTabVisible).Default(true);
    // The page control works out the bounds and the visibility, so they are not stored with the
    // page.
    for (const char* name : {"Left", "Top", "Width", "Height", "TabOrder", "Visible"})
        published.Inherited(name).Stored(false);
}

void TPageControl::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle.Exclude(csSetCaption);
    bar_ = MakeChild<TabBar>(&GetWidget());
    bar_->setFocusPolicy(Qt::NoFocus);
    bar_->setExpanding(false);
    // `Paint` draws the frame, so the bar leaves out its own base line.
    bar_->setDrawBase(false);
    bar_->setFont(ToQt(GetFont()));
    Connect(*this, bar_, &QTabBar::currentChanged, [this] {
        // `updating_` is set while `UpdateTabs` adds, removes and selects tabs, which makes the
        // bar signal too. The index is -1 once the last tab has gone.
        if (!updating_ && bar_->currentIndex() >= 0) Choose(tabs_[bar_->currentIndex()]);
    });
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
}

std::vector<TTabSheet*> TPageControl::GetPages() const {
    std::vector<TTabSheet*> pages;
    for (TControl* child : GetControls()) {
        if (auto* page = As<TTabSheet>(child)) pages.push_back(page);
    }
    return pages;
}

TTabSheet& TPageControl::GetPage(int index) const {
    CheckListIndex(index, GetPages().size());
    return *GetPages()[index];
}

// A page of another control is ignored. Null, or a page without a tab, ends with the first tab's
// page. If the focus is inside the old page, it moves to this control first; should it not arrive,
// the old page stays. `UpdateTabs` runs even if `SetFocus` throws, so that the bar shows the old
// tab again. `page` is weak because handlers that run meanwhile may free it.
void TPageControl::SetActivePage(TTabSheet* value) {
    if (value && value->GetPageControl() != this) return;
    const TForm* form = GetParentForm();
    const Weak<TTabSheet> page = value;
    if (active_page_ && value != active_page_ && form && active_page_->ContainsControl(form->GetActiveControl()) &&
        CanFocus()) {
        // The focused control has its say before it is hidden.
        TryFinally([this] { SetFocus(); }, [this] { UpdateTabs(); });
        if (form->GetActiveControl() != this) return;
    }
    active_page_ = page;
    UpdateTabs();
}

// A page without a tab gets an index one past the last, for which Qt answers an empty rectangle.
TRect TPageControl::TabRect(const TTabSheet& page) const {
    return FromQt(
        bar_->tabRect(static_cast<int>(std::ranges::find(tabs_, &page, &Weak<TTabSheet>::get) - tabs_.begin())));
}

// Without tabs the height is estimated from the font: 16 pixels give 26.
int TPageControl::TabHeight() const {
    return bar_->count() > 0 ? bar_->sizeHint().height() : bar_->fontMetrics().height() + 10;
}

void TPageControl::UpdateTabs() {
    // The bar is missing early in `Create`, and placing the pages below can come back here through
    // `ChildBoundsChanged`.
    if (!bar_ || updating_ || IsDestroying()) return;
    const ScopedValue busy(updating_, true);
    const std::vector<TTabSheet*> pages = GetPages();
    tabs_.clear();
    std::ranges::copy_if(pages, std::back_inserter(tabs_), &TTabSheet::GetTabVisible);
    const int count = static_cast<int>(tabs_.size());
    while (bar_->count() > count) bar_->removeTab(count);
    while (bar_->count() < count) bar_->addTab({});
    // The active page may have been freed, moved away or lost its tab. The first tab's page
    // replaces it, or none.
    if (std::ranges::find(tabs_, active_page_.get(), &Weak<TTabSheet>::get) == tabs_.end())
        active_page_ = count > 0 ? tabs_[0] : nullptr;
    for (int i = 0; i < count; ++i) {
        bar_->setTabText(i, ToQt(tabs_[i]->GetText()));
        if (tabs_[i] == active_page_) bar_->setCurrentIndex(i);
    }
    bar_->setGeometry(0, 0, GetClientWidth(), TabHeight());
    TRect room = GetClientRect();
    // Depends on `TabHeight`, so the bar must have its tabs by now.
    AdjustClientRect(room);
    for (TTabSheet* page : pages) {
        page->SetBoundsRect(room);
        page->SetVisible(page == active_page_);
    }
    Invalidate();
}

// The page is compared before and after, because `SetActivePage` may keep the old one; then there
// is no event.
void TPageControl::Choose(TTabSheet* page) {
    const Weak<TTabSheet> before = active_page_;
    SetActivePage(page);
    if (active_page_ != before) OnChange(*this);
}

void TPageControl::ShowFocus(bool focused) {
    static_cast<TabBar*>(bar_)->focused = focused;
    bar_->update();
}

void TPageControl::Step(bool forward) {
    const int count = bar_->count();
    // Wraps at both ends. With three tabs, forward from 2 is 3 % 3 = 0, and back from 0 is 2 % 3 =
    // 2. Adding `count - 1` keeps the sum from going negative.
    if (count > 0) Choose(tabs_[(bar_->currentIndex() + (forward ? 1 : count - 1)) % count]);
}

void TPageControl::Paint() {
    TRect frame = GetClientRect();
    frame.Top = TabHeight() - kTabOverlap;
    DrawEdge(GetCanvas(), frame, EDGE_RAISED, BF_RECT | BF_SOFT);
}

// With tabs 20 high, a client area of 289 by 193 leaves 4 to 285 across and 22 to 189 down.
// `Paint` starts the frame at 18, so the margin is 4 at the top as well.
void TPageControl::AdjustClientRect(TRect& rect) const {
    rect = rect.Inflated(-kPageMargin, -kPageMargin);
    if (bar_) rect.Top += TabHeight() - kTabOverlap;
}

void TPageControl::BoundsChanged() {
    inherited::BoundsChanged();
    UpdateTabs();
}

void TPageControl::FontChanged() {
    inherited::FontChanged();
    if (bar_) bar_->setFont(ToQt(GetFont()));
    UpdateTabs();
}

void TPageControl::KeyDown(Word& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    // The inherited call gets `key` by reference; if it clears the key, no step follows.
    if (WantsKey(key, shift)) Step(key == VK_RIGHT);
}

bool TPageControl::ChildKey(Word key, TShiftState shift) {
    if (key != VK_TAB || !shift.Contains(ssCtrl)) return false;
    Step(!shift.Contains(ssShift));
    return true;
}

void TPageControl::Publish(Publisher<TPageControl> published) {
    published.Property("ActivePage", &ThisClass::GetActivePage, &ThisClass::SetActivePage);
    published.Property("HotTrack", &ThisClass::hot_track_).Default(false);
    published.Inherited("TabStop").Default(true);
    published.Event("OnChange", &ThisClass::OnChange);
}

}  // namespace qx
