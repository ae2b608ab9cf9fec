/*
 * Finds the DAO or ADO field object behind a dataset field and passes reads and writes on to it. A
 * `ComColumn` asks the dataset's `ComColumns` for its entry, which `At` answers from the cache and
 * `Take` fills on first use. An entry holds objects of one model at most, so the methods try DAO,
 * then ADO, and otherwise give Null or 0 or do nothing.
 */
#include "comdataset/fields/com_column.h"

#include "comdataset/com_dataset.h"

namespace qx {
namespace {

template <class Fields>
Ref<Fields> FieldsOf(TQXComDataset& dataset) {
    Ref<Fields> fields = Query<Fields>(dataset.COMFields());
    Assert(fields != nullptr, "The recordset has a field collection of the dataset's kind");
    return fields;
}

}  // namespace

Ref<dao::Fields> DAOFieldsOf(TQXComDataset& dataset) { return FieldsOf<dao::Fields>(dataset); }

Ref<ado::Fields> ADOFieldsOf(TQXComDataset& dataset) { return FieldsOf<ado::Fields>(dataset); }

// Field numbers count from 1 and the COM collections from 0: field number 3 takes item 2.
ComColumn::ComColumn(TQXComDataset& dataset, const TField& field)
    : column_(dataset.Columns().At(dataset, field.GetFieldNo() - 1)) {}

const ComColumns::Column& ComColumns::At(TQXComDataset& dataset, int index) {
    // Every read of a field comes here: the column it took before costs no more than a look.
    if (dataset.COMRecordset() == recordset_.get() && index >= 0 && index < std::ssize(columns_) && columns_[index]) {
        return *columns_[index];
    }
    return Take(dataset, index);
}

const ComColumns::Column& ComColumns::Take(TQXComDataset& dataset, int index) {
    // The cache holds a reference to its recordset, so a new one cannot appear at the same address
    // and pass for it.
    if (dataset.COMRecordset() != recordset_.get()) {
        columns_.clear();
        recordset_ = dataset.COMRecordset();
    }
    // Growing may move the entries, so a `ComColumn` made earlier must not be used after this.
    // With 2 entries, index 4 grows the list to 5 and leaves 2 and 3 empty until they are asked
    // for.
    if (index >= std::ssize(columns_)) columns_.resize(index + 1);
    // A negative index, as from field number 0, ends here with `std::out_of_range`.
    std::optional<Column>& column = columns_.at(index);
    if (!column) {
        column.emplace();
        if (dataset.DatasetKind() == dkDAO) {
            column->dao = DAOFieldsOf(dataset)->GetItem(index);
            column->lent = Query<dao::IQXFieldValue>(column->dao.get());
        }
        if (dataset.DatasetKind() == dkADO) column->ado = ADOFieldsOf(dataset)->GetItem(index);
    }
    return *column;
}

void ComColumns::Clear() {
    columns_.clear();
    recordset_.reset();
}

Variant ComColumn::GetValue() const {
    if (dao::Field* dao = column_.dao) return dao->GetValue();
    if (ado::Field* ado = column_.ado) return ado->GetValue();
    return Null;
}

const Variant& ComColumn::PeekValue(std::optional<Variant>& held) const {
    dao::IQXFieldValue* lent = column_.lent;
    return lent ? lent->PeekValue() : held.emplace(GetValue());
}

int ComColumn::GetSize() const {
    if (dao::Field* dao = column_.dao) return dao->GetFieldSize();
    if (ado::Field* ado = column_.ado) return ado->GetActualSize();
    return 0;
}

void ComColumn::SetValue(const Variant& value) const {
    if (dao::Field* dao = column_.dao) dao->SetValue(value);
    if (ado::Field* ado = column_.ado) ado->SetValue(value);
}

void ComColumn::AppendChunk(const Variant& chunk) const {
    if (dao::Field* dao = column_.dao) dao->AppendChunk(chunk);
    if (ado::Field* ado = column_.ado) ado->AppendChunk(chunk);
}

}  // namespace qx
