#pragma once

#include <string>

#include "platform/rtl/hresult.h"

namespace qx {

/// Reads the initialisation string of an OLE DB data-link file: UTF-16LE text of the line "[oledb]", comment lines that
/// start with ";", and the string. E_FAIL when the file cannot be read or is of another kind.
HRESULT LoadStringFromStorage(const std::string& fileName, std::string& initializationString);

}  // namespace qx
