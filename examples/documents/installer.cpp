// The installer database of docs/msi.md: a package with a property table, one of whose rows a recordset changes.

#include <cstdio>

#include "msi/msi_database.h"
#include "msi/msi_recordset.h"
#include "platform/rtl/file_stream.h"

int main() {
    using namespace qx;
    {
        WriteFileBytes("setup.msi", "");  // maCreate replaces a file that must exist.
        auto made = New<TQXMsiDatabase>(nullptr);
        made->SetMsiDBFileName("setup.msi");
        made->SetAccessMode(maCreate);
        made->ExecuteSQL("CREATE TABLE Property (Property CHAR(72) NOT NULL, Value LONGCHAR PRIMARY KEY Property)");
        made->ExecuteSQL("INSERT INTO Property (Property, Value) VALUES ('ProductName', 'Untitled')");
    }

    auto package = New<TQXMsiDatabase>(nullptr);
    package->SetMsiDBFileName("setup.msi");

    auto* properties = New<TQXMsiRecordset>(package.get()).release();  // Freed with its owner.
    properties->SetMsiDatabase(package.get());
    properties->GetSQL().GetSQLText().SetText("SELECT * FROM Property WHERE Property = 'ProductName'");
    properties->Open();
    properties->SetFieldValue("Value", "Shop");
    properties->ApplyChanges();

    properties->Close();
    properties->Open();
    const std::string name = properties->GetFieldValue("Value").AsString();
    std::printf("ProductName = %s\n", name.c_str());
    return name == "Shop" ? 0 : 1;
}
