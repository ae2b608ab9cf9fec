#pragma once

#include "platform/jet/internal/objects/collection.h"
#include "platform/jet/internal/sql/statements.h"

namespace qx::jet {

class TDatabase;

/// A stored query, a temporary one (which has a database but is not in its QueryDefs), or a detached one.
class TQueryDef : public Implements<TObject, QueryDef, DaoObject> {
    QX_CLASS(TQueryDef, TObject);

public:
    /// Stores the query in the database.
    void AppendTo(TDatabase& database);
    void MarkStored() { stored_ = true; }
    /// The values that have been set.
    ParameterValues& Arguments() { return arguments_; }

    Ref<Properties> GetProperties() override;
    std::string GetName() override { return query_.name; }
    void SetName(const std::string& value) override { Change({value, GetSQL()}); }
    std::string GetSQL() override;
    void SetSQL(const std::string& value) override { Change({query_.name, value}); }
    Ref<Parameters> GetParameters() override;
    Ref<Recordset> OpenRecordset(const Variant& type, const Variant& options, const Variant& lockEdit) override;
    void Execute(const Variant& options) override;
    int GetRecordsAffected() override { return records_affected_; }

protected:
    void Create(TDatabase* database = nullptr, StoredQuery query = {});

private:
    TDatabase& Owner() const;
    void Change(const StoredQuery& query);

    Weak<TDatabase> database_;
    StoredQuery query_;
    bool stored_ = false;
    ParameterValues arguments_;
    int records_affected_ = 0;
};

}  // namespace qx::jet
