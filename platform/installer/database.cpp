#include "platform/installer/internal/database.h"
#include "platform/installer/internal/stored_tables.h"

#include <fcntl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-msole-utils.h>
#include <gsf/gsf-utils.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <compare>
#include <cstring>
#include <filesystem>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"
#include "platform/system/files.h"
#include "platform/system/locked_file.h"

namespace qx::installer {

namespace {

constexpr ResourceString RStrNoDatabaseFmt = "%s is not an installer database of this kind";
constexpr ResourceString RStrDamagedFmt = "%s is damaged: part %d of it cannot be read";
constexpr ResourceString RStrReadOnly = "The database is open for reading only";
constexpr ResourceString RStrValueInText = "Values must be passed as parameters";
constexpr ResourceString RStrParameterCount = "The parameters do not match the statement";
constexpr ResourceString RStrColumnCannotHoldFmt = "The column %s (%s) cannot hold the value '%s'";
constexpr ResourceString RStrNotInCodePageFmt = "The text '%s' cannot be stored in code page %d";
constexpr ResourceString RStrUnreadableCommitFmt =
    "%s is left as it was, and the changes are dropped: the installer would write them in a form that it cannot read "
    "back (%s)";
constexpr ResourceString RStrNulInTextFmt = "The column %s cannot hold a text with a NUL character";

constexpr char kCopyName[] = "/database";
constexpr char kScratchPrefix[] = "qx-msi.";

/// Receives the error of one call of libmsi.
class CallError {
public:
    CallError() = default;
    CallError(const CallError&) = delete;
    CallError& operator=(const CallError&) = delete;
    ~CallError() { g_clear_error(&error_); }

    operator GError**() { return &error_; }

    /// A failed call does not always set its error, nor one that has set it always say that it failed.
    void Check(bool succeeded, const std::string& subject) const {
        if (succeeded && !error_) return;
        const int code = error_ ? error_->code : LIBMSI_RESULT_FUNCTION_FAILED;
        throw EInstallerError(code == LIBMSI_RESULT_BAD_QUERY_SYNTAX ? MSI_ERROR_BAD_QUERY_SYNTAX
                              : code == LIBMSI_RESULT_INVALID_TABLE  ? MSI_ERROR_INVALID_TABLE
                                                                     : MSI_ERROR_FUNCTION_FAILED,
                              subject);
    }

private:
    GError* error_ = nullptr;
};

bool IsStreamType(std::string_view type) { return StartsText("v", type); }
bool IsIntegerType(std::string_view type) { return StartsText("i", type) || StartsText("j", type); }

std::string TextOf(const LibmsiRecord* record, guint field) {
    const std::unique_ptr<char, void (*)(void*)> text(libmsi_record_get_string(record, field), g_free);
    return text ? text.get() : "";
}

Record ToRecord(const LibmsiRecord* record) {
    Record fields(libmsi_record_get_field_count(record) + 1);
    for (guint field = 0; field < fields.size(); ++field) {
        if (!libmsi_record_is_null(record, field)) fields[field] = TextOf(record, field);
    }
    return fields;
}

enum class FieldKind { Text, Integer, Stream };

/// By the columns' types, from field 0 on.
std::vector<FieldKind> FieldKinds(const Record& types) {
    std::vector<FieldKind> kinds;
    for (const std::string& type : types) {
        kinds.push_back(IsStreamType(type)    ? FieldKind::Stream
                        : IsIntegerType(type) ? FieldKind::Integer
                                              : FieldKind::Text);
    }
    return kinds;
}

/// Numbers are asked for as numbers: asked for a text, libmsi would print one into a new one.
Row ToRow(const LibmsiRecord* record, const std::vector<FieldKind>& kinds) {
    Row fields(libmsi_record_get_field_count(record) + 1, Null);
    for (guint field = 0; field < fields.size(); ++field) {
        const FieldKind kind = field < kinds.size() ? kinds[field] : FieldKind::Text;
        if (kind == FieldKind::Stream || libmsi_record_is_null(record, field)) continue;
        fields[field] =
            kind == FieldKind::Integer ? Variant(libmsi_record_get_int(record, field)) : TextOf(record, field);
    }
    return fields;
}

GObjectPtr<LibmsiRecord> ToParameters(const std::vector<Variant>& values) {
    GObjectPtr<LibmsiRecord> record(libmsi_record_new(static_cast<guint>(values.size())));
    for (guint field = 1; field <= values.size(); ++field) {
        const Variant& value = values[field - 1];
        if (value.IsText()) libmsi_record_set_string(record.get(), field, value.Text().c_str());
        if (value.IsNumber()) libmsi_record_set_int(record.get(), field, value.AsInteger());
    }
    return record;
}

Rows ColumnsOf(LibmsiQuery* query) {
    const auto info = [query](LibmsiColInfo kind) {
        CallError error;
        const GObjectPtr<LibmsiRecord> record(libmsi_query_get_column_info(query, kind, error));
        error.Check(record != nullptr, {});
        return ToRecord(record.get());
    };
    return {info(LIBMSI_COL_INFO_NAMES), info(LIBMSI_COL_INFO_TYPES)};
}

Rows FetchAll(LibmsiQuery* query, const std::string& sql) {
    Rows rows = ColumnsOf(query);
    const std::vector<FieldKind> kinds = FieldKinds(rows.types);
    for (;;) {
        CallError error;
        const GObjectPtr<LibmsiRecord> record(libmsi_query_fetch(query, error));
        error.Check(true, sql);
        if (!record) return rows;
        rows.records.push_back(ToRow(record.get(), kinds));
    }
}

/// The words of a statement without values, and its "?", "(" and ")". Names lose their back quotes.
std::vector<std::string> Words(const std::string& sql) {
    std::vector<std::string> words(1);
    for (const char c : sql) {
        const bool mark = std::strchr("?()", c) != nullptr;
        if ((mark || std::strchr(" \t\r\n,=<>!", c)) && !words.back().empty()) words.emplace_back();
        if (mark || !std::strchr(" \t\r\n,=<>!`", c)) words.back() += c;
        if (mark) words.emplace_back();
    }
    return words;
}

/// The columns that an INSERT or UPDATE writes, in the order of their values.
std::vector<std::string> WrittenColumns(const std::vector<std::string>& words) {
    const auto find = [&](const char* word) {
        return std::ranges::find_if(words, [&](auto& other) { return SameText(other, word); });
    };
    const bool insert = SameText(words[0], "INSERT");
    const auto first = find(insert ? "(" : "SET");
    const auto last = insert ? find(")") : std::adjacent_find(first, words.end(), [](auto& a, auto& b) {
        return a == "?" && SameText(b, "WHERE");
    });
    std::vector<std::string> columns;
    if (first < last)
        std::copy_if(first + 1, last, std::back_inserter(columns),
                     [](auto& word) { return word != "?" && !word.empty(); });
    for (std::string& column : columns) column.erase(0, column.rfind('.') + 1);
    return columns;
}

/// The column that the parameter `number` (from 0) is written to or compared with; "?" when the statement does not
/// say.
std::string ParameterColumn(const std::vector<std::string>& words, std::size_t number) {
    std::size_t left = number;
    const auto mark = std::ranges::find_if(words, [&left](auto& word) { return word == "?" && left-- == 0; });
    const auto isName = [](const std::string& word) {
        constexpr const char* kNotNames[] = {"?", "(", ")", "WHERE", "AND", "OR", "NOT", "SET", "VALUES", "ON"};
        return !word.empty() &&
               std::ranges::none_of(kNotNames, [&](const char* other) { return SameText(word, other); });
    };
    std::string column;
    if (mark != words.begin() && isName(*(mark - 1))) {
        column = *(mark - 1);
    } else if (mark != words.end() && mark + 1 != words.end() && isName(*(mark + 1))) {
        column = *(mark + 1);
    } else if (const std::vector<std::string> written = WrittenColumns(words); number < written.size()) {
        column = written[number];  // The values of an INSERT stand apart from their columns.
    } else {
        return "?";
    }
    return column.erase(0, column.rfind('.') + 1);
}

/// The value in the form that a column of this type stores; nothing when it cannot.
std::optional<Variant> Fitted(const Variant& value, const std::string& type) {
    const std::string text = VarToStr(value);
    if (text.empty()) return type[0] == UpperCase(type)[0] ? std::optional<Variant>(Null) : std::nullopt;
    if (IsStreamType(type)) return std::nullopt;
    if (!IsIntegerType(type)) return text;
    // The lowest number of each width stands for null.
    const std::int64_t limit =
        type.substr(1) == "4" ? std::numeric_limits<int>::max() : std::numeric_limits<std::int16_t>::max();
    const auto number = TryStrToInt64(text);
    return number && *number >= -limit && *number <= limit ? std::optional<Variant>(*number) : std::nullopt;
}

/// Where the keyword `word` stands in `sql` outside back quotes, from `from` on; npos when it does not.
std::size_t FindKeyword(const std::string& sql, std::string_view word, std::size_t from = 0) {
    const auto isNamePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    bool quoted = false;
    for (std::size_t at = from; at < sql.size(); ++at) {
        if (sql[at] == '`') quoted = !quoted;
        if (quoted || (at > 0 && isNamePart(sql[at - 1])) ||
            !SameText(std::string_view(sql).substr(at, word.size()), word))
            continue;
        if (at + word.size() == sql.size() || !isNamePart(sql[at + word.size()])) return at;
    }
    return std::string::npos;
}

/// The columns after ORDER BY, as the statement writes them.
std::vector<std::string> OrderColumns(const std::string& sql) {
    std::size_t order = FindKeyword(sql, "ORDER");
    while (order != std::string::npos) {
        const std::size_t by = sql.find_first_not_of(" \t\r\n", order + 5);
        if (by != std::string::npos && by > order + 5 && FindKeyword(sql, "BY", by) == by) {
            std::vector<std::string> columns;
            for (std::string column : Split(sql.substr(by + 2), ',')) {
                column = Trim(ReplaceAll(column, ";", ""));
                if (!column.empty()) columns.push_back(column);
            }
            return columns;
        }
        order = FindKeyword(sql, "ORDER", order + 5);
    }
    return {};
}

/// The one place of a column in the result, from 1, by its name without the table's; 0 when there is none or more.
std::size_t ResultPlace(const Rows& rows, const std::string& column) {
    std::string name = ReplaceAll(column, "`", "");
    name.erase(0, name.rfind('.') + 1);
    if (rows.names.empty() || std::count(rows.names.begin() + 1, rows.names.end(), name) != 1) return 0;
    return static_cast<std::size_t>(std::find(rows.names.begin() + 1, rows.names.end(), name) - rows.names.begin());
}

/// Null first, then numbers by value and texts byte by byte.
std::weak_ordering CompareFields(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return !a.IsNull() <=> !b.IsNull();
    if (a.IsNumber() && b.IsNumber()) return a.AsInt64() <=> b.AsInt64();
    return VarToStr(a) <=> VarToStr(b);
}

/// libmsi opens every part of the file's top level when it opens a database, and reads a part that cannot be opened
/// (its chain of sectors broken) through a null pointer. So the file's outline is read here first. Answers the file's
/// top level.
GObjectPtr<GsfInfile> CheckParts(const std::string& path, const std::string& fileName) {
    GError* ignored = nullptr;
    const GObjectPtr<GsfInput> file(GSF_INPUT(gsf_input_stdio_new(path.c_str(), &ignored)));
    GObjectPtr<GsfInfile> root(file ? gsf_infile_msole_new(file.get(), &ignored) : nullptr);
    g_clear_error(&ignored);
    if (!root) throw EInstallerError(MSI_ERROR_OPEN_FAILED, Format(RStrNoDatabaseFmt, fileName));
    for (int part = 0; part < gsf_infile_num_children(root.get()); ++part) {
        if (!GObjectPtr<GsfInput>(gsf_infile_child_by_index(root.get(), part)))
            throw EInstallerError(MSI_ERROR_OPEN_FAILED, Format(RStrDamagedFmt, fileName, part + 1));
    }
    return root;
}

}  // namespace

ScratchFolder::ScratchFolder() {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    RemoveLeftFolders(temp);
    // Another process may find the folder before it is locked, take it for a left one and remove it: only after such a
    // lost race is another one made.
    while (lock_ < 0) {
        path_ = temp / (std::string(kScratchPrefix) + "XXXXXX");
        if (!mkdtemp(path_.data())) throw EInstallerError(MSI_ERROR_OPEN_FAILED, path_ + ": " + std::strerror(errno));
        lock_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock_ < 0) {
            if (errno != ENOENT) Abandon(errno);
            continue;
        }
        if (flock(lock_, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(std::exchange(lock_, -1));
            if (error != EWOULDBLOCK) Abandon(error);
        } else if (!NamesOpenFile(path_, lock_)) {
            close(std::exchange(lock_, -1));
        }
    }
}

void ScratchFolder::Abandon(int error) {
    rmdir(path_.c_str());
    throw EInstallerError(MSI_ERROR_OPEN_FAILED, path_ + ": " + std::strerror(error));
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    close(lock_);
}

/// Each process holds its folders locked, so one that nobody holds was left by a process that is gone.
void ScratchFolder::RemoveLeftFolders(const std::filesystem::path& temp) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(temp, ignored)) {
        if (!entry.path().filename().string().starts_with(kScratchPrefix)) continue;
        const int folder = open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) continue;
        struct stat facts {};
        if (fstat(folder, &facts) == 0 && facts.st_uid == geteuid() && flock(folder, LOCK_EX | LOCK_NB) == 0 &&
            NamesOpenFile(entry.path(), folder)) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
        close(folder);
    }
}

Database::Database(const std::string& fileName, int persist) : file_name_(std::filesystem::absolute(fileName)) {
    const int mode = persist & ~MSIDBOPEN_PATCHFILE;
    if (mode < MSIDBOPEN_READONLY || mode > MSIDBOPEN_CREATEDIRECT)
        throw EInstallerError(MSI_ERROR_INVALID_PARAMETER, {});
    create_ = mode >= MSIDBOPEN_CREATE;
    direct_ = mode == MSIDBOPEN_DIRECT || mode == MSIDBOPEN_CREATEDIRECT;
    modified_ = create_;

    std::string path = file_name_;
    if (mode != MSIDBOPEN_READONLY) {
        scratch_ = std::make_unique<ScratchFolder>();
        path = FreshCopy();
    }
    flags_ = (create_    ? LIBMSI_DB_FLAGS_CREATE
              : scratch_ ? LIBMSI_DB_FLAGS_TRANSACT
                         : LIBMSI_DB_FLAGS_READONLY) |
             (mode != persist ? LIBMSI_DB_FLAGS_PATCH : 0);
    Open(path, fileName);
    if (direct_) Commit();
}

void Database::Open(const std::string& path, const std::string& shownName) {
    // libmsi reads the string pool as it opens the file.
    if (!(flags_ & LIBMSI_DB_FLAGS_CREATE))
        CheckStoredTables(CheckParts(path, shownName).get(), shownName, scratch_ != nullptr);
    CallError error;
    database_.reset(libmsi_database_new(path.c_str(), flags_, nullptr, error));
    if (!database_) throw EInstallerError(MSI_ERROR_OPEN_FAILED, Format(RStrNoDatabaseFmt, shownName));
}

void Database::StartAgain() {
    database_.reset();
    Open(FreshCopy(), file_name_);
    modified_ = create_;
}

std::string Database::CopyPath() const { return scratch_->Path() + kCopyName; }

std::string Database::FreshCopy() const {
    const std::string path = CopyPath();
    std::filesystem::remove(path);
    if (!create_) New<TFileStream>(path, fmCreateNew)->CopyFrom(*New<TFileStream>(file_name_, fmOpenRead));
    return path;
}

GObjectPtr<LibmsiQuery> Database::Prepare(const std::string& sql) {
    if (sql.find_first_of(std::string_view("'\"\0", 3)) != sql.npos)
        throw EInstallerError(MSI_ERROR_BAD_QUERY_SYNTAX, RStrValueInText);
    CheckStorable(sql);  // For the names of new tables and columns.
    CallError error;
    GObjectPtr<LibmsiQuery> query(libmsi_query_new(database_.get(), sql.c_str(), error));
    error.Check(query != nullptr, sql);
    return query;
}

void Database::CheckSyntax(const std::string& sql) { Prepare(sql); }

Rows Database::Execute(const std::string& sql, std::vector<Variant> parameters) {
    const std::vector<std::string> words = Words(sql);
    const bool reads = SameText(words[0], "SELECT");
    if (!reads && !scratch_) throw EInstallerError(MSI_ERROR_ACCESS_DENIED, RStrReadOnly);
    if (std::ranges::count(words, "?") != std::ssize(parameters))
        throw EInstallerError(MSI_ERROR_INVALID_PARAMETER, RStrParameterCount);
    // A comparison reads a text as a number where it needs one, but a number as null where it needs a text.
    for (Variant& value : parameters) {
        if (value.IsNumber()) value = IntToStr(value.AsInteger());
    }
    // libmsi takes a text up to its first NUL, so the rest would be lost, or a key would name another row.
    for (std::size_t number = 0; number < parameters.size(); ++number) {
        if (parameters[number].IsText() && parameters[number].Text().find('\0') != std::string::npos)
            throw EInstallerError(MSI_ERROR_DATATYPE_MISMATCH,
                                  Format(RStrNulInTextFmt, ParameterColumn(words, number)));
    }
    if (SameText(words[0], "INSERT") || SameText(words[0], "UPDATE")) FitValuesToColumns(words, parameters);

    if (reads) return Select(sql, parameters);

    modified_ = true;
    if (SameText(words[0], "DELETE")) {
        DeleteOneByOne(words.at(2), sql.substr(UpperCase(sql).find("FROM")), parameters);
    } else {
        Run(sql, parameters, false);
    }
    if (direct_) Commit();
    return {};
}

/// libmsi sorts texts by the order in which they first reached the database, so the rows are sorted here again.
Rows Database::Select(const std::string& sql, const std::vector<Variant>& parameters) {
    const std::vector<std::string> order = OrderColumns(sql);
    if (order.empty()) return Run(sql, parameters, true);

    // The columns sorted by are fetched once more at the end of the row, where they are found whatever their names,
    // and dropped after the sort. A select list of * cannot take more, and a DISTINCT one would change with them: there
    // they are found by name.
    const std::size_t from = FindKeyword(sql, "FROM");
    const std::string selected = from == std::string::npos ? "" : Trim(sql.substr(0, from));
    const bool byName = selected.ends_with('*') || FindKeyword(selected, "DISTINCT") != std::string::npos;
    Rows rows = Run(byName ? sql : selected + ", " + Join(order, ", ") + ' ' + sql.substr(from), parameters, true);
    const std::size_t shown = rows.names.size() - (byName ? 0 : order.size());

    std::vector<std::size_t> keys;  // The place of each column.
    for (std::size_t column = 0; column < order.size(); ++column) {
        const std::size_t place = byName ? ResultPlace(rows, order[column]) : shown + column;
        if (place == 0) return rows;  // Not to be told apart: left in the installer's order.
        keys.push_back(place);
    }
    std::ranges::stable_sort(rows.records, [&](const Row& a, const Row& b) {
        for (const std::size_t place : keys) {
            if (const auto comparison = CompareFields(a[place], b[place]); comparison != 0) return comparison < 0;
        }
        return false;
    });
    rows.names.resize(shown);
    rows.types.resize(shown);
    for (Row& row : rows.records) row.resize(shown);
    return rows;
}

Rows Database::Run(const std::string& sql, const std::vector<Variant>& parameters, bool fetch) {
    const auto query = Prepare(sql);
    CallError error;
    error.Check(libmsi_query_execute(query.get(), parameters.empty() ? nullptr : ToParameters(parameters).get(), error),
                sql);
    return fetch ? FetchAll(query.get(), sql) : Rows();
}

/// libmsi deletes by row number and forgets that the rows move up, so of several it would hit the wrong ones.
void Database::DeleteOneByOne(const std::string& table, const std::string& fromAndWhere,
                              const std::vector<Variant>& parameters) {
    const Record keys = table == "_Streams" || table == "_Storages" ? Record{table, "Name"} : PrimaryKeys(table);
    const std::string keyList = '`' + Join({keys.begin() + 1, keys.end()}, "`, `") + '`';
    for (const Row& row : Run("SELECT " + keyList + ' ' + fromAndWhere, parameters, true).records) {
        std::vector<std::string> conditions;
        std::vector<Variant> values;
        for (std::size_t key = 1; key < keys.size(); ++key) {
            conditions.push_back('`' + keys[key] + (row[key].IsNull() ? "` IS NULL" : "` = ?"));
            if (!row[key].IsNull()) values.emplace_back(VarToStr(row[key]));
        }
        Run("DELETE FROM `" + table + "` WHERE " + Join(conditions, " AND "), values, false);
    }
}

Rows Database::Columns(const std::string& table) { return ColumnsOf(Prepare("SELECT * FROM `" + table + '`').get()); }

void Database::FitValuesToColumns(const std::vector<std::string>& words, std::vector<Variant>& values) {
    const bool insert = SameText(words[0], "INSERT");
    const Rows table = Columns(words.at(insert ? 2 : 1));
    const std::vector<std::string> written = WrittenColumns(words);
    if (written.size() > values.size()) throw EInstallerError(MSI_ERROR_BAD_QUERY_SYNTAX, RStrValueInText);

    for (std::size_t column = 1; column < table.names.size(); ++column) {
        const std::size_t place = std::ranges::find(written, table.names[column]) - written.begin();
        if (place == written.size() && !insert) continue;
        const Variant value = place < written.size() ? values[place] : Null;
        const auto fitted = Fitted(value, table.types[column]);
        if (!fitted) {
            throw EInstallerError(MSI_ERROR_DATATYPE_MISMATCH, Format(RStrColumnCannotHoldFmt, table.names[column],
                                                                      table.types[column], VarToStr(value)));
        }
        CheckStorable(VarToStr(*fitted));
        if (place < written.size()) values[place] = *fitted;
    }
}

/// libmsi would store an empty text in its place, or crash on it.
void Database::CheckStorable(const std::string& text) {
    if (std::ranges::all_of(text, [](char c) { return static_cast<signed char>(c) > 0; })) return;
    const int codePage = CodePage();
    const GIConv converter = gsf_msole_iconv_open_codepage_for_export(codePage);
    const ScopeExit close([converter] { gsf_iconv_close(converter); });
    const bool convertible =
        converter != reinterpret_cast<GIConv>(-1) && IsValidUtf8(text) && text.find('\0') == text.npos;
    const std::unique_ptr<char, void (*)(void*)> stored(
        convertible ? g_convert_with_iconv(text.data(), std::ssize(text), converter, nullptr, nullptr, nullptr)
                    : nullptr,
        g_free);
    if (!stored) throw EInstallerError(MSI_ERROR_DATATYPE_MISMATCH, Format(RStrNotInCodePageFmt, text, codePage));
}

int Database::CodePage() {
    // It is told only as the export of a table that does not exist: two empty lines, then the number and a tab.
    const ScratchFolder folder;
    const auto file = New<TFileStream>(folder.Path() + "/codepage", fmCreateNew);
    CallError error;
    error.Check(libmsi_database_export(database_.get(), "_ForceCodepage", file->GetHandle(), error), {});
    file->SetPosition(0);
    const std::string exported = file->ReadToEnd();
    const int codePage = StrToInt(exported.substr(0, exported.find('\t')));
    return codePage != 0 ? codePage : static_cast<int>(gsf_msole_iconv_win_codepage());
}

/// Read from the catalogue, as libmsi's own function answers a wild pointer for a table that it does not find.
Record Database::PrimaryKeys(const std::string& table) {
    constexpr int kKeyColumn = 0x2000;
    Record keys{ReplaceAll(table, "`", "")};
    for (const Row& column : Run("SELECT `Name`, `Type` FROM `_Columns` WHERE `Table` = ?", {keys[0]}, true).records) {
        if (column[2].AsInteger() & kKeyColumn) keys.push_back(VarToStr(column[1]));
    }
    if (keys.size() == 1) throw EInstallerError(MSI_ERROR_INVALID_TABLE, table);
    return keys;
}

void Database::Commit() {
    if (!modified_) return;
    CallError error;
    error.Check(libmsi_database_commit(database_.get(), error), file_name_);
    const std::string written = CopyPath();
    // libmsi writes some values, such as a text of 128 KiB or more, in a form that it then reads as damage: such a
    // file must not take the place of one that can still be read.
    try {
        CheckStoredTables(CheckParts(written, file_name_).get(), file_name_, false);
    } catch (const EInstallerError& damage) {
        // libmsi has read back what it wrote, and would go on from there.
        const std::string message = Format(RStrUnreadableCommitFmt, file_name_, damage.Message);
        StartAgain();
        throw EInstallerError(MSI_ERROR_FUNCTION_FAILED, message);
    }
    // The lock only keeps two commits from sharing a draft: of two writers, the later commit still wins.
    LockedFile(file_name_, {.Wait = true, .Create = true}).Replace(ReadFileBytes(written));
    modified_ = false;
}

}  // namespace qx::installer
