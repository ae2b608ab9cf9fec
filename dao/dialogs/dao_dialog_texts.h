#pragma once

#include "platform/rtl/text/resource_string.h"

// The texts of the DAO dialogs.

namespace qx {

inline constexpr ResourceString RStrSelectDBProperties = "Select Database Properties";
inline constexpr ResourceString RStrSortLocale = "Sort Locale:";
inline constexpr ResourceString RStrCharCodePage = "Character Code Page:";
inline constexpr ResourceString RStrEncryption = "Encryption:";
inline constexpr ResourceString RStrDBVersion = "DB Version:";
inline constexpr ResourceString RStrSpecifyPassword = "Specify Password ";
inline constexpr ResourceString RStrPasswordsDiffer = "The Password and it's Confirmation are not identical.";

inline constexpr ResourceString RStrDBOperations = "DAO Database Operations";
inline constexpr ResourceString RStrCreateDatabase = "Create Database ...";
inline constexpr ResourceString RStrCreateDatabaseHint = "Create a new Access Database";
inline constexpr ResourceString RStrCompactDatabase = "Compact Database ...";
inline constexpr ResourceString RStrCompactDatabaseHint =
    "Compact an existing Access Database. You may change: Sort Locale, Character Code Page, DB-Password, Encryption "
    "and File Version with the Compaction";
inline constexpr ResourceString RStrRepairDatabase = "Repair Database ...";
inline constexpr ResourceString RStrRepairDatabaseHint = "Repair an existing Access Database";
inline constexpr ResourceString RStrDatabaseFilter = "MS Access Database (*.mdb)|*.mdb|All Files (*.*)|*.*";
inline constexpr ResourceString RStrSelectDatabase = "Select Database";
inline constexpr ResourceString RStrNewDatabaseFile = "Choose a Filename for the new Database";
inline constexpr ResourceString RStrDatabaseToCompact = "Select a Database to Compact";
inline constexpr ResourceString RStrCompactedDatabaseFile = "Choose a Filename for the compacted Database";
inline constexpr ResourceString RStrDatabaseToRepair = "Select a Database to Repair";

inline constexpr ResourceString RStrUserDialog = "User Dialog";
inline constexpr ResourceString RStrNewUser = "New User";
inline constexpr ResourceString RStrSetPasswordForUser = "Set Password for User: ";
inline constexpr ResourceString RStrCurrentPassword = "Current Password:";

inline constexpr ResourceString RStrErrorSource = "Source";
inline constexpr ResourceString RStrErrorDescription = "Description";
inline constexpr ResourceString RStrEngineErrors = "DAO Database Engine Errors";
inline constexpr ResourceString RStrUnknownDaoType = "Unkown DAO Type";

inline constexpr ResourceString RStrUnknownWorkspace = "Unkown";
inline constexpr ResourceString RStrNewGroupCaption = "Enter Name for new Group";
inline constexpr ResourceString RStrNewGroupPrompt = "Name for New Group:";
inline constexpr ResourceString RStrUsersInGroup = " Users in Group: ";
inline constexpr ResourceString RStrSelectUserForGroup = "Select a User to be added to Group: ";

}  // namespace qx
