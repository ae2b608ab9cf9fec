/*
 * Keeps accounts, groups and memberships in two SQL tables inside the store at `path_`. Reading
 * goes through ForReading, which falls back to a private database with the default accounts while
 * the file is missing, empty or without those tables. Changes go through Change, which first
 * creates or formats the file and lays out the tables where needed, then runs the steps of the
 * caller. Without a path, both work on the private database.
 */
#include "platform/jet/internal/store/workgroup.h"

#include <unistd.h>

#include <cerrno>

#include "platform/jet/internal/failure.h"
#include "platform/jet/internal/store/files.h"
#include "platform/jet/internal/store/jet_import.h"

namespace qx::jet {
namespace {

using enum Workgroup::Account;

constexpr ResourceString kBadAccount = "Not a valid account name or password.";

// `is_group` is 0 for users and -1 for groups, so NOT is_group picks the users. The name alone is
// the primary key, so a user and a group cannot share one.
constexpr const char* kLayout[] = {
    "CREATE TABLE qx$accounts (name TEXT COLLATE DAO PRIMARY KEY, is_group, password)",
    "CREATE TABLE qx$members (group_name TEXT COLLATE DAO, user_name TEXT COLLATE DAO, PRIMARY KEY (group_name, "
    "user_name))",
    "INSERT INTO qx$accounts VALUES ('Admin', 0, ''), ('Admins', -1, ''), ('Users', -1, '')",
    "INSERT INTO qx$members VALUES ('Admins', 'Admin'), ('Users', 'Admin')",
};

bool HasAccounts(Sqlite& db) { return !db.Scalar("SELECT 1 FROM sqlite_schema WHERE name = 'qx$accounts'").IsEmpty(); }

void EnsureAccounts(Sqlite& db) {
    if (HasAccounts(db)) return;
    for (const char* sql : kLayout) db.Run(sql);
}

/// The name as it is stored.
Variant StoredName(Sqlite& db, Workgroup::Account kind, const std::string& name) {
    // The kind has to match as well: asking for a user called Admins fails as not found, since
    // that is a group.
    Variant stored = db.Scalar("SELECT name FROM qx$accounts WHERE name = ? AND is_group = ?", {name, kind == Group});
    if (stored.IsEmpty()) Fail(kItemNotFound);
    return stored;
}

void CheckUser(Sqlite& db, const std::string& user, const std::string& password) {
    const Variant stored = db.Scalar("SELECT password FROM qx$accounts WHERE name = ? AND NOT is_group", {user});
    if (stored.IsEmpty() || !IsPassword(password, stored)) Fail(kBadAccount);
}

std::vector<std::string> Texts(Sqlite& db, const std::string& sql, const Variant& value) {
    std::vector<std::string> texts;
    db.ForEach(sql, {value}, [&](Statement& row) { texts.push_back(row.Text(0)); });
    return texts;
}

}  // namespace

/// False while the file is missing or empty.
bool Workgroup::OpenFile() {
    if (file_) return true;
    // An empty path also gives ENOENT. Other errors go on to opening the file instead of passing
    // for a missing one.
    if (access(path_.c_str(), F_OK) != 0 && errno == ENOENT) return false;
    auto file = std::make_unique<SharedFile>(path_);
    if (file->Size() == 0) return false;
    if (IsJetFile(*file)) Fail(kNotSupported, "A workgroup file in the Jet format");
    file_ = OpenStore(std::move(file));
    return true;
}

Sqlite& Workgroup::ForReading() {
    if (OpenFile() && HasAccounts(file_->Db())) return file_->Db();
    if (!defaults_) EnsureAccounts(defaults_.emplace(""));
    return *defaults_;
}

void Workgroup::Change(const std::function<void(Sqlite&)>& steps) {
    // ForReading runs first and fills `defaults_`, which the steps then use; OpenFile answers
    // false for an empty path, so the file cannot be meant here.
    if (path_.empty()) return ForReading().Atomically([&] { steps(*defaults_); });
    if (!OpenFile()) {
        access(path_.c_str(), F_OK) == 0
            ? FormatStore(*std::make_shared<Store>(std::make_unique<SharedFile>(path_)), {})
            : CreateDatabaseFile(path_, {});
        file_ = OpenStore(std::make_unique<SharedFile>(path_));
    }
    file_->Write([&] {
        EnsureAccounts(file_->Db());
        steps(file_->Db());
    });
}

void Workgroup::LogIn(const std::string& user, const std::string& password) { CheckUser(ForReading(), user, password); }

void Workgroup::ChangePassword(const std::string& user, const std::string& oldPassword,
                               const std::string& newPassword) {
    Change([&](Sqlite& db) {
        // The old password is checked inside the same write as the update, so both see the same
        // state.
        CheckUser(db, user, oldPassword);
        db.Run("UPDATE qx$accounts SET password = ? WHERE name = ?", {StoredPassword(newPassword), user});
    });
}

std::vector<std::string> Workgroup::Names(Account kind) {
    return Texts(ForReading(), "SELECT name FROM qx$accounts WHERE is_group = ? ORDER BY name", kind == Group);
}

void Workgroup::Add(Account kind, const std::string& name, const std::string& password) {
    if (Trim(name).empty()) Fail(kBadAccount);
    Change([&](Sqlite& db) {
        // The kind is not part of the condition: a group named Sales also blocks a user named
        // Sales.
        if (!db.Scalar("SELECT 1 FROM qx$accounts WHERE name = ?", {name}).IsEmpty())
            Fail("Account name '%s' already exists.", name);
        db.Run("INSERT INTO qx$accounts VALUES (?, ?, ?)", {name, kind == Group, StoredPassword(password)});
    });
}

void Workgroup::Delete(Account kind, const std::string& name) {
    Change([&](Sqlite& db) {
        db.Run("DELETE FROM qx$accounts WHERE name = ?", {StoredName(db, kind, name)});
        // ?1 binds one argument in both places. Names are unique across kinds, so this removes the
        // memberships of the deleted account alone.
        db.Run("DELETE FROM qx$members WHERE group_name = ?1 OR user_name = ?1", {name});
        // Looks at what is left after the delete, so refusing relies on the failure to undo the
        // steps before it.
        if (db.Scalar("SELECT 1 FROM qx$accounts WHERE NOT is_group").IsEmpty())
            Fail("The last user cannot be deleted.");
    });
}

std::vector<std::string> Workgroup::Members(const std::string& group) {
    return Texts(ForReading(), "SELECT user_name FROM qx$members WHERE group_name = ? ORDER BY user_name", group);
}

void Workgroup::AddMember(const std::string& group, const std::string& user) {
    Change([&](Sqlite& db) {
        db.Run("INSERT OR IGNORE INTO qx$members VALUES (?, ?)",
               {StoredName(db, Group, group), StoredName(db, User, user)});
        // A primary key conflict is ignored and changes no row, which is how an existing
        // membership shows.
        if (sqlite3_changes(db.Handle()) == 0)
            Fail("The user '%s' is already a member of the group '%s'.", user, group);
    });
}

void Workgroup::DeleteMember(const std::string& group, const std::string& user) {
    Change([&](Sqlite& db) {
        db.Run("DELETE FROM qx$members WHERE group_name = ? AND user_name = ?", {group, user});
        // Unknown names match no row, so they fail in the same way as a missing membership.
        if (sqlite3_changes(db.Handle()) == 0) Fail(kItemNotFound);
    });
}

}  // namespace qx::jet
