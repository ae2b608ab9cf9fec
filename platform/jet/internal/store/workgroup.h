#pragma once

#include <optional>

#include "platform/jet/internal/store/store.h"

namespace qx::jet {

/// The users and groups of a workgroup file. Until the file has any, there is "Admin" without a password, a member of
/// "Admins" and "Users"; the first change writes the file. Without a path, changes last as long as this object.
class Workgroup {
public:
    enum class Account { User, Group };

    explicit Workgroup(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    void LogIn(const std::string& user, const std::string& password);
    void ChangePassword(const std::string& user, const std::string& oldPassword, const std::string& newPassword);

    /// Sorted. Users and groups share their names.
    std::vector<std::string> Names(Account kind);
    void Add(Account kind, const std::string& name, const std::string& password = {});
    void Delete(Account kind, const std::string& name);

    std::vector<std::string> Members(const std::string& group);
    void AddMember(const std::string& group, const std::string& user);
    void DeleteMember(const std::string& group, const std::string& user);

private:
    Sqlite& ForReading();
    void Change(const std::function<void(Sqlite&)>& steps);
    bool OpenFile();

    std::string path_;
    std::shared_ptr<Store> file_;
    std::optional<Sqlite> defaults_;
};

}  // namespace qx::jet
