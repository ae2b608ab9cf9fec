#pragma once

#include <functional>

#include "platform/jet/internal/store/store.h"

namespace qx::jet {

/// Changes the definitions of a database. Each step checks what it is given, and fails rather than lose data.
class Schema {
public:
    /// Runs the steps wholly or not at all.
    static void Change(Store& store, const std::function<void(Schema&)>& steps);
    /// Gives an empty database its catalogue.
    static void Initialize(Store& store);

    const Catalog& Current() const { return catalog_; }

    /// With its indexes.
    void CreateTable(TableInfo table);
    void DropTable(std::string_view name);
    void SetCounter(std::string_view table, int next, int step);
    void AddColumn(std::string_view table, Column column);
    void DropColumn(std::string_view table, std::string_view column);
    void CreateIndex(std::string_view table, IndexInfo index);
    void DropIndex(std::string_view table, std::string_view index);
    /// Without fields of the table, the relation refers to its primary key.
    void CreateRelation(RelationInfo relation);
    void DropRelation(std::string_view name);
    void CreateQuery(StoredQuery query);
    void DropQuery(std::string_view name);

private:
    Schema(Store& store) : store_(store), db_(store.Db()), catalog_(*store.GetCatalog()) {}

    TableInfo& Alter(std::string_view table);
    void CheckNewName(std::string_view name) const;
    void CheckUnrelated(const TableInfo& table, std::string_view column) const;
    void CheckNoNulls(const TableInfo& table, const std::string& column);
    void CheckReferences(const RelationInfo& relation);
    void ListObjects();

    Store& store_;
    Sqlite& db_;
    Catalog catalog_;
};

}  // namespace qx::jet
