/*
 * Runs a modeless search box on a QDialog that is built by the first Execute and afterwards hidden
 * and shown again. The text and options live in find_text_ and options_, which can be set before
 * the dialog exists; Execute copies them into the widgets. Typing flows back into find_text_ at
 * once, while the check boxes and the direction are read by TakeChoice when the user presses Find
 * Next, just before Find fires OnFind. The methods look widgets up by object name, so the names
 * given in MakeDialog tie them together.
 */
#include "platform/gui/widgets/find_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/gui/desktop/desktop.h"
#include "platform/gui/internal/peer.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {
namespace {

constexpr ResourceString kCaption = "Find";
// The letter after & is the Alt shortcut. N is used here because F belongs to Find Next; the
// letters must stay distinct within the dialog.
constexpr ResourceString kFindWhat = "Fi&nd what:";
constexpr ResourceString kWholeWord = "Match &whole word only";
constexpr ResourceString kMatchCase = "Match &case";
constexpr ResourceString kDirection = "Direction";
constexpr ResourceString kUp = "&Up";
constexpr ResourceString kDown = "&Down";
constexpr ResourceString kFindNext = "&Find Next";
constexpr ResourceString kCancel = "Cancel";

template <class Widget>
Widget& Part(QDialog& dialog, const char* name) {
    // The result is dereferenced unchecked, so type and name must match a widget that MakeDialog
    // has named. The search is recursive and so also finds "down" inside the group box.
    return *dialog.findChild<Widget*>(name);
}

}  // namespace

void TFindDialog::Destroy() {
    // Destroy may run inside a click handler of this very dialog, so Qt deletes it later, from the
    // event loop.
    if (dialog_) dialog_->deleteLater();
    dialog_ = nullptr;
    inherited::Destroy();
}

void TFindDialog::SetFindText(const std::string& value) {
    find_text_ = value;
    if (dialog_) Part<QLineEdit>(*dialog_, "findText").setText(ToQt(value));
}

void TFindDialog::SetOptions(TFindOptions value) {
    options_ = value;
    if (dialog_) ShowOptions();
}

bool TFindDialog::Execute() {
    if (!HasDisplay()) return false;
    RequireGui();
    if (!dialog_) MakeDialog();
    // Refills the widgets on each call, so ticks that were changed but never confirmed with Find
    // Next are dropped when the dialog is opened again.
    ShowOptions();
    Part<QLineEdit>(*dialog_, "findText").setText(ToQt(find_text_));
    Part<QLineEdit>(*dialog_, "findText").selectAll();
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    return true;
}

void TFindDialog::CloseDialog() {
    if (dialog_) dialog_->hide();
}

bool TFindDialog::IsShowing() const { return dialog_ && dialog_->isVisible(); }

void TFindDialog::MakeDialog() {
    dialog_ = new QDialog(nullptr, Qt::Dialog | Qt::WindowCloseButtonHint);
    dialog_->setWindowTitle(ToQt(std::string(kCaption)));
    auto* text = MakeChild<QLineEdit>(dialog_);
    text->setObjectName("findText");
    auto* label = MakeChild<QLabel>(dialog_);
    label->setText(ToQt(std::string(kFindWhat)));
    label->setBuddy(text);
    auto* wholeWord = MakeChild<QCheckBox>(dialog_);
    wholeWord->setObjectName("wholeWord");
    wholeWord->setText(ToQt(std::string(kWholeWord)));
    auto* matchCase = MakeChild<QCheckBox>(dialog_);
    matchCase->setObjectName("matchCase");
    matchCase->setText(ToQt(std::string(kMatchCase)));
    auto* direction = MakeChild<QGroupBox>(dialog_);
    direction->setObjectName("direction");
    direction->setTitle(ToQt(std::string(kDirection)));
    // Both radio buttons have the group box as parent, which is what makes them exclude each
    // other.
    auto* up = MakeChild<QRadioButton>(direction);
    up->setText(ToQt(std::string(kUp)));
    auto* down = MakeChild<QRadioButton>(direction);
    down->setObjectName("down");
    down->setText(ToQt(std::string(kDown)));
    auto* directions = MakeChild<QHBoxLayout>(direction);
    directions->addWidget(up);
    directions->addWidget(down);
    auto* findNext = MakeChild<QPushButton>(dialog_);
    findNext->setText(ToQt(std::string(kFindNext)));
    findNext->setDefault(true);
    auto* cancel = MakeChild<QPushButton>(dialog_);
    cancel->setText(ToQt(std::string(kCancel)));

    // The inner layouts start without a parent; addLayout hands each one to the layout around it,
    // up to the one set on the dialog.
    auto* left = new QVBoxLayout;
    auto* line = new QHBoxLayout;
    line->addWidget(label);
    line->addWidget(text);
    left->addLayout(line);
    auto* checks = new QHBoxLayout;
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(wholeWord);
    boxes->addWidget(matchCase);
    checks->addLayout(boxes);
    checks->addWidget(direction);
    left->addLayout(checks);
    auto* right = new QVBoxLayout;
    right->addWidget(findNext);
    right->addWidget(cancel);
    right->addStretch();
    auto* all = MakeChild<QHBoxLayout>(dialog_);
    all->addLayout(left);
    all->addLayout(right);

    Connect(*this, findNext, &QPushButton::clicked, [this] {
        // Must come before Find, so that a handler of OnFind reads the current choice.
        TakeChoice();
        Find();
    });
    Connect(*this, cancel, &QPushButton::clicked, [this] { CloseDialog(); });
    Connect(*this, text, &QLineEdit::textChanged,
            [this] { find_text_ = FromQt(Part<QLineEdit>(*dialog_, "findText").text()); });
}

void TFindDialog::ShowOptions() {
    Part<QCheckBox>(*dialog_, "wholeWord").setChecked(options_.Contains(frWholeWord));
    Part<QCheckBox>(*dialog_, "wholeWord").setVisible(!options_.Contains(frHideWholeWord));
    Part<QCheckBox>(*dialog_, "matchCase").setChecked(options_.Contains(frMatchCase));
    Part<QCheckBox>(*dialog_, "matchCase").setVisible(!options_.Contains(frHideMatchCase));
    Part<QGroupBox>(*dialog_, "direction").setVisible(!options_.Contains(frHideUpDown));
    // "up" has no object name, so it is checked exactly when frDown is absent. Qt ignores
    // unchecking the checked button of an exclusive pair; checking the other one does the switch.
    for (auto* button : Part<QGroupBox>(*dialog_, "direction").findChildren<QRadioButton*>())
        button->setChecked((button->objectName() == "down") == options_.Contains(frDown));
}

void TFindDialog::TakeChoice() {
    find_text_ = FromQt(Part<QLineEdit>(*dialog_, "findText").text());
    const auto put = [this](TFindOption option, bool on) { on ? options_.Include(option) : options_.Exclude(option); };
    // Nothing here removes frFindNext again; it stays until SetOptions replaces the set. With
    // {frDown} and whole word ticked, the result is {frDown, frFindNext, frWholeWord}.
    put(frFindNext, true);
    put(frWholeWord, Part<QCheckBox>(*dialog_, "wholeWord").isChecked());
    put(frMatchCase, Part<QCheckBox>(*dialog_, "matchCase").isChecked());
    put(frDown, Part<QRadioButton>(*dialog_, "down").isChecked());
}

void TFindDialog::Publish(Publisher<TFindDialog> published) {
    published.Property("FindText", &TFindDialog::find_text_);
    published.Property("Options", &TFindDialog::options_).Default(TFindOptions{frDown});
}

}  // namespace qx
