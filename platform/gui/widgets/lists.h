#pragma once

#include "platform/gui/controls/win_control.h"
#include "platform/rtl/string_list.h"

class QAbstractItemModel;

namespace qx {

/// What list boxes and combo boxes share: texts, of which at most one is chosen.
class TItemListControl : public TBorderedControl {
    QX_CLASS(TItemListControl, TBorderedControl);

public:
    TStrings& GetItems() const { return *items_; }
    void SetItems(TStrings* value) { items_->Assign(value); }
    void Clear() { items_->Clear(); }
    /// -1 for none. Setting it runs no event.
    virtual int GetItemIndex() const = 0;
    virtual void SetItemIndex(int value) = 0;
    /// In a sorted list, `Add` finds the place; letter case is ignored.
    bool GetSorted() const { return sorted_; }
    void SetSorted(bool value);

    static void Publish(Publisher<TItemListControl> published);

protected:
    friend class TListItemStrings;

    void Create(TComponent* owner) override;
    bool WantsKey(Word key, TShiftState) const override { return key >= VK_LEFT && key <= VK_DOWN; }
    /// Runs a change of the items, after which `index` is the chosen one.
    virtual void ChangeItems(const std::function<void()>& change, int index);

    /// The items for the widget to show. They belong to `parent`.
    QAbstractItemModel* CreateModel(QWidget* parent);

    /// Set while the program changes the widget.
    bool quiet_ = false;

private:
    QAbstractItemModel* model_ = nullptr;
    Owned<TStrings> items_;
    bool sorted_ = false;
};

/// `Click` runs after a click, and when the keyboard has chosen another item.
class TListBox : public TItemListControl {
    QX_CLASS(TListBox, TItemListControl);

public:
    int GetItemIndex() const override;
    void SetItemIndex(int value) override;
    /// Where the item is, in the client area.
    TRect ItemRect(int index) const;

protected:
    void Create(TComponent* owner) override;
    QWidget* CreateWidget(QWidget* parent) override;
};

enum class TComboBoxStyle { csDropDown, csDropDownList };
using enum TComboBoxStyle;

/// When the user chooses an item, `Click` and then `Change` run.
class TComboBox : public TItemListControl {
    QX_CLASS(TComboBox, TItemListControl);

public:
    int GetItemIndex() const override;
    void SetItemIndex(int value) override;
    std::string GetText() const override;
    /// A drop-down list chooses the item with that text, or none.
    void SetText(const std::string& value) override;
    /// Whether the user can type a text that is not in the list.
    TComboBoxStyle GetStyle() const;
    void SetStyle(TComboBoxStyle value);
    int GetDropDownCount() const;
    void SetDropDownCount(int value);

    TNotifyEvent OnChange;

    static void Publish(Publisher<TComboBox> published);

protected:
    void Create(TComponent* owner) override;
    QWidget* CreateWidget(QWidget* parent) override;
    void CreateParams(TCreateParams&) const override {}
    void ChangeItems(const std::function<void()>& change, int index) override;
    virtual void Change() { OnChange(*this); }
};

}  // namespace qx
