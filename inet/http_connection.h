#pragma once

// HTTP connections, and the requests they make.

#include <string>

#include "inet/internet_components.h"

namespace qx {

class TQXInetFileStream;

/// An HTTP server. It opens on the port that its SSL attribute asks for, and makes requests.
class TQXHttpConnection : public Implements<TQXInternetConnection, IQXCreateHttpRequest> {
    QX_CLASS(TQXHttpConnection, TQXInternetConnection);

public:
    /// Opens the connection, on port 80 or 443 for a `ServerPort` of 0, which it then keeps. The request has a Host
    /// header without port and the certificate checks that the attributes waive. Texts that hold a line break or a
    /// NUL are refused, for they would add headers or requests.
    Ref<IQXHttpRequest> CreateHttpRequest(const std::string& verb, const std::string& objectName, LongWord flags,
                                          const std::string& version) override;

    /// The dialogs that new requests may show; existing ones keep theirs.
    THttpINetDialogs GetHttpINetDialogs() const { return http_inet_dialogs_; }
    void SetHttpINetDialogs(THttpINetDialogs value) { http_inet_dialogs_ = value; }

    static void Publish(Publisher<TQXHttpConnection> published);

protected:
    void SetDefaultValues() override;
    TQXINetConnectPropertiesClass PersistentPropCreateClass() const override;

private:
    THttpINetDialogs http_inet_dialogs_;
};

/// One request, alive while references to it or to a stream over its content are held. It is open from its creation
/// on, and closes with its connection.
class TQXHttpRequest : public Implements<TQXInternetBaseComponent, IQXHttpRequest> {
    QX_CLASS(TQXHttpRequest, TQXInternetBaseComponent);

public:
    /// Sends until it ends: where a dialog option allows, the user is asked about an error or a demand for
    /// credentials, and the request goes again when the answer asks for that. A status of 4xx or 5xx is no error.
    void SendRequest(const std::string& headers, const void* optional, LongWord optionalLength) override;
    int GetIntHeader(LongWord infoLevel, int defaultValue) override;
    std::string GetStrHeader(LongWord infoLevel, const std::string& defaultValue) override;
    std::string GetCustomHeader(const std::string& name, const std::string& defaultValue) override;
    /// Copies the content into `dest` from its position, which it is left at. A cancel ends the copy quietly; a broken
    /// transfer throws EQXInetException with its internet error code.
    void ReadResponseContent(IStream* dest, const TOnProgressProc& onProgress) override;
    void AddHeaders(const std::string& headers, THeaderAddStrategies strategies) override;
    Ref<IStream> CreateDownloadStream(TINetTransferMode transferMode) override;
    /// Written to between `SendRequestEx` and `EndRequest`.
    Ref<IStream> CreateUploadStream(TINetTransferMode transferMode) override;
    void SendRequestEx(LongWord flags) override;
    void EndRequest(LongWord flags) override;

protected:
    /// Takes the handle over: it is closed with the request, also when this fails.
    virtual void Create(TObject* owner, HINTERNET handle, const std::string& verb, const std::string& objectName,
                        bool refLifeTime);

private:
    Ref<TQXInetFileStream> NewDownloadStream();
    /// Whether to send again after a failed send; throws where the user may not or will not help.
    bool CheckRetryCode(int errorCode);
    LongWord ErrorDialog(LongWord errorCode);
    void TraceRequest();
    void TraceResponse();

    std::string object_name_;
    THttpINetDialogs dialogs_;
};

/// A header text for traces, with the values of the headers that carry credentials masked.
std::string QXMaskedHeaders(const std::string& headers);

}  // namespace qx
