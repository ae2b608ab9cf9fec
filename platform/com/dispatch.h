#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/rtl/variant.h"

namespace qx {

using DISPID = std::int32_t;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr int DISPATCH_METHOD = 1;

/// The arguments of a late-bound call. The first of them are named by `NamedArgs`; the others follow, last one first.
struct DISPPARAMS {
    std::span<const Variant> Args;
    std::span<const DISPID> NamedArgs;
};

/// Why a late-bound call answered DISP_E_EXCEPTION.
struct EXCEPINFO {
    std::string Source;
    std::string Description;
};

/// Calls by name.
struct IDispatch : virtual IUnknown {
    static constexpr TGUID IID = "{00020400-0000-0000-C000-000000000046}"_guid;

    /// Translates a member's name, followed by those of its arguments. An unknown name gets DISPID_UNKNOWN, and the
    /// call fails.
    virtual HRESULT GetIDsOfNames(std::span<const std::u16string_view> names, std::span<DISPID> ids) = 0;
    /// `result` and `exception` may be null.
    virtual HRESULT Invoke(DISPID member, int flags, const DISPPARAMS& params, Variant* result,
                           EXCEPINFO* exception) = 0;
};

}  // namespace qx
