#pragma once

// The field classes for texts, numbers, dates and Booleans. They keep their values in the dataset's record buffers.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/data/field.h"

namespace qx {

/// Cuts a text that is longer than its `Size`.
class TStringField : public TField {
    QX_CLASS(TStringField, TField);

public:
    Variant GetAsVariant() const override;
    void SetAsString(const std::string& value) override { SetVarValue(value); }
    int GetDataSize() const override;

    static void Publish(Publisher<TStringField> published);

protected:
    void Create(TComponent* owner) override;
    void SetVarValue(const Variant& value) override;
    int GetDefaultWidth() const override { return GetSize(); }
    void CheckTypeSize(int size) const override;
};

class TNumericField : public TField {
    QX_CLASS(TNumericField, TField);

public:
    // Patterns for `FormatFloat`.
    const std::string& GetDisplayFormat() const { return display_format_; }
    void SetDisplayFormat(const std::string& value) { ChangeLayout(display_format_, value); }
    const std::string& GetEditFormat() const { return edit_format_; }
    void SetEditFormat(const std::string& value) { ChangeLayout(edit_format_, value); }
    /// The pattern for the display text or for the edit text, which falls back on the former.
    const std::string& FormatOfText(bool displayText) const;

    static void Publish(Publisher<TNumericField> published);

protected:
    void Create(TComponent* owner) override;
    std::string GetText(bool displayText) const override;

private:
    std::string display_format_;
    std::string edit_format_;
};

/// Throws EDatabaseError unless the value lies within the bounds, or both are 0.
void CheckFieldRange(const TField& field, long double value, long double minValue, long double maxValue);

/// A number as a field without a pattern shows it; an amount of money has its symbol in the display text only.
std::string FloatFieldText(double value, int precision, bool isCurrency, bool displayText);
std::string CurrencyFieldText(Currency value, bool isCurrency, bool displayText);

/// A numeric field whose raw value is a `Number`. It has no bounds while both are 0.
template <class Number>
class NumberField : public TNumericField {
public:
    Number GetMinValue() const { return min_value_; }
    void SetMinValue(Number value) { min_value_ = value; }
    Number GetMaxValue() const { return max_value_; }
    void SetMaxValue(Number value) { max_value_ = value; }

    Variant GetAsVariant() const override { return RawValue<Number>(); }
    int GetDataSize() const override { return sizeof(Number); }

private:
    Number min_value_{};
    Number max_value_{};
};

class TIntegerField : public NumberField<int> {
    QX_CLASS(TIntegerField, NumberField<int>);

public:
    void SetAsString(const std::string& value) override;

    static void Publish(Publisher<TIntegerField> published);

protected:
    void Create(TComponent* owner) override;
    void SetVarValue(const Variant& value) override;
};

/// An integer field limited to 16 bits.
class TSmallintField : public TIntegerField {
    QX_CLASS(TSmallintField, TIntegerField);

protected:
    void Create(TComponent* owner) override;
    void SetVarValue(const Variant& value) override;
};

class TLargeintField : public NumberField<std::int64_t> {
    QX_CLASS(TLargeintField, NumberField<std::int64_t>);

public:
    void SetAsString(const std::string& value) override;

    static void Publish(Publisher<TLargeintField> published);

protected:
    void Create(TComponent* owner) override;
    void SetVarValue(const Variant& value) override;
    int GetDefaultWidth() const override { return 15; }
};

/// A number with a fraction, which may be shown as an amount of money.
template <class Number>
class FractionField : public NumberField<Number> {
public:
    bool GetCurrency() const { return currency_; }
    void SetCurrency(bool value) { this->ChangeLayout(currency_, value); }
    /// Significant digits.
    int GetPrecision() const { return precision_; }
    void SetPrecision(int value) { this->ChangeLayout(precision_, value); }

private:
    bool currency_ = false;
    int precision_ = 0;
};

class TFloatField : public FractionField<double> {
    QX_CLASS(TFloatField, FractionField<double>);

public:
    static void Publish(Publisher<TFloatField> published);

protected:
    void Create(TComponent* owner) override;
    std::string GetText(bool displayText) const override;
    void SetVarValue(const Variant& value) override;
};

/// An exact number with four decimals.
class TBCDField : public FractionField<Currency> {
    QX_CLASS(TBCDField, FractionField<Currency>);

public:
    static void Publish(Publisher<TBCDField> published);

protected:
    void Create(TComponent* owner) override;
    std::string GetText(bool displayText) const override;
    void SetVarValue(const Variant& value) override;
};

/// A date, a time or both, by its data type.
class TDateTimeField : public TField {
    QX_CLASS(TDateTimeField, TField);

public:
    /// A pattern for `FormatDateTime`.
    const std::string& GetDisplayFormat() const { return display_format_; }
    void SetDisplayFormat(const std::string& value) { ChangeLayout(display_format_, value); }

    Variant GetAsVariant() const override { return RawValue<TDateTime>(); }
    std::string GetAsString() const override { return TDateTimeField::GetText(false); }
    void SetAsString(const std::string& value) override;
    int GetDataSize() const override { return sizeof(TDateTime); }

    static void Publish(Publisher<TDateTimeField> published);

protected:
    void Create(TComponent* owner) override;
    std::string GetText(bool displayText) const override;
    void SetVarValue(const Variant& value) override;
    int GetDefaultWidth() const override { return GetDataType() == ftDateTime ? 18 : 10; }

private:
    std::string display_format_;
};

class TBooleanField : public TField {
    QX_CLASS(TBooleanField, TField);

public:
    /// The texts for true and for false, with ";" between them.
    const std::string& GetDisplayValues() const { return display_values_; }
    void SetDisplayValues(const std::string& value) { ChangeLayout(display_values_, value); }
    std::string GetTextValues(bool value) const;
    /// The value whose text begins with `text`, false first. The empty text matches only an empty one.
    std::optional<bool> MatchText(const std::string& text) const;

    Variant GetAsVariant() const override { return RawValue<bool>(); }
    std::string GetAsString() const override;
    void SetAsString(const std::string& value) override;
    int GetDataSize() const override { return sizeof(bool); }

    static void Publish(Publisher<TBooleanField> published);

protected:
    void Create(TComponent* owner) override;
    void SetVarValue(const Variant& value) override;
    int GetDefaultWidth() const override;

private:
    std::string display_values_ = "True;False";
};

// Columns that hold other columns or datasets. They can be named in tables of field classes, but have no value.

class TADTField : public TField {
    QX_CLASS(TADTField, TField);
};

class TArrayField : public TField {
    QX_CLASS(TArrayField, TField);
};

class TDataSetField : public TField {
    QX_CLASS(TDataSetField, TField);
};

class TReferenceField : public TDataSetField {
    QX_CLASS(TReferenceField, TDataSetField);
};

}  // namespace qx
