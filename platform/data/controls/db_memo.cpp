/*
 * Binds a text control to one dataset field through three link callbacks: one fills the control,
 * one sets its read-only state and one writes its text back. DataChange and LoadMemo bring
 * contents in, while Change tells the link what the user alters. When focus leaves, DoExit makes
 * the link store the text. The flag memo_loaded_ says that the control holds real contents and not
 * a placeholder, and loading, typing and read-only state depend on it.
 */
#include "platform/data/controls/db_memo.h"

#include "platform/data/data_source.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

constexpr char32_t kCtrlV = 22;
constexpr char32_t kCtrlX = 24;

}  // namespace

template <class Base>
void DataAwareMemo<Base>::Create(TComponent* owner) {
    Base::Create(owner);
    // The call is qualified because the memo's own SetReadOnly forwards to data_link_, which is
    // still null here.
    TTextControl::SetReadOnly(true);
    this->ControlStyle.Include(csReplicatable);
    data_link_ = CreateDataLink();
    data_link_->SetControl(this);
    data_link_->OnDataChange = [this](TObject& sender) { DataChange(sender); };
    data_link_->OnEditingChange = [this](TObject& sender) { EditingChange(sender); };
    data_link_->OnUpdateData = [this](TObject& sender) { UpdateData(sender); };
}

template <class Base>
void DataAwareMemo<Base>::Destroy() {
    // Notification tests this pointer before it asks for the data source, so a removal reported
    // during Base::Destroy is harmless to it.
    data_link_ = nullptr;
    Base::Destroy();
}

template <class Base>
void DataAwareMemo<Base>::Notification(TComponent* component, TOperation operation) {
    Base::Notification(component, operation);
    if (operation == opRemove && data_link_ && component == GetDataSource()) SetDataSource(nullptr);
}

template <class Base>
void DataAwareMemo<Base>::SetDataSource(TDataSource* value) {
    data_link_->SetDataSource(value);
    if (value) value->FreeNotification(this);
}

template <class Base>
void DataAwareMemo<Base>::SetAutoDisplay(bool value) {
    // Turning the option off leaves shown contents alone; the next DataChange decides between
    // contents and placeholder.
    if (std::exchange(auto_display_, value) == value) return;
    if (value) LoadMemo();
}

template <class Base>
void DataAwareMemo<Base>::LoadMemo() {
    TField* field = GetField();
    if (memo_loaded_ || !field || !field->IsBlob()) return;
    this->ChangeText([&] { ShowContents(field->GetAsString()); });
    // Set after ShowContents, so a read that throws leaves the memo unloaded. EditingChange must
    // follow, since its result depends on this flag.
    memo_loaded_ = true;
    EditingChange(*this);
}

template <class Base>
void DataAwareMemo<Base>::DataChange(TObject&) {
    TField* field = GetField();
    if (field && field->IsBlob()) {
        // With AutoDisplay off, a memo that the user has opened keeps following the field while it
        // has the focus. Otherwise a BLOB field displayed as Notes shows "(Notes)".
        if (auto_display_ || (focused_ && memo_loaded_)) {
            // LoadMemo returns at once while the flag is set, so it is cleared to force a fresh
            // read.
            memo_loaded_ = false;
            LoadMemo();
        } else {
            this->ChangeText([&] { this->SetText("(" + field->GetDisplayName() + ")"); });
            memo_loaded_ = false;
        }
    } else if (field) {
        const std::string text =
            focused_ && data_link_->GetCanModify() ? field->GetEditText() : field->GetDisplayText();
        this->ChangeText([&] { this->SetText(text); });
        memo_loaded_ = true;
    } else {
        this->ChangeText([&] { this->SetText(this->IsDesigning() ? this->GetName() : std::string()); });
        memo_loaded_ = false;
    }
    EditingChange(*this);
}

template <class Base>
void DataAwareMemo<Base>::EditingChange(TObject&) {
    // Editing alone is not enough: a placeholder that could be typed over might end up stored as
    // the field's value.
    TTextControl::SetReadOnly(!(data_link_->GetEditing() && memo_loaded_));
}

template <class Base>
void DataAwareMemo<Base>::UpdateData(TObject&) {
    GetField()->SetAsString(Contents());
}

template <class Base>
void DataAwareMemo<Base>::Change() {
    // Text set inside ChangeText is the program's own and must not mark the record as modified.
    if (!this->IsChangingText()) data_link_->Modified();
    Base::Change();
}

template <class Base>
void DataAwareMemo<Base>::KeyPress(char32_t& key) {
    Base::KeyPress(key);
    if (key == 0) return;
    // Until the contents are loaded each key is swallowed, even the Enter that loads them, so it
    // adds no line break.
    if (!memo_loaded_) {
        if (key == VK_RETURN) LoadMemo();
        key = 0;
        return;
    }
    if (key == VK_ESCAPE) {
        data_link_->Reset();
        key = 0;
    } else if ((key >= 32 || key == VK_BACK || key == VK_RETURN || key == kCtrlV || key == kCtrlX) &&
               !data_link_->Edit()) {
        // The key would alter the text, but the link refused to edit. Ctrl+C arrives as 3, matches
        // none of the tests above and passes without starting an edit.
        key = 0;
    }
}

template <class Base>
void DataAwareMemo<Base>::CutToClipboard() {
    if (data_link_->Edit()) Base::CutToClipboard();
}

template <class Base>
void DataAwareMemo<Base>::PasteFromClipboard() {
    if (data_link_->Edit()) Base::PasteFromClipboard();
}

template <class Base>
void DataAwareMemo<Base>::DblClick() {
    if (!memo_loaded_) LoadMemo();
    Base::DblClick();
}

template <class Base>
void DataAwareMemo<Base>::DoEnter() {
    focused_ = true;
    Base::DoEnter();
}

template <class Base>
void DataAwareMemo<Base>::DoExit() {
    try {
        data_link_->UpdateRecord();
    } catch (...) {
        // The text could not be stored, so the user is sent back to it; focused_ stays true and
        // Base::DoExit is not run.
        this->SetFocus();
        throw;
    }
    focused_ = false;
    Base::DoExit();
}

// The header declares these two as extern templates and the member bodies live here, so another
// base class needs a line in both places.
template class DataAwareMemo<TCustomMemo>;
template class DataAwareMemo<TCustomRichEdit>;

void TDBMemo::Publish(Publisher<TDBMemo> published) {
    using Self = TDBMemo;
    published.Property("AutoDisplay", &Self::GetAutoDisplay, &Self::SetAutoDisplay).Default(true);
    published.Property("DataField", &Self::GetDataField, &Self::SetDataField);
    published.Property("DataSource", &Self::GetDataSource, &Self::SetDataSource);
    published.Property("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).Default(false);
}

void TDBRichEdit::Publish(Publisher<TDBRichEdit> published) {
    using Self = TDBRichEdit;
    published.Property("AutoDisplay", &Self::GetAutoDisplay, &Self::SetAutoDisplay).Default(true);
    published.Property("DataField", &Self::GetDataField, &Self::SetDataField);
    published.Property("DataSource", &Self::GetDataSource, &Self::SetDataSource);
    published.Property("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).Default(false);
}

}  // namespace qx
