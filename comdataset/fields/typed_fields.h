/*
 * Binds the platform's field classes to strategies that do the work on their values.
 * `ComBoundField` makes one strategy in `Create`, owns it and passes the value accessors on to it.
 * The concrete classes mostly pick a pair of plain class and strategy, then adjust widths,
 * defaults or the size check. A class derived from one of them, such as `TQXDBAutoIncField`, keeps
 * its parent's strategy unless it overrides `CreateFieldImpl`.
 */
#pragma once

// The data fields of a `TQXComDataset`. For its calculated and lookup fields, use the plain classes of platform/data.

#include "comdataset/fields/field_impl.h"
#include "platform/data/typed_fields.h"
#include "platform/rtl/enum_array.h"

namespace qx {

/// The widest that a string field is shown unless it is given a `DisplayWidth`.
extern int MaxStrDisplayWidth;

/// A `Plain` field that leaves its value to a strategy of the class `Impl`.
template <class Plain, class Impl>
class ComBoundField : public Implements<Plain, IQXField> {
public:
    // Answers false as long as `Create` has not yet made the strategy. The other forwarders
    // dereference `impl_` unchecked and need it to be set.
    bool GetModified() const override { return impl_ && impl_->GetModified(); }
    void SetModified(bool value) override { impl_->SetModified(value); }
    void GetCOMValue() override { impl_->GetCOMValue(); }
    void SetCOMValue() override { impl_->SetCOMValue(); }

    // From here on the strategy decides about null values and conversions. The accessors of
    // `Plain` are not consulted, so a change of behaviour for one type belongs in its `Impl`.
    bool GetIsNull() const override { return impl_->GetIsNull(); }
    void Clear() override { impl_->Clear(); }
    Variant GetAsVariant() const override { return impl_->GetAsVariant(); }
    void SetAsVariant(const Variant& value) override { impl_->SetAsVariant(value); }
    bool GetAsBoolean() const override { return impl_->GetAsBoolean(); }
    void SetAsBoolean(bool value) override { impl_->SetAsBoolean(value); }
    Variant GetAsByteArray() const override { return impl_->GetAsByteArray(); }
    void SetAsByteArray(const Variant& value) override { impl_->SetAsByteArray(value); }
    Currency GetAsCurrency() const override { return impl_->GetAsCurrency(); }
    void SetAsCurrency(Currency value) override { impl_->SetAsCurrency(value); }
    TDateTime GetAsDateTime() const override { return impl_->GetAsDateTime(); }
    void SetAsDateTime(TDateTime value) override { impl_->SetAsDateTime(value); }
    double GetAsFloat() const override { return impl_->GetAsFloat(); }
    void SetAsFloat(double value) override { impl_->SetAsFloat(value); }
    int GetAsInteger() const override { return impl_->GetAsInteger(); }
    void SetAsInteger(int value) override { impl_->SetAsInteger(value); }
    std::string GetAsString() const override { return impl_->GetAsString(); }
    void SetAsString(const std::string& value) override { impl_->SetAsString(value); }

protected:
    // The plain part is set up first, so the strategy is made for a field that is ready. Until the
    // last line `impl_` is null, so nothing that `Plain::Create` sets off may read or write the
    // value.
    void Create(TComponent* owner) override {
        Plain::Create(owner);
        impl_ = CreateFieldImpl();
    }
    // Lets a subclass supply another strategy than `Impl`. `Create` is an ordinary virtual method
    // and not a constructor, so the call reaches the override of the most derived class. That
    // override runs before the rest of the derived `Create` methods, and can't rely on what they
    // set.
    virtual Owned<TQXDBFieldImpl> CreateFieldImpl() { return New<Impl>(*this); }

    std::string GetText(bool displayText) const override { return impl_->GetText(displayText); }
    void SetText(const std::string& text) override { impl_->SetText(text); }
    void SetVarValue(const Variant& value) override { impl_->SetVarValue(value); }

private:
    // Held by the common base type, so that an override of `CreateFieldImpl` may return any
    // strategy derived from it.
    Owned<TQXDBFieldImpl> impl_;
};

namespace com {

/// A value of any type. The recordset framework has a class of the same name.
class TQXDBField : public ComBoundField<TField, TQXDBFieldImpl> {
    QX_CLASS(TQXDBField, ComBoundField);
};

}  // namespace com

/// Refuses a text that is longer than its `Size`, unless the dataset has `daTruncateStringValuesToFieldSize`.
class TQXDBStringField : public ComBoundField<TStringField, TQXDBStringFieldImpl> {
    QX_CLASS(TQXDBStringField, ComBoundField);

public:
    // One more than the size, for the terminating zero: 36 at the default size of 35.
    int GetDataSize() const override { return GetSize() + 1; }

    static void Publish(Publisher<TQXDBStringField> published);

protected:
    void Create(TComponent* owner) override;
    int GetDefaultWidth() const override;
    void CheckTypeSize(int size) const override;
};

// Shares the strategy, the size check and the default width of `TQXDBStringField`; only the data
// type differs.
class TQXDBWideStringField : public TQXDBStringField {
    QX_CLASS(TQXDBWideStringField, TQXDBStringField);

protected:
    void Create(TComponent* owner) override;
};

class TQXDBDateTimeField : public ComBoundField<TDateTimeField, TQXDBDateTimeFieldImpl> {
    QX_CLASS(TQXDBDateTimeField, ComBoundField);

protected:
    int GetDefaultWidth() const override;
};

class TQXDBIntegerField : public ComBoundField<TIntegerField, TQXDBIntegerFieldImpl> {
    QX_CLASS(TQXDBIntegerField, ComBoundField);

protected:
    // The longest value, -2147483648, takes 11 characters, which leaves two to spare.
    int GetDefaultWidth() const override { return 13; }
};

// Takes its strategy and width from the integer field, but starts out read-only.
class TQXDBAutoIncField : public TQXDBIntegerField {
    QX_CLASS(TQXDBAutoIncField, TQXDBIntegerField);

public:
    static void Publish(Publisher<TQXDBAutoIncField> published);

protected:
    void Create(TComponent* owner) override;
};

// Uses the same strategy as `TQXDBIntegerField` over another plain class, so a change to
// `TQXDBIntegerFieldImpl` affects both, and the auto-increment field too.
class TQXDBSmallintField : public ComBoundField<TSmallintField, TQXDBIntegerFieldImpl> {
    QX_CLASS(TQXDBSmallintField, ComBoundField);

protected:
    int GetDefaultWidth() const override { return 9; }
};

class TQXDBLargeIntField : public ComBoundField<TLargeintField, TQXDBLargeIntFieldImpl> {
    QX_CLASS(TQXDBLargeIntField, ComBoundField);

protected:
    int GetDefaultWidth() const override { return 17; }
};

class TQXDBFloatField : public ComBoundField<TFloatField, TQXDBFloatFieldImpl> {
    QX_CLASS(TQXDBFloatField, ComBoundField);

protected:
    // Follows the precision: 15 gives a width of 18.
    int GetDefaultWidth() const override { return GetPrecision() + 3; }
};

class TQXDBBCDField : public ComBoundField<TBCDField, TQXDBBCDFieldImpl> {
    QX_CLASS(TQXDBBCDField, ComBoundField);

protected:
    int GetDefaultWidth() const override { return GetPrecision() + 7; }
};

// Its values go through the strategy of the BCD field, not that of the floating-point field. The
// width adds the length of the currency sign: with "$" and a precision of 18 it is 1 + 18 + 9 =
// 28, where the parent would give 25.
class TQXDBCurrencyField : public TQXDBBCDField {
    QX_CLASS(TQXDBCurrencyField, TQXDBBCDField);

public:
    static void Publish(Publisher<TQXDBCurrencyField> published);

protected:
    void Create(TComponent* owner) override;
    int GetDefaultWidth() const override;
};

// Has no width of its own, so the one of `TBooleanField` applies.
class TQXDBBooleanField : public ComBoundField<TBooleanField, TQXDBBooleanFieldImpl> {
    QX_CLASS(TQXDBBooleanField, ComBoundField);
};

using TFieldClassTable = EnumArray<ftFMTBcd, TFieldClass>;

/// The class of a `TQXComDataset`'s field for each type; none for ftUnknown and ftCursor.
const TFieldClassTable& CQXDBFieldClasses();

}  // namespace qx
