#include "platform/data/controls/db_memo.h"

#include "platform/data/data_source.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

constexpr char32_t kCtrlV = 22;
constexpr char32_t kCtrlX = 24;

}  // namespace

void TDBMemo::Create(TComponent* owner) {
    inherited::Create(owner);
    TTextControl::SetReadOnly(true);
    ControlStyle.Include(csReplicatable);
    data_link_ = CreateDataLink();
    data_link_->SetControl(this);
    data_link_->OnDataChange = [this](TObject& sender) { DataChange(sender); };
    data_link_->OnEditingChange = [this](TObject& sender) { EditingChange(sender); };
    data_link_->OnUpdateData = [this](TObject& sender) { UpdateData(sender); };
}

void TDBMemo::Destroy() {
    data_link_ = nullptr;
    inherited::Destroy();
}

void TDBMemo::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && data_link_ && component == GetDataSource()) SetDataSource(nullptr);
}

void TDBMemo::SetDataSource(TDataSource* value) {
    data_link_->SetDataSource(value);
    if (value) value->FreeNotification(this);
}

void TDBMemo::SetAutoDisplay(bool value) {
    if (std::exchange(auto_display_, value) == value) return;
    if (value) LoadMemo();
}

void TDBMemo::LoadMemo() {
    TField* field = GetField();
    if (memo_loaded_ || !field || !field->IsBlob()) return;
    ChangeText([&] { SetText(field->GetAsString()); });
    memo_loaded_ = true;
    EditingChange(*this);
}

void TDBMemo::DataChange(TObject&) {
    TField* field = GetField();
    if (field && field->IsBlob()) {
        if (auto_display_ || (focused_ && memo_loaded_)) {
            memo_loaded_ = false;
            LoadMemo();
        } else {
            ChangeText([&] { SetText("(" + field->GetDisplayName() + ")"); });
            memo_loaded_ = false;
        }
    } else if (field) {
        const std::string text =
            focused_ && data_link_->GetCanModify() ? field->GetEditText() : field->GetDisplayText();
        ChangeText([&] { SetText(text); });
        memo_loaded_ = true;
    } else {
        ChangeText([&] { SetText(IsDesigning() ? GetName() : std::string()); });
        memo_loaded_ = false;
    }
    EditingChange(*this);
}

void TDBMemo::EditingChange(TObject&) { TTextControl::SetReadOnly(!(data_link_->GetEditing() && memo_loaded_)); }

void TDBMemo::UpdateData(TObject&) { GetField()->SetAsString(GetText()); }

void TDBMemo::Change() {
    if (!IsChangingText()) data_link_->Modified();
    inherited::Change();
}

void TDBMemo::KeyPress(char32_t& key) {
    inherited::KeyPress(key);
    if (key == 0) return;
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
        key = 0;
    }
}

void TDBMemo::CutToClipboard() {
    if (data_link_->Edit()) inherited::CutToClipboard();
}

void TDBMemo::PasteFromClipboard() {
    if (data_link_->Edit()) inherited::PasteFromClipboard();
}

void TDBMemo::DblClick() {
    if (!memo_loaded_) LoadMemo();
    inherited::DblClick();
}

void TDBMemo::DoEnter() {
    focused_ = true;
    inherited::DoEnter();
}

void TDBMemo::DoExit() {
    try {
        data_link_->UpdateRecord();
    } catch (...) {
        SetFocus();
        throw;
    }
    focused_ = false;
    inherited::DoExit();
}

void TDBMemo::Publish(Publisher<TDBMemo> published) {
    using Self = TDBMemo;
    published.Property("AutoDisplay", &Self::GetAutoDisplay, &Self::SetAutoDisplay).Default(true);
    published.Property("DataField", &Self::GetDataField, &Self::SetDataField);
    published.Property("DataSource", &Self::GetDataSource, &Self::SetDataSource);
    published.Property("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).Default(false);
}

}  // namespace qx
