// Asking the user about a request, and the state of the network.

#include <ifaddrs.h>
#include <net/if.h>

#include "platform/gui/controls/form.h"
#include "platform/gui/desktop/desktop.h"
#include "platform/gui/desktop/message_box.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/gui/widgets/displays.h"
#include "platform/gui/widgets/edits.h"
#include "platform/internet/internal/handles.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {

using namespace internet;

namespace {

constexpr ResourceString RStrCredentialsCaption = "Enter Network Password";
constexpr ResourceString RStrCredentialsFmt = "The server %s asks for a user name and a password.";
constexpr ResourceString RStrProxyCredentialsFmt = "The proxy %s asks for a user name and a password.";
constexpr ResourceString RStrRealm = "Realm:";
constexpr ResourceString RStrUserName = "User name:";
constexpr ResourceString RStrPassword = "Password:";
constexpr ResourceString RStrOK = "OK";
constexpr ResourceString RStrCancel = "Cancel";
constexpr ResourceString RStrSecurityCaption = "Security Warning";
constexpr ResourceString RStrUnknownAuthority =
    "The certificate of %s was issued by an authority that is not trusted. Do you want to go on?";
constexpr ResourceString RStrWrongName = "The certificate of %s was issued for another name. Do you want to go on?";
constexpr ResourceString RStrOutOfDate = "The certificate of %s has expired or is not yet valid. Do you want to go on?";
constexpr ResourceString RStrLeavesSecurity =
    "The request to %s is about to leave a protected connection. Do you "
    "want to go on?";

/// A form of two lines for a user name and a password.
class TCredentialsForm : public TForm {
    QX_CLASS(TCredentialsForm, TForm);

public:
    TEdit* userName = nullptr;
    TEdit* password = nullptr;

protected:
    void Create(TComponent* owner, const InternetErrorQuestion& question) {
        CreateNew(owner);
        SetCaption(RStrCredentialsCaption);
        SetPosition(poScreenCenter);
        SetBorderStyle(bsDialog);
        SetBounds(0, 0, 380, 190);
        const auto label = [&](const std::string& text, int top, int width) {
            auto* control = New<TLabel>(this).release();
            control->SetParent(this);
            control->SetCaption(text);
            control->SetBounds(12, top, width, 18);
        };
        label(Format(question.proxy ? RStrProxyCredentialsFmt : RStrCredentialsFmt, question.server), 12, 356);
        if (!question.realm.empty()) label(RStrRealm.str() + " " + question.realm, 34, 356);
        const auto edit = [&](const std::string& caption, int top) {
            label(caption, top + 3, 90);
            auto* control = New<TEdit>(this).release();
            control->SetParent(this);
            control->SetBounds(108, top, 260, 24);
            return control;
        };
        userName = edit(RStrUserName, 62);
        password = edit(RStrPassword, 94);
        password->SetPasswordChar('*');
        const auto button = [&](const std::string& caption, int left, TModalResult result) {
            auto* control = New<TButton>(this).release();
            control->SetParent(this);
            control->SetCaption(caption);
            control->SetBounds(left, 140, 84, 28);
            control->SetModalResult(result);
            return control;
        };
        button(RStrOK, 192, mrOk)->SetDefault(true);
        button(RStrCancel, 284, mrCancel)->SetCancel(true);
        SetActiveControl(userName);
    }
};

bool DefaultQuestion(THandle parentWindow, const InternetErrorQuestion& question, InternetErrorAnswer& answer) {
    if (!HasDisplay()) return false;
    if (question.kind == InternetErrorQuestion::kCredentials) {
        auto form = New<TCredentialsForm>(nullptr, question);
        if (form->ShowModal() != mrOk) return false;
        answer.userName = form->userName->GetText();
        answer.password = form->password->GetText();
        return answer.accepted = true;
    }
    const ResourceString* text = &RStrLeavesSecurity;
    if (question.error == ERROR_INTERNET_INVALID_CA) text = &RStrUnknownAuthority;
    if (question.error == ERROR_INTERNET_SEC_CERT_CN_INVALID) text = &RStrWrongName;
    if (question.error == ERROR_INTERNET_SEC_CERT_DATE_INVALID) text = &RStrOutOfDate;
    answer.accepted = MessageBox(parentWindow, Format(*text, question.server), RStrSecurityCaption,
                                 MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
    return answer.accepted;
}

/// The security flag that lets a request past a certificate fault.
LongWord WaiverOf(LongWord error) {
    switch (error) {
        case ERROR_INTERNET_INVALID_CA: return SECURITY_FLAG_IGNORE_UNKNOWN_CA;
        case ERROR_INTERNET_SEC_CERT_CN_INVALID: return SECURITY_FLAG_IGNORE_CERT_CN_INVALID;
        case ERROR_INTERNET_SEC_CERT_DATE_INVALID: return SECURITY_FLAG_IGNORE_CERT_DATE_INVALID;
        default: return 0;
    }
}

}  // namespace

bool (*InternetErrorQuestionHook)(THandle parentWindow, const InternetErrorQuestion& question,
                                  InternetErrorAnswer& answer) = DefaultQuestion;

LongWord InternetErrorDlg(THandle parentWindow, HINTERNET request, LongWord error, LongWord flags, void**) {
    LongWord result = ERROR_CANCELLED;
    const bool ok = Guarded(false, [&] {
        InternetErrorQuestion question{InternetErrorQuestion::kConfirm, error, ServerOf(request), {}, false};
        if (error == ERROR_SUCCESS || error == ERROR_INTERNET_INCORRECT_PASSWORD) {
            const int status = ResponseStatus(request);
            // Nothing to ask about a response that wants no credentials; a refused password is asked about anyway.
            if (error == ERROR_SUCCESS && status != 401 && status != 407) {
                result = ERROR_SUCCESS;
                return true;
            }
            question.kind = InternetErrorQuestion::kCredentials;
            question.proxy = status == 407;
            question.realm = ResponseRealm(request, question.proxy);
        } else if (WaiverOf(error)) {
            question.kind = InternetErrorQuestion::kCertificate;
        } else if (error != ERROR_INTERNET_HTTP_TO_HTTPS_ON_REDIR && error != ERROR_INTERNET_POST_IS_NON_SECURE) {
            result = error;
            return true;
        }
        InternetErrorAnswer answer;
        if (flags & FLAGS_ERROR_UI_FLAGS_NO_UI || !InternetErrorQuestionHook ||
            !InternetErrorQuestionHook(parentWindow, question, answer) || !answer.accepted)
            return true;
        if (question.kind == InternetErrorQuestion::kCredentials) {
            if (flags & FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS) {
                const LongWord user = question.proxy ? INTERNET_OPTION_PROXY_USERNAME : INTERNET_OPTION_USERNAME;
                const LongWord secret = question.proxy ? INTERNET_OPTION_PROXY_PASSWORD : INTERNET_OPTION_PASSWORD;
                if (!InternetSetOption(request, user, answer.userName.c_str(), 0) ||
                    !InternetSetOption(request, secret, answer.password.c_str(), 0))
                    Fail(GetLastError());
            }
            result = ERROR_INTERNET_FORCE_RETRY;
        } else if (const LongWord waiver = WaiverOf(error); waiver && flags & FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS) {
            LongWord securityFlags = 0;
            LongWord length = sizeof securityFlags;
            if (!InternetQueryOption(request, INTERNET_OPTION_SECURITY_FLAGS, &securityFlags, &length))
                Fail(GetLastError());
            securityFlags |= waiver;
            if (!InternetSetOption(request, INTERNET_OPTION_SECURITY_FLAGS, &securityFlags, sizeof securityFlags))
                Fail(GetLastError());
            result = ERROR_INTERNET_FORCE_RETRY;
        } else {
            result = ERROR_SUCCESS;
        }
        return true;
    });
    return ok ? result : GetLastError();
}

bool InternetGetConnectedState(LongWord* flags, LongWord) {
    if (flags) *flags = 0;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool online = false;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next)
        if (entry->ifa_addr && (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING) &&
            !(entry->ifa_flags & IFF_LOOPBACK))
            online = true;
    freeifaddrs(interfaces);
    constexpr LongWord INTERNET_CONNECTION_LAN = 2;
    if (flags && online) *flags = INTERNET_CONNECTION_LAN;
    return online;
}

bool InternetAutodial(LongWord, THandle) {
    const bool online = InternetGetConnectedState(nullptr, 0);
    SetLastError(online ? ERROR_SUCCESS : ERROR_INTERNET_DISCONNECTED);
    return online;
}

THandle GetDesktopWindow() { return 0; }

}  // namespace qx
