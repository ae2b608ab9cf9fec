/*
 * Sends mail by turning the message into a "mailto:" URL and handing it to the desktop's opener. A
 * session is no more than a number in `sessions`: logging on adds it, sending checks it and
 * logging off removes it. Names, subject and text are percent-encoded before they are joined, so
 * their characters cannot be mistaken for the URL's separators.
 */
#include "platform/gui/desktop/simple_mapi.h"

#include <QUrl>
#include <set>

#include "platform/gui/desktop/desktop.h"
#include "platform/gui/internal/qt.h"
#include "platform/rtl/library.h"

namespace qx {
namespace {

constinit Global<std::set<LHANDLE>> sessions;
// The first session gets 1, which leaves 0 to mean "no session".
constinit LHANDLE lastSession = 0;

std::string Encoded(const std::string& text, const QByteArray& keep = {}) {
    return QUrl::toPercentEncoding(ToQt(text), keep).toStdString();
}

// "Name <address>"; a name with a character that would end it, or read as part of an address, is quoted.
std::string Mailbox(const MapiRecipDesc& recipient) {
    const std::string& name = recipient.lpszName;
    if (name.empty()) return recipient.lpszAddress;
    if (name.find_first_of("()<>[]:;@\\,.\"") == std::string::npos) return name + " <" + recipient.lpszAddress + ">";
    std::string quoted = "\"";
    for (const char c : name) {
        // Within quotes these two would end the name or escape the next character.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\" <" + recipient.lpszAddress + ">";
}

}  // namespace

LongWord MapiLogOn(HWND, const std::string&, const std::string&, LongWord, LHANDLE& session) {
    session = 0;
    if (!HasDisplay()) return MAPI_E_LOGON_FAILURE;
    session = ++lastSession;
    sessions->insert(session);
    return SUCCESS_SUCCESS;
}

LongWord MapiSendMail(LHANDLE session, HWND, const MapiMessage& message, LongWord) {
    // Session 0 may send without logging on.
    if (session != 0 && !sessions->contains(session)) return MAPI_E_INVALID_SESSION;
    // Success means that the opener took the URL, not that a mail has gone out.
    return OpenUrl(MailToUrl(message)) ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}

LongWord MapiLogOff(LHANDLE session, HWND, LongWord) {
    // Logging off twice fails the second time, as the number is gone.
    return sessions->erase(session) ? SUCCESS_SUCCESS : MAPI_E_INVALID_SESSION;
}

std::string MailToUrl(const MapiMessage& message) {
    std::string to;
    std::vector<std::pair<std::string, std::string>> fields;
    for (const MapiRecipDesc& recipient : message.lpRecips) {
        if (recipient.lpszAddress.empty() || recipient.ulRecipClass == MAPI_ORIG) continue;
        // Encoded after quoting, so a comma in a name becomes "%2C" and only the commas added
        // below separate recipients.
        const std::string address = Encoded(Mailbox(recipient), "@");
        if (recipient.ulRecipClass == MAPI_TO) {
            to += (to.empty() ? "" : ",") + address;
        } else {
            // Each recipient gets a field of its own; a class that is neither To nor Cc is treated
            // as Bcc.
            fields.emplace_back(recipient.ulRecipClass == MAPI_CC ? "cc" : "bcc", address);
        }
    }
    if (!message.lpszSubject.empty()) fields.emplace_back("subject", Encoded(message.lpszSubject));
    if (!message.lpszNoteText.empty()) fields.emplace_back("body", Encoded(message.lpszNoteText));
    std::string url = "mailto:" + to;
    // With subject "Q&A", text "Hi" and no recipient the URL is "mailto:?subject=Q%26A&body=Hi".
    for (std::size_t i = 0; i < fields.size(); ++i)
        url += (i == 0 ? "?" : "&") + fields[i].first + '=' + fields[i].second;
    return url;
}

}  // namespace qx
