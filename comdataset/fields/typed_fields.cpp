/*
 * Builds the table that assigns field classes to database types, and supplies what the classes do
 * beyond forwarding their values: defaults, display widths and the check of a string's size. A
 * `Create` here runs the inherited one first and then sets what differs. Where a class also has a
 * `Publish`, that declares the same value as the property's default, so the two have to be changed
 * together.
 */
#include "comdataset/fields/typed_fields.h"

#include <algorithm>

#include "comdataset/db_error.h"
#include "comdataset/fields/blob_fields.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format_settings.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

constexpr int kDefaultStringSize = 35;

// A type that no line serves keeps the empty entry of `table{}`. A type listed twice would get the
// class of the later line.
TFieldClassTable MakeFieldClassTable() {
    TFieldClassTable table{};
    const auto serve = [&table](TFieldClass fieldClass, std::initializer_list<TFieldType> types) {
        for (const TFieldType type : types) table[type] = fieldClass;
    };
    serve(Class<TQXDBStringField>(), {ftString, ftFixedChar, ftGuid});
    serve(Class<TQXDBWideStringField>(), {ftWideString});
    serve(Class<TQXDBSmallintField>(), {ftSmallint, ftWord});
    serve(Class<TQXDBIntegerField>(), {ftInteger});
    serve(Class<TQXDBAutoIncField>(), {ftAutoInc});
    serve(Class<TQXDBLargeIntField>(), {ftLargeint});
    serve(Class<TQXDBBooleanField>(), {ftBoolean});
    serve(Class<TQXDBFloatField>(), {ftFloat});
    serve(Class<TQXDBCurrencyField>(), {ftCurrency});
    serve(Class<TQXDBBCDField>(), {ftBCD, ftFMTBcd});
    serve(Class<TQXDBDateTimeField>(), {ftDate, ftTime, ftDateTime, ftTimeStamp});
    serve(Class<TQXDBBlobField>(),
          {ftBytes, ftVarBytes, ftBlob, ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftOraBlob, ftOraClob});
    serve(Class<TQXDBMemoField>(), {ftMemo});
    serve(Class<TQXDBGraphicField>(), {ftGraphic});
    serve(Class<com::TQXDBField>(), {ftVariant, ftInterface, ftIDispatch});
    serve(Class<TADTField>(), {ftADT});
    serve(Class<TArrayField>(), {ftArray});
    serve(Class<TReferenceField>(), {ftReference});
    serve(Class<TDataSetField>(), {ftDataSet});
    return table;
}

}  // namespace

// Constant initialization sets this before any dynamic initializer runs. Since it is read whenever
// a default width is worked out, a change takes effect from the next such call.
constinit int MaxStrDisplayWidth = 35;

const TFieldClassTable& CQXDBFieldClasses() {
    // Built on the first call and shared by later ones; the language makes this initialization
    // safe between threads.
    static const TFieldClassTable table = MakeFieldClassTable();
    return table;
}

void TQXDBStringField::Publish(Publisher<TQXDBStringField> published) {
    published.Inherited("Size").Default(kDefaultStringSize);
}

void TQXDBStringField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetSize(kDefaultStringSize);
}

// With the initial maximum, a size of 10 gives 10 and a size of 200 gives 35. The outer `max`
// keeps the width at 1 even if the maximum is set to 0.
int TQXDBStringField::GetDefaultWidth() const { return std::max(std::min(GetSize(), MaxStrDisplayWidth), 1); }

void TQXDBStringField::CheckTypeSize(int size) const {
    if (size < 1) throw EQXDBError(SInvalidFieldSize, this, "TQXDBStringField.CheckTypeSize");
}

void TQXDBWideStringField::Create(TComponent* owner) {
    inherited::Create(owner);
    // The size stays at the 35 that the inherited `Create` has set.
    SetDataType(ftWideString);
}

int TQXDBDateTimeField::GetDefaultWidth() const {
    // The length of the format stands in for that of the text. "yyyy-mm-dd" gives 10; without a
    // display format, "dd.mm.yyyy" and "hh:nn:ss" give 10 + 8 = 18.
    if (!GetDisplayFormat().empty()) return Utf8Length(GetDisplayFormat());
    return Utf8Length(FormatSettings().ShortDateFormat) + Utf8Length(FormatSettings().LongTimeFormat);
}

void TQXDBAutoIncField::Publish(Publisher<TQXDBAutoIncField> published) {
    published.Inherited("ReadOnly").Default(true);
}

void TQXDBAutoIncField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetDataType(ftAutoInc);
    SetReadOnly(true);
}

void TQXDBCurrencyField::Publish(Publisher<TQXDBCurrencyField> published) {
    published.Inherited("Currency").Default(true);
}

void TQXDBCurrencyField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetDataType(ftCurrency);
    SetCurrency(true);
}

int TQXDBCurrencyField::GetDefaultWidth() const {
    return Utf8Length(FormatSettings().CurrencyString) + GetPrecision() + 9;
}

}  // namespace qx
