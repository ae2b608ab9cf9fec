#pragma once

#include "platform/data/field_data_link.h"
#include "platform/gui/widgets/edits.h"
#include "platform/gui/widgets/rich_edit.h"

namespace qx {

/// A memo that shows and changes one field, usually a memo field. `Base` is a memo class.
template <class Base>
class DataAwareMemo : public Base {
public:
    TField* GetField() const { return data_link_->GetField(); }
    const std::string& GetDataField() const { return data_link_->GetFieldName(); }
    void SetDataField(const std::string& value) { data_link_->SetFieldName(value); }
    TDataSource* GetDataSource() const { return data_link_->GetDataSource(); }
    void SetDataSource(TDataSource* value);
    bool GetReadOnly() const { return data_link_->GetReadOnly(); }
    void SetReadOnly(bool value) { data_link_->SetReadOnly(value); }
    /// Whether the contents of a BLOB show at once, or only after a double click or Enter.
    bool GetAutoDisplay() const { return auto_display_; }
    void SetAutoDisplay(bool value);
    TFieldDataLink& GetDataLink() const { return *data_link_; }
    /// Reads the contents of the field into the memo.
    void LoadMemo();

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void Notification(TComponent* component, TOperation operation) override;
    /// The link that the memo uses; a descendant may give one of its own class.
    virtual Owned<TFieldDataLink> CreateDataLink() { return New<TFieldDataLink>(); }
    virtual void DataChange(TObject& sender);
    virtual void EditingChange(TObject& sender);
    virtual void UpdateData(TObject& sender);
    /// Shows the contents of a BLOB field, and answers what the field is to keep.
    virtual void ShowContents(const std::string& contents) { this->SetText(contents); }
    virtual std::string Contents() const { return this->GetText(); }

    void Change() override;
    void KeyPress(char32_t& key) override;
    void CutToClipboard() override;
    void PasteFromClipboard() override;
    void DblClick() override;
    void DoEnter() override;
    void DoExit() override;

private:
    Owned<TFieldDataLink> data_link_;
    bool auto_display_ = true;
    bool memo_loaded_ = false;
    bool focused_ = false;
};

extern template class DataAwareMemo<TCustomMemo>;
extern template class DataAwareMemo<TCustomRichEdit>;

class TDBMemo : public DataAwareMemo<TCustomMemo> {
    QX_CLASS(TDBMemo, TCustomMemo);

public:
    static void Publish(Publisher<TDBMemo> published);
};

/// A rich edit over a BLOB field that holds rich text, or plain text.
class TDBRichEdit : public DataAwareMemo<TCustomRichEdit> {
    QX_CLASS(TDBRichEdit, TCustomRichEdit);

public:
    static void Publish(Publisher<TDBRichEdit> published);

protected:
    void ShowContents(const std::string& contents) override { SetRichText(contents); }
    std::string Contents() const override { return GetPlainText() ? GetText() : GetRichText(); }
};

}  // namespace qx
