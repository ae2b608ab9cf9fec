/*
 * Helpers that let callers use an object's capabilities without knowing its class: activity, items
 * and fields, operations, questions, positions and cursor moves. Each queries the object for the
 * interface it needs and then calls it. The lenient functions answer a fallback or do nothing when
 * the interface is absent, while the checking ones throw an exception that names the routine. Item
 * access goes through one lookup by name or position, and cursor moves go through one test of what
 * the cursor can do.
 */
#include "foundation/operations.h"

#include <optional>

#include "foundation/interfaces/cursors.h"
#include "foundation/interfaces/notification.h"
#include "foundation/interfaces/operations.h"
#include "foundation/interfaces/values.h"
#include "foundation/queries.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr ResourceString kOnlyWhenActive = "The %s can only be used when the Object is Active";
constexpr ResourceString kNotWhileActive = "The %s cannot be changed while the Object is active";
constexpr ResourceString kOperationFailed = "Failed to execute operation %s";
constexpr ResourceString kUnsupportedQuestion = "Unsupported Question ID: %d";
constexpr ResourceString kUnsupportedValueId = "Unsupported Value ID: %d";

// Lets an error name the routine that the caller gave, and this library's own routine when it gave
// none.
std::string_view Or(std::string_view callerName, std::string_view ownName) {
    return callerName.empty() ? ownName : callerName;
}

void CheckActive(const IUnknown* source, bool wanted, std::string_view name, const char* routineName) {
    // Throws in two cases: the object has no `IQXGetActive`, or its state is not the wanted one.
    // The message follows `wanted`, so the same test serves both directions.
    if (CheckedQuery<IQXGetActive>(source, routineName)->GetActive() == wanted) return;
    throw EQXException(Format(wanted ? kOnlyWhenActive : kNotWhileActive, name), source, routineName);
}

/// The interface `I` of the item that `key` names or numbers. Null when it is missing and may be.
template <class I, class Key>
Ref<I> FindItem(const IUnknown* container, const Key& key, bool mayBeMissing, std::string_view routineName) {
    // An int key selects the lookup by position, and every other key type the lookup by name; the
    // choice is made at compile time.
    constexpr bool byPosition = std::is_same_v<Key, int>;
    using List = std::conditional_t<byPosition, IQXGetIntfByPosition, IQXGetIntfByName>;
    // When the item may be missing, a container without the lookup interface counts as a missing
    // item; otherwise it throws here.
    const auto list = mayBeMissing ? Query<List>(container) : CheckedQuery<List>(container, routineName);
    if (!list) return nullptr;

    Ref<I> item;
    // Starts as success, so an empty name that may be missing skips the lookup and falls through
    // to return the null `item`.
    HRESULT result = S_OK;
    if constexpr (byPosition) {
        result = list->GetIntfByPosition(key, item);
    } else if (!mayBeMissing || !key.empty()) {
        // An empty name that must exist is still passed on, so that the container's own error code
        // is reported.
        result = list->GetIntfByName(key, item);
    }
    if (Succeeded(result)) return item;
    // Turns the failure code into an exception that names the key and the interface wanted. The
    // null below is for items that may be missing.
    if (!mayBeMissing)
        HRCheckIntf(result, container, routineName, MsgNoItemIntfPrefix(Variant(key).AsString(), I::IID));
    return nullptr;
}

template <class I>
Ref<I> FindField(const IUnknown* container, const OleVariant& index, const char* routineName) {
    // The first test is the quick one: the message text is put together only for a container that
    // is not active.
    if (!QXIntfIsActive(container)) QXCheckIntfIsActive(container, "FieldValue " + RStrProperty.str());
    // A number is a position and a text is a name: 2 asks for position 2, "Price" for the item of
    // that name. Other types, such as a null index, throw with their type code.
    if (index.IsNumber()) return FindItem<I>(container, index.AsInteger(), false, routineName);
    if (index.IsText()) return FindItem<I>(container, index.Text(), false, routineName);
    throw EQXException(Format(RStrUnsupportedIdxType, index.Type()), container, routineName);
}

OleVariant ValueOf(IQXGetValue* item) { return item ? item->GetValue() : Null; }

// Folds the three-way answer into an optional: true, false, or nothing. A null target and any
// answer besides `barTrue` and `barFalse` count as unknown.
std::optional<bool> Answer(IQXAskBoolean* target, TOrdinal valueId) {
    const int answer = target ? target->AskBoolean(valueId.value) : Ord(barUnknown);
    if (answer == Ord(barTrue) || answer == Ord(barFalse)) return answer == Ord(barTrue);
    return std::nullopt;
}

/// The cursor, when it can make the move and does not stand at the end that the move heads for.
Ref<IQXUnidirectionalCursor> MovableCursor(const IUnknown* source, TQXCursorMove move) {
    Ref<IQXUnidirectionalCursor> cursor;
    // Each move asks for the interface that carries it out, so the result is null for a cursor
    // that cannot make that move. It is held as the unidirectional type, which has the tests for
    // both ends.
    if (move == cmNext) cursor = Query<IQXUnidirectionalCursor>(source);
    if (move == cmPrior) cursor = Query<IQXBidirectionalCursor>(source);
    if (move == cmFirst || move == cmLast) cursor = Query<IQXCursorFirstLast>(source);
    // First and prior head for the beginning, next and last for the end. A cursor at EOF therefore
    // refuses next and last but still allows prior.
    if (cursor && (move == cmFirst || move == cmPrior ? cursor->GetBOF() : cursor->GetEOF())) return nullptr;
    return cursor;
}

}  // namespace

bool QXIntfIsActive(const IUnknown* source, bool fallback) {
    const auto activatable = Query<IQXGetActive>(source);
    // The fallback answers for an object without `IQXGetActive`, not for an inactive one.
    return activatable ? activatable->GetActive() : fallback;
}

void QXCheckObjIsActive(const IUnknown* object, std::string_view name) {
    CheckActive(object, true, name, "QXCheckObjIsActive");
}

void QXCheckIntfIsActive(const IUnknown* source, std::string_view name) {
    CheckActive(source, true, name, "QXCheckIntfIsActive");
}

void QXCheckObjIsInActive(const IUnknown* object, std::string_view name) {
    CheckActive(object, false, name, "QXCheckObjIsInActive");
}

void QXCheckIntfIsInActive(const IUnknown* source, std::string_view name) {
    CheckActive(source, false, name, "QXCheckIntfIsInActive");
}

void QXTrySetObjActive(IUnknown* object, bool active) {
    // An object that cannot be opened or closed is left alone without an error; `QXSetIntfActive`
    // throws for it.
    if (const auto activatable = Query<IQXGetSetActive>(object)) activatable->SetActive(active);
}

bool QXSetIntfActive(IUnknown* target, bool active, std::string_view callerName) {
    // A null target is let through with false, though a target without `IQXGetSetActive` throws.
    if (!target) return false;
    const auto activatable = CheckedQuery<IQXGetSetActive>(target, Or(callerName, "QXSetIntfActive"));
    // Read before the change, because the caller needs the former state to bring it back later.
    const bool before = activatable->GetActive();
    activatable->SetActive(active);
    return before;
}

OleVariant QXGetItemValue(const IUnknown* container, const std::string& itemName, bool nullIfMissing,
                          std::string_view callerName) {
    // With `nullIfMissing`, an empty name, a missing item and a container without lookup by name
    // all give Null.
    return ValueOf(FindItem<IQXGetValue>(container, itemName, nullIfMissing, Or(callerName, "QXGetItemValue")));
}

OleVariant QXGetItemValue(const IUnknown* container, int position, bool nullIfMissing, std::string_view callerName) {
    return ValueOf(FindItem<IQXGetValue>(container, position, nullIfMissing, Or(callerName, "QXGetItemValue")));
}

void QXSetItemValue(IUnknown* container, const std::string& itemName, const OleVariant& value, bool nullIfMissing,
                    std::string_view callerName) {
    const auto item = FindItem<IQXGetSetValue>(container, itemName, nullIfMissing, Or(callerName, "QXSetItemValue"));
    // With `nullIfMissing`, a missing item means that the value is dropped silently; without it,
    // the lookup has already thrown.
    if (item) item->SetValue(value);
}

OleVariant QXGetFieldValueImpl(const IUnknown* container, const OleVariant& index) {
    // Fields are looked up as required, so a failed lookup throws where `QXGetItemValue` could
    // answer Null.
    return ValueOf(FindField<IQXGetValue>(container, index, "QXGetFieldValueImpl"));
}

void QXSetFieldValueImpl(IUnknown* container, const OleVariant& index, const OleVariant& value) {
    if (const auto field = FindField<IQXGetSetValue>(container, index, "QXSetFieldValueImpl")) field->SetValue(value);
}

std::string QXFieldDisplayText(const std::string& fieldName, IQXGetIntfByName* fields) {
    Ref<IQXGetDisplayText> field;
    // Gives an empty text for each obstacle and raises no error of its own. The null test of
    // `fields` has to stand before the call through it.
    if (fieldName.empty() || !fields || Failed(fields->GetIntfByName(fieldName, field)) || !field) return {};
    return field->GetDisplayText();
}

bool QXCanExecOperation(const IUnknown* target, TOrdinal operation, IUnknown* parameter) {
    const auto judge = Query<IQXCanExecuteOperation>(target);
    // An object that has no say in the matter is taken to allow the operation; a null target
    // allows nothing.
    return judge ? judge->CanExecuteOperation(operation.value, parameter) : target != nullptr;
}

bool QXExecuteOperation(IUnknown* target, TOrdinal operation, IUnknown* parameter) {
    if (!QXCanExecOperation(target, operation, parameter)) return false;
    const auto executor = Query<IQXExecuteOperation>(target);
    // True also stands for a target that has no `IQXExecuteOperation`, where nothing is run. Use
    // `QXCheckExecOperation` where that must be an error.
    return !executor || executor->ExecuteOperation(operation.value, parameter);
}

void QXCheckExecOperation(IUnknown* target, TOrdinal operation, std::string_view operationName,
                          std::string_view callerName, IUnknown* parameter) {
    // A refused operation, or a null target, returns quietly; only an operation that was allowed
    // and then fails, or has no executor, throws.
    if (!QXCanExecOperation(target, operation, parameter)) return;
    callerName = Or(callerName, "QXCheckExecOperation");
    const auto executor = CheckedQuery<IQXExecuteOperation>(target, callerName);
    if (executor->ExecuteOperation(operation.value, parameter)) return;
    // Operation 7 named Refresh gives (7) "Refresh", and without a name just (7); the text then
    // goes into the failure message.
    const std::string text = Format(operationName.empty() ? "(%d)" : "(%d) \"%s\"", operation.value, operationName);
    throw EQXException(Format(kOperationFailed, text), target, std::string(callerName));
}

bool QXAskBoolean(const IUnknown* target, TOrdinal valueId, bool fallback) {
    // The fallback covers a null target, one without `IQXAskBoolean` and one that does not know
    // the question.
    return Answer(Query<IQXAskBoolean>(target), valueId).value_or(fallback);
}

bool QXCheckAskBoolean(const IUnknown* target, TOrdinal valueId, std::string_view callerName) {
    callerName = Or(callerName, "QXCheckAskBoolean");
    if (const auto answer = Answer(CheckedQuery<IQXAskBoolean>(target, callerName), valueId)) return *answer;
    throw EQXException(Format(kUnsupportedQuestion, valueId.value), target, std::string(callerName));
}

int QXAskInteger(const IUnknown* target, TOrdinal valueId, int fallback) {
    const auto asked = Query<IQXAskInteger>(target);
    // The fallback is for a target that cannot be asked. A `CUnknownInteger` from one that can is
    // passed on as it is; `QXCheckAskInteger` throws for it.
    return asked ? asked->AskInteger(valueId.value) : fallback;
}

int QXCheckAskInteger(const IUnknown* target, TOrdinal valueId, std::string_view callerName) {
    callerName = Or(callerName, "QXCheckAskInteger");
    const int answer = CheckedQuery<IQXAskInteger>(target, callerName)->AskInteger(valueId.value);
    if (answer != CUnknownInteger) return answer;
    throw EQXException(Format(kUnsupportedValueId, valueId.value), target, std::string(callerName));
}

int QXGetPositionOfIntf(const IUnknown* source, int fallback) {
    const auto positioned = Query<IQXGetPosition>(source);
    return positioned ? positioned->GetPosition() : fallback;
}

void QXSetPositionOfIntf(IUnknown* target, int position) {
    if (const auto positioned = Query<IQXGetSetPosition>(target)) positioned->SetPosition(position);
}

void QXMovePosition(IUnknown* target, int delta) {
    // Position 5 with a delta of -2 sets 3. No range is checked here, so the target decides about
    // a position out of bounds.
    if (const auto positioned = Query<IQXGetSetPosition>(target))
        positioned->SetPosition(positioned->GetPosition() + delta);
}

bool QXIntfIsEmpty(const IUnknown* source, bool fallback) {
    const auto counted = Query<IQXGetCount>(source);
    // A count below 0 counts as empty too.
    return counted ? counted->GetCount() < 1 : fallback;
}

bool QXIsValidCursorMove(const IUnknown* cursor, TQXCursorMove move) {
    const auto movable = MovableCursor(cursor, move);
    // A cursor that cannot count its items is treated as empty, so no move is valid for it.
    if (!movable || QXIntfIsEmpty(movable, true)) return false;
    // Moving on needs an active cursor, and one that cannot tell counts as inactive. The other
    // moves need leave to set the position, which is assumed unless the cursor says no.
    return move == cmNext ? QXIntfIsActive(cursor, false) : QXAskBoolean(cursor, bvCanSetPosition, true);
}

void QXMoveCursor(IUnknown* cursor, TQXCursorMove move) {
    const auto movable = MovableCursor(cursor, move);
    if (!movable) return;
    switch (move) {
        // Queried again because `movable` has the unidirectional type, which lacks this move.
        // `MovableCursor` has just found the interface, so the result is used without a test.
        case cmFirst: return Query<IQXCursorFirstLast>(cursor)->MoveToFirst();
        case cmPrior: return Query<IQXBidirectionalCursor>(cursor)->MoveToPrevious();
        case cmNext: return movable->MoveToNext();
        case cmLast: return Query<IQXCursorFirstLast>(cursor)->MoveToLast();
    }
}

void QXSafeCursorMove(IUnknown* cursor, TQXCursorMove move) {
    // Adds the tests for emptiness, activity and positioning; `QXMoveCursor` alone checks only the
    // ability to move and the end ahead.
    if (QXIsValidCursorMove(cursor, move)) QXMoveCursor(cursor, move);
}

}  // namespace qx
