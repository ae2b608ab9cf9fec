#pragma once

#include <optional>

#include "platform/jet/internal/store/store.h"

// Database files as wholes. Whatever fails here leaves existing files as they were, and no new one.

namespace qx::jet {

/// The items of a text like ";LANGID=0x409;CP=1252;COUNTRY=0;pwd=...".
struct ConnectText {
    /// The password runs to the end of the text. Fails for a text that names another kind of database.
    static ConnectText Parse(std::string_view text);

    std::optional<int> language;
    std::optional<int> codePage;
    std::optional<std::string> password;
};

struct FileSettings {
    /// `options` are those of CreateDatabase.
    static FileSettings From(std::string_view locale, int options);

    ConnectText locale;
    std::string version;  // Empty to keep it.
};

/// Opens one of our files, or a real Jet file for reading. Checks no password.
std::shared_ptr<Store> OpenStore(std::unique_ptr<SharedFile> file);
/// Turns an empty file into an empty database.
void FormatStore(Store& store, const FileSettings& settings);
void CreateDatabaseFile(const std::string& path, const FileSettings& settings);
void CompactDatabaseFile(const std::string& source, const std::string& password, const std::string& target,
                         const FileSettings& settings);
/// Rebuilds the indexes and counts, and fails when the data are damaged.
void RepairDatabaseFile(const std::string& path);

void CheckPassword(Store& store, const std::string& password);
void ChangePassword(Store& store, const std::string& oldPassword, const std::string& newPassword);

/// What is stored for a password: nothing for the empty one.
std::string StoredPassword(const std::string& password);
bool IsPassword(const std::string& password, const Variant& stored);

}  // namespace qx::jet
