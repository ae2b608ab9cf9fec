#include "platform/jet/internal/store/jet_import.h"

#include <fcntl.h>
#include <mdbtools.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/jet/internal/failure.h"
#include "platform/jet/internal/store/files.h"
#include "platform/jet/internal/store/schema.h"
#include "platform/jet/internal/store/table_writer.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text/unicode.h"

// libmdb trusts what it reads, and a damaged file can crash it or keep it busy for ever. So it runs in a child process,
// which fills the copy in one transaction: whatever goes wrong there leaves the copy empty. The child gives up as soon
// as it spends a little processor time without reading a page it has not read before or a row, so that a damaged
// file is refused about as fast as a sound one opens.

namespace qx::jet {
namespace {

using namespace std::chrono_literals;
using namespace std::string_view_literals;

constexpr auto kMagic = "\0\1\0\0Standard Jet DB\0"sv;
constexpr int kPasswordOffset = 0x42;
constexpr int kCreationDateOffset = 0x72;
constexpr int kRowOffsetMask = 0x1FFF;
constexpr int kPrimaryIndex = 1;
constexpr int kRelationIndex = 2;

// The header of a long value: its size with these flags, then where it lies.
constexpr std::uint32_t kInRow = 0x80000000;
constexpr std::uint32_t kInOnePiece = 0x40000000;

void Require(bool condition) {
    if (!condition) Fail(kInvalidArgument);
}

template <class T>
T Load(std::string_view bytes, std::size_t offset = 0) {
    Require(offset + sizeof(T) <= bytes.size());
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <class T>
std::span<T*> ItemsOf(GPtrArray* array) {
    Require(array);
    return {reinterpret_cast<T**>(array->pdata), array->len};
}

/// What the child has done: pages read for the first time, rows fetched and tables made.
volatile std::sig_atomic_t gProgress = 0;
/// Set while the child works on what it has read, such as a long value to convert or a row to store: that takes time
/// in proportion to pages already read, so it cannot hide a loop.
volatile std::sig_atomic_t gBoundedWork = 0;

void Progress() { gProgress = gProgress + 1; }

/// Runs work whose time is bounded by what has been read, which counts as progress however long it takes.
template <class Work>
decltype(auto) Bounded(Work&& work) {
    gBoundedWork = 1;
    const ScopeExit done([] {
        gBoundedWork = 0;
        Progress();
    });
    return work();
}

/// The processor time that the child may spend without progress is between two and three of these ticks. Code built
/// with the address sanitizer takes several times as long for the same work, more so on a busy machine.
#ifdef __SANITIZE_ADDRESS__
constexpr suseconds_t kStallTick = 100'000;
#else
constexpr suseconds_t kStallTick = 20'000;
#endif

/// Ends the child when it makes no progress for a few ticks of its processor time. A sound file makes progress every
/// few microseconds; a loop over a damaged one makes none.
void WatchForStalls() {
    struct sigaction action {};
    action.sa_handler = [](int) {
        static std::sig_atomic_t seen = -1;
        static bool idle = false;
        if (gProgress != seen || gBoundedWork) {
            seen = gProgress;
            idle = false;
        } else if (std::exchange(idle, true)) {
            _exit(1);
        }
    };
    action.sa_flags = SA_RESTART;
    sigaction(SIGPROF, &action, nullptr);
    const itimerval every{{0, kStallTick}, {0, kStallTick}};
    setitimer(ITIMER_PROF, &every, nullptr);
}

void StopWatchingForStalls() {
    const itimerval off{};
    setitimer(ITIMER_PROF, &off, nullptr);
}

/// A view of the file that seems endless, and ends the process when it is read beyond its real end. libmdb takes a page
/// that is missing for an empty one, or asks for it again and again.
class StrictStream {
public:
    StrictStream(FILE* file, std::size_t pageSize)
        : file_(file), page_size_(pageSize), seen_(FileSize() / pageSize + 1) {}

    FILE* Open() {
        const auto read = [](void* self, char* buffer, std::size_t size) {
            return static_cast<StrictStream*>(self)->Read(buffer, size);
        };
        const auto seek = [](void* self, off64_t* offset, int origin) {
            return static_cast<StrictStream*>(self)->Seek(offset, origin);
        };
        FILE* stream = fopencookie(this, "r", {read, nullptr, seek, nullptr});
        Require(stream);
        return stream;
    }

    std::size_t FileSize() const {
        struct stat status {};
        Require(fstat(fileno(file_), &status) == 0);
        return static_cast<std::size_t>(status.st_size);
    }

private:
    ssize_t Read(char* buffer, std::size_t size) {
        const auto page = static_cast<std::size_t>(ftello(file_)) / page_size_;
        const std::size_t count = std::fread(buffer, 1, size, file_);
        if (count == 0) _exit(1);
        if (page < seen_.size() && !seen_[page]) {
            seen_[page] = true;
            Progress();
        }
        return static_cast<ssize_t>(count);
    }

    int Seek(off64_t* offset, int origin) {
        if (origin == SEEK_END) *offset = std::int64_t{1} << 32;
        const int result = fseeko(file_, *offset, origin == SEEK_END ? SEEK_SET : origin);
        *offset = ftello(file_);
        return result;
    }

    FILE* file_;
    std::size_t page_size_;
    std::vector<bool> seen_;
};

/// Lives in the child process alone, and so frees nothing.
class JetReader {
public:
    explicit JetReader(const std::string& path) : mdb_(mdb_open(path.c_str(), MDB_NOFLAGS)) {
        Require(mdb_);
        auto* stream = new StrictStream(mdb_->f->stream, mdb_->fmt->pg_size);
        file_size_ = stream->FileSize();
        mdb_->f->stream = stream->Open();
    }

    void CopyInto(Store& store) {
        FormatStore(store, {{mdb_->f->lang_id, mdb_->f->code_page, Password()}, IS_JET3(mdb_) ? "3.0" : "4.0"});
        Progress();
        const auto entries = ItemsOf<MdbCatalogEntry>(mdb_read_catalog(mdb_, MDB_TABLE));
        Require(!entries.empty());
        for (MdbCatalogEntry* entry : entries) {
            if (mdb_is_user_table(entry)) CopyTable(store, entry);
        }
    }

private:
    std::string_view Page() const {
        return {reinterpret_cast<const char*>(mdb_->pg_buf), static_cast<std::size_t>(mdb_->fmt->pg_size)};
    }

    /// From the header, which opening has deciphered. Version 4 masks the password with the day of creation.
    std::string Password() const {
        if (IS_JET3(mdb_)) return Text(std::string(Page().substr(kPasswordOffset, 20)).c_str());
        const auto mask =
            static_cast<std::uint32_t>(static_cast<std::int32_t>(Load<double>(Page(), kCreationDateOffset)));
        std::u16string password;
        for (int i = 0; i < 20; ++i)
            password += static_cast<char16_t>(Load<char16_t>(Page(), kPasswordOffset + 2 * i) ^ (mask >> (i % 2 * 16)));
        return ToUtf8(password.c_str());
    }

    std::string Text(std::string_view bytes) const {
        if (bytes.empty()) return "";
        // Room for the longest text that the bytes can give, which is rarely filled, so none of it is cleared first.
        const std::size_t room = bytes.size() * 4 + 1;
        const auto text = std::make_unique_for_overwrite<char[]>(room);
        const int length = mdb_unicode2ascii(mdb_, bytes.data(), bytes.size(), text.get(), room);
        Require(length >= 0);
        return {text.get(), static_cast<std::size_t>(length)};
    }

    std::string LongValue(std::string_view header) const {
        const auto flags = Load<std::uint32_t>(header);
        const std::size_t size = flags & (kInOnePiece - 1);
        Require(size <= file_size_);
        std::string value(flags & kInRow ? header.substr(MDB_MEMO_OVERHEAD) : "");
        value.reserve(size);  // Filled to no more than this: growing it would copy it all, with nothing read meanwhile.
        for (auto next = Load<std::int32_t>(header, 4); value.size() < size;) {
            void* page = nullptr;
            int start = 0;
            std::size_t length = 0;
            Require(next != 0 && mdb_find_pg_row(mdb_, next, &page, &start, &length) == 0 && length > 0);
            const std::string_view piece(static_cast<const char*>(page) + start, length);
            next = flags & kInOnePiece ? 0 : Load<std::int32_t>(piece);
            value += piece.substr(flags & kInOnePiece ? 0 : sizeof next).substr(0, size - value.size());
        }
        value.resize(size);
        return value;
    }

    Variant Value(const MdbColumn& column, const MdbField& field) const {
        if (column.col_type == MDB_BOOL) return !field.is_null;
        if (field.is_null) return Null;
        const std::string_view bytes = Page().substr(field.start, field.siz);
        switch (column.col_type) {
            case MDB_BYTE: return Load<std::uint8_t>(bytes);
            case MDB_INT: return Load<std::int16_t>(bytes);
            case MDB_LONGINT: return Load<std::int32_t>(bytes);
            case MDB_MONEY: return Currency{Load<std::int64_t>(bytes)};
            case MDB_FLOAT: return Load<float>(bytes);
            case MDB_DOUBLE: return Load<double>(bytes);
            case MDB_DATETIME: return TDateTime(Load<double>(bytes));
            case MDB_TEXT: return Text(bytes);
            case MDB_MEMO: {
                std::string stored = bytes.empty() ? "" : LongValue(bytes);
                // Converting it and letting it go take time in proportion to its size, with nothing read meanwhile.
                return Bounded([&] { return Variant(Text(std::exchange(stored, {}))); });
            }
            case MDB_OLE: return Variant::Bytes(bytes.empty() ? "" : LongValue(bytes));
            case MDB_REPID: return GUIDToString(Load<TGUID>(bytes));
            case MDB_NUMERIC:
                return g_ascii_strtod(mdb_numeric_to_string(mdb_, field.start, column.col_scale, column.col_prec),
                                      nullptr);
            default: return Variant::Bytes(std::string(bytes));
        }
    }

    void ForEachRow(MdbTableDef* table, const std::function<void(std::span<const MdbField>)>& onRow) const {
        std::vector<MdbField> fields(table->num_cols);
        unsigned count = 0;
        for (mdb_rewind_table(table); mdb_fetch_row(table); ++count) {
            // Each row takes at least its two bytes in the offset table of its page; more are pages read in a loop.
            Require(count < file_size_ / 2);
            Progress();
            int start = 0;
            std::size_t size = 0;
            Require(mdb_find_row(mdb_, static_cast<int>(table->cur_row) - 1, &start, &size) == 0);
            Require(mdb_crack_row(table, start & kRowOffsetMask, size, fields.data()) >= 0);
            onRow(fields);
        }
        Require(count >= table->num_rows);
    }

    /// libmdb numbers the types as DAO does, but for the decimal one.
    Column Describe(const MdbColumn& source) const {
        Column column{source.name, source.col_type == MDB_NUMERIC ? dbDecimal : source.col_type};
        column.size = source.col_type == MDB_TEXT && !IS_JET3(mdb_) ? source.col_size / 2 : source.col_size;
        if (source.is_long_auto && column.type == dbLong) column.attributes = dbAutoIncrField;
        const char* required = mdb_col_get_prop(&source, "Required");
        column.required = required && *required == 'y';
        return column;
    }

    static IndexInfo Describe(const MdbIndex& source, const TableInfo& table) {
        IndexInfo index{source.name, source.index_type == kPrimaryIndex, (source.flags & MDB_IDX_UNIQUE) != 0};
        for (unsigned i = 0; i < source.num_keys; ++i) {
            index.fields.push_back(
                {table.columns.at(source.key_col_num[i] - 1).name, source.key_col_order[i] == MDB_DESC});
        }
        return index;
    }

    void CopyTable(Store& store, MdbCatalogEntry* entry) {
        MdbTableDef* source = mdb_read_table(entry);
        Require(source);
        const auto columns = ItemsOf<MdbColumn>(mdb_read_columns(source));
        TableInfo table{entry->object_name};
        for (const MdbColumn* column : columns) table.columns.push_back(Describe(*column));
        mdb_read_indices(source);
        for (const MdbIndex* index : ItemsOf<MdbIndex>(source->indices)) {
            if (index->index_type != kRelationIndex) table.indexes.push_back(Describe(*index, table));
        }
        // Jet lets a field become required although older rows lack a value.
        ForEachRow(source, [&](auto fields) {
            for (std::size_t i = 0; i < fields.size(); ++i) table.columns[i].required &= !fields[i].is_null;
        });
        Schema::Change(store, [&](Schema& schema) { schema.CreateTable(table); });
        TableWriter writer(store, table.name);
        Progress();
        ForEachRow(source, [&](auto fields) {
            Assignments values;
            for (int i = 0; i < std::ssize(fields); ++i) values.emplace_back(i, Value(*columns[i], fields[i]));
            Bounded([&] {
                writer.Insert(values);
                values.clear();
            });
        });
    }

    MdbHandle* mdb_;
    std::size_t file_size_;
};

/// The limit of the child's processor time, in seconds.
rlim_t ProcessorSeconds(const SharedFile& file) {
    return static_cast<rlim_t>(3 + (file.Size() >> 18));  // A quarter of a megabyte in each.
}

/// Writes the rows of `file` into the database of `copy`, and ends the process.
[[noreturn]] void ImportAndExit(const SharedFile& file, std::unique_ptr<SharedFile> copy) {
    // Nothing of the application may run here: not its handlers, and not its clean-up.
    std::atexit([] { _exit(1); });
    for (const int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGTRAP, SIGXCPU}) std::signal(signal, SIG_DFL);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    for (const int output : {STDOUT_FILENO, STDERR_FILENO}) dup2(open("/dev/null", O_WRONLY), output);
    const rlimit time{ProcessorSeconds(file), ProcessorSeconds(file)};
    setrlimit(RLIMIT_CPU, &time);
    // Never closed: closing the copy or the file takes locks that other threads of the parent may have held when it
    // forked. The process ends as soon as the copy is committed.
    static std::shared_ptr<Store> store;
    TryIgnore([&] {
        WatchForStalls();
        JetReader reader(file.Path());
        store = std::make_shared<Store>(std::move(copy));
        store->Db().Run("PRAGMA synchronous = OFF");
        store->Write([&] {
            reader.CopyInto(*store);
            StopWatchingForStalls();  // The commit is left, whose time grows with the rows.
        });
    });
    _exit(0);
}

/// Waits for the child's end, or ends it once it has taken far longer than its processor time allows: a child that
/// waits for something, rather than working, is stopped by no limit of its own.
bool EndsInTime(pid_t child, rlim_t processorSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2 * processorSeconds + 4);
    for (auto pause = std::chrono::microseconds(200);; pause = std::min<std::chrono::microseconds>(pause * 2, 5ms)) {
        const pid_t ended = waitpid(child, nullptr, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) return true;
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(pause);
    }
    kill(child, SIGKILL);  // Not yet waited for, so the number is still the child's.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return false;
}

}  // namespace

bool IsJetFile(const SharedFile& file) {
    const std::string start = file.Read(0, kMagic.size() + 1);
    return start.size() > kMagic.size() && start.starts_with(kMagic) &&
           (start.back() == MDB_VER_JET3 || start.back() == MDB_VER_JET4);
}

std::shared_ptr<Store> ImportJetFile(std::unique_ptr<SharedFile> file) {
    const std::string path = file->Path();
    const std::int64_t pageSize = file->Read(kMagic.size(), 1)[0] == MDB_VER_JET3 ? 2048 : 4096;
    if (file->Size() % pageSize != 0) Fail(kDamagedFile, path);

    std::error_code ignored;
    std::string copyPath = std::filesystem::absolute(std::filesystem::temp_directory_path(ignored) / "qx-jet-XXXXXX");
    const int descriptor = mkstemp(copyPath.data());
    if (descriptor < 0) Fail("Could not create file '%s': %s.", copyPath, std::strerror(errno));
    close(descriptor);
    const ScopeExit removeCopy([&] {
        unlink(copyPath.c_str());
        unlink((copyPath + "-journal").c_str());
    });

    // The child's store claims its rows in the copy, which is its own: in the Jet file they would meet the claims of
    // other processes that read the same file at the same moment. Opened here, as the child may take no lock.
    auto copy = std::make_unique<SharedFile>(copyPath);
    const rlim_t processorSeconds = ProcessorSeconds(*file);
    const pid_t child = ForkOutsideSqlite();
    if (child < 0) Fail("Could not open file '%s'.", path);
    if (child == 0) ImportAndExit(*file, std::move(copy));
    copy.reset();
    if (!EndsInTime(child, processorSeconds)) Fail(kDamagedFile, path);
    auto store = std::make_shared<Store>(std::move(file), copyPath);
    if (store->Db().Scalar("SELECT 1 FROM sqlite_schema").IsEmpty()) Fail(kDamagedFile, path);
    store->Seal();
    return store;
}

}  // namespace qx::jet
