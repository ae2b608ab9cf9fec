// FTP: commands, files and listings, one at a time over a connection that stays logged in.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>

#include "platform/internet/internal/handles.h"
#include "platform/internet/internal/listing.h"
#include "platform/rtl/scope.h"

namespace qx {

using namespace internet;

namespace internet {

namespace {

// Runs FTP work through curl, one fresh transfer per command, file or listing, and turns each
// failure into an error code with the server's reply text where it refused. LogIn has to come
// first, because it learns the `directory` that relative names are resolved against. After that,
// plain commands go through RunCommands, while files and listings go through an FtpTransferHandle,
// which marks the connection busy until it is released. CheckIdle makes other work on the
// connection fail during that time. Listings add FtpFind, which gathers the raw text and parses
// one line for each entry it is asked for.
constexpr LongWord kBlock = 64 * 1024;

// Empty text is no number, so a missing field fails here as a malformed one does.
bool IsDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// The views point into `text`, which has to outlive them. An empty line in the middle is kept, but
// a final line break adds none: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // Without this break, `end + 1` would wrap to 0 for a last line that has no line break,
        // and the loop would never end.
        if (end == text.npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

/// Whether "*" and "?" in the pattern match the whole name.
bool Matches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    // The star either ends here or swallows one more byte and stays. For "*b" and "ab", ending at
    // once fails on 'a', so the star takes the 'a', then ends, and 'b' meets 'b'.
    if (pattern.front() == '*')
        return Matches(pattern.substr(1), name) || (!name.empty() && Matches(pattern, name.substr(1)));
    // Compares byte by byte and case-sensitively, so "?" stands for one byte, not for one
    // character of several bytes.
    return !name.empty() && (pattern.front() == '?' || pattern.front() == name.front()) &&
           Matches(pattern.substr(1), name.substr(1));
}

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != text.npos; }

// These names are pasted into command lines, where a line break would end the command early.
void CheckName(const char* name) {
    if (!name || !*name || !IsOneLine(name)) Fail(ERROR_INVALID_PARAMETER);
}

// Encodes each segment on its own, so that the slashes between them stay separators: "/a b/c"
// becomes "/a%20b/c". A leading slash gives an empty first segment, which adds nothing before the
// slash.
std::string Escaped(const std::string& path) {
    std::string url;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        // With no slash left, the count is huge and substr cuts it to the end of the path.
        const std::string segment = path.substr(start, slash - start);
        char* escaped = curl_easy_escape(nullptr, segment.c_str(), static_cast<int>(segment.size()));
        if (!escaped) Fail(ERROR_NOT_ENOUGH_MEMORY);
        url += escaped;
        // The escaped text belongs to curl and has to go back through curl_free once it is copied.
        curl_free(escaped);
        if (slash == path.npos) return url;
        url += '/';
        start = slash + 1;
    }
}

FILETIME UtcTime(int year, int month, int day, int hour, int minute, int second) {
    // A listing may claim any date; one that no FILETIME holds, before 1601 or after 30827, stays unknown.
    constexpr int kFirstYear = 1601, kLastYear = 30827;
    // Checked before the arithmetic below, which keeps `year - 1900` and timegm within sensible
    // numbers. The empty FILETIME stands for an unknown time.
    if (year < kFirstYear || year > kLastYear) return {};
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm reads the parts as UTC and carries excess over instead of failing: month 13 of 2024
    // becomes January 2025.
    const std::int64_t seconds = timegm(&parts);
    // The other parts may carry it out of that range too.
    constexpr std::int64_t kFirst = -11'644'473'600;
    // A FILETIME counts 10,000,000 ticks a second from 1601, so the largest signed 64-bit count
    // divided by that, moved to the Unix epoch by kFirst, is the last second that fits.
    constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max() / 10'000'000 + kFirst;
    if (seconds < kFirst || seconds > kLast) return {};
    return FILETIME::FromUnixTime(seconds);
}

// Reads the leading digits and stops at the first other character, so "05" gives 5 and "12x" gives
// 12. Text with no leading number, or one too big for an int, gives 0.
int Number(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

/// False, and the size is left, when the text is not a number that fits.
bool SetSize(WIN32_FIND_DATA& data, std::string_view text) {
    std::uint64_t size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    // The whole text must be used up: "12x", empty text and a number over 64 bits all fail, before
    // `data` is touched.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    // The size is split into two 32-bit halves: 5 GiB, 0x140000000, is stored as high 1 and low
    // 0x40000000.
    data.nFileSizeHigh = static_cast<LongWord>(size >> 32);
    data.nFileSizeLow = static_cast<LongWord>(size);
    return true;
}

/// A name that later calls could not name again.
bool IsUsableName(std::string_view name) {
    // The length of 2 is needed because the set holds a NUL, where a plain C string would end.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("\r\0", 2)) == name.npos;
}

}  // namespace

// Parses one MLSD line: facts that each end in ';', a space, then the name.
// "type=dir;modify=20240131120000; my docs" gives the directory "my docs". A malformed line gives
// nullopt, and FtpFind::Next skips it.
std::optional<WIN32_FIND_DATA> ParseMlsd(std::string_view line) {
    // The first space ends the facts, so further spaces belong to the name.
    const std::size_t space = line.find(' ');
    if (space == line.npos) return std::nullopt;
    // Whatever type the server claims, "." and ".." name no file of the folder.
    const std::string_view name = line.substr(space + 1);
    std::string_view facts = line.substr(0, space);
    // Requiring the final ';' means that the search for ';' in the loop succeeds for every fact.
    if (!IsUsableName(name) || !facts.ends_with(';')) return std::nullopt;
    WIN32_FIND_DATA data;
    data.cFileName = std::string(name);
    // Stands unless a type fact says "dir", so an entry without a type counts as a file.
    data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    while (!facts.empty()) {
        const std::size_t end = facts.find(';');
        const std::string_view fact = facts.substr(0, end);
        facts.remove_prefix(end + 1);
        const std::size_t equals = fact.find('=');
        // A fact without a name or without '=' makes the whole line unusable, not just that fact.
        if (equals == 0 || equals == fact.npos) return std::nullopt;
        // Fact names are compared without regard to case. This `name` hides the entry's name,
        // which is already stored in `data`.
        std::string name(fact.substr(0, equals));
        // The cast matters because std::tolower is undefined for negative values, which a plain
        // char above 127 may have.
        std::ranges::transform(name, name.begin(), [](char c) { return std::tolower(static_cast<unsigned char>(c)); });
        const std::string_view value = fact.substr(equals + 1);
        if (name == "type") {
            std::string type(value);
            std::ranges::transform(type, type.begin(),
                                   [](char c) { return std::tolower(static_cast<unsigned char>(c)); });
            // These two describe the listed directory itself and its parent, not entries in it.
            if (type == "cdir" || type == "pdir") return std::nullopt;
            if (type == "dir") data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
        } else if ((name == "size" || name == "sizd") && !SetSize(data, value)) {
            // Reached only for a bad number. A good size is stored by the condition itself, after
            // which the test for "modify" cannot match.
            return std::nullopt;
        } else if (name == "modify" && value.size() >= 14 && IsDigits(value.substr(0, 14))) {
            // The 14 digits are year, month, day, hour, minute and second: 20240131120000 is 31
            // January 2024, 12:00:00. A fraction after them is dropped, and a shorter or odd value
            // leaves the time unset but keeps the entry.
            data.ftLastWriteTime =
                UtcTime(Number(value.substr(0, 4)), Number(value.substr(4, 2)), Number(value.substr(6, 2)),
                        Number(value.substr(8, 2)), Number(value.substr(10, 2)), Number(value.substr(12, 2)));
        }
    }
    return data;
}

// Parses one line in the long format of "ls -l": eight fields, then the name. "-rw-r--r-- 1 ftp
// ftp 1234 Jan 31 12:00 a b.txt" has its size in field 4, its date in fields 5 to 7 and the name
// "a b.txt".
std::optional<WIN32_FIND_DATA> ParseList(std::string_view line) {
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    for (int field = 0; field < 8; ++field) {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        const std::size_t end = rest.find(' ');
        // A line that runs out within the first eight fields is no entry, such as the "total 12"
        // that often heads a listing.
        if (end == rest.npos) return std::nullopt;
        fields.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // The first field holds a type letter and nine permission letters. The test for digits drops
    // lines of another shape, such as a device with "8," where the size would be.
    if (rest.empty() || fields[0].size() < 10 || !IsDigits(fields[4])) return std::nullopt;
    WIN32_FIND_DATA data;
    const char kind = fields[0].front();
    data.dwFileAttributes = kind == 'd' ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // A link is shown as "name -> target" and only the name is kept. Other kinds skip this, so a
    // plain file may have " -> " in its name.
    if (kind == 'l') rest = rest.substr(0, rest.find(" -> "));
    // The size is known to be all digits by now, so SetSize fails only when it does not fit 64
    // bits.
    if (!IsUsableName(rest) || !SetSize(data, fields[4])) return std::nullopt;
    data.cFileName = std::string(rest);
    static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto month = std::ranges::find(kMonths, fields[5]);
    // An unknown month name leaves the time unset, and the entry is still returned.
    if (month != std::end(kMonths)) {
        const int monthNumber = static_cast<int>(month - std::begin(kMonths)) + 1;
        const std::string_view when = fields[7];
        const std::time_t now = std::time(nullptr);
        std::tm today{};
        gmtime_r(&now, &today);
        // Field 7 is either a time of day, "12:00", with the year left out, or the year itself,
        // "2023", with the time left out.
        if (const std::size_t colon = when.find(':'); colon != when.npos) {
            int year = today.tm_year + 1900;
            // In March, "Feb 3 10:00" is taken as this year and "Dec 24 10:00" as last year. The 1
            // is added because tm_mon counts from 0.
            if (monthNumber > today.tm_mon + 1) --year;  // Within the last twelve months.
            data.ftLastWriteTime = UtcTime(year, monthNumber, Number(fields[6]), Number(when.substr(0, colon)),
                                           Number(when.substr(colon + 1)), 0);
        } else {
            // The time of day is unknown here, so midnight is used. A year that is not a number
            // becomes 0, which UtcTime turns into an unknown time.
            data.ftLastWriteTime = UtcTime(Number(when), monthNumber, Number(fields[6]), 0, 0, 0);
        }
    }
    return data;
}

namespace {

/// The directory of a 257 reply: '257 "/a ""b"""' is /a "b".
std::optional<std::string> QuotedPath(std::string_view reply) {
    const std::size_t open = reply.find('"');
    if (open == reply.npos) return std::nullopt;
    std::string path;
    for (std::size_t at = open + 1; at < reply.size(); ++at) {
        if (reply[at] != '"') {
            path += reply[at];
        } else if (at + 1 < reply.size() && reply[at + 1] == '"') {
            path += '"';
            // Steps over the second quote of the pair, which would otherwise be taken for the
            // closing one.
            ++at;
        } else {
            return path;
        }
    }
    // No closing quote came, so what was gathered may be only part of a path.
    return std::nullopt;
}

/// Fails with the code of a broken exchange, or with the server's reply where it refused the exchange. Curl takes a
/// refusal that comes after the data for a broken connection.
[[noreturn]] void FailWithReply(LongWord code, const std::string& replies) {
    const std::string reply = LastReply(replies);
    // Replies that start with 4 or 5 are FTP's temporary and permanent refusals. With no complete
    // reply the text is empty and nothing counts as refused.
    const bool refused = reply.starts_with('4') || reply.starts_with('5');
    // Only an aborted connection is recast: an upload that ends in "552 ..." becomes an extended
    // error, while a code such as a timeout stays, whatever the last reply was.
    if (code == ERROR_INTERNET_CONNECTION_ABORTED && refused) code = ERROR_INTERNET_EXTENDED_ERROR;
    // Kept for InternetGetLastResponseInfo, which the caller is expected to ask after an extended
    // error.
    if (code == ERROR_INTERNET_EXTENDED_ERROR) SetLastResponse(reply);
    Fail(code);
}

/// A file, a listing or a command's output over the data connection; the connection is busy while it is open.
class FtpTransferHandle : public Handle {
public:
    FtpTransferHandle(LongWord type, std::shared_ptr<FtpConnection> connection) : Handle(type, std::move(connection)) {}
    // Covers a handle that is dropped without Close, such as one whose Open threw before it was
    // registered. Without it the connection would stay busy.
    ~FtpTransferHandle() override { Release(); }

    // The cast holds because the constructor accepts no other kind of parent.
    FtpConnection& GetConnection() const { return static_cast<FtpConnection&>(*Parent()); }

    /// Starts the exchange, and waits until it carries data or has ended.
    void Open(const std::string& url, bool upload, LongWord transferFlags, const std::string& customCommand) {
        FtpConnection& connection = GetConnection();
        // Comes before any state changes, so a refused handle has not claimed the connection and
        // will not free it for the handle that has.
        connection.CheckIdle();
        transfer_ = connection.NewFtpTransfer(url, replies_);
        // Open runs after construction, so this reaches the override of a derived class, and it
        // does so before any data can arrive.
        Prepare(*transfer_);
        CURL* easy = transfer_->Easy();
        if (transferFlags & FTP_TRANSFER_TYPE_ASCII) SetCurl(easy, CURLOPT_TRANSFERTEXT, 1L);
        // Replaces the command curl would send for this URL, which is how a listing becomes MLSD.
        if (!customCommand.empty()) SetCurlText(easy, CURLOPT_CUSTOMREQUEST, customCommand);
        upload_ = upload;
        if (upload) {
            transfer_->EnableUpload();
            SetCurl(easy, CURLOPT_UPLOAD, 1L);
        }
        // Set before the exchange runs. `owns_busy_` records that this handle made the claim, and
        // Release relies on it.
        connection.busy = true;
        owns_busy_ = true;
        transfer_->RunUntil([this] { return transfer_->BodyStarted() || transfer_->Paused(); });
        // An exchange may be over already. A refusal such as "550" is then reported by Open and
        // not by the first read, while an empty file passes as a success.
        if (transfer_->Done()) connection.CheckDone(*transfer_, replies_);
    }

    LongWord Read(void* buffer, LongWord count) override {
        if (upload_) Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        // Through Checked, a failure in the middle of the data carries the server's reply when
        // there is one.
        return Checked([&] { return transfer_->Read(buffer, count); });
    }

    LongWord Write(const void* buffer, LongWord count) override {
        if (!upload_) Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        return Checked([&] { return transfer_->Write(buffer, count); });
    }

    void Close() override {
        // Releases on every way out, including the throw from a failed upload below.
        const ScopeExit release([this] { Release(); });
        // The transfer is null if the handle was never opened or has been released before.
        if (!transfer_) return;
        // An upload is complete only when the server confirms it, so its failure, such as a full
        // disk, can surface here. A download is just cut off, since nobody wants the rest.
        if (upload_) {
            Checked([&] {
                transfer_->Finish();
                return 0;
            });
        } else {
            transfer_->Abort();
        }
    }

protected:
    /// Sets the exchange up further before it starts.
    virtual void Prepare(Transfer&) {}
    /// Ends the exchange, and frees the connection for the next.
    void Release() {
        // The transfer goes first. It appends to `replies_` by reference, and the next exchange
        // must not start while this one still holds the connection.
        transfer_.reset();
        // Clears only a mark that this handle set. One that was turned away by CheckIdle leaves
        // the mark of the other alone.
        if (owns_busy_) GetConnection().busy = false;
        // Makes a second Release harmless: the destructor runs after Close, when a later handle
        // may own the mark.
        owns_busy_ = false;
    }

    template <class Step>
    LongWord Checked(Step step) {
        // Catches Failure alone, so other exceptions pass through unchanged. FailWithReply never
        // returns, hence no value after the catch.
        try {
            return step();
        } catch (const Failure& failure) {
            FailWithReply(failure.code, replies_);
        }
    }

    // Null before Open and after Release.
    std::unique_ptr<Transfer> transfer_;
    // Every reply line of this exchange so far, from which LastReply picks the last whole reply.
    std::string replies_;

private:
    bool upload_ = false;
    bool owns_busy_ = false;
};

class FtpFind : public FtpTransferHandle {
public:
    explicit FtpFind(std::shared_ptr<FtpConnection> connection)
        : FtpTransferHandle(INTERNET_HANDLE_TYPE_FTP_FIND, std::move(connection)) {}

    /// Lists a directory, with MLSD where the server knows it.
    void List(const std::string& directory, std::string pattern) {
        pattern_ = std::move(pattern);
        // The trailing slash tells curl that the URL names a directory. The root already ends in
        // one.
        const std::string url = GetConnection().Url(directory == "/" ? "/" : directory + "/");
        try {
            Open(url, false, FTP_TRANSFER_TYPE_ASCII, "MLSD");
        } catch (const Failure& failure) {
            const std::string reply = LastReply(replies_);
            // Only 500 and 502, a command that is unknown or not implemented, lead to LIST. Any
            // other failure, such as a missing directory, would be no different there and is
            // passed on.
            if (failure.code != ERROR_INTERNET_EXTENDED_ERROR ||
                !(reply.starts_with("500") || reply.starts_with("502")))
                throw;
            // The first attempt claimed the connection, and the second Open would otherwise fail
            // as busy.
            Release();
            // An old "500" left in here could make a later broken connection look like a refusal.
            replies_.clear();
            mlsd_ = false;
            Open(url, false, FTP_TRANSFER_TYPE_ASCII, "LIST");
        }
    }

    // Takes the next whole line, skips lines that are no entry or do not match, and returns
    // nullopt at the end, as it does on further calls.
    std::optional<WIN32_FIND_DATA> Next() {
        for (;;) {
            if (lost_) Fail(ERROR_NOT_ENOUGH_MEMORY);
            const std::size_t end = lines_.find('\n');
            if (end == lines_.npos) {
                if (ended_) {
                    if (lines_.empty()) return std::nullopt;
                    // A last line without a line break gets one, so that it takes the same path as
                    // the others. The next round then finds the text empty and stops.
                    lines_ += '\n';
                    continue;
                }
                char block[4096];
                // The bytes in `block` are ignored. Reading only drives the transfer, and the text
                // reaches `lines_` through the raw data handler.
                if (Read(block, sizeof block) == 0) ended_ = true;
                // Looks again even after the end, because that last read may have added lines.
                continue;
            }
            std::string line = lines_.substr(0, end);
            lines_.erase(0, end + 1);
            // Drops one CR at most, the one before the line break. A name that itself holds a CR
            // keeps it and is refused by the parser.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            auto entry = mlsd_ ? ParseMlsd(line) : ParseList(line);
            if (entry && Matches(pattern_, entry->cFileName)) return entry;
        }
    }

private:
    void Prepare(Transfer& transfer) override {
        // Curl lists in ASCII mode, and there turns a lone CR into a line break, which would cut a name in two: the
        // lines are read as the server sent them.
        transfer.OnRawData([this](std::string_view data) {
            // Running out of memory is only noted here, and Next raises it outside the handler.
            // The entries would otherwise have a silent gap.
            try {
                lines_.append(data);
            } catch (const std::bad_alloc&) {
                lost_ = true;
            }
        });
    }

    std::string pattern_;
    // Text received but not yet returned, which may end in the middle of a line.
    std::string lines_;
    bool lost_ = false;
    // Chooses the parser in Next and has to agree with the command that List got through.
    bool mlsd_ = true;
    bool ended_ = false;
};

/// Copies between a local file and a remote one through a transfer handle.
template <class Step>
void CopyBlocks(Step step) {
    // The step gets this buffer, returns how many bytes it moved and ends the copy with 0. Errors
    // leave it as exceptions.
    std::vector<char> block(kBlock);
    while (step(block.data(), kBlock) > 0) {
    }
}

}  // namespace

// Finds the last complete reply, which may span lines: "331 Password", "230-Hi", "230 In" gives
// the last two. Several replies pile up in one exchange, and only the last tells how it ended.
std::string LastReply(const std::string& replies) {
    const auto lines = Lines(replies);
    // Start and end both past the last line mean no reply, and the result is then empty.
    std::size_t start = lines.size();
    std::size_t end = lines.size();
    std::string_view open;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        // The fourth character must exist, because the tests below read `line[3]`.
        const bool coded = line.size() >= 4 && IsDigits(line.substr(0, 3));
        if (!open.empty()) {
            // A multi-line reply ends only at its own code followed by a space. Anything else in
            // between is text, even if it starts with digits.
            if (coded && line.substr(0, 3) == open && line[3] == ' ') {
                open = {};
                end = index + 1;
            }
            continue;
        }
        if (coded && line[3] == '-') {
            open = line.substr(0, 3);
            // `end` stays behind until the closing line is seen, so a reply that is cut off gives
            // an empty result and not the one before it.
            start = index;
        } else if (coded) {
            start = index;
            end = index + 1;
        }
    }
    std::string reply;
    for (std::size_t index = start; index < end; ++index) reply += std::string(lines[index]) + "\r\n";
    return reply;
}

std::string FtpConnection::BaseUrl() const {
    // Port 0 means that the caller named none.
    return "ftp://" + host + ":" + std::to_string(port ? port : INTERNET_DEFAULT_FTP_PORT) + "/";
}

// In "/pub", "a.txt" becomes "/pub/a.txt"; in "/", it becomes "/a.txt" without a double slash. A
// ".." is not resolved and goes to the server as it is.
std::string FtpConnection::AbsolutePath(const std::string& name) const {
    if (name.starts_with('/')) return name;
    if (name.empty() || name == ".") return directory;
    return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

std::string FtpConnection::Url(const std::string& absolutePath) const {
    // Without changing directories curl takes the path after the host's slash as the name: one more slash makes it
    // absolute.
    return BaseUrl() + Escaped(absolutePath);
}

// The transfer keeps a reference to `replies`, so the caller's string has to outlive it.
std::unique_ptr<Transfer> FtpConnection::NewFtpTransfer(const std::string& url, std::string& replies) {
    auto transfer = NewTransfer(timeouts);
    CURL* easy = transfer->Easy();
    SetCurlText(easy, CURLOPT_URL, url);
    // Without a user name curl logs in anonymously, and a password alone is not used.
    if (!userName.empty()) {
        SetCurlText(easy, CURLOPT_USERNAME, userName);
        SetCurlText(easy, CURLOPT_PASSWORD, password);
    }
    SetCurl(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    // "-" asks for active mode on the machine's default address: the server then connects back for
    // the data. Passive mode is curl's own default.
    if (!(flags & INTERNET_FLAG_PASSIVE)) SetCurlText(easy, CURLOPT_FTPPORT, "-");
    transfer->OnHeaderLine([&replies](std::string_view line) { replies.append(line); });
    return transfer;
}

void FtpConnection::CheckIdle() const {
    if (busy) Fail(ERROR_FTP_TRANSFER_IN_PROGRESS);
}

void FtpConnection::CheckDone(Transfer& transfer, const std::string& replies) const {
    // Both have to be clear, since the transfer may hold an error code of its own although curl
    // reports success.
    if (transfer.Result() == CURLE_OK && !transfer.ErrorCode()) return;
    FailWithReply(transfer.ErrorCode(), replies);
}

// Sends the commands over the control connection in order and returns the last reply. `replies` is
// declared before the transfer, so it is destroyed after it.
std::string FtpConnection::RunCommands(const std::vector<std::string>& commands) {
    CheckIdle();
    std::string replies;
    auto transfer = NewFtpTransfer(BaseUrl(), replies);
    TextList quote;
    // The commands may hold relative names, and the server's own current directory is not relied
    // on, so every run first goes to the one remembered here.
    quote.Add("CWD " + directory);
    for (const std::string& command : commands) {
        if (!IsOneLine(command)) Fail(ERROR_INVALID_PARAMETER);
        quote.Add(command);
    }
    // Curl keeps the pointer and does not copy the list, so `quote` must live until the run is
    // over.
    SetCurl(transfer->Easy(), CURLOPT_QUOTE, quote.Get());
    // Without this, curl would go on to list the directory that the URL names.
    SetCurl(transfer->Easy(), CURLOPT_NOBODY, 1L);
    // The condition is never met, so the run lasts until the exchange is done.
    transfer->RunUntil([] { return false; });
    CheckDone(*transfer, replies);
    return LastReply(replies);
}

void LogIn(FtpConnection& connection) {
    std::string replies;
    // An exchange with no command and no body: it does nothing but log in, which shows at once
    // whether the server accepts the credentials.
    auto transfer = connection.NewFtpTransfer(connection.BaseUrl(), replies);
    SetCurl(transfer->Easy(), CURLOPT_NOBODY, 1L);
    transfer->RunUntil([] { return false; });
    connection.CheckDone(*transfer, replies);
    char* entry = nullptr;
    curl_easy_getinfo(transfer->Easy(), CURLINFO_FTP_ENTRY_PATH, &entry);
    // The text belongs to curl's handle and is copied while the transfer still lives. Later code
    // needs an absolute path, so anything else becomes the root.
    connection.directory = entry && *entry == '/' ? entry : "/";
}

}  // namespace internet

namespace {

std::shared_ptr<FtpConnection> FindFtp(HINTERNET connection) { return FindAs<FtpConnection>(connection); }

template <class Body>
bool FtpCall(HINTERNET connection, Body&& body) {
    return Guarded(false, [&] {
        // The temporary pointer lasts until `body` returns, so the connection stays alive even if
        // another thread closes its handle meanwhile.
        body(*FindFtp(connection));
        return true;
    });
}

}  // namespace

bool FtpGetCurrentDirectory(HINTERNET connection, char* directory, LongWord* length) {
    return FtpCall(connection, [&](FtpConnection& ftp) {
        ftp.CheckIdle();
        CopyOut(ftp.directory, directory, length);
    });
}

bool FtpSetCurrentDirectory(HINTERNET connection, const char* directory) {
    return FtpCall(connection, [&](FtpConnection& ftp) {
        CheckName(directory);
        // PWD goes last because RunCommands returns only the final reply. From "/pub/a", ".." is
        // thus stored as the "/pub" that the server reports.
        const std::string reply = ftp.RunCommands({std::string("CWD ") + directory, "PWD"});
        // Assigned only after both commands succeed, so a failed change keeps the old directory.
        // The path is worked out locally when the reply quotes none.
        ftp.directory = QuotedPath(reply).value_or(ftp.AbsolutePath(directory));
    });
}

bool FtpCreateDirectory(HINTERNET connection, const char* directory) {
    return FtpCall(connection, [&](FtpConnection& ftp) {
        CheckName(directory);
        // A relative name needs no AbsolutePath here, since RunCommands changes to the remembered
        // directory first.
        ftp.RunCommands({std::string("MKD ") + directory});
    });
}

bool FtpRemoveDirectory(HINTERNET connection, const char* directory) {
    return FtpCall(connection, [&](FtpConnection& ftp) {
        CheckName(directory);
        ftp.RunCommands({std::string("RMD ") + directory});
    });
}

bool FtpRenameFile(HINTERNET connection, const char* existing, const char* newName) {
    return FtpCall(connection, [&](FtpConnection& ftp) {
        CheckName(existing);
        CheckName(newName);
        // RNTO is only valid right after RNFR on the same login, so the two have to go in one run.
        ftp.RunCommands({std::string("RNFR ") + existing, std::string("RNTO ") + newName});
    });
}

bool FtpDeleteFile(HINTERNET connection, const char* fileName) {
    return FtpCall(connection, [&](FtpConnection& ftp) {
        CheckName(fileName);
        ftp.RunCommands({std::string("DELE ") + fileName});
    });
}

bool FtpCommand(HINTERNET connection, bool expectResponse, LongWord flags, const char* command, DWORD_PTR context,
                HINTERNET* response) {
    if (response) *response = 0;
    return FtpCall(connection, [&](FtpConnection& ftp) {
        CheckName(command);
        if (!expectResponse) {
            ftp.RunCommands({command});
            return;
        }
        // The handle needs shared ownership of its parent, and `ftp` is a plain reference, so the
        // connection is looked up again.
        auto output = std::make_shared<FtpTransferHandle>(INTERNET_HANDLE_TYPE_FTP_FILE,
                                                          std::static_pointer_cast<FtpConnection>(FindFtp(connection)));
        output->context = context;
        output->Open(ftp.Url(ftp.directory == "/" ? "/" : ftp.directory + "/"), false, flags, command);
        const HINTERNET id = Register(output);
        // If the caller takes no handle, nobody else could close this one, and the connection
        // would stay busy.
        if (response)
            *response = id;
        else
            CloseTree(id);
    });
}

HINTERNET FtpOpenFile(HINTERNET connection, const char* fileName, LongWord access, LongWord flags, DWORD_PTR context) {
    return Guarded<HINTERNET>(0, [&] {
        auto ftp = FindFtp(connection);
        CheckName(fileName);
        // One direction exactly: read and write combined is refused too.
        if (access != GENERIC_READ && access != GENERIC_WRITE) Fail(ERROR_INVALID_PARAMETER);
        auto file = std::make_shared<FtpTransferHandle>(INTERNET_HANDLE_TYPE_FTP_FILE, ftp);
        file->context = context;
        file->Open(ftp->Url(ftp->AbsolutePath(fileName)), access == GENERIC_WRITE, flags, {});
        // Registered only after Open succeeded, so a failed call leaves no id behind.
        return Register(file);
    });
}

bool FtpGetFile(HINTERNET connection, const char* remoteFile, const char* newFile, bool failIfExists,
                LongWord flagsAndAttributes, LongWord flags, DWORD_PTR context) {
    return Guarded(false, [&] {
        if (!newFile || !*newFile) Fail(ERROR_INVALID_PARAMETER);
        // The remote file is opened before the local one is created, so a refused name neither
        // leaves an empty file nor truncates an existing one.
        const HINTERNET remote = FtpOpenFile(connection, remoteFile, GENERIC_READ, flags, context);
        if (!remote) Fail(GetLastError());
        const ScopeExit closeRemote([&] { CloseTree(remote); });
        // The mode applies only if the file is created here. A read-only one can still be filled,
        // as the descriptor is already open for writing.
        const mode_t mode = flagsAndAttributes & FILE_ATTRIBUTE_READONLY ? 0444 : 0666;
        const int local = open(newFile, O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC), mode);
        if (local < 0) {
            SetLastErrorFromErrno();
            Fail(GetLastError());
        }
        bool complete = false;
        const ScopeExit closeLocal([&] {
            close(local);
            // Any exception before the copy is complete removes the partial file.
            if (!complete) unlink(newFile);
        });
        auto file = Find(remote);
        CopyBlocks([&](char* block, LongWord size) {
            const LongWord read = file->Read(block, size);
            for (LongWord done = 0; done < read;) {
                // write may take less than it is given: if 40000 of 65536 bytes go out, the next
                // round writes the other 25536 from there.
                const ssize_t written = write(local, block + done, read - done);
                if (written < 0 && errno == EINTR) continue;
                if (written < 0) {
                    SetLastErrorFromErrno();
                    Fail(GetLastError());
                }
                done += static_cast<LongWord>(written);
            }
            return read;
        });
        complete = true;
        return true;
    });
}

bool FtpPutFile(HINTERNET connection, const char* localFile, const char* newRemoteFile, LongWord flags,
                DWORD_PTR context) {
    return Guarded(false, [&] {
        // The local file comes first, so one that cannot be opened never leaves an empty file on
        // the server.
        const int local = localFile ? open(localFile, O_RDONLY | O_CLOEXEC) : -1;
        if (local < 0) {
            SetLastErrorFromErrno();
            Fail(localFile ? GetLastError() : ERROR_INVALID_PARAMETER);
        }
        const ScopeExit closeLocal([&] { close(local); });
        const HINTERNET remote = FtpOpenFile(connection, newRemoteFile, GENERIC_WRITE, flags, context);
        if (!remote) Fail(GetLastError());
        bool closed = false;
        const ScopeExit closeRemote([&] {
            if (!closed) CloseTree(remote);
        });
        auto file = Find(remote);
        CopyBlocks([&](char* block, LongWord size) {
            const ssize_t read = TEMP_FAILURE_RETRY(::read(local, block, size));
            if (read < 0) {
                SetLastErrorFromErrno();
                Fail(GetLastError());
            }
            // A short write counts as a broken connection. Zero bytes read is the end of the file
            // and is not sent on.
            if (read > 0 && file->Write(block, static_cast<LongWord>(read)) != static_cast<LongWord>(read))
                Fail(ERROR_INTERNET_CONNECTION_ABORTED);
            return static_cast<LongWord>(read);
        });
        // Set before closing, because a failure on the next line throws while the guard is still
        // in place.
        closed = true;
        // The server accepts or refuses the whole file only as the transfer closes, so the upload
        // has not succeeded until this returns 0.
        if (const LongWord failure = CloseTree(remote)) Fail(failure);
        return true;
    });
}

HINTERNET FtpFindFirstFile(HINTERNET connection, const char* searchFile, WIN32_FIND_DATA* findData, LongWord,
                           DWORD_PTR context) {
    return Guarded<HINTERNET>(0, [&] {
        auto ftp = FindFtp(connection);
        const std::string search = searchFile ? searchFile : "";
        if (!IsOneLine(search)) Fail(ERROR_INVALID_PARAMETER);
        auto find = std::make_shared<FtpFind>(ftp);
        find->context = context;
        const std::size_t slash = search.rfind('/');
        const std::string last = slash == search.npos ? search : search.substr(slash + 1);
        const std::string parent = slash == search.npos ? "" : slash == 0 ? "/" : search.substr(0, slash);
        if (search.empty()) {
            find->List(ftp->directory, "*");
        } else if (HasWildcards(last)) {
            find->List(ftp->AbsolutePath(parent), last);
        } else {
            try {
                // A plain name may be a directory or a file, so it is first listed as a directory.
                find->List(ftp->AbsolutePath(search), "*");
            } catch (const Failure& failure) {
                if (failure.code != ERROR_INTERNET_EXTENDED_ERROR) throw;
                // Replacing the first object destroys it, which frees the connection before the
                // second List claims it. The name then serves as a pattern that matches only
                // itself.
                find = std::make_shared<FtpFind>(ftp);
                find->context = context;
                find->List(ftp->AbsolutePath(parent), last);
            }
        }
        // Fetched before the handle is registered: with no match the call fails, and dropping
        // `find` frees the connection.
        auto entry = find->Next();
        if (!entry) Fail(ERROR_NO_MORE_FILES);
        if (findData) *findData = std::move(*entry);
        return Register(find);
    });
}

bool InternetFindNextFile(HINTERNET find, WIN32_FIND_DATA* findData) {
    return Guarded(false, [&] {
        auto entry = FindAs<FtpFind>(find)->Next();
        // The end of the listing is reported as this error. The handle stays open, and the
        // connection busy, until the caller closes it.
        if (!entry) Fail(ERROR_NO_MORE_FILES);
        if (findData) *findData = std::move(*entry);
        return true;
    });
}

}  // namespace qx
