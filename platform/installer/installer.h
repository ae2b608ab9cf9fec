#pragma once

// Installer databases (.msi and .msp files), through handles. Every call answers 0 or an error code, and never throws.
//
// A database that may be changed is worked on in a private copy. A commit replaces the file in one step; without one,
// or when it fails, the file stays as it was.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

namespace qx {

using MSIHANDLE = THandle;

/// The name under which `ModuleErrorMessage` knows the texts of these codes.
inline constexpr char CMsiModuleName[] = "msi.dll";

inline constexpr LongWord MSI_ERROR_ACCESS_DENIED = 5;
inline constexpr LongWord MSI_ERROR_INVALID_HANDLE = 6;
inline constexpr LongWord MSI_ERROR_INVALID_PARAMETER = 87;
inline constexpr LongWord MSI_ERROR_OPEN_FAILED = 110;
inline constexpr LongWord MSI_ERROR_NO_MORE_ITEMS = 259;
inline constexpr LongWord MSI_ERROR_BAD_QUERY_SYNTAX = 1615;
inline constexpr LongWord MSI_ERROR_FUNCTION_FAILED = 1627;
inline constexpr LongWord MSI_ERROR_INVALID_TABLE = 1628;
inline constexpr LongWord MSI_ERROR_DATATYPE_MISMATCH = 1629;

inline constexpr int MSI_NULL_INTEGER = std::numeric_limits<int>::min();

// How a database is opened. A direct one commits after every change; creating starts empty, whatever the file holds.
inline constexpr int MSIDBOPEN_READONLY = 0;
inline constexpr int MSIDBOPEN_TRANSACT = 1;
inline constexpr int MSIDBOPEN_DIRECT = 2;
inline constexpr int MSIDBOPEN_CREATE = 3;
inline constexpr int MSIDBOPEN_CREATEDIRECT = 4;
/// Added to one of the above.
inline constexpr int MSIDBOPEN_PATCHFILE = 32;

enum class MSICOLINFO { MSICOLINFO_NAMES, MSICOLINFO_TYPES };
using enum MSICOLINFO;

LongWord MsiOpenDatabaseA(const std::string& fileName, int persist, MSIHANDLE& database);
/// Does nothing when there is nothing to write, as in a read-only database.
LongWord MsiDatabaseCommit(MSIHANDLE database);
/// Field 0 of the record is the table's name, the others are its key columns.
LongWord MsiDatabaseGetPrimaryKeysA(MSIHANDLE database, const std::string& table, MSIHANDLE& record);

/// The statement holds no values, but a "?" for each; only so can they be checked against their columns.
LongWord MsiDatabaseOpenViewA(MSIHANDLE database, const std::string& sql, MSIHANDLE& view);
/// Takes a text, an integer or Null for each "?". Changes nothing when a column cannot hold its value.
LongWord MsiViewExecute(MSIHANDLE view, const std::vector<Variant>& parameters = {});
/// `MSI_ERROR_NO_MORE_ITEMS` behind the last row.
LongWord MsiViewFetch(MSIHANDLE view, MSIHANDLE& record);
/// Moves out every row that is left to fetch, from field 0 on: integers as numbers, texts as texts, and null and
/// streams as Null. So reading a whole result costs no copy; the view has no rows left.
LongWord MsiViewTakeRows(MSIHANDLE view, std::vector<std::vector<Variant>>& rows);
/// For a view that has been executed.
LongWord MsiViewGetColumnInfo(MSIHANDLE view, MSICOLINFO kind, MSIHANDLE& record);
/// Drops the rows; the view can be executed again.
LongWord MsiViewClose(MSIHANDLE view);

/// The fields count from 1, behind a field 0. -1 for a bad handle.
int MsiRecordGetFieldCount(MSIHANDLE record);
/// Empty for a null field, a stream, and a field that the record lacks.
LongWord MsiRecordGetStringA(MSIHANDLE record, int field, std::string& value);
/// `MSI_NULL_INTEGER` unless the field holds an integer.
int MsiRecordGetInteger(MSIHANDLE record, int field);

/// What is known of this thread's last failure; 0 when nothing is. Asking forgets it.
MSIHANDLE MsiGetLastErrorRecord();

/// Closes a handle of any kind. Views of a closed database fail from then on.
LongWord MsiCloseHandle(MSIHANDLE handle);

}  // namespace qx
