/*
 * Keeps one table for the whole process, from class id to program id and factory. Registration
 * edits it, while object creation and the program id lookup go through one finder. A mutex guards
 * each access to the table but is released before a factory runs.
 */
#include "platform/com/class_table.h"

#include <map>
#include <mutex>

#include "platform/com/ole_error.h"
#include "platform/rtl/library.h"

namespace qx {

namespace {

struct ComClass {
    std::string prog_id;
    ComClassFactory factory;
};

struct ClassTable {
    std::mutex lock;
    std::map<TGUID, ComClass> classes;
};

constinit Global<ClassTable> table;

std::optional<ComClass> FindClass(const TGUID& classId) {
    const std::lock_guard guard(table->lock);
    const auto found = table->classes.find(classId);
    // Copied out so that the factory runs without the lock: std::mutex is not recursive, and a
    // factory may itself create a registered class.
    return found == table->classes.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

void RegisterComClass(const TGUID& classId, std::string progId, ComClassFactory factory) {
    const std::lock_guard guard(table->lock);
    table->classes[classId] = {std::move(progId), std::move(factory)};
}

void UnregisterComClass(const TGUID& classId) {
    const std::lock_guard guard(table->lock);
    table->classes.erase(classId);
}

HRESULT CoCreateInstance(const TGUID& classId, const IntfOut& intf) try {
    const auto comClass = FindClass(classId);
    return comClass ? comClass->factory()->QueryInterface(intf) : REGDB_E_CLASSNOTREG;
} catch (const EOleSysError& error) {
    return Failed(error.ErrorCode) ? error.ErrorCode : E_FAIL;
} catch (...) {
    return E_FAIL;
}

std::optional<std::string> ProgIDFromCLSID(const TGUID& classId) {
    const auto comClass = FindClass(classId);
    return comClass ? std::optional(comClass->prog_id) : std::nullopt;
}

}  // namespace qx
