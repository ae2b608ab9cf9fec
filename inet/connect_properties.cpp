/*
 * Holds the settings of an internet session and its connection, moves them to and from a value
 * storage and hands them to live objects. Create fills them from a storage or, without one, with
 * defaults. Loading and storing share value names and fallbacks, so they have to change together.
 * Assignment runs from the source: AssignFromObj calls AssignToObj on the other object, which
 * chooses by the destination's type what to pass on. The HTTP variant lets the inherited method
 * run first and then adds its dialog options.
 */
#include "inet/connect_properties.h"

#include "foundation/conversions.h"
#include "foundation/encryption/encrypted_values.h"
#include "foundation/storage/storage_helpers.h"
#include "inet/http_connection.h"

namespace qx {

void TQXINetConnectProperties::Create(IQXValueStorage* storage, bool pwdIsEncrypted, bool refLifeTime) {
    inherited::Create(refLifeTime);
    PwdIsEncrypted = pwdIsEncrypted;
    if (storage)
        LoadData(storage);
    else
        SetDefaultValues();
}

void TQXINetConnectProperties::SetDefaultValues() {
    AccessMode = iamPreConfig;
    ServerName.clear();
    ServerPort = 0;
    Username.clear();
    Password.clear();
    PwdIsEncrypted = true;
    ProxyName.clear();
    ProxyBypass.clear();
    SessionAttributes = {};
    ConnectionAttributes = {};
}

void TQXINetConnectProperties::LoadData(IQXValueStorage* storage) {
    if (!storage) return;
    // static_cast checks nothing, so the stored number is held to the range 0 to 3 before it
    // becomes an access mode.
    AccessMode = static_cast<TINetAccessMode>(QXBoundedInt(storage->ReadInteger("AccessMode", 1), 0, 3, true));
    ServerName = storage->ReadString("ServerName", "");
    ServerPort = storage->ReadInteger("ServerPort", 0);
    Username = storage->ReadString("Username", "");
    ProxyName = storage->ReadString("ProxyName", "");
    ProxyBypass = storage->ReadString("ProxyBypass", "");
    // Must be read before the password, as it decides how that is read. A storage with false here
    // holds the password as plain text.
    PwdIsEncrypted = storage->ReadBoolean("PwdIsEncrypted", true);
    Password = PwdIsEncrypted ? QXReadEncryptedString(storage, "Password", "") : storage->ReadString("Password", "");
    SessionAttributes = IntToINetSessionAttributes(storage->ReadInteger("SessionAttributes", 0));
    ConnectionAttributes = IntToINetConnectionAttributes(storage->ReadInteger("ConnectionAttributes", 0));
}

void TQXINetConnectProperties::StoreData(IQXValueStorage* storage) {
    if (!storage) return;
    // The last argument repeats the fallback that LoadData uses for this name. The two must agree,
    // or a default could load as something else.
    QXStoreInteger(storage, "AccessMode", Ord(AccessMode), 1);
    QXStoreString(storage, "ServerName", ServerName, "");
    QXStoreInteger(storage, "ServerPort", ServerPort, 0);
    QXStoreString(storage, "Username", Username, "");
    QXStoreString(storage, "ProxyName", ProxyName, "");
    QXStoreString(storage, "ProxyBypass", ProxyBypass, "");
    // Always true, whatever the member says, because the next line writes the password encrypted.
    // Storing a false member would make LoadData take the encrypted text for the password itself.
    QXStoreBoolean(storage, "PwdIsEncrypted", true, true);
    QXWriteEncryptedString(storage, "Password", Password, this);
    QXStoreInteger(storage, "SessionAttributes", INetSessionAttributesToInt(SessionAttributes), 0);
    QXStoreInteger(storage, "ConnectionAttributes", INetConnectionAttributesToInt(ConnectionAttributes), 0);
}

void TQXINetConnectProperties::AssignFromObj(TObject* source) {
    // A source of another type changes nothing.
    if (auto* settings = As<TQXINetConnectProperties>(source)) settings->AssignToObj(this);
}

void TQXINetConnectProperties::AssignToObj(TObject* dest) {
    if (auto* settings = As<TQXINetConnectProperties>(dest)) {
        // The flag is not part of the copy: the destination takes the password but ends with its
        // own PwdIsEncrypted.
        const bool encrypted = settings->PwdIsEncrypted;
        settings->AccessMode = AccessMode;
        settings->ServerName = ServerName;
        settings->ServerPort = ServerPort;
        settings->Username = Username;
        settings->Password = Password;
        settings->ProxyName = ProxyName;
        settings->ProxyBypass = ProxyBypass;
        settings->SessionAttributes = SessionAttributes;
        settings->ConnectionAttributes = ConnectionAttributes;
        settings->PwdIsEncrypted = encrypted;
    } else if (auto* session = As<TQXInternetSession>(dest)) {
        // A session gets only what applies to all its connections; the server, the login and the
        // connection attributes go to the connection below.
        session->SetAccessMode(AccessMode);
        session->SetProxyName(ProxyName);
        session->SetProxyByPass(ProxyBypass);
        session->SetAttributes(SessionAttributes);
    } else if (auto* connection = As<TQXInternetConnection>(dest)) {
        connection->SetUserName(Username);
        connection->SetPassword(Password);
        connection->SetServerName(ServerName);
        // Keeps the low 16 bits, so 65616 arrives as port 80.
        connection->SetServerPort(static_cast<Word>(ServerPort & 0xFFFF));
        connection->SetAttributes(ConnectionAttributes);
    }
}

void TQXHttpConnectProperties::SetDefaultValues() {
    inherited::SetDefaultValues();
    HttpINetDialogs = {};
}

void TQXHttpConnectProperties::LoadData(IQXValueStorage* storage) {
    inherited::LoadData(storage);
    // The inherited method returns early without a storage, but control still comes back here,
    // hence a test of its own.
    if (storage) HttpINetDialogs = IntToHttpINetDialogs(storage->ReadInteger("HttpINetDialogs", 0));
}

void TQXHttpConnectProperties::StoreData(IQXValueStorage* storage) {
    inherited::StoreData(storage);
    if (storage) QXStoreInteger(storage, "HttpINetDialogs", HttpINetDialogsToInt(HttpINetDialogs), 0);
}

void TQXHttpConnectProperties::AssignToObj(TObject* dest) {
    inherited::AssignToObj(dest);
    // The shared settings have been passed on already. A destination of the base class therefore
    // gets those and no dialog options.
    if (auto* settings = As<TQXHttpConnectProperties>(dest))
        settings->HttpINetDialogs = HttpINetDialogs;
    else if (auto* connection = As<TQXHttpConnection>(dest))
        connection->SetHttpINetDialogs(HttpINetDialogs);
}

}  // namespace qx
