#pragma once

#include <string_view>
#include <type_traits>

#include "comdataset/db_error.h"

namespace qx {

/// The one shape of the DAO wrappers: while `open` is false they answer `fallback` and call nothing; otherwise they
/// answer what `call` does, and whatever it throws arrives as an EQXDBError of `raisor` named `routine`.
template <class Result, class Call>
Result DaoCall(const IUnknown* raisor, bool open, std::string_view routine, Result fallback, Call&& call) {
    if (!open) return fallback;
    return QXDBGuard(raisor, routine, [&]() -> Result {
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            return fallback;
        } else {
            return Result(call());
        }
    });
}

/// The same for a call that answers nothing.
template <class Call>
void DaoCall(const IUnknown* raisor, bool open, std::string_view routine, Call&& call) {
    if (open) QXDBGuard(raisor, routine, call);
}

}  // namespace qx
