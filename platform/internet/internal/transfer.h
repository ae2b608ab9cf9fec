#pragma once

// One exchange with a server over libcurl, driven by its caller: data are taken in and handed out only as fast as the
// caller reads or writes them, through a window of bounded size.

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/types.h"

namespace qx::internet {

/// A failure inside this layer; the calls of wininet.h turn it into their last error.
struct Failure {
    LongWord code;
};

[[noreturn]] void Fail(LongWord code);

/// The time limits of a handle, in milliseconds.
struct Timeouts {
    LongWord connect = 60'000;
    LongWord send = 60'000;
    LongWord receive = 60'000;
};

/// What a TLS handshake found wrong with the server's certificate.
struct CertificateFaults {
    bool unknownAuthority = false;
    bool dateInvalid = false;
};

class Transfer;

/// The connections of one server connection handle: transfers made through it share them. Requests keep it alive
/// after their connection's handle is closed.
class Multi {
public:
    Multi();
    Multi(const Multi&) = delete;
    Multi& operator=(const Multi&) = delete;
    ~Multi();

    CURLM* Get() const { return multi_; }
    /// Runs all transfers once, and waits for the network no longer than `wait`.
    void Step(std::chrono::milliseconds wait);

private:
    CURLM* multi_;
};

class Transfer {
public:
    using HeaderSink = std::function<void(std::string_view line)>;

    explicit Transfer(std::shared_ptr<Multi> multi);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    CURL* Easy() const { return easy_; }
    /// Every header line, or for FTP every line of a server's replies, as it comes.
    void OnHeaderLine(HeaderSink sink) { header_sink_ = std::move(sink); }
    /// Each request head as it is sent.
    void OnSentHead(HeaderSink sink);
    /// The data as they come from the server, before curl changes the line ends of an ASCII transfer; `Read` still
    /// drives the exchange.
    void OnRawData(HeaderSink sink);
    /// The data to upload come through `Write`; without `sizeKnown` curl sends them in chunks.
    void EnableUpload();
    /// Waives the certificate faults whose flags are set.
    void VerifyCertificates(LongWord securityFlags);
    void SetTimeouts(const Timeouts& timeouts);

    void Start();
    /// Drives the exchange until `ready` answers true or it ends. Fails with the code of a broken one.
    void RunUntil(const std::function<bool()>& ready);
    /// Runs to the end, discarding what comes, and fails as `RunUntil` does.
    void Finish();
    /// Ends at once; nothing more is read or written.
    void Abort();

    /// Fills the buffer unless the data end first.
    LongWord Read(void* buffer, LongWord count);
    LongWord Write(const void* buffer, LongWord count);
    /// Tells curl that the upload has no more data.
    void EndUpload();

    bool Done() const { return done_; }
    CURLcode Result() const { return result_; }
    bool BodyStarted() const { return body_started_; }
    /// Whether curl waits for the reader or for data to send.
    bool Paused() const { return paused_; }
    /// The code of a failed exchange, as ERROR_INTERNET_ codes go.
    LongWord ErrorCode() const;
    /// For `Multi`, which learns of the end.
    void Ended(CURLcode result);

private:
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnRead(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static CURLcode OnSslContext(CURL* easy, void* context, void* self);
    static int OnVerify(int preverified, void* store);
    static int OnDebug(CURL* easy, curl_infotype type, char* data, std::size_t size, void* self);

    void Touch() { last_activity_ = std::chrono::steady_clock::now(); }
    void ListenToDebugData();
    void Resume();
    void CheckFailed() const;

    std::shared_ptr<Multi> multi_;
    CURL* easy_;
    HeaderSink header_sink_;
    HeaderSink sent_head_sink_;
    HeaderSink raw_data_sink_;
    bool added_ = false;
    bool done_ = false;
    bool paused_ = false;
    bool body_started_ = false;
    bool timed_out_ = false;
    CURLcode result_ = CURLE_OK;

    // Data received and not yet read, and the reader's buffer while it waits.
    std::string pending_;
    std::size_t pending_offset_ = 0;
    char* target_ = nullptr;
    std::size_t target_left_ = 0;

    // Data written and not yet sent.
    bool uploading_ = false;
    bool upload_ended_ = false;
    const char* upload_data_ = nullptr;
    std::size_t upload_left_ = 0;

    LongWord security_flags_ = 0;
    CertificateFaults faults_;
    Timeouts timeouts_;
    std::chrono::steady_clock::time_point last_activity_;
};

/// Sets a text option of curl, and fails when curl refuses it.
void SetCurlText(CURL* easy, CURLoption option, const std::string& value);
/// Sets a number or pointer option of curl, and fails when curl refuses it.
template <class T>
void SetCurl(CURL* easy, CURLoption option, T value) {
    if (curl_easy_setopt(easy, option, value) != CURLE_OK) Fail(12004);
}

/// Owns a curl list of texts.
class TextList {
public:
    TextList() = default;
    TextList(const TextList&) = delete;
    TextList& operator=(const TextList&) = delete;
    ~TextList() { curl_slist_free_all(list_); }
    void Add(const std::string& text);
    curl_slist* Get() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

/// Whether a text can go into one protocol line.
bool IsOneLine(std::string_view text);

}  // namespace qx::internet
