#pragma once

#include <string>
#include <string_view>

#include "foundation/interfaces/collections.h"
#include "foundation/vocabulary.h"
#include "platform/rtl/variant.h"

// One thing done to any object or interface, through the one capability that it needs. Without that capability, or
// for null, a routine answers `fallback` or does nothing; a checked one throws EQXException.

namespace qx {

/// An operation or question as it crosses interfaces. Takes a number or a value of any enumeration.
struct TOrdinal {
    constexpr TOrdinal(int number) : value(number) {}
    template <class Enum>
    requires std::is_enum_v<Enum>
    constexpr TOrdinal(Enum member) : value(static_cast<int>(member)) {}

    int value;
};

bool QXIntfIsActive(const IUnknown* source, bool fallback = false);
inline bool QXObjIsActive(const IUnknown* object, bool fallback = false) { return QXIntfIsActive(object, fallback); }
/// `name` says what cannot be used or changed.
void QXCheckObjIsActive(const IUnknown* object, std::string_view name);
void QXCheckIntfIsActive(const IUnknown* source, std::string_view name);
void QXCheckObjIsInActive(const IUnknown* object, std::string_view name);
void QXCheckIntfIsInActive(const IUnknown* source, std::string_view name);
void QXTrySetObjActive(IUnknown* object, bool active);
/// Checked, but for null. Answers the state before.
bool QXSetIntfActive(IUnknown* target, bool active, std::string_view callerName = {});

/// Without `nullIfMissing` these are checked, and a missing item throws EHrException.
OleVariant QXGetItemValue(const IUnknown* container, const std::string& itemName, bool nullIfMissing,
                          std::string_view callerName = {});
OleVariant QXGetItemValue(const IUnknown* container, int position, bool nullIfMissing,
                          std::string_view callerName = {});
void QXSetItemValue(IUnknown* container, const std::string& itemName, const OleVariant& value, bool nullIfMissing,
                    std::string_view callerName = {});

/// The field of an active container at a position, or of a name.
OleVariant QXGetFieldValueImpl(const IUnknown* container, const OleVariant& index);
void QXSetFieldValueImpl(IUnknown* container, const OleVariant& index, const OleVariant& value);
/// Empty when there is no such field.
std::string QXFieldDisplayText(const std::string& fieldName, IQXGetIntfByName* fields);

/// False for null, but true for a target that cannot be asked.
bool QXCanExecOperation(const IUnknown* target, TOrdinal operation, IUnknown* parameter = nullptr);
/// False when the target refuses or fails; true too when it has no operations at all.
bool QXExecuteOperation(IUnknown* target, TOrdinal operation, IUnknown* parameter = nullptr);
/// Skips an operation that the target refuses, and throws for one that fails.
void QXCheckExecOperation(IUnknown* target, TOrdinal operation, std::string_view operationName = {},
                          std::string_view callerName = {}, IUnknown* parameter = nullptr);

constexpr TQXBoolAskResult QXBoolAskResult(bool value) { return value ? barTrue : barFalse; }
/// `fallback` too for a question that the target does not know.
bool QXAskBoolean(const IUnknown* target, TOrdinal valueId, bool fallback);
bool QXCheckAskBoolean(const IUnknown* target, TOrdinal valueId, std::string_view callerName = {});
/// Passes `CUnknownInteger` on.
int QXAskInteger(const IUnknown* target, TOrdinal valueId, int fallback);
int QXCheckAskInteger(const IUnknown* target, TOrdinal valueId, std::string_view callerName = {});

int QXGetPositionOfIntf(const IUnknown* source, int fallback);
void QXSetPositionOfIntf(IUnknown* target, int position);
void QXMovePosition(IUnknown* target, int delta);

bool QXIntfIsEmpty(const IUnknown* source, bool fallback);
inline bool QXObjIsEmpty(const IUnknown* object, bool fallback) { return QXIntfIsEmpty(object, fallback); }

/// Never true for a cursor without `IQXGetCount`.
bool QXIsValidCursorMove(const IUnknown* cursor, TQXCursorMove move);
/// Does nothing at the end that the move heads for.
void QXMoveCursor(IUnknown* cursor, TQXCursorMove move);
/// Moves only when the move is valid.
void QXSafeCursorMove(IUnknown* cursor, TQXCursorMove move);

}  // namespace qx
