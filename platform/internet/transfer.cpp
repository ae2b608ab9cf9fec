#include "platform/internet/internal/transfer.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>

#include "platform/rtl/scope.h"

#include "platform/internet/wininet.h"

namespace qx::internet {

namespace {

/// How much may wait for the reader before curl is asked to hold back.
constexpr std::size_t kWindow = 256 * 1024;
constexpr std::chrono::milliseconds kLongestWait{200};

int TransferIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

bool IsOneOf(int value, std::initializer_list<int> values) { return std::ranges::find(values, value) != values.end(); }

}  // namespace

void Fail(LongWord code) { throw Failure{code}; }

bool IsOneLine(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == text.npos; }

void SetCurlText(CURL* easy, CURLoption option, const std::string& value) { SetCurl(easy, option, value.c_str()); }

void TextList::Add(const std::string& text) {
    curl_slist* longer = curl_slist_append(list_, text.c_str());
    if (!longer) Fail(ERROR_NOT_ENOUGH_MEMORY);
    list_ = longer;
}

Multi::Multi() : multi_(curl_multi_init()) {
    if (!multi_) Fail(ERROR_NOT_ENOUGH_MEMORY);
}

Multi::~Multi() { curl_multi_cleanup(multi_); }

void Multi::Step(std::chrono::milliseconds wait) {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer) transfer->Ended(message->data.result);
    }
    if (wait.count() > 0) curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait.count()), nullptr);
}

Transfer::Transfer(std::shared_ptr<Multi> multi) : multi_(std::move(multi)), easy_(curl_easy_init()) {
    if (!easy_) Fail(ERROR_NOT_ENOUGH_MEMORY);
    SetCurl(easy_, CURLOPT_PRIVATE, this);
    SetCurl(easy_, CURLOPT_NOSIGNAL, 1L);
    SetCurl(easy_, CURLOPT_BUFFERSIZE, 128L * 1024);
    SetCurl(easy_, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
    SetCurl(easy_, CURLOPT_WRITEDATA, this);
    SetCurl(easy_, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    SetCurl(easy_, CURLOPT_HEADERDATA, this);
    SetCurl(easy_, CURLOPT_SSL_CTX_FUNCTION, &Transfer::OnSslContext);
    SetCurl(easy_, CURLOPT_SSL_CTX_DATA, this);
    SetCurl(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    SetCurl(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
}

Transfer::~Transfer() {
    if (added_) curl_multi_remove_handle(multi_->Get(), easy_);
    curl_easy_cleanup(easy_);
}

void Transfer::OnSentHead(HeaderSink sink) {
    sent_head_sink_ = std::move(sink);
    ListenToDebugData();
}

void Transfer::OnRawData(HeaderSink sink) {
    raw_data_sink_ = std::move(sink);
    ListenToDebugData();
}

void Transfer::ListenToDebugData() {
    SetCurl(easy_, CURLOPT_DEBUGFUNCTION, &Transfer::OnDebug);
    SetCurl(easy_, CURLOPT_DEBUGDATA, this);
    SetCurl(easy_, CURLOPT_VERBOSE, 1L);
}

int Transfer::OnDebug(CURL*, curl_infotype type, char* data, std::size_t size, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const HeaderSink* sink = type == CURLINFO_HEADER_OUT ? &transfer.sent_head_sink_
                             : type == CURLINFO_DATA_IN  ? &transfer.raw_data_sink_
                                                         : nullptr;
    if (!sink || !*sink) return 0;
    try {
        (*sink)(std::string_view(data, size));
    } catch (...) {
    }
    return 0;
}

void Transfer::EnableUpload() {
    uploading_ = true;
    SetCurl(easy_, CURLOPT_READFUNCTION, &Transfer::OnRead);
    SetCurl(easy_, CURLOPT_READDATA, this);
}

void Transfer::VerifyCertificates(LongWord securityFlags) {
    security_flags_ = securityFlags;
    // The host name is curl's to check, and only that check can be waived apart.
    SetCurl(easy_, CURLOPT_SSL_VERIFYHOST, securityFlags & SECURITY_FLAG_IGNORE_CERT_CN_INVALID ? 0L : 2L);
    // A connection that got past a waived fault must not serve a later request that waives nothing.
    constexpr LongWord kWaivers = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_REVOCATION |
                                  SECURITY_FLAG_IGNORE_CERT_CN_INVALID | SECURITY_FLAG_IGNORE_CERT_DATE_INVALID;
    if (securityFlags & kWaivers) {
        SetCurl(easy_, CURLOPT_FORBID_REUSE, 1L);
        SetCurl(easy_, CURLOPT_FRESH_CONNECT, 1L);
        SetCurl(easy_, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    }
}

void Transfer::SetTimeouts(const Timeouts& timeouts) {
    timeouts_ = timeouts;
    SetCurl(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect));
    // Curl waits for the reply that ends an FTP transfer inside a single step, out of the reach of `RunUntil`; it
    // counts that wait in whole seconds.
    constexpr LongWord kSecond = 1000;
    SetCurl(easy_, CURLOPT_SERVER_RESPONSE_TIMEOUT,
            static_cast<long>(std::max<LongWord>(1, timeouts.receive / kSecond + (timeouts.receive % kSecond != 0))));
}

void Transfer::Start() {
    if (added_ || done_) return;  // An ended exchange is never started again.
    Touch();
    if (curl_multi_add_handle(multi_->Get(), easy_) != CURLM_OK) Fail(ERROR_INTERNET_INTERNAL_ERROR);
    added_ = true;
}

void Transfer::Ended(CURLcode result) {
    done_ = true;
    if (result_ == CURLE_OK) result_ = result;
}

void Transfer::RunUntil(const std::function<bool()>& ready) {
    Start();
    while (!done_ && !ready()) {
        multi_->Step(std::chrono::milliseconds(0));
        if (done_ || ready()) break;
        const LongWord limit = uploading_ && !upload_ended_ ? timeouts_.send : timeouts_.receive;
        if (std::chrono::steady_clock::now() - last_activity_ > std::chrono::milliseconds(limit)) {
            timed_out_ = true;
            Abort();
            break;
        }
        multi_->Step(kLongestWait);
    }
}

void Transfer::Finish() {
    target_ = nullptr;
    pending_.clear();
    pending_offset_ = 0;
    EndUpload();
    while (!done_) {
        Resume();
        RunUntil([this] { return paused_; });
        pending_.clear();
        pending_offset_ = 0;
    }
    CheckFailed();
}

void Transfer::Abort() {
    if (added_) curl_multi_remove_handle(multi_->Get(), easy_);
    added_ = false;
    if (!done_ && result_ == CURLE_OK) result_ = timed_out_ ? CURLE_OPERATION_TIMEDOUT : CURLE_ABORTED_BY_CALLBACK;
    done_ = true;
}

void Transfer::Resume() {
    if (!paused_ || !added_) return;
    paused_ = false;
    curl_easy_pause(easy_, CURLPAUSE_CONT);
}

void Transfer::CheckFailed() const {
    if (done_ && (result_ != CURLE_OK || timed_out_)) Fail(ErrorCode());
}

LongWord Transfer::Read(void* buffer, LongWord count) {
    auto* out = static_cast<char*>(buffer);
    LongWord got = 0;
    const auto take = [&] {
        const std::size_t step = std::min<std::size_t>(count - got, pending_.size() - pending_offset_);
        std::memcpy(out + got, pending_.data() + pending_offset_, step);
        got += step;
        pending_offset_ += step;
        if (pending_offset_ == pending_.size()) {
            pending_.clear();
            pending_offset_ = 0;
        }
    };
    take();
    while (got < count && !done_) {
        target_ = out + got;
        target_left_ = count - got;
        Resume();
        RunUntil([this] { return target_left_ == 0; });
        got = count - static_cast<LongWord>(target_left_);
        target_ = nullptr;
        target_left_ = 0;
        take();
    }
    if (got == 0) CheckFailed();
    return got;
}

LongWord Transfer::Write(const void* buffer, LongWord count) {
    if (!uploading_ || upload_ended_) Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    upload_data_ = static_cast<const char*>(buffer);
    upload_left_ = count;
    const ScopeExit forget([this] {
        upload_data_ = nullptr;
        upload_left_ = 0;
    });
    Resume();
    RunUntil([this] { return upload_left_ == 0; });
    const auto written = static_cast<LongWord>(count - upload_left_);
    if (written < count) CheckFailed();
    return written;
}

void Transfer::EndUpload() {
    if (!uploading_ || upload_ended_) return;
    upload_ended_ = true;
    Resume();
}

LongWord Transfer::ErrorCode() const {
    if (timed_out_) return ERROR_INTERNET_TIMEOUT;
    const int result = result_;
    if (result == CURLE_OK) return 0;
    if (IsOneOf(result, {CURLE_PEER_FAILED_VERIFICATION, CURLE_SSL_CONNECT_ERROR, CURLE_SSL_CERTPROBLEM})) {
        if (faults_.unknownAuthority) return ERROR_INTERNET_INVALID_CA;
        if (faults_.dateInvalid) return ERROR_INTERNET_SEC_CERT_DATE_INVALID;
        return result == CURLE_PEER_FAILED_VERIFICATION ? ERROR_INTERNET_SEC_CERT_CN_INVALID
                                                        : ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    }
    struct Mapping {
        LongWord code;
        std::initializer_list<int> results;
    };
    static const Mapping kMappings[] = {
        {ERROR_INTERNET_TIMEOUT, {CURLE_OPERATION_TIMEDOUT}},
        {ERROR_INTERNET_NAME_NOT_RESOLVED, {CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_RESOLVE_PROXY}},
        {ERROR_INTERNET_CANNOT_CONNECT, {CURLE_COULDNT_CONNECT}},
        {ERROR_INTERNET_CONNECTION_ABORTED, {CURLE_RECV_ERROR, CURLE_SEND_ERROR, CURLE_PARTIAL_FILE}},
        {ERROR_HTTP_INVALID_SERVER_RESPONSE,
         {CURLE_GOT_NOTHING, CURLE_WEIRD_SERVER_REPLY, CURLE_BAD_CONTENT_ENCODING, CURLE_HTTP2,
          CURLE_FTP_WEIRD_PASV_REPLY, CURLE_FTP_WEIRD_227_FORMAT}},
        {ERROR_HTTP_REDIRECT_FAILED, {CURLE_TOO_MANY_REDIRECTS}},
        {ERROR_INTERNET_UNRECOGNIZED_SCHEME, {CURLE_UNSUPPORTED_PROTOCOL}},
        {ERROR_INTERNET_INVALID_URL, {CURLE_URL_MALFORMAT}},
        {ERROR_INTERNET_OPERATION_CANCELLED, {CURLE_ABORTED_BY_CALLBACK}},
        {ERROR_INTERNET_EXTENDED_ERROR,
         {CURLE_LOGIN_DENIED, CURLE_QUOTE_ERROR, CURLE_REMOTE_ACCESS_DENIED, CURLE_REMOTE_FILE_NOT_FOUND,
          CURLE_FTP_COULDNT_RETR_FILE, CURLE_UPLOAD_FAILED, CURLE_REMOTE_DISK_FULL, CURLE_REMOTE_FILE_EXISTS,
          CURLE_FTP_COULDNT_USE_REST, CURLE_FTP_PORT_FAILED, CURLE_FTP_ACCEPT_FAILED, CURLE_FTP_CANT_GET_HOST}},
    };
    for (const auto& mapping : kMappings)
        if (IsOneOf(result, mapping.results)) return mapping.code;
    return ERROR_INTERNET_INTERNAL_ERROR;
}

std::size_t Transfer::OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t length = size * count;
    transfer.Touch();
    transfer.body_started_ = true;
    if (!transfer.target_ && transfer.pending_.size() - transfer.pending_offset_ >= kWindow) {
        transfer.paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    const std::size_t direct = std::min(length, transfer.target_left_);
    if (direct > 0) {
        std::memcpy(transfer.target_, data, direct);
        transfer.target_ += direct;
        transfer.target_left_ -= direct;
        if (transfer.target_left_ == 0) transfer.target_ = nullptr;
    }
    try {
        transfer.pending_.append(data + direct, length - direct);
    } catch (...) {
        return 0;  // curl ends the exchange with a write error.
    }
    return length;
}

std::size_t Transfer::OnRead(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    if (transfer.upload_left_ == 0) {
        if (transfer.upload_ended_) return 0;
        transfer.paused_ = true;
        return CURL_READFUNC_PAUSE;
    }
    transfer.Touch();
    const std::size_t step = std::min(size * count, transfer.upload_left_);
    std::memcpy(data, transfer.upload_data_, step);
    transfer.upload_data_ += step;
    transfer.upload_left_ -= step;
    return step;
}

std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    transfer.Touch();
    try {
        if (transfer.header_sink_) transfer.header_sink_(std::string_view(data, size * count));
    } catch (...) {
        return 0;  // curl ends the exchange with a write error.
    }
    return size * count;
}

CURLcode Transfer::OnSslContext(CURL*, void* context, void* self) {
    auto* ssl = static_cast<SSL_CTX*>(context);
    SSL_CTX_set_ex_data(ssl, TransferIndex(), self);
    SSL_CTX_set_verify(ssl, SSL_VERIFY_PEER,
                       [](int preverified, X509_STORE_CTX* store) { return Transfer::OnVerify(preverified, store); });
    return CURLE_OK;
}

int Transfer::OnVerify(int preverified, void* storeContext) {
    if (preverified) return 1;
    auto* store = static_cast<X509_STORE_CTX*>(storeContext);
    auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* transfer = ssl ? static_cast<Transfer*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), TransferIndex())) : nullptr;
    if (!transfer) return 0;
    const int error = X509_STORE_CTX_get_error(store);
    const LongWord flags = transfer->security_flags_;
    const bool authority =
        IsOneOf(error, {X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT, X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN,
                        X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT, X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY,
                        X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE, X509_V_ERR_CERT_UNTRUSTED});
    const bool date = IsOneOf(error, {X509_V_ERR_CERT_HAS_EXPIRED, X509_V_ERR_CERT_NOT_YET_VALID});
    const bool revocation = IsOneOf(error, {X509_V_ERR_CERT_REVOKED, X509_V_ERR_UNABLE_TO_GET_CRL});
    if ((authority && flags & SECURITY_FLAG_IGNORE_UNKNOWN_CA) ||
        (date && flags & SECURITY_FLAG_IGNORE_CERT_DATE_INVALID) ||
        (revocation && flags & SECURITY_FLAG_IGNORE_REVOCATION)) {
        X509_STORE_CTX_set_error(store, X509_V_OK);
        return 1;
    }
    if (authority) transfer->faults_.unknownAuthority = true;
    if (date) transfer->faults_.dateInvalid = true;
    return 0;
}

}  // namespace qx::internet
