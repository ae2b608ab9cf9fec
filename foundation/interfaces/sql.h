/*
 * Declares the contracts by which SQL objects are read, changed and run: table names, statement
 * clauses, transactions, schema lists and sort order. Each is an abstract struct with its own IID,
 * so a caller queries an object for it and need not know the class. IUnknown is a virtual base
 * throughout, so an object that implements several of them still has a single IUnknown. Table
 * names come as a reading contract and a writing one that extends it.
 */
#pragma once

// Capability interfaces: SQL, schemas and transactions.

#include <string>

#include "foundation/vocabulary.h"
#include "platform/rtl/object.h"

namespace qx {

struct IQXGetTableName : virtual IUnknown {
    static constexpr TGUID IID = "{A8689741-25B6-11D5-AB38-000021DCAD19}"_guid;
    virtual std::string GetTableName() const = 0;
};

// Has its own IID beside that of its base: an object whose table name may only be read implements
// the base alone, and a query for this one then finds nothing.
struct IQXGetSetTableName : virtual IQXGetTableName {
    static constexpr TGUID IID = "{A8689742-25B6-11D5-AB38-000021DCAD19}"_guid;
    virtual void SetTableName(const std::string& value) = 0;
};

/// Reads and replaces the clauses of an SQL text.
struct IQXSqlStatementParts : virtual IUnknown {
    static constexpr TGUID IID = "{94564601-0E67-11D5-A5E4-00E0987755DD}"_guid;
    virtual std::string GetSQLSelectedFields() const = 0;
    virtual void SetSQLSelectedFields(const std::string& value) = 0;
    virtual std::string GetSQLWhere() const = 0;
    virtual void SetSQLWhere(const std::string& value) = 0;
    virtual std::string GetSQLGroupBy() const = 0;
    virtual void SetSQLGroupBy(const std::string& value) = 0;
    virtual std::string GetSQLHaving() const = 0;
    virtual void SetSQLHaving(const std::string& value) = 0;
    virtual std::string GetSQLOrderBy() const = 0;
    virtual void SetSQLOrderBy(const std::string& value) = 0;
    virtual std::string GetSQLForUpdateOf() const = 0;
    virtual void SetSQLForUpdateOf(const std::string& value) = 0;
};

/// `rowsAffected` may be null.
struct IQXExecuteSQL : virtual IUnknown {
    static constexpr TGUID IID = "{4C1C3F7F-975C-4508-96DA-3AB1417D955E}"_guid;
    // The count comes back through a pointer, so a caller that has no use for it passes null; an
    // implementer must test the pointer before it writes.
    virtual void ExecuteSQL(const std::string& sql, int* rowsAffected) = 0;
};

/// Transactions nest; the level counts them.
struct IQXTransactions : virtual IUnknown {
    static constexpr TGUID IID = "{BD7DDC1B-2F93-4294-8E34-669A17342685}"_guid;
    virtual int GetTransactionLevel() const = 0;
    // Raises the level by one: two calls from level 0 give level 2. Each call needs its own commit
    // or rollback, also on the path of an exception.
    virtual void BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;
};

/// Which `TQXSchemaList` a schema recordset shows, and the names that restrict it.
struct IQXSchemaData : virtual IUnknown {
    static constexpr TGUID IID = "{2D056367-D9AA-41C0-81FE-5506B7A55026}"_guid;
    virtual int GetSchemaList() const = 0;
    virtual void SetSchemaList(int value) = 0;
    virtual std::string GetDatabaseName() const = 0;
    virtual void SetDatabaseName(const std::string& value) = 0;
    virtual std::string GetSchemaName() const = 0;
    virtual void SetSchemaName(const std::string& value) = 0;
    // Same name and signature as in `IQXGetTableName`, so in a class that implements both
    // interfaces one override serves both.
    virtual std::string GetTableName() const = 0;
    virtual void SetTableName(const std::string& value) = 0;
    virtual std::string GetColumnName() const = 0;
    virtual void SetColumnName(const std::string& value) = 0;
    // The foreign names form a second set beside the four above; it has no column name.
    virtual std::string GetForeignDatabaseName() const = 0;
    virtual void SetForeignDatabaseName(const std::string& value) = 0;
    virtual std::string GetForeignSchemaName() const = 0;
    virtual void SetForeignSchemaName(const std::string& value) = 0;
    virtual std::string GetForeignTableName() const = 0;
    virtual void SetForeignTableName(const std::string& value) = 0;
};

/// Names the key and the parent reference of tree-shaped contents.
struct IQXCascadedContentsProperties : virtual IUnknown {
    static constexpr TGUID IID = "{56975886-A8AA-452B-A7C6-4C3AA4AE9C32}"_guid;
    virtual std::string GetKeyValueName() const = 0;
    virtual std::string GetParentReferenceValueName() const = 0;
    // Answers by a bool, so a caller can test the setup before it relies on the two names.
    virtual bool ConfigurationIsValid() const = 0;
};

struct IQXGetColumnSortOrder : virtual IUnknown {
    static constexpr TGUID IID = "{A975D209-850C-4D39-A030-3C0D8A7CF6E7}"_guid;
    virtual TQXSortOrder GetColumnSortOrder(const std::string& columnName) = 0;
};

/// Without `keepOtherColumns` the whole ORDER BY clause is replaced.
struct IQXSetColumnSortOrder : virtual IUnknown {
    static constexpr TGUID IID = "{5020ABAB-9EB1-4FD0-8CD5-27A73754F0FA}"_guid;
    // With the clause sorted by A, setting B leaves only B when `keepOtherColumns` is false; when
    // it is true, A stays in the clause.
    virtual void SetColumnSortOrder(const std::string& columnName, TQXSortOrder sortOrder, bool keepOtherColumns,
                                    bool reExecute) = 0;
};

/// Answers whether a sort column is set.
struct IQXGetSortColumnName : virtual IUnknown {
    static constexpr TGUID IID = "{B3F7B46B-C6E7-47C5-B8E1-64309331CC0C}"_guid;
    // The name comes back through the reference, and the result tells whether it means anything;
    // test the result before using `columnName`.
    virtual bool GetSortColumnName(std::string& columnName) = 0;
};

}  // namespace qx
