/*
 * Keeps the items of list boxes and combo boxes twice: in a string list that answers reads, and in
 * a Qt string list model that the widget shows. An edit of the texts goes to the string list first
 * and then, through `ChangeItems`, to the model, with the index that should be chosen afterwards.
 * The list box does this under `quiet_`, so that its selection signal raises no `Click`. The combo
 * box listens to `activated` instead, which Qt sends only when the user chooses.
 */
#include "platform/gui/widgets/lists.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

#include "platform/gui/internal/peer.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/text.h"

namespace qx {

/// Keeps the items, and copies each change to the widget's model.
class TListItemStrings : public TStrings {
    QX_CLASS(TListItemStrings, TStrings);

public:
    int GetCount() const override { return kept_->GetCount(); }
    std::string Get(int index) const override { return kept_->Get(index); }
    TObject* GetObject(int index) const override { return kept_->GetObject(index); }
    void PutObject(int index, TObject* object) override { kept_->PutObject(index, object); }

    void Put(int index, const std::string& text) override {
        kept_->Put(index, text);
        control_->ChangeItems([&] { Show(index); }, control_->GetItemIndex());
    }

    // The count is taken first, because `kept_` is empty by the time the model's rows are removed.
    void Clear() override {
        const int count = GetCount();
        kept_->Clear();
        control_->ChangeItems([&] { control_->model_->removeRows(0, count); }, -1);
    }

    // The choice follows its item: with 3 chosen, deleting 1 gives 2, deleting 5 leaves 3, and
    // deleting 3 itself gives -1. It is read before the model changes, since Qt may move its own
    // selection when a row goes.
    void Delete(int index) override {
        const int chosen = control_->GetItemIndex();
        kept_->Delete(index);
        control_->ChangeItems([&] { control_->model_->removeRow(index); },
                              chosen == index ? -1 : chosen - (chosen > index));
    }

    // An item put at or before the chosen one pushes it down: with 2 chosen, inserting at 2 gives
    // 3 and inserting at 3 leaves 2. A choice of -1 is below any valid index and stays -1.
    void Insert(int index, const std::string& text) override {
        const int chosen = control_->GetItemIndex();
        kept_->Insert(index, text);
        const auto insert = [&] {
            control_->model_->insertRow(index);
            Show(index);
        };
        control_->ChangeItems(insert, chosen + (chosen >= index));
    }

    // `Find` is called for the index that it writes. Its answer is ignored, so a text that is
    // already in the list goes in again.
    int Add(const std::string& text) override {
        int index = GetCount();
        if (control_->GetSorted()) kept_->Find(text, index);
        Insert(index, text);
        return index;
    }

protected:
    void Create(TItemListControl& control) {
        control_ = &control;
        kept_ = New<TStringList>();
    }

private:
    // Reads the text back from `kept_`, which must therefore hold the change already.
    void Show(int index) { control_->model_->setData(control_->model_->index(index, 0), ToQt(Get(index))); }

    TItemListControl* control_ = nullptr;
    Owned<TStringList> kept_;
};

namespace {

QListView& List(const TWinControl& control) { return WidgetOf<QListView>(control); }

QComboBox& Combo(const TWinControl& control) { return WidgetOf<QComboBox>(control); }

}  // namespace

void TItemListControl::Create(TComponent* owner) {
    items_ = New<TListItemStrings>(*this);
    inherited::Create(owner);
}

QAbstractItemModel* TItemListControl::CreateModel(QWidget* parent) {
    return model_ = MakeChild<QStringListModel>(parent);
}

// `sorted_` is already true when the texts are assigned back, which lets `Add` find their places.
// Turning sorting off leaves the order as it is.
void TItemListControl::SetSorted(bool value) {
    if (std::exchange(sorted_, value) == value || !value) return;
    const auto unsorted = New<TStringList>();
    unsorted->Assign(items_);
    items_->Assign(unsorted);
}

// `index` counts in the list as it is after the change. `quiet_` covers both the change and the
// new choice, for Qt may signal at either.
void TItemListControl::ChangeItems(const std::function<void()>& change, int index) {
    const ScopedValue quiet(quiet_, true);
    change();
    if (index != GetItemIndex()) SetItemIndex(index);
}

void TItemListControl::Publish(Publisher<TItemListControl> published) {
    published.Property("Sorted", &ThisClass::GetSorted, &ThisClass::SetSorted).Default(false);
    published.Property("Items", &ThisClass::GetItems, &ThisClass::SetItems);
}

void TListBox::Create(TComponent* owner) {
    inherited::Create(owner);
    SetBounds(0, 0, 121, 97);
}

QWidget* TListBox::CreateWidget(QWidget* parent) {
    auto* list = MakeChild<QListView>(parent);
    list->setFrameShape(QFrame::NoFrame);
    list->setEditTriggers(QListView::NoEditTriggers);
    list->setUniformItemSizes(true);
    // A view makes a new selection model when it gets a model, so this must come before the
    // connection below.
    list->setModel(CreateModel(list));
    Connect(*this, list->selectionModel(), &QItemSelectionModel::selectionChanged, [this] {
        // With `csClicked` set, a mouse click is under way and brings its own `Click`; another one
        // here would double it.
        if (!quiet_ && !ControlState.Contains(csClicked)) Click();
    });
    return list;
}

// With nothing selected, `value(0)` is an invalid index, whose row is -1.
int TListBox::GetItemIndex() const { return List(*this).selectionModel()->selectedIndexes().value(0).row(); }

// An index outside the list, -1 included, gives an invalid model index. The check at the end then
// clears whatever is still selected.
void TListBox::SetItemIndex(int value) {
    const ScopedValue quiet(quiet_, true);
    List(*this).selectionModel()->setCurrentIndex(List(*this).model()->index(value, 0),
                                                  QItemSelectionModel::ClearAndSelect);
    if (GetItemIndex() != value) List(*this).clearSelection();
}

TRect TListBox::ItemRect(int index) const {
    return FromQt(List(*this).visualRect(List(*this).model()->index(index, 0)));
}

void TComboBox::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle = {};
    SetBounds(0, 0, 145, 21);
    SetDropDownCount(8);
    // A new `QComboBox` is not editable and reads as `csDropDownList`, so this call does the full
    // setup of the edit.
    SetStyle(csDropDown);
}

QWidget* TComboBox::CreateWidget(QWidget* parent) {
    auto* combo = MakeChild<QComboBox>(parent);
    // Otherwise Enter in the edit would add the typed text to the model but not to `kept_`.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setModel(CreateModel(combo));
    Connect(*this, combo, &QComboBox::activated, [this] {
        // A handler of `Click` may free the combo box, and `Change` must not run on it then.
        const Weak<TComboBox> alive(this);
        Click();
        if (alive) Change();
    });
    return combo;
}

// Qt keeps its current index while the user types. With "red" chosen, typing "redd" therefore
// answers -1, and going back to "red" answers its index again.
int TComboBox::GetItemIndex() const {
    const QComboBox& combo = Combo(*this);
    return combo.currentText() == combo.itemText(combo.currentIndex()) ? combo.currentIndex() : -1;
}

// Setting the index that is already current changes nothing in Qt, so the edit's text is set as
// well. For -1 that text is empty.
void TComboBox::SetItemIndex(int value) {
    QComboBox& combo = Combo(*this);
    combo.setCurrentIndex(value);
    combo.setEditText(combo.itemText(value));
}

std::string TComboBox::GetText() const { return FromQt(Combo(*this).currentText()); }

void TComboBox::SetText(const std::string& value) {
    SetItemIndex(GetItems().IndexOf(value));
    Combo(*this).setEditText(ToQt(value));
}

TComboBoxStyle TComboBox::GetStyle() const { return Combo(*this).isEditable() ? csDropDown : csDropDownList; }

void TComboBox::SetStyle(TComboBoxStyle value) {
    if (value == GetStyle()) return;
    QComboBox& combo = Combo(*this);
    combo.setEditable(value == csDropDown);
    combo.setFocusPolicy(value == csDropDown ? Qt::ClickFocus : Qt::NoFocus);  // For clicks on its inner edit.
    if (value != csDropDown) return;
    // Making the combo box editable creates a new line edit, so the completer and the connection
    // are set up each time. `textEdited` reports only the user's typing, which keeps `SetText`
    // from running `Change`.
    combo.setCompleter(nullptr);
    Connect(*this, combo.lineEdit(), &QLineEdit::textEdited, [this] { Change(); });
}

int TComboBox::GetDropDownCount() const { return Combo(*this).maxVisibleItems(); }

void TComboBox::SetDropDownCount(int value) { Combo(*this).setMaxVisibleItems(std::max(value, 1)); }

// Without a chosen item, the text in the edit must survive the change, but choosing -1 empties it.
// It is saved first and put back last; a drop-down list ignores `setEditText` and shows nothing.
void TComboBox::ChangeItems(const std::function<void()>& change, int index) {
    const QString typed = Combo(*this).currentText();
    inherited::ChangeItems(change, index);
    if (index >= 0) return;
    Combo(*this).setCurrentIndex(-1);  // Qt chooses the first item by itself.
    Combo(*this).setEditText(typed);
}

void TComboBox::Publish(Publisher<TComboBox> published) {
    published.Property("Style", &ThisClass::GetStyle, &ThisClass::SetStyle).Default(csDropDown);
    published.Property("DropDownCount", &ThisClass::GetDropDownCount, &ThisClass::SetDropDownCount).Default(8);
    published.Property("Text", &ThisClass::GetText, &ThisClass::SetText);
    published.Event("OnChange", &ThisClass::OnChange);
}

}  // namespace qx
