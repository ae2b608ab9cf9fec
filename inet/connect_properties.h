#pragma once

// The settings of a session or connection as a value storage keeps them.

#include <string>

#include "foundation/interfaces/storage.h"
#include "inet/inet_helpers.h"

namespace qx {

/// Carries the settings between a value storage and the components. The password is kept enciphered with the machine
/// key; one stored plain is still read, and written enciphered the next time.
class TQXINetConnectProperties
    : public Implements<TQXInterfacedObject, IQXLoadStoreData, IQXAssignFromObj, IQXAssignToObj> {
    QX_CLASS(TQXINetConnectProperties, TQXInterfacedObject);

public:
    virtual void SetDefaultValues();
    /// These two do nothing without a storage, and work at its current key.
    void LoadData(IQXValueStorage* storage) override;
    void StoreData(IQXValueStorage* storage) override;
    /// Lets the source's class decide what is copied.
    void AssignFromObj(TObject* source) override;
    /// Copies into settings, a session or a connection, through their setters; anything else is ignored.
    void AssignToObj(TObject* dest) override;

    TINetAccessMode AccessMode = iamPreConfig;
    std::string ServerName;
    int ServerPort = 0;
    std::string Username;
    std::string Password;
    /// Whether the password stood enciphered in the storage it was read from.
    bool PwdIsEncrypted = true;
    std::string ProxyName;
    std::string ProxyBypass;
    TInetSessionAttributes SessionAttributes;
    TINetConnectionAttributes ConnectionAttributes;

protected:
    /// Reads the storage when there is one, and else takes the defaults.
    virtual void Create(IQXValueStorage* storage, bool pwdIsEncrypted, bool refLifeTime);
};

using TQXINetConnectPropertiesClass = ClassOf<TQXINetConnectProperties>;

/// Adds the dialogs that HTTP requests may show.
class TQXHttpConnectProperties : public TQXINetConnectProperties {
    QX_CLASS(TQXHttpConnectProperties, TQXINetConnectProperties);

public:
    void SetDefaultValues() override;
    void LoadData(IQXValueStorage* storage) override;
    void StoreData(IQXValueStorage* storage) override;
    void AssignToObj(TObject* dest) override;

    THttpINetDialogs HttpINetDialogs;
};

class TQXFtpConnectProperties : public TQXINetConnectProperties {
    QX_CLASS(TQXFtpConnectProperties, TQXINetConnectProperties);
};

}  // namespace qx
