#include "inet/internet_components.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>
#include <utility>

#include "foundation/components/interface_connector.h"
#include "foundation/encryption/encrypted_values.h"
#include "foundation/errors/hooks.h"
#include "foundation/keepers.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "foundation/system/environment.h"
#include "foundation/system/system_objects.h"
#include "foundation/text/words.h"
#include "foundation/vocabulary.h"
#include "inet/inet_errors.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/variant.h"

namespace qx {

namespace {

constexpr ResourceString RStrInvalidCallback = "Invalid Callback Function";
/// Begins a password that a form file holds enciphered, as hexadecimal digits.
constexpr std::string_view kEncipheredMark = "{QXE}";

constexpr std::pair<LongWord, std::string_view> kStatusNames[] = {
    {10, "INTERNET_STATUS_RESOLVING_NAME"},
    {11, "INTERNET_STATUS_NAME_RESOLVED"},
    {20, "INTERNET_STATUS_CONNECTING_TO_SERVER"},
    {21, "INTERNET_STATUS_CONNECTED_TO_SERVER"},
    {30, "INTERNET_STATUS_SENDING_REQUEST"},
    {31, "INTERNET_STATUS_REQUEST_SENT"},
    {40, "INTERNET_STATUS_RECEIVING_RESPONSE"},
    {41, "INTERNET_STATUS_RESPONSE_RECEIVED"},
    {42, "INTERNET_STATUS_CTL_RESPONSE_RECEIVED"},
    {43, "INTERNET_STATUS_PREFETCH"},
    {50, "INTERNET_STATUS_CLOSING_CONNECTION"},
    {51, "INTERNET_STATUS_CONNECTION_CLOSED"},
    {60, "INTERNET_STATUS_HANDLE_CREATED"},
    {70, "INTERNET_STATUS_HANDLE_CLOSING"},
    {80, "INTERNET_STATUS_DETECTING_PROXY"},
    {100, "INTERNET_STATUS_REQUEST_COMPLETE"},
    {110, "INTERNET_STATUS_REDIRECT"},
    {120, "INTERNET_STATUS_INTERMEDIATE_RESPONSE"},
    {200, "INTERNET_STATUS_STATE_CHANGE"},
};

constexpr EnumArray<iamProxy, LongWord> kAccessTypes{{INTERNET_OPEN_TYPE_DIRECT, INTERNET_OPEN_TYPE_PRECONFIG,
                                                      INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY,
                                                      INTERNET_OPEN_TYPE_PROXY}};
constexpr EnumArray<ckGOPHER, LongWord> kServices{
    {INTERNET_SERVICE_FTP, INTERNET_SERVICE_HTTP, INTERNET_SERVICE_GOPHER}};

/// The components that exist: handles opened by the application below one of theirs report with contexts of its own.
struct LiveComponents {
    std::mutex mutex;
    std::unordered_set<DWORD_PTR> contexts;
};

LiveComponents& Live() {
    static LiveComponents live;
    return live;
}

TQXInternetBaseComponent* ComponentOf(DWORD_PTR context) {
    LiveComponents& live = Live();
    const std::lock_guard lock(live.mutex);
    return live.contexts.contains(context) ? reinterpret_cast<TQXInternetBaseComponent*>(context) : nullptr;
}

const char* NullIfEmpty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

/// The message of a property that cannot change while the component is open.
std::string PropertyName(const char* name) { return std::string(name) + " " + RStrProperty.str(); }

}  // namespace

void QXInetStatusCallback(HINTERNET, DWORD_PTR context, LongWord status, void* information,
                          LongWord informationLength) {
    TQXInternetBaseComponent* component = context == 0 ? nullptr : ComponentOf(context);
    if (!component) return;
    try {
        component->StatusNotify(status, information, informationLength);
    } catch (const Exception& error) {
        QXMessageBox(error.Message, svError, 0);
    } catch (...) {
    }
}

void TQXInternetBaseComponent::Publish(Publisher<TQXInternetBaseComponent> published) {
    published.Event("OnStatusNotify", &ThisClass::OnStatusNotify);
}

void TQXInternetBaseComponent::Create(TComponent* owner) {
    inherited::Create(owner);
    {
        LiveComponents& live = Live();
        const std::lock_guard lock(live.mutex);
        live.contexts.insert(Context());
    }
    SetDefaultValues();
}

void TQXInternetBaseComponent::Destroy() {
    {
        LiveComponents& live = Live();
        const std::lock_guard lock(live.mutex);
        live.contexts.erase(Context());
    }
    inherited::Destroy();
}

void TQXInternetBaseComponent::Create(IQXValueStorage* storage, const std::string& key,
                                      const TStatusNotifyEvent& onStatusNotify) {
    CreateOwnerless();
    OnStatusNotify = onStatusNotify;
    const TQXINetConnectPropertiesClass settingsClass = PersistentPropCreateClass();
    if (!storage || key.empty() || !settingsClass || !QXOpenKey(storage, key, false)) return;
    const Ref<TQXINetConnectProperties> settings = settingsClass.New(storage, true, true);
    settings->AssignToObj(this);
}

std::string TQXInternetBaseComponent::GetAbout() const { return QXAboutModuleCaption(ThisModule()); }

TQXINetConnectPropertiesClass TQXInternetBaseComponent::PersistentPropCreateClass() const {
    return Class<TQXINetConnectProperties>();
}

void TQXInternetBaseComponent::StatusNotify(LongWord status, void* statusInformation, LongWord statusInformationSize) {
    if (!OnStatusNotify) return;
    const auto found = std::ranges::find(kStatusNames, status, &std::pair<LongWord, std::string_view>::first);
    const std::string name(found == std::end(kStatusNames) ? std::string_view() : found->second);
    OnStatusNotify(*this, status, name, statusInformation, statusInformationSize);
}

void TQXInternetBaseComponent::InternalOpen() {
    if (GetActive() && InternetSetStatusCallback(handle_, QXInetStatusCallback) == INTERNET_INVALID_STATUS_CALLBACK)
        throw EQXInetException(RStrInvalidCallback.str(), this, "InternalOpen");
}

void TQXInternetBaseComponent::InternalClose() {
    inherited::InternalClose();
    if (!GetActive()) return;
    const auto cursor = New<TQXTempCursor>(QXINetWaitCursor);
    InternetSetStatusCallback(handle_, nullptr);
    InternetCloseHandle(std::exchange(handle_, 0));
}

void TQXInternetSession::Publish(Publisher<TQXInternetSession> published) {
    published.Property("AccessMode", &ThisClass::GetAccessMode, &ThisClass::SetAccessMode).Default(iamPreConfig);
    published.Property("ProxyName", &ThisClass::GetProxyName, &ThisClass::SetProxyName);
    published.Property("ProxyByPass", &ThisClass::GetProxyByPass, &ThisClass::SetProxyByPass);
    published.Property("Attributes", &ThisClass::GetAttributes, &ThisClass::SetAttributes)
        .Default(TInetSessionAttributes{});
}

void TQXInternetSession::SetAccessMode(TINetAccessMode value) {
    if (value == access_mode_) return;
    CheckIsInactive(PropertyName("AccessMode"));
    access_mode_ = value;
}

void TQXInternetSession::SetProxyName(const std::string& value) {
    if (value == proxy_name_) return;
    CheckIsInactive(PropertyName("ProxyName"));
    proxy_name_ = value;
}

void TQXInternetSession::SetProxyByPass(const std::string& value) {
    if (value == proxy_by_pass_) return;
    CheckIsInactive(PropertyName("ProxyByPass"));
    proxy_by_pass_ = value;
}

void TQXInternetSession::SetAttributes(TInetSessionAttributes value) {
    if (value == attributes_) return;
    CheckIsInactive(PropertyName("Attributes"));
    attributes_ = value;
}

void TQXInternetSession::SetDefaultValues() {
    inherited::SetDefaultValues();
    access_mode_ = iamPreConfig;
    proxy_name_.clear();
    proxy_by_pass_.clear();
    attributes_ = {};
}

void TQXInternetSession::InternalOpen() {
    if (GetActive()) return;
    const auto cursor = New<TQXTempCursor>(QXINetWaitCursor);
    if (Ord(access_mode_) > Ord(iamProxy))
        throw EQXInetException(MsgUnknownValue("TINetAccessMode", Ord(access_mode_)), this, "InternalOpen");
    LongWord flags = 0;
    if (attributes_.Contains(saAsyncOperations)) flags |= INTERNET_FLAG_ASYNC;
    if (attributes_.Contains(saWorkOffline)) flags |= INTERNET_FLAG_OFFLINE;
    // The module's name without its folder, which would tell every server where the program lives, and often whose.
    const std::string agent = QXLastWord(QXModuleFileName(ThisModule()), "/");
    handle_ = InternetOpen(agent.c_str(), kAccessTypes[access_mode_], NullIfEmpty(proxy_name_),
                           NullIfEmpty(proxy_by_pass_), flags);
    INetCheck(handle_ != 0, this, "InternalOpen");
    inherited::InternalOpen();
}

void TQXInternetConnection::Publish(Publisher<TQXInternetConnection> published) {
    published.Property("Session", &ThisClass::GetSession, &ThisClass::SetSession);
    published.Property("UserName", &ThisClass::GetUserName, &ThisClass::SetUserName);
    published.Property("Password", &ThisClass::GetStoredPassword, &ThisClass::SetStoredPassword);
    published.Property("ServerName", &ThisClass::GetServerName, &ThisClass::SetServerName);
    published.Property("ServerPort", &ThisClass::GetServerPort, &ThisClass::SetServerPort).Default(Word{0});
    published.Property("Attributes", &ThisClass::GetAttributeSet, &ThisClass::SetAttributes)
        .Default(TINetConnectionAttributes{});
}

std::string TQXInternetConnection::GetStoredPassword() const {
    if (password_.empty()) return password_;
    return std::string(kEncipheredMark) + BinToHex(QXEncryptString(password_, QXMachineGuid(), this));
}

void TQXInternetConnection::SetStoredPassword(const std::string& value) {
    if (!value.starts_with(kEncipheredMark)) return SetPassword(value);
    const auto bytes = HexToBin(std::string_view(value).substr(kEncipheredMark.size()));
    SetPassword(bytes ? QXDecryptString(*bytes, QXMachineGuid(), this) : value);
}

TQXInternetSession* TQXInternetConnection::GetSession() const {
    return As<TQXInternetSession>(GetInterfaceConnector().GetInterfaceSourceObject());
}

void TQXInternetConnection::SetSession(TQXInternetSession* value) {
    if (value == GetSession()) return;
    CheckIsInactive(PropertyName("Session"));
    GetInterfaceConnector().SetInterfaceSourceObject(value);
}

Ref<IUnknown> TQXInternetConnection::GetSessionIntf() const { return GetInterfaceConnector().GetInterfaceSource(); }

void TQXInternetConnection::SetSessionIntf(IUnknown* value) {
    if (value == GetSessionIntf().get()) return;
    CheckIsInactive(PropertyName("SessionIntf"));
    GetInterfaceConnector().SetInterfaceSource(value);
}

void TQXInternetConnection::SetUserName(const std::string& value) {
    if (value == user_name_) return;
    CheckIsInactive(PropertyName("UserName"));
    user_name_ = value;
}

void TQXInternetConnection::SetPassword(const std::string& value) {
    if (value == password_) return;
    CheckIsInactive(PropertyName("Password"));
    password_ = value;
}

void TQXInternetConnection::SetServerName(const std::string& value) {
    if (value == server_name_) return;
    CheckIsInactive(PropertyName("ServerName"));
    server_name_ = URLExtractServerName(value);
}

void TQXInternetConnection::SetServerPort(Word value) {
    if (value == server_port_) return;
    CheckIsInactive(PropertyName("ServerPort"));
    server_port_ = value;
}

void TQXInternetConnection::SetAttributes(TINetConnectionAttributes value) {
    if (value == attributes_) return;
    CheckIsInactive(PropertyName("Attributes"));
    attributes_ = value;
}

Ref<IUnknown> TQXInternetConnection::GetReferencedObject(int) { return GetSessionIntf(); }

void TQXInternetConnection::SetReferencedObject(int, IUnknown* object) { SetSessionIntf(object); }

void TQXInternetConnection::SetDefaultValues() {
    inherited::SetDefaultValues();
    user_name_.clear();
    password_.clear();
    server_name_.clear();
    server_port_ = 0;
    attributes_ = {};
}

void TQXInternetConnection::InternalOpen() {
    if (GetActive()) return;
    if (server_name_.empty()) throw EQXInetException(Format(RStrMissingPropVal, "ServerName"), this, "InternalOpen");
    const Ref<IUnknown> session = GetSessionIntf();
    if (!session) throw EQXInetException(Format(RStrMissingPropVal, "Session"), this, "InternalOpen");
    QXSetIntfActive(session, true, "InternalOpen");
    const THandle sessionHandle = QXHandleFromIntf(session, "InternalOpen");
    const auto cursor = New<TQXTempCursor>(QXINetWaitCursor);
    if (Ord(connection_kind_) > Ord(ckGOPHER))
        throw EQXInetException(MsgUnknownValue("TINetConnectionKind", Ord(connection_kind_)), this, "InternalOpen");
    const LongWord flags = attributes_.Contains(caPassiveFTP) ? INTERNET_FLAG_PASSIVE : 0;
    handle_ = InternetConnect(sessionHandle, server_name_.c_str(), server_port_, NullIfEmpty(user_name_),
                              NullIfEmpty(password_), kServices[connection_kind_], flags, Context());
    INetCheck(handle_ != 0, this, "InternalOpen");
    inherited::InternalOpen();
}

void TQXGopherConnection::SetDefaultValues() {
    inherited::SetDefaultValues();
    connection_kind_ = ckGOPHER;
}

}  // namespace qx
