#pragma once

// libmsi behind a sound front. It checks little, and some of what it lets through crashes it or is stored as something
// else; its queries do not survive a commit. So values are checked here first, and no query outlives a call.

#include <libmsi.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/installer/installer.h"

namespace qx::installer {

/// Carries an error code to the function that answers it; the message goes into the error record.
class EInstallerError : public Exception {
    QX_EXCEPTION(EInstallerError, Exception);

public:
    EInstallerError(LongWord code, std::string message) : Exception(std::move(message)), Code(code) {}

    LongWord Code;
};

/// The fields as texts, from field 0 on. The installer knows no difference between an empty text and null.
using Record = std::vector<std::string>;
/// A fetched row, from field 0 on: integers as numbers, texts as texts, and null and streams as Null.
using Row = std::vector<Variant>;

struct Rows {
    Record names;
    Record types;
    std::deque<Row> records;
};

struct Unref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, Unref>;

/// A folder of our own in the temporary folder, removed at the end. One that a killed process left is removed when the
/// next is made.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::string& Path() const { return path_; }

private:
    static void RemoveLeftFolders(const std::filesystem::path& temp);
    /// Removes the folder just made, which is still empty, and throws the system's error.
    [[noreturn]] void Abandon(int error);

    std::string path_;
    int lock_ = -1;
};

/// Its methods throw EInstallerError.
class Database {
public:
    Database(const std::string& fileName, int persist);

    void CheckSyntax(const std::string& sql);
    Rows Execute(const std::string& sql, std::vector<Variant> parameters);
    Record PrimaryKeys(const std::string& table);
    /// A commit that libmsi could not read back leaves the file as it was, and drops the changes: the database then
    /// holds what the file holds.
    void Commit();

private:
    /// Opens `path` with `flags_`; `shownName` names the file in errors.
    void Open(const std::string& path, const std::string& shownName);
    /// The private copy holds the file again, or nothing for a database being created.
    void StartAgain();
    /// Where libmsi works on a database that may be written.
    std::string CopyPath() const;
    /// Makes the copy anew from the file (none for a database being created) and answers its path.
    std::string FreshCopy() const;
    GObjectPtr<LibmsiQuery> Prepare(const std::string& sql);
    Rows Select(const std::string& sql, const std::vector<Variant>& parameters);
    Rows Run(const std::string& sql, const std::vector<Variant>& parameters, bool fetch);
    void DeleteOneByOne(const std::string& table, const std::string& fromAndWhere,
                        const std::vector<Variant>& parameters);
    Rows Columns(const std::string& table);
    void FitValuesToColumns(const std::vector<std::string>& words, std::vector<Variant>& values);
    void CheckStorable(const std::string& text);
    int CodePage();

    std::string file_name_;
    bool direct_;
    bool create_;
    bool modified_;
    unsigned flags_ = 0;                      // For libmsi.
    std::unique_ptr<ScratchFolder> scratch_;  // Null for a read-only database.
    GObjectPtr<LibmsiDatabase> database_;
};

}  // namespace qx::installer
