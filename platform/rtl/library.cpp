#include "platform/rtl/library.h"

#include "platform/rtl/exception.h"

namespace qx {

Library::Library(std::initializer_list<Unit> units) {
    for (const Unit& unit : units) {
        TryReport([&] {
            if (unit.initialize) unit.initialize();
            started_.push_back(unit);
        });
    }
}

Library::~Library() {
    for (auto unit = started_.rbegin(); unit != started_.rend(); ++unit) {
        if (unit->finalize) TryReport(unit->finalize);
    }
}

}  // namespace qx
