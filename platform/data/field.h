#pragma once

#include <cstdint>
#include <string>

#include "platform/data/db_types.h"
#include "platform/gui/geometry.h"
#include "platform/rtl/component.h"
#include "platform/rtl/variant.h"

namespace qx {

class TDataSet;

/// One column of a dataset, and its value in the active record. A typed class supplies `GetAsVariant` and
/// `SetVarValue`; the other accessors convert, and read Null as 0, false or "".
class TField : public TComponent {
    QX_CLASS(TField, TComponent);

public:
    // What the field is. These can change only while its dataset is closed.
    TDataSet* GetDataSet() const { return dataset_; }
    /// Joins the end of the dataset's fields. The dataset frees the fields that it still has when it is freed.
    void SetDataSet(TDataSet* value);
    const std::string& GetFieldName() const { return field_name_; }
    void SetFieldName(const std::string& value);
    TFieldKind GetFieldKind() const { return field_kind_; }
    void SetFieldKind(TFieldKind value);
    /// For texts, the number of characters.
    int GetSize() const { return size_; }
    void SetSize(int value);
    TFieldType GetDataType() const { return data_type_; }
    /// Narrows the type within what the class serves: ftDate for a date-time field, say.
    void SetDataType(TFieldType value) { data_type_ = value; }
    virtual bool IsBlob() const { return false; }

    // A lookup field shows `LookupResultField` of the record whose `LookupKeyFields` equal this record's `KeyFields`.
    bool IsLookup() const { return field_kind_ == fkLookup; }
    const std::string& GetKeyFields() const { return key_fields_; }
    void SetKeyFields(const std::string& value);
    TDataSet* GetLookupDataSet() const;
    void SetLookupDataSet(TDataSet* value);
    const std::string& GetLookupKeyFields() const { return lookup_key_fields_; }
    void SetLookupKeyFields(const std::string& value);
    const std::string& GetLookupResultField() const { return lookup_result_field_; }
    void SetLookupResultField(const std::string& value);

    // How it is shown and entered.
    /// Its place among the dataset's fields; -1 without a dataset.
    int GetIndex() const;
    void SetIndex(int value);
    TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TAlignment value) { ChangeLayout(alignment_, value); }
    /// The `DisplayLabel`, or without one the field's name.
    const std::string& GetDisplayName() const { return display_label_.empty() ? field_name_ : display_label_; }
    void SetDisplayLabel(const std::string& value) { ChangeLayout(display_label_, value); }
    /// In characters; 0 stands for the default of the class.
    int GetDisplayWidth() const { return display_width_ > 0 ? display_width_ : GetDefaultWidth(); }
    void SetDisplayWidth(int value) { ChangeLayout(display_width_, value); }
    const std::string& GetEditMask() const { return edit_mask_; }
    void SetEditMask(const std::string& value) { ChangeLayout(edit_mask_, value); }
    bool GetVisible() const { return visible_; }
    void SetVisible(bool value) { ChangeLayout(visible_, value); }
    bool GetReadOnly() const { return read_only_; }
    void SetReadOnly(bool value) { ChangeLayout(read_only_, value); }
    /// A post fails while a required field is Null.
    bool GetRequired() const { return required_; }
    void SetRequired(bool value) { required_ = value; }
    const TCharSet& GetValidChars() const { return valid_chars_; }
    void SetValidChars(const TCharSet& value) { valid_chars_ = value; }
    bool IsValidChar(char key) const { return valid_chars_.Contains(key); }
    /// Whether the user may change it: for a lookup field, whether its key fields can be changed.
    bool GetCanModify() const;
    bool GetIsIndexField() const;

    // The value.
    virtual bool GetIsNull() const { return !GetData(nullptr); }
    virtual void Clear() { SetData(nullptr); }
    virtual Variant GetAsVariant() const;
    virtual void SetAsVariant(const Variant& value);
    Variant GetValue() const { return GetAsVariant(); }
    void SetValue(const Variant& value) { SetAsVariant(value); }
    /// The value before the pending edit, in a dataset that keeps it.
    Variant GetOldValue() const;
    virtual bool GetAsBoolean() const { return ValueOrEmpty().AsBoolean(); }
    virtual void SetAsBoolean(bool value) { SetAsVariant(value); }
    virtual Variant GetAsByteArray() const { return Variant::Bytes(GetAsString()); }
    virtual void SetAsByteArray(const Variant& value) { SetAsVariant(value); }
    virtual Currency GetAsCurrency() const { return ValueOrEmpty().AsCurrency(); }
    virtual void SetAsCurrency(Currency value) { SetAsVariant(value); }
    virtual TDateTime GetAsDateTime() const { return ValueOrEmpty().AsDateTime(); }
    virtual void SetAsDateTime(TDateTime value) { SetAsVariant(value); }
    virtual double GetAsFloat() const { return ValueOrEmpty().AsDouble(); }
    virtual void SetAsFloat(double value) { SetAsVariant(value); }
    virtual int GetAsInteger() const { return ValueOrEmpty().AsInteger(); }
    virtual void SetAsInteger(int value) { SetAsVariant(value); }
    virtual std::string GetAsString() const { return ValueOrEmpty().AsString(); }
    /// The empty text clears every field but a text field.
    virtual void SetAsString(const std::string& value);
    /// Takes the value of another field; null clears.
    void Assign(TPersistent* source) override;

    // The value as controls show and edit it, by way of `OnGetText` and `OnSetText`.
    std::string GetDisplayText() { return ControlText(true); }
    std::string GetEditText() { return ControlText(false); }
    void SetEditText(const std::string& text);

    // For dataset classes.
    /// The column that a data field is bound to, counted from 1; 0 while the dataset is closed.
    int GetFieldNo() const { return field_no_; }
    void SetFieldNo(int value) { field_no_ = value; }
    /// Where the dataset keeps the value in a record buffer.
    int GetOffset() const { return offset_; }
    void SetOffset(int value) { offset_ = value; }
    /// The bytes of the raw value that `GetFieldData` and `SetFieldData` exchange. A text ends with a zero byte.
    virtual int GetDataSize() const { return 0; }
    /// Shows `OnValidate` a raw value (null for Null) that is about to be stored.
    void Validate(const void* data);
    /// True while `OnValidate` runs.
    bool GetValidating() const { return validating_; }
    /// Runs `OnValidate` for a field that already answers the new value.
    void DoValidate();

    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;

    Event<void(TField& sender)> OnChange;
    /// Throw to refuse the value.
    Event<void(TField& sender)> OnValidate;
    Event<void(TField& sender, std::string& text, bool displayText)> OnGetText;
    Event<void(TField& sender, const std::string& text)> OnSetText;

    static void Publish(Publisher<TField> published);

protected:
    void Destroy() override;

    virtual std::string GetText(bool /*displayText*/) const { return GetAsString(); }
    virtual void SetText(const std::string& text) { SetAsString(text); }
    /// Stores a value that is not Null.
    virtual void SetVarValue(const Variant& value);
    virtual int GetDefaultWidth() const { return 10; }
    virtual void CheckTypeSize(int size) const;

    /// Copies the raw value, unless `data` is null. False for Null.
    bool GetData(void* data) const;
    /// Null stores Null.
    void SetData(const void* data);
    template <class Raw>
    Variant RawValue() const {
        Raw raw{};
        return GetData(&raw) ? Variant(raw) : Variant(Null);
    }
    TDataSet& CheckedDataSet() const;

    /// Stores a setting that controls show, and tells them.
    template <class T>
    void ChangeLayout(T& setting, const T& value) {
        if (setting == value) return;
        setting = value;
        LayoutChanged();
    }

private:
    friend class TDataSet;

    Variant ValueOrEmpty() const;
    std::string ControlText(bool displayText);
    void CheckInactive() const;
    void LayoutChanged() const;
    void BindLookup() const;
    void CalcLookupValue();

    TDataSet* dataset_ = nullptr;
    std::string field_name_;
    TFieldKind field_kind_ = fkData;
    TFieldType data_type_ = ftUnknown;
    int size_ = 0;
    int field_no_ = 0;
    int offset_ = 0;

    std::string key_fields_;
    Weak<TComponent> lookup_dataset_;
    std::string lookup_key_fields_;
    std::string lookup_result_field_;

    TAlignment alignment_ = taLeftJustify;
    std::string display_label_;
    int display_width_ = 0;
    std::string edit_mask_;
    TCharSet valid_chars_ = TCharSet::Range(0, 255);
    bool visible_ = true;
    bool read_only_ = false;
    bool required_ = false;

    bool validating_ = false;
    const void* const* proposed_data_ = nullptr;  // Set while `Validate` shows a value that is not stored yet.
};

using TFieldClass = ClassOf<TField>;

}  // namespace qx
