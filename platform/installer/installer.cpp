/*
 * Offers installer databases through numeric handles and result codes instead of objects and
 * exceptions. One table holds databases, views and records alike, and a handle is looked up by the
 * kind that a call expects. Executing a view loads its whole result; fetching then only drains
 * those rows. A failure leaves its text in a record of the calling thread, to be collected there.
 */
#include "platform/installer/installer.h"

#include <deque>
#include <iterator>
#include <variant>

#include "platform/installer/internal/database.h"
#include "platform/rtl/library.h"
#include "platform/rtl/text/numbers.h"
#include "platform/system/handle_table.h"
#include "platform/system/module.h"

namespace qx {

using namespace installer;

namespace {

// The weak pointer lets a database go while views on it are open. Executing such a view then fails
// with MSI_ERROR_INVALID_HANDLE, but rows already loaded can still be fetched.
struct View {
    std::weak_ptr<Database> database;
    std::string sql;
    Rows rows;
};

using Object = std::variant<std::shared_ptr<Database>, View, Record, Row>;

constinit Global<HandleTable<Object>> objects;
thread_local Record lastError;

// Null both for an unknown handle and for one of another kind. The result shares ownership of the
// whole table entry, so it stays valid if the handle is closed meanwhile.
template <class Kind>
std::shared_ptr<Kind> Find(MSIHANDLE handle) {
    const auto object = objects->Find(handle);
    Kind* found = object ? std::get_if<Kind>(object.get()) : nullptr;
    return found ? std::shared_ptr<Kind>(object, found) : nullptr;
}

template <class Kind>
std::shared_ptr<Kind> Required(std::shared_ptr<Kind> object) {
    if (!object) throw EInstallerError(MSI_ERROR_INVALID_HANDLE, {});
    return object;
}

std::shared_ptr<Database> DatabaseOf(MSIHANDLE handle) { return *Required(Find<std::shared_ptr<Database>>(handle)); }

/// While it exists, what libmsi and libgsf would write to stderr is collected instead.
class Warnings {
public:
    Warnings() {
        const auto collect = [](const char*, GLogLevelFlags, const char* text, void* self) {
            // GLib calls this from C code, through which no exception may pass.
            TryIgnore([&] { static_cast<Warnings*>(self)->texts.emplace_back(text); });
        };
        for (auto& [domain, id] : handlers_)
            id = g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL), collect, this);
    }
    // The handlers hold this object's address, so it must not be copied or moved.
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;
    ~Warnings() {
        for (const auto& [domain, id] : handlers_) g_log_remove_handler(domain, id);
    }

    Record texts;

private:
    std::pair<const char*, guint> handlers_[2] = {{nullptr, 0}, {"libgsf:msole", 0}};
};

/// Runs a step, and answers the code of its failure.
template <class Step>
LongWord Guarded(Step step, LongWord otherFailure = MSI_ERROR_FUNCTION_FAILED) {
    try {
        step();
        return 0;
    } catch (const std::exception& error) {
        // The message is field 0 and a warning added later is field 1, so the field count is 0 or
        // 1. Success leaves an earlier error in place.
        lastError = {error.what()};
        const auto* own = dynamic_cast<const EInstallerError*>(&error);
        return own ? own->Code : otherFailure;
    }
}

/// The same for a step that calls libmsi, whose first warning joins the error record.
template <class Step>
LongWord GuardedCall(Step step, LongWord otherFailure = MSI_ERROR_FUNCTION_FAILED) {
    const Warnings warnings;
    const LongWord code = Guarded(step, otherFailure);
    if (code != 0 && !warnings.texts.empty()) lastError.push_back(warnings.texts.front());
    return code;
}

}  // namespace

LongWord MsiOpenDatabaseA(const std::string& fileName, int persist, MSIHANDLE& database) {
    return GuardedCall([&] { database = objects->Add(std::make_shared<Database>(fileName, persist)); },
                       MSI_ERROR_OPEN_FAILED);
}

LongWord MsiDatabaseCommit(MSIHANDLE database) {
    return GuardedCall([&] { DatabaseOf(database)->Commit(); });
}

LongWord MsiDatabaseGetPrimaryKeysA(MSIHANDLE database, const std::string& table, MSIHANDLE& record) {
    return GuardedCall([&] { record = objects->Add(DatabaseOf(database)->PrimaryKeys(table)); });
}

LongWord MsiDatabaseOpenViewA(MSIHANDLE database, const std::string& sql, MSIHANDLE& view) {
    return GuardedCall([&] {
        // The prepared statement is dropped again: this only reports syntax errors early, and
        // Execute prepares the text anew.
        DatabaseOf(database)->CheckSyntax(sql);
        view = objects->Add(View{DatabaseOf(database), sql});
    });
}

LongWord MsiViewExecute(MSIHANDLE view, const std::vector<Variant>& parameters) {
    return GuardedCall([&] {
        const auto found = Required(Find<View>(view));
        // If Execute throws, the rows of the previous run remain; a statement other than SELECT
        // empties them.
        found->rows = Required(found->database.lock())->Execute(found->sql, parameters);
    });
}

LongWord MsiViewFetch(MSIHANDLE view, MSIHANDLE& record) {
    const auto found = Find<View>(view);
    if (!found) return MSI_ERROR_INVALID_HANDLE;
    if (found->rows.records.empty()) return MSI_ERROR_NO_MORE_ITEMS;
    // The row moves into a record of its own, which outlives the view and needs its own
    // MsiCloseHandle.
    record = objects->Add(std::move(found->rows.records.front()));
    found->rows.records.pop_front();
    return 0;
}

LongWord MsiViewTakeRows(MSIHANDLE view, std::vector<std::vector<Variant>>& rows) {
    const auto found = Find<View>(view);
    if (!found) return MSI_ERROR_INVALID_HANDLE;
    std::deque<Row>& left = found->rows.records;
    // Takes just the rows not yet fetched, without a handle for each. Values start at index 1, as
    // in records.
    rows.assign(std::make_move_iterator(left.begin()), std::make_move_iterator(left.end()));
    left.clear();
    return 0;
}

LongWord MsiViewGetColumnInfo(MSIHANDLE view, MSICOLINFO kind, MSIHANDLE& record) {
    return Guarded([&] {
        const auto found = Required(Find<View>(view));
        record = objects->Add(kind == MSICOLINFO_NAMES ? found->rows.names : found->rows.types);
    });
}

LongWord MsiViewClose(MSIHANDLE view) {
    // Only the result is dropped; the view can be executed again until its handle is closed.
    return Guarded([&] { Required(Find<View>(view))->rows = {}; });
}

int MsiRecordGetFieldCount(MSIHANDLE record) {
    // Field 0 is not counted: a row of three columns has four entries and answers 3.
    if (const auto row = Find<Row>(record)) return static_cast<int>(row->size()) - 1;
    const auto fields = Find<Record>(record);
    return fields ? static_cast<int>(fields->size()) - 1 : -1;
}

LongWord MsiRecordGetStringA(MSIHANDLE record, int field, std::string& value) {
    if (const auto row = Find<Row>(record)) {
        // A field out of range reads as an empty text, with success.
        value = field >= 0 && field < std::ssize(*row) ? VarToStr((*row)[field]) : std::string();
        return 0;
    }
    const auto fields = Find<Record>(record);
    if (!fields) return MSI_ERROR_INVALID_HANDLE;
    value = field >= 0 && field < std::ssize(*fields) ? (*fields)[field] : std::string();
    return 0;
}

int MsiRecordGetInteger(MSIHANDLE record, int field) {
    if (const auto row = Find<Row>(record); row && field >= 0 && field < std::ssize(*row) && (*row)[field].IsNumber())
        return (*row)[field].AsInteger();
    std::string text;
    MsiRecordGetStringA(record, field, text);
    // A text field "42" gives 42. A bad handle leaves the text empty, so it ends as
    // MSI_NULL_INTEGER like a text that is no number.
    return TryStrToInt(text).value_or(MSI_NULL_INTEGER);
}

// Handing the error out clears it, so a second call answers 0.
MSIHANDLE MsiGetLastErrorRecord() { return lastError.empty() ? 0 : objects->Add(std::exchange(lastError, {})); }

LongWord MsiCloseHandle(MSIHANDLE handle) {
    // Accepts 0, so the answer of MsiGetLastErrorRecord can be closed unchecked.
    return handle == 0 || objects->Remove(handle) ? 0 : MSI_ERROR_INVALID_HANDLE;
}

}  // namespace qx
