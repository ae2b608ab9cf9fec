#pragma once

#include "odbc/recordset_base.h"

namespace qx {

/// Lists the catalogue of a data source through one ODBC catalogue function, chosen and filled from `SchemaData`.
/// "<None>" in a name, in any letter case, gives no value; any other text goes to the driver as it is.
class TQXOdbcSchemaRecordset : public Implements<TQXOdbcRecordsetBase, IQXGetDisplayText> {
    QX_CLASS(TQXOdbcSchemaRecordset, TQXOdbcRecordsetBase);

public:
    TQXSchemaDataProperties& GetSchemaData() const { return *schema_data_; }
    void SetSchemaData(TQXSchemaDataProperties* value) { schema_data_->Assign(value); }
    void Assign(TPersistent* source) override;
    std::string GetDisplayText() override { return schema_data_->GetDisplayText(); }

    static void Publish(Publisher<TQXOdbcSchemaRecordset> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void InternalExecute() override;
    bool CountsWithSQL() const override { return false; }

private:
    void AfterSchemaDataChange(TObject& sender);

    Owned<TQXSchemaDataProperties> schema_data_;
};

}  // namespace qx
