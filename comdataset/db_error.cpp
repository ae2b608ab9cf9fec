/*
 * Builds the database exception from the facts of its origin, and converts an exception in flight
 * into one. Both raise functions work on the exception now being handled, and the plain one calls
 * the other with an empty prefix.
 */
#include "comdataset/db_error.h"

#include "foundation/queries.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/text/format.h"

namespace qx {

EQXDBError::EQXDBError(const std::string& msg, const IUnknown* raisor, std::string_view routineName, int helpCtx,
                       RaiseSite raisedAt)
    : WithExceptionFacts(msg, helpCtx, raisedAt) {
    facts_ = {.message = msg,
              .raisorName = QXObjName(raisor),
              .raisorClassName = QXObjClassName(raisor),
              .routineName = std::string(routineName),
              .helpCtx = helpCtx};
    // Comes last, because the message is built from this object and its facts.
    Message = QXBuildExceptionMsg(this);
}

EQXDBError::~EQXDBError() {
    if (GetRefCount() == 0) return;
    TryReport([this] {
        AssertionFailed(Format(RStrRefCountFmt, ClassName(), GetExceptAddress(), QXObjName(this), GetRefCount()));
    });
}

void QXDBRaiseLastError(const IUnknown* raisor, std::string_view routineName, int helpCtx) {
    QXDBRaiseLastErrorWithPrefix(raisor, {}, routineName, helpCtx);
}

void QXDBRaiseLastErrorWithPrefix(const IUnknown* raisor, std::string_view prefix, std::string_view routineName,
                                  int helpCtx) {
    if (!std::current_exception()) return;
    try {
        // Rethrown only to find its type; an object that is no Exception passes the handler below
        // and leaves the function.
        throw;
    } catch (const Exception& error) {
        std::string lead = QXStrip(prefix, " ");
        if (!lead.empty()) lead += ' ';
        throw EQXDBError(lead + error.Message, raisor, routineName, helpCtx);
    }
}

}  // namespace qx
