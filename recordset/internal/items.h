#pragma once

#include "foundation/errors/exceptions.h"
#include "foundation/interfaces/collections.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/variant.h"

namespace qx {

/// True for a number and false for a text. Throws EQXException for any other index.
inline bool IndexIsPosition(const Variant& index, const IUnknown* raisor, const char* routineName) {
    if (!index.IsNumber() && !index.IsText())
        throw EQXException(Format(RStrUnsupportedIdxType, index.Type()), raisor, routineName);
    return index.IsNumber();
}

/// An interface of a container's item; null when the container, the item or the interface is missing.
template <class I>
Ref<I> ItemByName(const IUnknown* container, const std::string& name) {
    Ref<I> item;
    if (const auto items = Query<IQXGetIntfByName>(container)) items->GetIntfByName(name, item);
    return item;
}

/// Passes an enumeration on to an object that may not have one.
inline void EnumerateValuesOf(const IUnknown* source, int enumId, IUnknown* sink) {
    if (const auto values = Query<IQXEnumerateValues>(source)) values->EnumerateValues(enumId, sink);
}

}  // namespace qx
