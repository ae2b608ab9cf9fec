/*
 * Holds settings that a recordset publishes as sub-objects: the two field names that link a record
 * to its parent, and the list and names of a schema query. The first object is plain storage with
 * a validity test. In the second, interface setters forward to the published writers, and those go
 * through `Change`, so that a new value is stored before `AfterPropertyValueChange` reacts to it.
 * Both keep a pointer to their owner, null until `Create` has run.
 */
#pragma once

// Sub-objects that the recordsets of the data-access libraries publish.

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/collections.h"
#include "foundation/interfaces/sql.h"
#include "platform/rtl/enum_array.h"

namespace qx {

/// Which fields make a table a tree.
class TQXCascadedContentsProperties
    : public Implements<TQXInterfacedPersistent, IQXEnumerateValues, IQXCascadedContentsProperties> {
    QX_CLASS(TQXCascadedContentsProperties, TQXInterfacedPersistent);

public:
    std::string GetKeyValueName() const override { return key_value_name_; }
    void SetKeyValueName(const std::string& value) { key_value_name_ = value; }
    std::string GetParentReferenceValueName() const override { return parent_reference_value_name_; }
    void SetParentReferenceValueName(const std::string& value) { parent_reference_value_name_ = value; }
    // Tests just that both names are given. Whether the recordset has such fields is not looked
    // at.
    bool ConfigurationIsValid() const override {
        return !key_value_name_.empty() && !parent_reference_value_name_.empty();
    }

    void Assign(TPersistent* source) override;
    /// Enumerates for the recordset.
    void EnumerateValues(int enumId, IUnknown* sink) override;

    static void Publish(Publisher<TQXCascadedContentsProperties> published);

protected:
    virtual void Create(TObject* owner);

private:
    // Not owned, and not copied by `Assign`; the enumeration is passed on to it.
    TObject* owner_ = nullptr;
    std::string key_value_name_;
    std::string parent_reference_value_name_;
};

/// For each list, the column of ODBC's catalogue function that holds the names of the items.
inline constexpr EnumArray<slTypeInfo, int> COdbcSchemaNameColPos = {{3, 3, 3, 3, 6, 7, 3, 4, 4, 6, 12, 1}};

/// A name of `TQXSchemaDataProperties` that is not given.
inline constexpr char CSchemaNameNone[] = "<None>";

/// What a schema recordset lists. Every change re-executes the recordset while it is active, unless that is turned off.
class TQXSchemaDataProperties : public Implements<TQXInterfacedPersistent, IQXSchemaData> {
    QX_CLASS(TQXSchemaDataProperties, TQXInterfacedPersistent);

public:
    // Ordinals cross the interface; `SetSchemaList` checks one before it is cast back.
    int GetSchemaList() const override { return Ord(schema_list_); }
    /// Throws EQXException unless the value is the ordinal of a `TQXSchemaList`.
    void SetSchemaList(int value) override;
    std::string GetDatabaseName() const override { return database_name_; }
    // Forwards to the published writer, as the other name setters do, so that a change has the
    // same effect through the interface and as a property.
    void SetDatabaseName(const std::string& value) override { IDESetDatabaseName(value); }
    std::string GetSchemaName() const override { return schema_name_; }
    void SetSchemaName(const std::string& value) override { IDESetSchemaName(value); }
    std::string GetTableName() const override { return table_name_; }
    void SetTableName(const std::string& value) override { IDESetTableName(value); }
    std::string GetColumnName() const override { return column_name_; }
    void SetColumnName(const std::string& value) override { IDESetColumnName(value); }
    std::string GetForeignDatabaseName() const override { return foreign_database_name_; }
    void SetForeignDatabaseName(const std::string& value) override { IDESetForeignDatabaseName(value); }
    std::string GetForeignSchemaName() const override { return foreign_schema_name_; }
    void SetForeignSchemaName(const std::string& value) override { IDESetForeignSchemaName(value); }
    std::string GetForeignTableName() const override { return foreign_table_name_; }
    void SetForeignTableName(const std::string& value) override { IDESetForeignTableName(value); }

    // The writers of the published properties.
    void IDESetSchemaList(TQXSchemaList value) { Change(schema_list_, value); }
    void IDESetDatabaseName(const std::string& value) { Change(database_name_, value); }
    void IDESetSchemaName(const std::string& value) { Change(schema_name_, value); }
    void IDESetTableName(const std::string& value) { Change(table_name_, value); }
    void IDESetColumnName(const std::string& value) { Change(column_name_, value); }
    void IDESetForeignDatabaseName(const std::string& value) { Change(foreign_database_name_, value); }
    void IDESetForeignSchemaName(const std::string& value) { Change(foreign_schema_name_, value); }
    void IDESetForeignTableName(const std::string& value) { Change(foreign_table_name_, value); }

    bool GetReExecuteAfterPropertyValueChange() const { return re_execute_; }
    // Turning it on does not catch up on changes made while it was off; the next differing value
    // re-executes with all of them.
    void SetReExecuteAfterPropertyValueChange(bool value) { re_execute_ = value; }

    void Assign(TPersistent* source) override;
    /// All values, one to a line.
    virtual std::string GetDisplayText() const;

    // Raised after the re-execution, and also when that is turned off or the recordset is
    // inactive.
    TNotifyEvent OnAfterSchemaDataChange;

    static void Publish(Publisher<TQXSchemaDataProperties> published);

protected:
    void Create(TObject* owner);
    // Runs once for each value that changed. An override that leaves out the base call loses both
    // the re-execution and the event.
    virtual void AfterPropertyValueChange();

private:
    template <class Value>
    void Change(Value& setting, const Value& value) {
        // Equal values end here, so writing "%" over "%" neither re-executes an active recordset
        // nor raises the event.
        if (setting == value) return;
        // Stored first, because the hook passes this object on and the new value has to be in it
        // by then.
        setting = value;
        AfterPropertyValueChange();
    }

    TObject* owner_ = nullptr;
    TQXSchemaList schema_list_ = slTables;
    // The marker is kept as ordinary text: for a name that is not given the getter returns
    // "<None>", not an empty string.
    std::string database_name_ = CSchemaNameNone;
    std::string schema_name_ = CSchemaNameNone;
    std::string table_name_ = "%";
    std::string column_name_ = "%";
    std::string foreign_database_name_ = CSchemaNameNone;
    std::string foreign_schema_name_ = CSchemaNameNone;
    std::string foreign_table_name_ = "%";
    bool re_execute_ = true;
};

}  // namespace qx
