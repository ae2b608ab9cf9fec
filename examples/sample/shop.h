#pragma once

// The sample's data: a shop's components, read from shop.form, and the sample data they work on.

#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "dao/dao_dataset.h"
#include "examples/sample/price_server.h"
#include "inet/http_connection.h"
#include "msi/msi_recordset.h"
#include "odbc/recordset.h"
#include "platform/data/data_source.h"

namespace shop {

/// The component of that name and class that a form holds.
template <class T>
T& Part(const qx::TComponent& form, std::string_view name) {
    if (auto* part = dynamic_cast<T*>(form.FindComponent(name))) return *part;
    throw std::logic_error("The form " + form.GetName() + " has no " + std::string(name));
}

/// The components of shop.form, and the files in `folder` that they open.
class Shop {
public:
    explicit Shop(std::filesystem::path folder);

    /// Creates the three databases with some rows in each, and opens the datasets.
    void MakeSampleData();
    /// Prints every row, the orders under their customer.
    void Print(std::ostream& out);
    /// Changes a row in each database, and prints what it wrote.
    void Edit(std::ostream& out);
    /// The price list from the shop's web server, which answers on loopback. `onProgress` hears the bytes so far.
    std::string DownloadPriceList(const qx::TProgressCallbackProc& onProgress = {});

    qx::TQXDaoDataset& Customers() { return Part<qx::TQXDaoDataset>(*module_, "Customers"); }
    qx::TQXDaoDataset& Orders() { return Part<qx::TQXDaoDataset>(*module_, "Orders"); }
    qx::TQXOdbcRecordset& Notes() { return Part<qx::TQXOdbcRecordset>(*module_, "NoteRows"); }
    qx::TQXMsiRecordset& Features() { return Part<qx::TQXMsiRecordset>(*module_, "Features"); }

private:
    std::filesystem::path folder_;
    qx::Owned<qx::TComponent> module_;
    PriceServer price_server_;
};

}  // namespace shop
