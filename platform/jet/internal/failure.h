/*
 * Gives engine code one way to report an error. Fail fills a message pattern and wraps it in a
 * single record, and Raise files the records under the calling thread before it throws. What was
 * filed outlives the exception, so LastFailure can still answer it after the catch.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/text/format.h"

namespace qx::jet {

inline constexpr char kEngineSource[] = "DAO.DbEngine";

inline constexpr ResourceString kObjectInvalid = "Object invalid or no longer set.";
inline constexpr ResourceString kItemNotFound = "Item not found in this collection.";
inline constexpr ResourceString kInvalidArgument = "Invalid argument.";
inline constexpr ResourceString kWrongKindOfObject = "Operation is not supported for this type of object.";
// Fail fills the placeholder from its arguments: "Replication" gives "Replication is not supported
// by this database engine."
inline constexpr ResourceString kNotSupported = "%s is not supported by this database engine.";
inline constexpr ResourceString kReadOnly = "Cannot update. Database or object is read-only.";
inline constexpr ResourceString kFieldNotUpdatable = "Field '%s' cannot be updated.";
inline constexpr ResourceString kRecordDeleted = "Record is deleted.";
inline constexpr ResourceString kDataChanged = "The record has been changed by another user since it was read.";
inline constexpr ResourceString kWrongPassword = "Not a valid password.";
inline constexpr ResourceString kAlreadyExists = "Object '%s' already exists.";
inline constexpr ResourceString kUnknownFormat = "Unrecognized database format '%s'.";
inline constexpr ResourceString kDamagedFile = "The database '%s' is damaged.";
inline constexpr ResourceString kOverflow = "Overflow.";

struct ErrorRecord {
    std::string source;
    std::string description;
};

/// The last failure on this thread.
struct Failure {
    // Goes up by one with each Raise on the thread, so two failures with equal records can be told
    // apart; 0 means that none has been raised yet.
    std::uint64_t serial = 0;
    // Must hold at least one record when raised, because Raise takes the exception's text and
    // source from back().
    std::vector<ErrorRecord> records;
};

// The reference is to the thread's own entry, which the next Raise overwrites; copy what has to
// last longer.
const Failure& LastFailure();

/// Notes the records for the engine's Errors, and throws the last of them as EOleException.
[[noreturn]] void Raise(std::vector<ErrorRecord> records);

template <class... Args>
[[noreturn]] void Fail(ResourceString pattern, const Args&... args) {
    Raise({{kEngineSource, Format(pattern, args...)}});
}

}  // namespace qx::jet
