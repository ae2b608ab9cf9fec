#pragma once

#include "platform/jet/internal/store/store.h"

namespace qx::jet {

/// Whether the file claims to be a Jet database of version 3 or 4.
bool IsJetFile(const SharedFile& file);

/// A sealed, temporary copy of the tables and indexes of a Jet file. It has the file's password.
std::shared_ptr<Store> ImportJetFile(std::unique_ptr<SharedFile> file);

}  // namespace qx::jet
