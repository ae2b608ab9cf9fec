#pragma once

// Controls that let the user pick a key from the records of a list data set, and store it in a field.

#include <string>
#include <vector>

#include "controls/base/control_bases.h"
#include "dbcontrols/field_data_link.h"
#include "foundation/system/timer.h"
#include "platform/data/data_source.h"

namespace qx {

enum class TLookupControlAttribute {
    laChangeColorOnDataSetStateChange,
    laSearchSelectionOnAllValues,  ///< The typed prefix shows inverted in every row that starts with it.
    laDrawVerticalFieldListSeparator,
};
using enum TLookupControlAttribute;
using TLookupControlAttributes = Set<TLookupControlAttribute>;

enum class TDropDownAlign { daLeft, daRight, daCenter };
using enum TDropDownAlign;

/// What the list box and the combo box share: a link to the field that keeps the key, a link to the list, the fields
/// shown side by side, and a search by typing.
class TQXDBLookupControl : public TQXFramedWinControl, public IQXDBStateFollower {
    QX_CLASS(TQXDBLookupControl, TQXFramedWinControl);

public:
    std::string GetAbout() const;
    const std::string& GetDataField() const { return data_field_name_; }
    void SetDataField(const std::string& value);
    TDataSource* GetDataSource() const { return data_link_->GetDataSource(); }
    void SetDataSource(TDataSource* value);
    const std::string& GetKeyField() const { return key_field_name_; }
    void SetKeyField(const std::string& value);
    const std::string& GetListField() const { return list_field_name_; }
    void SetListField(const std::string& value);
    int GetListFieldIndex() const { return list_field_index_; }
    void SetListFieldIndex(int value) { list_field_index_ = value; }
    TDataSource* GetListSource() const { return list_link_->GetDataSource(); }
    void SetListSource(TDataSource* value);
    bool GetReadOnly() const { return data_link_->GetReadOnly(); }
    void SetReadOnly(bool value) { data_link_->SetReadOnly(value); }
    int GetSearchResetTime() const { return reset_timer_->GetInterval(); }
    void SetSearchResetTime(int value);
    int GetSpacing() const { return spacing_; }
    void SetSpacing(int value);
    TLookupControlAttributes GetAttributes() const { return attributes_; }
    void SetAttributes(TLookupControlAttributes value);

    const Variant& GetKeyValue() const { return key_value_; }
    const std::string& GetSearchText() const { return search_text_; }
    TField* GetListFieldObject() const { return list_field_; }
    const std::vector<TField*>& GetListFields() const { return list_fields_; }
    bool GetListActive() const { return list_active_; }
    /// The shown values of the current list record, with ", " between them.
    std::string GetDisplayText() const;
    bool CanModify() const;

    void SetupForDatasetState(TDataSet* dataset) override;
    TColor GetControlColor() const;

    static void Publish(Publisher<TQXDBLookupControl> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void Notification(TComponent* component, TOperation operation) override;

    virtual void DataLinkActiveChanged(TObject& sender);
    virtual void DataLinkRecordChanged(TObject& sender, TField* field);
    virtual void ListLinkActiveChanged(TObject& sender);
    virtual void ListLinkDatasetChanged(TObject&) {}
    virtual void KeyValueChanged() = 0;

    /// The data set's field that keeps the key: the data field, or for a lookup field the one its `KeyFields` name.
    TField* KeyHolder() const;
    bool DataFieldIsLookup() const;
    bool LocateKey();
    void SetKeyValue(const Variant& value);
    void SelectKeyValue(const Variant& value);
    void ProcessSearchKey(char32_t key);
    void ClearSearchText();
    void DrawTextItem(TRect rect, const std::string& text, bool selected, bool isSearchColumn);
    /// Draws the values of the current list record in columns across `rect`; `texts` stand for them when given.
    void DrawColumns(const TRect& rect, bool selected, const std::vector<std::string>* texts = nullptr);
    int GetTextHeight() const { return GetCanvas().TextHeight("0"); }
    int GetBorderSize() const { return GetHeight() - GetClientHeight(); }
    bool IsFocused() const { return focused_; }
    void GotFocus() override;
    void LostFocus() override;

    Owned<TQXDBFieldDataLink> data_link_;
    Owned<TQXDBFieldDataLink> list_link_;
    TField* list_field_ = nullptr;
    TField* key_field_ = nullptr;
    std::vector<TField*> list_fields_;

private:
    void CheckNotLookup() const;
    void ResetSearch(TObject& sender);

    Owned<TDataSource> list_source_;  // The list of a lookup field.
    Owned<TQXTimer> reset_timer_;
    std::string data_field_name_;
    std::string key_field_name_;
    std::string list_field_name_;
    Variant key_value_ = Variant(Null);
    std::string search_text_;
    TField* data_field_ = nullptr;
    int list_field_index_ = 0;
    int spacing_ = 1;
    TLookupControlAttributes attributes_{laChangeColorOnDataSetStateChange, laDrawVerticalFieldListSeparator};
    bool list_active_ = false;
    bool focused_ = false;
};

/// The list records as rows, with the chosen one highlighted.
class TQXDBLookupListBox : public TQXDBLookupControl {
    QX_CLASS(TQXDBLookupListBox, TQXDBLookupControl);

public:
    int GetRowCount() const { return row_count_; }
    /// 1 to 100.
    void SetRowCount(int value);
    TBorderStyle GetBorderStyle() const { return border_style_; }
    void SetBorderStyle(TBorderStyle value);
    void SetBounds(int left, int top, int width, int height) override;
    const std::string& GetSelectedItem() const { return selected_item_; }
    int GetRecordIndex() const { return record_index_; }

    static void Publish(Publisher<TQXDBLookupListBox> published);

protected:
    friend class TQXDBLookupComboBox;

    void Create(TComponent* owner) override;
    void Paint() override;
    void ListLinkActiveChanged(TObject& sender) override;
    void ListLinkDatasetChanged(TObject& sender) override;
    void KeyValueChanged() override;
    bool WantsKey(Word key, TShiftState) const override { return key >= VK_LEFT && key <= VK_DOWN; }
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Scroll(TScrollBarKind bar, TScrollCode code, int position) override;
    void CancelMode(TControl*) override;
    void Destroy() override;
    void SelectCurrent();
    void SelectItemAt(int x, int y);
    int GetKeyIndex() const;
    void UpdateScrollBar();
    void CreateParams(TCreateParams& params) const override;

    bool popup_ = false;

private:
    void StopTracking();
    void ScrollOnTimer();

    Owned<TQXTimer> scroll_timer_;
    int mouse_y_ = 0;
    int row_count_ = 7;
    int record_index_ = 0;
    int record_count_ = 0;
    bool tracking_ = false;
    bool lock_position_ = false;
    std::string selected_item_;
    TBorderStyle border_style_ = bsSingle;
};

class TQXDBLookupComboBox;

/// The list that drops down from a combo box. It floats above the form and never takes the keyboard.
class TPopupDataList : public TQXDBLookupListBox {
    QX_CLASS(TPopupDataList, TQXDBLookupListBox);

public:
    void SetCombo(TQXDBLookupComboBox* combo) { combo_ = combo; }

protected:
    void Create(TComponent* owner) override;
    void CreateParams(TCreateParams& params) const override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    TQXDBLookupComboBox* combo_ = nullptr;
};

/// The chosen record in one line, and a list that drops down to choose another.
class TQXDBLookupComboBox : public TQXDBLookupControl {
    QX_CLASS(TQXDBLookupComboBox, TQXDBLookupControl);

public:
    int GetDropDownRows() const { return drop_down_rows_; }
    void SetDropDownRows(int value) { drop_down_rows_ = value; }
    int GetDropDownWidth() const { return drop_down_width_; }
    void SetDropDownWidth(int value) { drop_down_width_ = value; }
    TDropDownAlign GetDropDownAlign() const { return drop_down_align_; }
    void SetDropDownAlign(TDropDownAlign value) { drop_down_align_ = value; }
    bool GetListVisible() const { return list_visible_; }
    TPopupDataList& GetDataList() const { return *data_list_; }
    /// What the text area shows: the values of the located record, with ", " between them.
    std::string GetText() const override { return display_text_; }

    void DropDown();
    void CloseUp(bool accept);

    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    static void Publish(Publisher<TQXDBLookupComboBox> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void Paint() override;
    void ListLinkActiveChanged(TObject& sender) override;
    void KeyValueChanged() override;
    bool WantsKey(Word key, TShiftState) const override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void LostFocus() override;

private:
    static constexpr int kButtonWidth = 17;

    Owned<TPopupDataList> data_list_;
    std::vector<std::string> column_texts_;
    std::string display_text_;
    int drop_down_rows_ = 14;
    int drop_down_width_ = 0;
    TDropDownAlign drop_down_align_ = daLeft;
    bool list_visible_ = false;
    bool located_ = false;
};

}  // namespace qx
