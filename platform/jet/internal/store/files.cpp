/*
 * Creates, opens, compacts and repairs whole database files, and keeps their password. Connect
 * text and option flags become FileSettings, which Apply writes into the settings table, skipping
 * whatever was not given. OpenStore looks at the raw bytes first and then either imports a Jet
 * file or hands the file to SQLite and checks its length and catalog. New files go through
 * FillNewFile, which deletes them again when the work inside throws.
 */
#include "platform/jet/internal/store/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/com/ole_error.h"
#include "platform/jet/internal/failure.h"
#include "platform/jet/internal/store/jet_import.h"
#include "platform/jet/internal/store/schema.h"
#include "platform/rtl/text/numbers.h"
#include "platform/system/password_hash.h"

namespace qx::jet {
namespace {

using namespace std::string_view_literals;

// The suffix makes the closing zero part of the text, so all 16 bytes of SQLite's signature are
// compared.
constexpr auto kSqliteMagic = "SQLite format 3\0"sv;
constexpr std::int64_t kApplicationIdOffset = 68;
constexpr auto kApplicationId = "QXJT"sv;
// The same four bytes as kApplicationId, read as a big-endian number: FormatStore writes the
// number and OpenStore compares the bytes, so the two must change together.
constexpr int kApplicationNumber = 0x51584A54;
constexpr int kGeneralLanguage = 1033;
constexpr int kWesternCodePage = 1252;

constexpr std::pair<int, const char*> kVersions[] = {{0, ""},
                                                     {dbVersion10, "1.0"},
                                                     {dbVersion11, "1.1"},
                                                     {dbVersion20, "2.0"},
                                                     {dbVersion30, "3.0"},
                                                     {dbVersion40, "4.0"}};

/// -1 stands for the default.
std::optional<int> LocaleNumber(const std::string& text) {
    const auto number = TryStrToInt(text);
    if (!number) Fail(kInvalidArgument);
    return *number == -1 ? std::nullopt : number;
}

// Writes just the settings that are present. An absent password leaves the stored one alone, while
// an empty one clears it.
void Apply(Sqlite& db, const FileSettings& settings) {
    if (settings.locale.language) WriteSetting(db, "language", *settings.locale.language);
    if (settings.locale.codePage) WriteSetting(db, "code page", *settings.locale.codePage);
    if (settings.locale.password) WriteSetting(db, "password", StoredPassword(*settings.locale.password));
    if (!settings.version.empty()) WriteSetting(db, "version", settings.version);
}

/// Makes an empty file where there is none, and removes it again if `fill` fails.
void FillNewFile(const std::string& path, mode_t mode, const std::function<void()>& fill) {
    // O_EXCL tests and creates in one step, so an existing file is never opened here, and the
    // unlink below can only hit a file made by this call.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0 && errno == EEXIST) Fail("Database '%s' already exists.", path);
    if (descriptor < 0) Fail("Could not create file '%s': %s.", path, std::strerror(errno));
    close(descriptor);
    try {
        fill();
    } catch (...) {
        unlink(path.c_str());
        throw;
    }
}

void CheckIntegrity(Store& store) {
    if (store.Db().Scalar("PRAGMA integrity_check(1)") != Variant("ok")) Fail(kDamagedFile, store.File().Path());
}

/// The log beside a file in use may hold pages that the file itself does not have yet.
bool HasLoggedPages(Store& store) {
    std::error_code missing;
    // On an error file_size answers the largest unsigned number, which would pass as a size above
    // 0, hence the test of `missing` after it.
    return store.Db().Scalar("PRAGMA journal_mode") == Variant("wal") &&
           std::filesystem::file_size(store.File().Path() + "-wal", missing) > 0 && !missing;
}

}  // namespace

ConnectText ConnectText::Parse(std::string_view text) {
    ConnectText result;
    while (!text.empty()) {
        const std::string_view item = text.substr(0, text.find(';'));
        const std::size_t valueStart = item.find('=') == item.npos ? item.size() : item.find('=') + 1;
        const std::string key = UpperCase(Trim(item.substr(0, item.find('='))));
        if (key == "PWD") {
            // Taken from `text` rather than `item`, so a semicolon belongs to the password:
            // "CP=1252;PWD=a;b" gives "a;b".
            result.password = text.substr(valueStart);
            break;
        }
        if (key == "LANGID") {
            result.language = LocaleNumber(std::string(item.substr(valueStart)));
        } else if (key == "CP") {
            result.codePage = LocaleNumber(std::string(item.substr(valueStart)));
        } else if (!key.empty() && key != "COUNTRY" && key != "MS ACCESS") {
            Fail(kNotSupported, "The connect item '" + key + "'");
        }
        // The last item has no semicolon after it: for "CP=1252" this removes 7 characters, not 8.
        text.remove_prefix(std::min(item.size() + 1, text.size()));
    }
    return result;
}

FileSettings FileSettings::From(std::string_view locale, int options) {
    if (options & dbEncrypt) Fail(kNotSupported, "Encryption");
    for (const auto& [option, version] : kVersions) {
        // After dbDecrypt is masked out, the options must equal one entry exactly, so any further
        // flag ends in the failure below. Options of 0 give an empty version.
        if (option == (options & ~dbDecrypt)) return {ConnectText::Parse(locale), version};
    }
    Fail(kInvalidArgument);
}

std::shared_ptr<Store> OpenStore(std::unique_ptr<SharedFile> file) {
    if (IsJetFile(*file)) return ImportJetFile(std::move(file));
    // SQLite is let near a file only when it is ours, for opening alone may write to it.
    if (file->Read(0, kSqliteMagic.size()) != kSqliteMagic ||
        file->Read(kApplicationIdOffset, kApplicationId.size()) != kApplicationId) {
        Fail(kUnknownFormat, file->Path());
    }
    auto store = std::make_shared<Store>(std::move(file));
    Sqlite& db = store->Db();
    db.Reading([&] {
        const std::int64_t size =
            db.Scalar("SELECT page_count * page_size FROM pragma_page_count, pragma_page_size").AsInt64();
        // With 10 pages of 4096 bytes, a file under 40960 bytes has been cut short, unless the log
        // still holds the rest.
        if (store->File().Size() < size && !HasLoggedPages(*store)) Fail(kDamagedFile, store->File().Path());
        try {
            // Loading the catalog now makes a damaged one fail at opening. Errors that are already
            // an EOleException pass through unchanged; others are reported as damage.
            store->GetCatalog();
        } catch (const EOleException&) {
            throw;
        } catch (const std::exception&) {
            Fail(kDamagedFile, store->File().Path());  // A value of the catalog that is not of its kind.
        }
    });
    db.LogCommits();
    return store;
}

void FormatStore(Store& store, const FileSettings& settings) {
    store.Write([&] {
        store.Db().Run(Format("PRAGMA application_id = %d", kApplicationNumber));
        Schema::Initialize(store);
        // Defaults go first so that the caller's settings overwrite them: with only a code page
        // given, the language stays 1033 and the version "4.0".
        Apply(store.Db(), {{kGeneralLanguage, kWesternCodePage}, "4.0"});
        Apply(store.Db(), settings);
    });
}

void CreateDatabaseFile(const std::string& path, const FileSettings& settings) {
    FillNewFile(path, 0666,
                [&] { FormatStore(*std::make_shared<Store>(std::make_unique<SharedFile>(path)), settings); });
}

void CompactDatabaseFile(const std::string& source, const std::string& password, const std::string& target,
                         const FileSettings& settings) {
    const auto store = OpenStore(std::make_unique<SharedFile>(source));
    const Lock lock = store->LockFile(false);
    CheckPassword(*store, password);
    // The copy is no more open to other users than the original.
    std::error_code ignored;
    const auto permissions = static_cast<mode_t>(std::filesystem::status(source, ignored).permissions());
    // The owner can always read and write the copy, as it has yet to be filled: a source with 0444
    // asks for 0644, one with 0640 for 0640.
    FillNewFile(target, (permissions & 0666) | 0600, [&] {
        auto file = std::make_unique<SharedFile>(target);
        // VACUUM INTO accepts an existing target only if it is empty, as FillNewFile leaves it.
        // The copy can be opened only afterwards, because OpenStore looks for the signature.
        store->Db().Run("VACUUM INTO ?", {file->Path()});
        const auto copy = OpenStore(std::move(file));
        CheckIntegrity(*copy);
        copy->Write([&] { Apply(copy->Db(), settings); });
    });
}

void RepairDatabaseFile(const std::string& path) {
    const auto store = OpenStore(std::make_unique<SharedFile>(path));
    const Lock lock = store->LockFile(true);
    store->Write([&] {
        // Indexes are rebuilt before the integrity check, so that the check judges the new ones.
        store->Db().Run("REINDEX");
        const auto catalog = store->GetCatalog();
        for (const TableInfo& table : catalog->tables) {
            store->Db().Run("UPDATE qx$counts SET row_count = (SELECT count(*) FROM " + QuoteName(table.name) +
                                ") WHERE table_id = ?",
                            {table.id});
        }
        CheckIntegrity(*store);
    });
}

std::string StoredPassword(const std::string& password) { return password.empty() ? "" : HashPassword(password); }

bool IsPassword(const std::string& password, const Variant& stored) {
    const std::string hash = VarToStr(stored);
    return hash.empty() ? password.empty() : PasswordMatches(password, hash);
}

void CheckPassword(Store& store, const std::string& password) {
    // A database without a password opens whatever is given.
    const Variant stored = ReadSetting(store.Db(), "password");
    if (!VarToStr(stored).empty() && !IsPassword(password, stored)) Fail(kWrongPassword);
}

// Stricter than CheckPassword: where no password is set, the old one must be given as empty. The
// comparison happens inside Write, together with the replacement.
void ChangePassword(Store& store, const std::string& oldPassword, const std::string& newPassword) {
    store.Write([&] {
        if (!IsPassword(oldPassword, ReadSetting(store.Db(), "password"))) Fail(kWrongPassword);
        WriteSetting(store.Db(), "password", StoredPassword(newPassword));
    });
}

}  // namespace qx::jet
