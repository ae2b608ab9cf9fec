#pragma once

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/collections.h"

namespace qx {

/// Writes a recordset's current record with SQL. `parameter` is what runs it, and must have `IQXExecuteSQL`.
struct IQXModifyViaSQL : virtual IUnknown {
    static constexpr TGUID IID = "{5A6F4EDD-0BFB-4609-B493-334EA9E04051}"_guid;
    /// Sends the modified fields to the record that has the old key; nothing when none is modified.
    virtual void Update(IUnknown* parameter) = 0;
    /// Sends the modified fields, of which there must be one.
    virtual void Insert(IUnknown* parameter) = 0;
    virtual void Delete(IUnknown* parameter) = 0;
    /// Reads the record again, through a copy of the recordset, into the fields' current buffers.
    virtual void Refresh() = 0;
    /// Forgets the names of the fields, for when they have changed.
    virtual void Reset() = 0;
};

/// For a recordset that cannot change its data source itself, and which it knows by its interfaces alone.
class TQXModifyViaSql : public Implements<TQXInterfacedObject, IQXTellEnumString, IQXModifyViaSQL> {
    QX_CLASS(TQXModifyViaSql, TQXInterfacedObject);

public:
    void Update(IUnknown* parameter) override;
    void Insert(IUnknown* parameter) override;
    void Delete(IUnknown* parameter) override;
    void Refresh() override;
    void Reset() override;

    /// The condition that finds the record by its current or its old key. Throws EQXException unless there is a key
    /// and every field of it gives a value: part of a key would find other records too.
    std::string KeyValuesSQL(TQXValueBufferInstance instance);

    void TellEnumString(IUnknown* source, int enumId, const std::string& value) override;

protected:
    void Create(TObject* owner, bool refLifeTime);

private:
    struct Change {
        std::string column;
        std::string literal;
    };

    void BuildFieldLists();
    std::vector<Change> Changes(const char* routineName);
    std::string TableName(const char* routineName) const;

    Weak<TObject> owner_;
    TStringArray field_names_;
    TStringArray key_field_names_;
    bool built_ = false;
};

}  // namespace qx
