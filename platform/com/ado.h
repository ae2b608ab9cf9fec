#pragma once

#include "platform/rtl/variant.h"

// The ADO interfaces through which fields read and write a recordset. Whoever has such a recordset implements them;
// a failed call throws EOleException.

namespace qx::ado {

inline constexpr int adFldUpdatable = 4;
inline constexpr int adFldUnknownUpdatable = 8;

struct Field : virtual IUnknown {
    static constexpr TGUID IID = "{00000569-0000-0010-8000-00AA006D2EA4}"_guid;

    virtual Variant GetValue() = 0;
    virtual void SetValue(const Variant& value) = 0;
    /// The bytes that the value holds; 0 for Null.
    virtual int GetActualSize() = 0;
    virtual int GetAttributes() = 0;
    virtual void AppendChunk(const Variant& value) = 0;
};

struct Fields : virtual IUnknown {
    static constexpr TGUID IID = "{0000054D-0000-0010-8000-00AA006D2EA4}"_guid;

    /// By position, counted from 0.
    virtual Ref<Field> GetItem(const Variant& item) = 0;
};

}  // namespace qx::ado
