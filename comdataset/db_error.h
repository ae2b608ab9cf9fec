#pragma once

#include <string>
#include <string_view>

#include "foundation/errors/exceptions.h"
#include "platform/data/db_types.h"

namespace qx {

/// The error of the dataset libraries: a database error that tells what an EQXException tells.
class EQXDBError : public WithExceptionFacts<EDatabaseError> {
    QX_EXCEPTION(EQXDBError, EDatabaseError);

public:
    /// Keeps the names of `raisor`, which may be null, and no reference to it.
    EQXDBError(const std::string& msg, const IUnknown* raisor, std::string_view routineName, int helpCtx = 0,
               RaiseSite raisedAt = RaiseSite::Here());
    EQXDBError(const EQXDBError&) = default;
    /// Reports a failed assertion when references to the exception remain.
    ~EQXDBError() override;

    std::string GetExceptionClassName() const override { return ClassName(); }
    void* GetExceptAddress() const override { return const_cast<EQXDBError*>(this); }
};

/// For a `catch`: throws an EQXDBError with the message of the `Exception` being handled, and passes any other thrown
/// object on unchanged. Outside a handler it does nothing.
void QXDBRaiseLastError(const IUnknown* raisor, std::string_view routineName, int helpCtx = 0);
/// The same, with the prefix and one blank before the message.
void QXDBRaiseLastErrorWithPrefix(const IUnknown* raisor, std::string_view prefix, std::string_view routineName,
                                  int helpCtx = 0);

/// Answers what `body` answers, and converts what it throws with `QXDBRaiseLastError`.
template <class Body>
decltype(auto) QXDBGuard(const IUnknown* raisor, std::string_view routineName, Body&& body) {
    try {
        return body();
    } catch (...) {
        QXDBRaiseLastError(raisor, routineName);
        throw;
    }
}

}  // namespace qx
