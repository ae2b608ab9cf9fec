#pragma once

#include "platform/data/field_data_link.h"
#include "platform/gui/controls/win_control.h"
#include "platform/gui/graphics/picture.h"

namespace qx {

/// Shows the picture in a BLOB field, and lets the user replace it through the clipboard. Contents that are no picture
/// it can read show as an empty control and stay in the field as they are.
class TDBImage : public TCustomControl {
    QX_CLASS(TDBImage, TCustomControl);

public:
    TField* GetField() const { return data_link_->GetField(); }
    const std::string& GetDataField() const { return data_link_->GetFieldName(); }
    void SetDataField(const std::string& value) { data_link_->SetFieldName(value); }
    TDataSource* GetDataSource() const { return data_link_->GetDataSource(); }
    void SetDataSource(TDataSource* value);
    bool GetReadOnly() const { return data_link_->GetReadOnly(); }
    void SetReadOnly(bool value) { data_link_->SetReadOnly(value); }
    bool GetAutoDisplay() const { return auto_display_; }
    void SetAutoDisplay(bool value);
    bool GetCenter() const { return center_; }
    void SetCenter(bool value);
    bool GetStretch() const { return stretch_; }
    void SetStretch(bool value);
    TPicture& GetPicture() const { return *picture_; }
    void SetPicture(TPicture* value) { picture_->Assign(value); }
    TFieldDataLink& GetDataLink() const { return *data_link_; }
    /// Whether the field's contents are no picture that can be shown.
    bool GetUnreadable() const { return unreadable_; }

    /// Reads the picture from the field, unless it has been read.
    void LoadPicture();
    void CopyToClipboard();
    void CutToClipboard();
    virtual void PasteFromClipboard();

    static void Publish(Publisher<TDBImage> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void Notification(TComponent* component, TOperation operation) override;
    virtual Owned<TFieldDataLink> CreateDataLink() { return New<TFieldDataLink>(); }
    virtual void DataChange(TObject& sender);
    virtual void EditingChange(TObject& /*sender*/) {}
    virtual void UpdateData(TObject& sender);
    /// Shows a picture without it counting as the user's change.
    void ShowPicture(TGraphic* graphic);
    bool IsPictureLoaded() const { return picture_loaded_; }
    void SetPictureLoaded(bool value) { picture_loaded_ = value; }

    void Paint() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void DblClick() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoExit() override;
    void GotFocus() override { Invalidate(); }
    void LostFocus() override { Invalidate(); }

private:
    void PictureChanged(TObject& sender);

    Owned<TFieldDataLink> data_link_;
    Owned<TPicture> picture_;
    bool auto_display_ = true;
    bool center_ = true;
    bool stretch_ = false;
    bool picture_loaded_ = false;
    bool unreadable_ = false;
    bool showing_picture_ = false;
};

}  // namespace qx
