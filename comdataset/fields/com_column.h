#pragma once

#include <optional>
#include <vector>

#include "platform/com/ado.h"
#include "platform/data/field.h"
#include "platform/jet/dao_fields.h"

namespace qx {

class TQXComDataset;

/// A field that keeps an edit of its own, which a `TQXComDataset` loads and writes back through this interface.
struct IQXField : virtual IUnknown {
    static constexpr TGUID IID = "{35CB0E82-2F0C-11D4-AB35-000021DCAD19}"_guid;

    virtual bool GetModified() const = 0;
    virtual void SetModified(bool value) = 0;
    /// Starts an edit with the value of the COM cursor's row.
    virtual void GetCOMValue() = 0;
    /// Writes the edit to the COM recordset, if it is modified and the field is not read-only.
    virtual void SetCOMValue() = 0;
};

/// A dataset's `COMFields` as the collection of either object model. An assertion fails when it is not that.
Ref<dao::Fields> DAOFieldsOf(TQXComDataset& dataset);
Ref<ado::Fields> ADOFieldsOf(TQXComDataset& dataset);

/// The DAO or ADO fields of a dataset's `COMFields`, each taken from the collection on its first use, once for each COM
/// recordset of the dataset. Another recordset, or `Clear`, starts afresh.
class ComColumns {
public:
    struct Column {
        Ref<dao::Field> dao;
        Ref<dao::IQXFieldValue> lent;  ///< The same object as `dao`, where it lends its value.
        Ref<ado::Field> ado;
    };

    const Column& At(TQXComDataset& dataset, int index);
    void Clear();

private:
    const Column& Take(TQXComDataset& dataset, int index);

    Ref<IUnknown> recordset_;
    std::vector<std::optional<Column>> columns_;
};

/// The DAO or ADO field behind a field, in the row on which the COM cursor stands. In a dataset of another kind it
/// reads as Null and takes nothing. It borrows the objects of the dataset's `ComColumns`, and so lives no longer than a
/// statement.
class ComColumn {
public:
    ComColumn(TQXComDataset& dataset, const TField& field);

    Variant GetValue() const;
    /// The same, lent by the engine where it can, and else copied into `held`. It lasts until the next call on the
    /// recordset.
    const Variant& PeekValue(std::optional<Variant>& held) const;
    void SetValue(const Variant& value) const;
    /// The bytes of a long value.
    int GetSize() const;
    void AppendChunk(const Variant& chunk) const;

private:
    const ComColumns::Column& column_;
};

/// What `text` answers, or the message of the exception that it throws: a control that paints cannot handle one.
template <class Text>
std::string TextOrMessage(Text text) {
    try {
        return text();
    } catch (const Exception& error) {
        return error.Message;
    }
}

}  // namespace qx
