#pragma once

// The components that each hold one internet handle: the session, and the connections made through it.

#include <string>

#include "foundation/components/activatable_component.h"
#include "foundation/interfaces.h"
#include "foundation/interfaces/storage.h"
#include "inet/connect_properties.h"
#include "inet/inet_helpers.h"

namespace qx {

using TStatusNotifyEvent = Event<void(TObject& sender, LongWord status, const std::string& symbolicDescription,
                                      void* statusInformation, LongWord statusInformationSize)>;

/// Open exactly while it holds a handle. It tells `OnStatusNotify` what the handle reports, and can take its
/// settings from a value storage.
class TQXInternetBaseComponent : public Implements<TQXActivatableComponent, IQXGetHandle> {
    QX_CLASS(TQXInternetBaseComponent, TQXActivatableComponent);

public:
    HINTERNET GetHandle() const override { return handle_; }
    bool GetActive() const override { return handle_ != 0; }
    std::string GetAbout() const override;

    /// Calls `OnStatusNotify` with the name of the status, or an empty one for a status that has none.
    virtual void StatusNotify(LongWord status, void* statusInformation, LongWord statusInformationSize);
    /// The context under which the handle reports to `QXInetStatusCallback`.
    DWORD_PTR Context() { return reinterpret_cast<DWORD_PTR>(this); }

    TStatusNotifyEvent OnStatusNotify;

    static void Publish(Publisher<TQXInternetBaseComponent> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    /// An ownerless component that its last reference frees, with the settings under `key` when the storage has that
    /// key. It is not opened.
    virtual void Create(IQXValueStorage* storage, const std::string& key, const TStatusNotifyEvent& onStatusNotify);

    /// The class of the settings that a storage holds for this component.
    virtual TQXINetConnectPropertiesClass PersistentPropCreateClass() const;
    virtual void SetDefaultValues() {}
    /// Installs the status callback on the handle; the last step of every open.
    void InternalOpen() override;
    /// Lets the connected objects close first, then closes the handle, unchecked.
    void InternalClose() override;

    HINTERNET handle_ = 0;
};

/// The status callback of every handle of the components. An exception of the handler is shown, never passed on.
void QXInetStatusCallback(HINTERNET handle, DWORD_PTR context, LongWord status, void* information,
                          LongWord informationLength);

/// The root handle, through which connections are made.
class TQXInternetSession : public TQXInternetBaseComponent {
    QX_CLASS(TQXInternetSession, TQXInternetBaseComponent);

public:
    // These cannot be changed while the session is open.
    TINetAccessMode GetAccessMode() const { return access_mode_; }
    void SetAccessMode(TINetAccessMode value);
    std::string GetProxyName() const { return proxy_name_; }
    void SetProxyName(const std::string& value);
    std::string GetProxyByPass() const { return proxy_by_pass_; }
    void SetProxyByPass(const std::string& value);
    TInetSessionAttributes GetAttributes() const { return attributes_; }
    void SetAttributes(TInetSessionAttributes value);

    static void Publish(Publisher<TQXInternetSession> published);

protected:
    void SetDefaultValues() override;
    void InternalOpen() override;

private:
    TINetAccessMode access_mode_ = iamPreConfig;
    std::string proxy_name_;
    std::string proxy_by_pass_;
    TInetSessionAttributes attributes_;
};

/// A server connection made through a session, which opens first. Descendants fix the service.
class TQXInternetConnection
    : public Implements<TQXInternetBaseComponent, IQXGetAttributes, IQXGetServerName, IQXGetSetReferencedObject> {
    QX_CLASS(TQXInternetConnection, TQXInternetBaseComponent);

public:
    // These cannot be changed while the connection is open.
    TQXInternetSession* GetSession() const;
    void SetSession(TQXInternetSession* value);
    Ref<IUnknown> GetSessionIntf() const;
    /// Leaves no session object, so `GetSession` then answers null.
    void SetSessionIntf(IUnknown* value);
    std::string GetUserName() const { return user_name_; }
    void SetUserName(const std::string& value);
    std::string GetPassword() const { return password_; }
    void SetPassword(const std::string& value);
    std::string GetServerName() const override { return server_name_; }
    /// Keeps only the host of a URL.
    void SetServerName(const std::string& value);
    Word GetServerPort() const { return server_port_; }
    /// 0 is the service's default port.
    void SetServerPort(Word value);
    /// The `Attributes` property; `GetAttributes` answers the same as a number.
    TINetConnectionAttributes GetAttributeSet() const { return attributes_; }
    void SetAttributes(TINetConnectionAttributes value);
    LongWord GetAttributes() const override {
        return static_cast<LongWord>(INetConnectionAttributesToInt(attributes_));
    }
    TINetConnectionKind GetConnectionKind() const { return connection_kind_; }

    /// The session, whatever the kind.
    Ref<IUnknown> GetReferencedObject(int kind) override;
    void SetReferencedObject(int kind, IUnknown* object) override;

    /// The password as form files hold it: enciphered with the machine key, behind "{QXE}". A plain one is still
    /// read.
    std::string GetStoredPassword() const;
    void SetStoredPassword(const std::string& value);

    static void Publish(Publisher<TQXInternetConnection> published);

protected:
    void SetDefaultValues() override;
    void InternalOpen() override;

    TINetConnectionKind connection_kind_ = ckFTP;

private:
    std::string user_name_;
    std::string password_;
    std::string server_name_;
    Word server_port_ = 0;
    TINetConnectionAttributes attributes_;
};

/// A Gopher connection; it offers no operations of its own.
class TQXGopherConnection : public TQXInternetConnection {
    QX_CLASS(TQXGopherConnection, TQXInternetConnection);

protected:
    void SetDefaultValues() override;
};

}  // namespace qx
