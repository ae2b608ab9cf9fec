#pragma once

// How the COM-bound fields read, show and change their values: one strategy class for each kind of value.

#include <string>

#include "comdataset/fields/com_column.h"

namespace qx {

class TBCDField;
class TFloatField;
class TIntegerField;
class TLargeintField;

/// A field as the class `Typed`, found on first use: a cast across libraries would cost more than the value it checks.
template <class Typed>
class FieldAs {
public:
    /// Throws EInvalidCast when the field is no `Typed`.
    const Typed& Of(const TField& field) const {
        if (!typed_) typed_ = &Cast<Typed>(&field);
        return *typed_;
    }

private:
    mutable const Typed* typed_ = nullptr;
};

/// Reads a field's value live from the COM recordset, and from an edit cache while its record is edited.
class TQXDBFieldImpl : public TObject {
    QX_CLASS(TQXDBFieldImpl, TObject);

public:
    virtual bool GetIsNull() const { return TQXDBFieldImpl::GetAsVariant().IsNull(); }
    /// In dsOldValue, the value with which the edit began.
    virtual Variant GetAsVariant() const;
    virtual bool GetAsBoolean() const;
    virtual Variant GetAsByteArray() const { return Variant::Bytes(GetAsString()); }
    virtual Currency GetAsCurrency() const;
    virtual TDateTime GetAsDateTime() const;
    virtual double GetAsFloat() const;
    virtual int GetAsInteger() const;
    virtual std::string GetAsString() const;
    /// Empty for Null. When reading fails, the message of the exception.
    virtual std::string GetText(bool displayText) const;

    /// When validation throws, the edit stays as it was.
    virtual void SetAsVariant(const Variant& value);
    virtual void SetAsBoolean(bool value) { SetAsVariant(value); }
    virtual void SetAsByteArray(const Variant& value) { SetAsVariant(value); }
    virtual void SetAsCurrency(Currency value) { SetAsVariant(value); }
    virtual void SetAsDateTime(TDateTime value) { SetAsVariant(value); }
    virtual void SetAsFloat(double value) { SetAsVariant(value); }
    virtual void SetAsInteger(int value) { SetAsVariant(value); }
    virtual void SetAsString(const std::string& value) { value.empty() ? Clear() : SetAsVariant(ParseText(value)); }
    virtual void SetText(const std::string& text) { SetAsString(text); }
    virtual void SetVarValue(const Variant& value) { SetAsVariant(value); }
    /// Neither checks nor validates.
    virtual void Clear();

    bool GetModified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }
    void GetCOMValue();
    void SetCOMValue();

protected:
    void Create(TField& field) { field_ = &field; }

    /// The text of a value that is not Null.
    virtual std::string FormatValue(const Variant& value, bool /*displayText*/) const { return value.AsString(); }
    /// The value of a text that is not empty.
    virtual Variant ParseText(const std::string& text) const { return text; }
    virtual void CheckCanModify() const;
    /// Throws to refuse the edit value.
    virtual void ValidateValue() { field_->DoValidate(); }

    TField& Field() const { return *field_; }
    /// Throws EQXDBError when the field has none.
    TDataSet& Dataset() const;
    /// Null when the dataset is of another class.
    TQXComDataset* ComDataset() const;
    bool ReadOnly() const { return field_->GetReadOnly(); }
    const std::string& DisplayName() const { return field_->GetDisplayName(); }
    int FieldNo() const { return field_->GetFieldNo(); }
    int Size() const { return field_->GetSize(); }
    Ref<dao::Fields> DAOFields() const;
    Ref<ado::Fields> ADOFields() const;
    void NotifyFieldchange() const;
    const Variant& EditValue() const { return edit_value_; }

private:
    /// `ComDataset` for a field that has not been read or changed in its dataset yet.
    TQXComDataset* TakeComDataset() const;
    /// What `read` makes of the value that the field shows, which the engine may lend: the edit, in dsOldValue the
    /// value with which the edit began, the COM cursor's, or Null.
    template <class Read>
    auto ReadShown(Read read) const;
    template <class Read>
    auto ReadShown(const Variant& whenEdited, Read read) const;
    /// The same for a number, with 0 for Null.
    template <class Read>
    auto ReadNumber(Read read) const;

    TField* field_ = nullptr;
    /// The dataset, as the last one found to be a `TQXComDataset`.
    mutable Weak<TQXComDataset> com_dataset_;
    Variant edit_value_ = Null;
    Variant old_value_ = Null;
    bool modified_ = false;
};

/// Checks the length of a text in place of calling `OnValidate`.
class TQXDBStringFieldImpl : public TQXDBFieldImpl {
    QX_CLASS(TQXDBStringFieldImpl, TQXDBFieldImpl);

public:
    void SetAsString(const std::string& value) override;

protected:
    void ValidateValue() override;
};

class TQXDBDateTimeFieldImpl : public TQXDBFieldImpl {
    QX_CLASS(TQXDBDateTimeFieldImpl, TQXDBFieldImpl);

protected:
    std::string FormatValue(const Variant& value, bool displayText) const override;
    Variant ParseText(const std::string& text) const override;
};

class TQXDBBooleanFieldImpl : public TQXDBFieldImpl {
    QX_CLASS(TQXDBBooleanFieldImpl, TQXDBFieldImpl);

public:
    /// Takes the beginning of either of the field's texts, and else 0, F, N or 1, T, Y as the first character.
    void SetAsString(const std::string& value) override;

protected:
    std::string FormatValue(const Variant& value, bool displayText) const override;
    Variant ParseText(const std::string& text) const override;
};

class TQXDBNumericFieldImpl : public TQXDBFieldImpl {
    QX_CLASS(TQXDBNumericFieldImpl, TQXDBFieldImpl);

public:
    void SetAsVariant(const Variant& value) override;

protected:
    /// There are no bounds while both are 0.
    virtual long double MinValue() const { return 0; }
    virtual long double MaxValue() const { return 0; }
    std::string FormatValue(const Variant& value, bool displayText) const override;
    /// The field's pattern for that text; empty when it has none.
    std::string Pattern(bool displayText) const;
};

class TQXDBIntegerFieldImpl : public TQXDBNumericFieldImpl {
    QX_CLASS(TQXDBIntegerFieldImpl, TQXDBNumericFieldImpl);

protected:
    long double MinValue() const override;
    long double MaxValue() const override;
    Variant ParseText(const std::string& text) const override;

private:
    FieldAs<TIntegerField> typed_;
};

class TQXDBLargeIntFieldImpl : public TQXDBNumericFieldImpl {
    QX_CLASS(TQXDBLargeIntFieldImpl, TQXDBNumericFieldImpl);

protected:
    long double MinValue() const override;
    long double MaxValue() const override;
    Variant ParseText(const std::string& text) const override;

private:
    FieldAs<TLargeintField> typed_;
};

class TQXDBPrecisionNumericFieldImpl : public TQXDBNumericFieldImpl {
    QX_CLASS(TQXDBPrecisionNumericFieldImpl, TQXDBNumericFieldImpl);

protected:
    virtual int Precision() const { return 15; }
    virtual bool IsCurrency() const { return false; }
    std::string FormatValue(const Variant& value, bool displayText) const override;
};

class TQXDBFloatFieldImpl : public TQXDBPrecisionNumericFieldImpl {
    QX_CLASS(TQXDBFloatFieldImpl, TQXDBPrecisionNumericFieldImpl);

protected:
    long double MinValue() const override;
    long double MaxValue() const override;
    int Precision() const override;
    bool IsCurrency() const override;
    Variant ParseText(const std::string& text) const override;

private:
    FieldAs<TFloatField> typed_;
};

class TQXDBBCDFieldImpl : public TQXDBPrecisionNumericFieldImpl {
    QX_CLASS(TQXDBBCDFieldImpl, TQXDBPrecisionNumericFieldImpl);

protected:
    long double MinValue() const override;
    long double MaxValue() const override;
    int Precision() const override;
    bool IsCurrency() const override;
    std::string FormatValue(const Variant& value, bool displayText) const override;
    Variant ParseText(const std::string& text) const override;

private:
    FieldAs<TBCDField> typed_;
};

}  // namespace qx
