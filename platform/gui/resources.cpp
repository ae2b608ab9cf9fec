/*
 * Keeps one process-wide table from type and name to bytes that it does not own. Registration and
 * lookup hold the mutex for the map access alone; a query hands out a copy of the view, which the
 * caller reads without the lock.
 */
#include "platform/gui/resources.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/rtl/library.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

constexpr ResourceString kNotFound = "Resource %s not found";

struct Resources {
    std::mutex mutex;
    std::map<std::string, std::string_view, TextLess> by_key;
};

constinit Global<Resources> resources;

// Both parts make one map key: type `BITMAP` and name `OK` give `BITMAP/OK`.
std::string Key(const std::string& type, const std::string& name) { return type + '/' + name; }

std::optional<std::string_view> Find(const std::string& type, const std::string& name) {
    const std::lock_guard lock(resources->mutex);
    const auto found = resources->by_key.find(Key(type, name));
    return found == resources->by_key.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

void RegisterResource(const std::string& type, const std::string& name, std::string_view bytes) {
    const std::lock_guard lock(resources->mutex);
    // Indexing overwrites an existing entry, where `insert` would keep it.
    resources->by_key[Key(type, name)] = bytes;
}

bool HasResource(const std::string& type, const std::string& name) { return Find(type, name).has_value(); }

std::string_view LoadResource(const std::string& type, const std::string& name) {
    const auto bytes = Find(type, name);
    if (!bytes) throw EResNotFound(Format(kNotFound, name));
    return *bytes;
}

}  // namespace qx
