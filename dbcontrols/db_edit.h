#pragma once

#include <optional>
#include <string>

#include "dbcontrols/field_data_link.h"
#include "platform/data/controls/mask_edit.h"

namespace qx {

class TDataSource;

/// An edit that shows and changes one field, and takes its colour from the state of the data set.
class TQXDBEdit : public TCustomMaskEdit, public IQXDBStateFollower {
    QX_CLASS(TQXDBEdit, TCustomMaskEdit);

public:
    std::string GetAbout() const;
    TField* GetField() const { return data_link_->GetField(); }
    const std::string& GetDataField() const { return data_link_->GetFieldName(); }
    void SetDataField(const std::string& value) { data_link_->SetFieldName(value); }
    TDataSource* GetDataSource() const { return data_link_->GetDataSource(); }
    void SetDataSource(TDataSource* value);
    /// The link's, which keeps the edit from starting an edit of the data set.
    bool GetReadOnly() const { return data_link_->GetReadOnly(); }
    void SetReadOnly(bool value) { data_link_->SetReadOnly(value); }
    bool GetChangeColorOnDataSetStateChange() const { return change_color_; }
    void SetChangeColorOnDataSetStateChange(bool value);
    TQXDBFieldDataLink& GetDataLink() const { return *data_link_; }

    /// The colour of the data set's state, or the edit's own `Color`.
    TColor GetControlColor() const;
    void SetupForDatasetState(TDataSet* dataset) override;

    static void Publish(Publisher<TQXDBEdit> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

    bool EditCanModify() override { return data_link_->Edit(); }
    void Reset() override;
    void Change() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void CutToClipboard() override;
    void PasteFromClipboard() override;
    void DoEnter() override;
    void DoExit() override;
    void PaintWindow(HDC dc) override;
    void WndProc(TMessage& message) override;

private:
    void DataChange(TObject& sender);
    void EditingChange(TObject& sender);
    void UpdateData(TObject& sender);
    void SetFocused(bool value);
    void ShowFieldText(const std::string& text);
    bool FieldAccepts(char32_t key) const;

    Owned<TQXDBFieldDataLink> data_link_;
    std::optional<TCharSet> own_valid_chars_;  // What a numeric field took before the filter characters.
    TAlignment alignment_ = taLeftJustify;
    bool focused_ = false;
    bool change_color_ = true;
    bool color_posted_ = false;
};

}  // namespace qx
