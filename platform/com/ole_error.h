/*
 * Carries the HRESULT of a failed COM call as an exception, with a derived class that also names
 * the source; a handler for the base catches both.
 */
#pragma once

#include <string>

#include "platform/rtl/exception.h"

namespace qx {

/// A COM call failed.
class EOleSysError : public Exception {
    QX_EXCEPTION(EOleSysError, Exception);

public:
    EOleSysError(std::string message, HRESULT errorCode, int helpContext = 0, RaiseSite raisedAt = RaiseSite::Here())
        : Exception(std::move(message), helpContext, raisedAt), ErrorCode(errorCode) {}

    HRESULT ErrorCode;
};

/// An automation object failed and described why.
class EOleException : public EOleSysError {
    QX_EXCEPTION(EOleException, EOleSysError);

public:
    // The site is handed on, since the base's default argument would be evaluated in this
    // constructor.
    EOleException(std::string message, HRESULT errorCode, std::string source, int helpContext = 0,
                  RaiseSite raisedAt = RaiseSite::Here())
        : EOleSysError(std::move(message), errorCode, helpContext, raisedAt), Source(std::move(source)) {}

    std::string Source;
};

}  // namespace qx
