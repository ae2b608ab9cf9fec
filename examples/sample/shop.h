#pragma once

// The sample's data: a shop's components, read from shop.form, and the sample data they work on.

#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "dao/dao_dataset.h"
#include "msi/msi_recordset.h"
#include "odbc/recordset.h"
#include "platform/data/data_source.h"

namespace shop {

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

    qx::TQXDaoDataset& Customers() { return Part<qx::TQXDaoDataset>("Customers"); }
    qx::TQXDaoDataset& Orders() { return Part<qx::TQXDaoDataset>("Orders"); }
    qx::TDataSource& CustomerSource() { return Part<qx::TDataSource>("CustomerSource"); }
    qx::TQXOdbcRecordset& Notes() { return Part<qx::TQXOdbcRecordset>("NoteRows"); }
    qx::TQXMsiRecordset& Features() { return Part<qx::TQXMsiRecordset>("Features"); }

private:
    template <class T>
    T& Part(std::string_view name) {
        if (auto* part = dynamic_cast<T*>(module_->FindComponent(name))) return *part;
        throw std::logic_error("shop.form has no " + std::string(name));
    }

    std::filesystem::path folder_;
    qx::Owned<qx::TComponent> module_;
};

}  // namespace shop
