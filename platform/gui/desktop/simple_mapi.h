#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/messages.h"

// Simple MAPI over the desktop's mail program: a message becomes a mailto: URL, which the desktop's opener receives as
// one argument, without a shell. The user sees the mail there, and sends it or not; so every message is sent as if
// MAPI_DIALOG were given, and nothing is sent without the user.

namespace qx {

using LHANDLE = std::uintptr_t;

inline constexpr LongWord SUCCESS_SUCCESS = 0;
inline constexpr LongWord MAPI_USER_ABORT = 1;
inline constexpr LongWord MAPI_E_FAILURE = 2;
inline constexpr LongWord MAPI_E_LOGON_FAILURE = 3;
inline constexpr LongWord MAPI_E_INVALID_SESSION = 19;

inline constexpr LongWord MAPI_LOGON_UI = 0x1;
inline constexpr LongWord MAPI_DIALOG = 0x8;

inline constexpr LongWord MAPI_ORIG = 0;
inline constexpr LongWord MAPI_TO = 1;
inline constexpr LongWord MAPI_CC = 2;

struct MapiRecipDesc {
    LongWord ulRecipClass = MAPI_TO;
    std::string lpszName;
    std::string lpszAddress;
};

struct MapiMessage {
    std::string lpszSubject;
    std::string lpszNoteText;
    std::vector<MapiRecipDesc> lpRecips;
};

/// Answers MAPI_E_LOGON_FAILURE when there is no desktop to hand mail to.
LongWord MapiLogOn(HWND parent, const std::string& profileName, const std::string& password, LongWord flags,
                   LHANDLE& session);
/// A session of 0 logs on for this message alone. MAPI_E_FAILURE when the desktop would not open the mail.
LongWord MapiSendMail(LHANDLE session, HWND parent, const MapiMessage& message, LongWord flags);
LongWord MapiLogOff(LHANDLE session, HWND parent, LongWord flags);

/// The message as the URL that the mail program gets: the recipients as "Name <address>", the subject and the text.
std::string MailToUrl(const MapiMessage& message);

}  // namespace qx
